/*
 * Puts together the two timing bars, the camera shake and the links between board, bars and
 * battle. build_bars hangs both bars under one root placed at the board's panel position and hands
 * them to a Bar_Ctr. link_battle needs the finished board and bars, so it runs last and fills the
 * references that building leaves open.
 */
#include "scenes/bar_scene.h"

#include "attacks/bar_ctr.h"
#include "attacks/bar_slice.h"
#include "attacks/camera_effect.h"
#include "attacks/horizontal_bar.h"
#include "attacks/vertical_bar.h"
#include "board/borad_ctr.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/triggers.h"
#include "platform/ui.h"
#include "scenes/board_scene.h"

namespace attacks {

Bar_Ctr& build_bars(pk::Runtime& rt, pk::Object& canvas, Borad_Ctr& board) {
    pk::Object& root = rt.create("Bar", &canvas);
    root.local_position = board::k_panel_position;

    // Created active: each bar hides itself when it wakes.
    pk::Object& vertical = rt.create("Vertical_Bar", &root);
    // Both ends are relative to the root, so the vertical bar sweeps 1080 units from side to side,
    // centred on the panel.
    const pk::Vec3 v_start{-540, 0, 0}, v_end{540, 0, 0};
    vertical.local_position = v_start;
    pk::add_image(vertical, "ui_bar_vertical", {28, board::k_board_height + 30});
    // The trigger box is 12 wide under a picture 28 wide, so the bar touches less than it seems to
    // cover.
    board::box_area(vertical, {12, board::k_board_height});

    pk::Object& slice = rt.create("Slice", &vertical);
    pk::add_image(slice, "ui_slice_mark", {96, 96});
    pk::Animator& slice_ani = board::hidden_animator(slice);
    auto& cut = slice_ani.add_state("play", 1.f);
    cut.events.push_back({0.35f, "Slice_Sound"});
    cut.pulse = 0.3f;
    cut.fade_to = 0;
    slice.add<Bar_Slice>();

    vertical.add<Vertical_Bar>([&](Vertical_Bar& v) {
        v.StartPos = v_start;
        v.EndPos = v_end;
        v.Ani_Slice = &slice_ani;
    });

    pk::Object& horizontal = rt.create("Horizontal_Bar", &root);
    const pk::Vec3 h_start{0, 240, 0}, h_end{0, -240, 0};
    horizontal.local_position = h_start;
    pk::add_image(horizontal, "ui_bar_horizontal", {board::k_board_width + 60, 28});
    board::box_area(horizontal, {board::k_board_width, 12});
    horizontal.add<Horizontal_Bar>([&](Horizontal_Bar& h) {
        h.StartPos = h_start;
        h.EndPos = h_end;
    });

    return root.add<Bar_Ctr>([&](Bar_Ctr& c) {
        c.Vertical = vertical.handle();
        c.Horizontal = horizontal.handle();
        c.board = board.handle_as<Borad_Ctr>();
    });
}

Camera_Effect& build_camera_shake(pk::Runtime&, pk::Object& world_root) {
    return world_root.add<Camera_Effect>([&](Camera_Effect& c) { c.camTransform = &world_root; });
}

void link_battle(Borad_Ctr& board, Bar_Ctr& bars, pk::Handle<DiceBattleHooks> battle) {
    board.battle = battle;
    // The bars are passed as their BoardBarHooks interface, so the handle takes its id from the
    // object that owns the component.
    board.bar = pk::Handle<BoardBarHooks>(&bars, bars.object().id());
    bars.battle = battle;
}

}  // namespace attacks
