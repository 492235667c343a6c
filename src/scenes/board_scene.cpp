/*
 * Builds the dice board under a canvas: panel, slot frames, sweep areas, effect overlays and the
 * controller that ties them together. Everything hangs on the panel, so positions here are local
 * to it and come from slot_position, which numbers slots row by row from the top left. The dice
 * are not created here; build_slot is handed to Borad_Ctr as its template, to make one die under a
 * given parent. Effects are made before the controller because it stores pointers to them, and
 * BoardFeel comes last since it needs both the controller and the drop marker.
 */
#include "scenes/board_scene.h"

#include <array>
#include <string>

#include "board/board.h"
#include "board/board_feel.h"
#include "board/borad_ctr.h"
#include "board/shake_object.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sprites.h"
#include "platform/triggers.h"
#include "platform/ui.h"

namespace board {

namespace {

constexpr float k_die_size = 130;
// Half of the dragged area, 100 * 1.2 / 2 = 60, plus half of a resting one, 50, gives that 110.
// Enlarging the area makes a held die touch neighbours from further off.
constexpr float k_die_area = 100;   // a dragged die (1.2x) reaches a neighbour's area 110 away
// A strip 40 wide meets a resting die's 100 wide area only when their centres are less than 20 +
// 50 = 70 apart across the strip.
constexpr float k_sweep_area = 40;
constexpr pk::Color k_clear{1, 1, 1, 0};

pk::Object& build_slot(pk::Runtime& rt, pk::Object* parent) {
    pk::Object& o = rt.create("Borad", parent, false);
    o.tag = "Skill";
    pk::Image& face = pk::add_image(o, "die_fire_1", {k_die_size, k_die_size});
    face.raycast_target = true;
    box_area(o, {k_die_area, k_die_area});
    // One animator carries both cues, so Board receives it twice below, as Ani_Active and
    // Ani_Decrease. The shrink takes its length from Board's own constant to keep the two in step.
    pk::Animator& cues = o.add<pk::Animator>([](pk::Animator& a) {
        a.add_state("play", 0.25f).pulse = 0.12f;
        a.add_state("decrase", Board::k_decrease_time).pulse = -0.2f;
    });

    pk::Object& shadow_obj = rt.create("Shadow", &o, false);
    shadow_obj.local_position = {10, -16, 0};
    pk::Image& shadow = pk::add_image(shadow_obj, "die_shadow", {k_die_size, k_die_size}, {1, 1, 1, 0.6f});

    pk::Object& text_obj = rt.create("Tx_Level", &o, false);
    text_obj.local_position = {0, -4, 0};
    pk::Text& level = text_obj.add<pk::Text>([](pk::Text& t) {
        t.font_size = 40;
        t.size = {100, 50};
        t.outline = pk::Color::rgb(0x1E2233);
    });

    // Lit while the held die could merge with this one.
    pk::Object& glow = rt.create("MergeGlow", &o, false);
    pk::add_image(glow, "fx_merge_glow", {k_die_size + 40, k_die_size + 40}, pk::Color::rgb(0xFFE066));
    glow.add<pk::Animator>([](pk::Animator& a) {
        a.initial = "glow";
        a.add_state("glow", 0.8f, true).pulse = 0.05f;
    });

    pk::Object& lock_obj = rt.create("Lock", &o);
    pk::add_image(lock_obj, "die_lock", {k_die_size, k_die_size});
    lock_obj.add<Board_Lock>();
    // The lock starts invisible in "off"; "lock" has no fade, while "unlock" ends at zero alpha.
    pk::Animator& lock = hidden_animator(lock_obj);
    lock.add_state("lock", 0.3f).pulse = 0.15f;
    lock.add_state("unlock", 0.25f).fade_to = 0;

    // The locals are references, so these are the addresses of the components themselves, not of
    // stack variables.
    o.add<Board>([&](Board& b) {
        b.face = &face;
        b.shadow = &shadow;
        b.level_text = &level;
        b.Ani_Lock = &lock;
        b.Ani_Active = &cues;
        b.Ani_Decrease = &cues;
    });
    return o;
}

// Seven sprite ids, with level n at index n - 1: "fire" gives die_fire_1 to die_fire_6, then
// die_fire_star at index 6. A lookup for level 9 therefore has to stop at index 6.
std::vector<int> faces(std::string_view element) {
    std::vector<int> out;
    const std::string base = "die_" + std::string(element) + "_";
    for (int level = 1; level <= 6; ++level) out.push_back(pk::sprite_id(base + std::to_string(level)));
    out.push_back(pk::sprite_id(base + "star"));  // every level from 7 up
    return out;
}

}  // namespace

pk::TriggerArea& box_area(pk::Object& o, pk::Vec2 size) {
    return o.add<pk::TriggerArea>([&](pk::TriggerArea& t) {
        t.shape = pk::TriggerArea::Shape::Box;
        t.size = size;
    });
}

// Starts in a fully transparent "off" state, so the object exists but shows nothing until another
// state is played. Callers add their own states to the returned animator.
pk::Animator& hidden_animator(pk::Object& o) {
    return o.add<pk::Animator>([](pk::Animator& a) {
        a.add_state("off", 0.01f).tint = k_clear;
        a.initial = "off";
    });
}

// Centres the grid on the panel: columns 0..6 become -3..3 spacings and rows 0..2 become 1..-1,
// top row first. Slot 9 is row 1, column 2, so it lies one spacing left of the centre; slot 11
// lies one to the right.
pk::Vec3 slot_position(int index) {
    const int row = index / Borad_Ctr::k_columns, column = index % Borad_Ctr::k_columns;
    return {k_slot_spacing * static_cast<float>(column - 3), k_slot_spacing * static_cast<float>(1 - row), 0};
}

Borad_Ctr& build_board(pk::Runtime& rt, pk::Object& canvas, int canvas_sorting_order) {
    pk::Object& panel = rt.create("Board_Panel", &canvas);
    panel.local_position = k_panel_position;
    pk::add_image(panel, "bg_board", {k_board_width + 60, k_board_height + 30});
    panel.add<Shake_Object>();

    for (int i = 0; i < Borad_Ctr::k_slots; ++i) {
        pk::Object& frame = rt.create("Slot_" + std::to_string(i), &panel);
        frame.local_position = slot_position(i);
        pk::add_image(frame, "board_slot", {k_die_size + 6, k_die_size + 6});
    }
    // Sweep areas: each column spans all three rows, each row all seven columns.
    for (int c = 1; c <= Borad_Ctr::k_columns; ++c) {
        // Area names count from 1 while slots count from 0: Col_1 stands on the column of slot 0.
        pk::Object& area = rt.create("Col_" + std::to_string(c), &panel);
        area.tag = "CollBar_Vertical";
        area.local_position = {slot_position(c - 1).x, 0, 0};
        box_area(area, {k_sweep_area, k_board_height});
    }
    for (int r = 1; r <= Borad_Ctr::k_rows; ++r) {
        pk::Object& area = rt.create("Row_" + std::to_string(r), &panel);
        area.tag = "CollBar_Horizontal";
        // Index (r - 1) * 7 is the first slot of the row, 0, 7 or 14. Only its y is used, as the
        // strip is centred across the board.
        area.local_position = {0, slot_position((r - 1) * Borad_Ctr::k_columns).y, 0};
        box_area(area, {k_board_width, k_sweep_area});
    }

    pk::Object& dust = rt.create("Dust_Effect", &panel);
    pk::Image& dust_image = pk::add_image(dust, "fx_spark", {k_board_width, k_board_height}, pk::Color::rgb(0xE9C99B, 0.8f));
    (void)dust_image;
    pk::Animator& dust_ani = hidden_animator(dust);
    dust_ani.add_state("play", 0.6f).fade_to = 0;
    pk::Object& wave = rt.create("Wave_Effect", &panel);
    // Square, though the board is wider than it is high, so that the ring is not squashed.
    pk::add_image(wave, "fx_ring", {k_board_width, k_board_width}, pk::Color::rgb(0xB8E8FF, 0.7f));
    pk::Animator& wave_ani = hidden_animator(wave);
    auto& wave_play = wave_ani.add_state("play", 0.6f);
    wave_play.pulse = 0.3f;
    wave_play.fade_to = 0;

    pk::Object& effect = rt.create("Dice_Effect", &panel);
    pk::add_image(effect, "fx_ring", {200, 200}, pk::Color::rgb(0xFFF1A8));
    pk::Animator& effect_ani = hidden_animator(effect);
    auto& merge = effect_ani.add_state("Play", 0.4f);
    merge.pulse = 0.35f;
    merge.fade_to = 0;

    // The row overlay's positions (0, -150, -300) are counted from the top row.
    pk::Object& line_holder = rt.create("Lock_OneLine", &panel);
    // The top row's y is one spacing above the centre, so the child at y 0 covers that row.
    line_holder.local_position = {0, k_slot_spacing, 0};
    pk::Object& line = rt.create("Tr_Lock_OneLine", &line_holder);
    pk::add_image(line, "ui_panel", {k_board_width + 40, k_die_size + 10}, pk::Color::rgb(0x3A4160, 0.55f));
    pk::Animator& line_ani = hidden_animator(line);
    line_ani.add_state("lock", 0.3f).pulse = 0.05f;
    line_ani.add_state("unlock", 0.3f).fade_to = 0;

    Borad_Ctr& ctr = panel.add<Borad_Ctr>([&](Borad_Ctr& b) {
        // Pushed in slot order, so the list index is the slot index.
        for (int i = 0; i < Borad_Ctr::k_slots; ++i) b.BoradTrans_List.push_back(slot_position(i));
        b.slot_template = build_slot;
        b.Tr_DiceEffect = &effect;
        b.DiceEffect_Ani = &effect_ani;
        b.Dust_Effect = &dust_ani;
        b.Wave_Effect = &wave_ani;
        b.Lock_OneLine_Ani = &line_ani;
        b.Tr_Lock_OneLine = &line;
        b.Board_Panel = &panel;
        b.Fire_Borad = faces("fire");
        b.Water_Borad = faces("water");
        b.Wind_Board = faces("wind");
        b.Lightning_Board = faces("lightning");
        b.Land_Borad = faces("land");
        b.Poison_Board = faces("poison");
        b.Base_Borad = pk::sprite_id("die_base_1");
        b.lift_sorting_order = canvas_sorting_order + 1;
    });
    // The slot a held die would drop on: over the dice, under the held die's face.
    pk::Object& target = rt.create("DropTarget", &panel, false);
    pk::Image& target_image = pk::add_image(target, "ui_select_frame", {k_die_size + 30, k_die_size + 30});
    target_image.override_sorting = true;
    // Same order as lift_sorting_order above; change the two together to keep the marker's
    // layering.
    target_image.sorting_order = canvas_sorting_order + 1;
    panel.add<BoardFeel>([&](BoardFeel& f) {
        f.board = &ctr;
        f.target_mark = &target;
    });
    return ctr;
}

}  // namespace board
