// The tutorial battle's overlays: 0 points at the create-die button (shown before each of the
// two dice), 1 shows the merge of the two fire dice in slots 9 and 11. The skip button stays
// up for the whole battle, sweeps included.
#include "battle/ingame_manager.h"
#include "board/skill_element.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "scenes/battle_parts.h"
#include "scenes/board_scene.h"
#include "scenes/tutorial_widgets.h"
#include "scenes/widgets.h"
#include "shell/tutorial_manager.h"

namespace scenes::battle {

namespace {

constexpr pk::Vec2 k_card_at{0, 170}, k_card_size{960, 280};

pk::Vec2 slot_canvas(int idx) {
    const pk::Vec3 p = board::k_panel_position + board::slot_position(idx);
    return {p.x, p.y};
}

}  // namespace

void build_tutorial(pk::Runtime& rt, pk::Object& hud, Ingame_Manager& m) {
    // 0: a die from the create button.
    pk::Object& create = make_tutorial_overlay(rt, hud, "Tutorial_0", "CreateDice");
    make_tutorial_card(rt, create, "PLACE A DIE",
                       "Tap DICE to put a die on the board.\nThe glowing bar then sweeps across it:\nevery die it passes fires at the monster.",
                       k_card_at, k_card_size);
    const pk::Vec2 button = m.CreateDice ? pk::Vec2{m.CreateDice->object().local_position.x, m.CreateDice->object().local_position.y}
                                         : pk::Vec2{-435, -700};
    make_tutorial_ring(rt, create, button, {270, 210});
    make_tutorial_pointer(rt, create, {button.x, button.y + 70}, 180);

    // 1: the merge, the hand moving from one die to the other.
    pk::Object& merge = make_tutorial_overlay(rt, hud, "Tutorial_1", "Borad_9");
    make_tutorial_card(rt, merge, "MERGE",
                       "Two dice of one element and level merge into\none die a level higher, of a random element.\nDrag one fire die onto the other.",
                       k_card_at, k_card_size);
    const pk::Vec2 from = slot_canvas(9), to = slot_canvas(11);
    make_tutorial_ring(rt, merge, from, {175, 175});
    make_tutorial_ring(rt, merge, to, {175, 175});
    pk::Object& hand = make_tutorial_pointer(rt, merge, from, 0);
    const pk::Vec3 rest = hand.local_position;
    hand.add<Tutorial_Drag_Hint>([&](Tutorial_Drag_Hint& d) {
        d.From = rest;
        d.To = rest + pk::Vec3{to.x - from.x, to.y - from.y, 0};
    });
    m.Tutorial = {&create, &merge};

    make_button(rt, hud, "Tutorial_Skip", "Skip", {420, 780}, {180, 90}, false, [&m] { m.Tutorial_Skip(); });
}

}  // namespace scenes::battle
