// The main screen's tutorial overlays: 0 on the title page (play the practice battle), 1 over
// the bottom bar (open the ability page), 2 on the ability page (the first level-up), and the
// Tutorial_Manager that locks the bottom bar to what they point at.
//
// - Hints, not blockers: only their skip buttons take the pointer, so the tap reaches the
//   control under the hand.
// - Overlay 0 and 2 move with their pages; overlay 1 stays over the fixed bar.
#include <string>

#include "data/data_manager.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "scenes/main_parts.h"
#include "scenes/tutorial_widgets.h"
#include "shell/game_manager.h"
#include "shell/main_layer.h"
#include "shell/number_format.h"
#include "shell/tutorial_manager.h"

namespace scenes::main_screen {

namespace {

constexpr pk::Vec2 k_skip_at{415, 781};  // between the top bar and the page ribbons

// The centre of a named object, in the coordinates of `parent` (both under the canvas, no scaling).
pk::Vec2 local_centre(const Screen& s, const char* name, const pk::Object& parent) {
    const pk::Object* o = s.ui.find_in_descendants(name);
    if (!o) return {};
    const pk::Vec3 p = o->world_position() - parent.world_position();
    return pk::world_to_canvas(p);
}

void step(pk::Object& overlay, std::vector<int> steps) {
    overlay.add<Tutorial_Step>([&](Tutorial_Step& t) { t.Steps = std::move(steps); });
}

}  // namespace

void build_tutorials(Screen& s) {
    pk::Runtime& rt = s.rt;
    Game_Manager& hub = s.hub;
    const int price = Data_Manager::_Inst ? Data_Manager::_Inst->Ability_Price : 500;

    // 0: the practice battle.
    pk::Object& title = *s.pages[Layer_Title];
    pk::Object& play = make_tutorial_overlay(rt, title, "Tutorial_0", "Play_Bttn");
    const pk::Vec2 play_at = local_centre(s, "Play_Bttn", title);
    make_tutorial_card(rt, play, "WELCOME, KEEPER!",
                       "Monsters march on the keep, and your dice\nfight them for you. Tap PLAY for a short\npractice battle.",
                       {0, play_at.y + 270}, {940, 280});
    make_tutorial_ring(rt, play, play_at, {500, 270});
    make_tutorial_pointer(rt, play, {play_at.x + 70, play_at.y - 60}, -20);
    step(play, {0});

    // 1: the ability tile; its hand and ring are step 3, which keeps that tile pressable.
    pk::Object& bar = *s.ui.find_in_descendants("BottomBar");
    pk::Object& ability = make_tutorial_overlay(rt, s.ui, "Tutorial_1", "Ability_Bttn");
    make_tutorial_card(rt, ability, "NEW: ABILITIES",
                       "Well fought! Gold buys abilities that\nmake every later battle easier.\nOpen the ability page.",
                       {0, -470}, {940, 280});
    pk::Object& tile_hint = rt.create("Ability_Hint", &ability);
    const pk::Vec2 tile_at = local_centre(s, "Ability_Icon", s.ui);
    make_tutorial_ring(rt, tile_hint, tile_at, {230, 210});
    make_tutorial_pointer(rt, tile_hint, {tile_at.x, tile_at.y + 80}, 180);
    step(ability, {1, 3});

    // 2: the first level-up.
    pk::Object& page = *s.pages[Layer_Ability];
    pk::Object& level_up = make_tutorial_overlay(rt, page, "Tutorial_2", "Btn_Ability_Levelup");
    const pk::Vec2 button_at = local_centre(s, "Btn_Ability_Levelup", page);
    make_tutorial_card(rt, level_up, "YOUR FIRST ABILITY",
                       "A level-up draws a random ability and keeps it\nfor every battle. This one costs " +
                           format_grouped(price) + " gold:\ntap LEVEL UP.",
                       {0, button_at.y + 260}, {940, 280});
    make_tutorial_ring(rt, level_up, button_at, {640, 240});
    make_tutorial_pointer(rt, level_up, {button_at.x + 300, button_at.y}, -90);
    step(level_up, {2});

    hub.Tutorials = {play.handle(), ability.handle(), level_up.handle()};

    pk::Object& manager = rt.create("Tutorial_Manager", &s.ui);
    pk::Object& skip_button = make_tutorial_skip(rt, manager, k_skip_at, [&hub] { hub.Tutorial_Skip(); });
    manager.add<Tutorial_Manager>([&](Tutorial_Manager& m) {
        m.Skip = &skip_button;
        if (pk::Object* bonus = title.find_in_descendants("Bonus_Bttn")) m.Lock_List.push_back(bonus->get<pk::Button>());
        m.Tutorial_List = {&play, &ability, &level_up, &tile_hint};
        for (const char* name : {"Shop_Bttn", "Rune_Bttn", "Title_Bttn", "Ability_Bttn", "Setting_Bttn"}) {
            pk::Object* b = bar.find_in_descendants(name);
            m.Bottom_List.push_back(b ? b->get<pk::Button>() : nullptr);
        }
    });
}

}  // namespace scenes::main_screen
