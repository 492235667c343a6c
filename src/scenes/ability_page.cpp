// The ability page: a 3 x 4 grid of the twelve abilities (three columns, rows 200 units apart
// in the grid's own units, which the bubble placement relies on), the roulette frame, the
// explanation bubble, and the level-up control with its price.
#include "scenes/ability_page.h"

#include <string>

#include "meta/ability_ctr.h"
#include "platform/animator.h"
#include "platform/modal.h"
#include "platform/object.h"
#include "platform/sprites.h"
#include "platform/ui.h"
#include "scenes/widgets.h"
#include "shell/number_format.h"

namespace scenes {
namespace {

// Grid units to canvas units, wider than tall so the three columns fill the page; the cells
// and the bubble undo the stretch, so they keep their shape.
// Rows close enough that a top-row bubble stays under the page's banner.
constexpr float k_grid_sx = 2.7f, k_grid_sy = 1.2f;
// Multiplied by the grid's scale this gives 1 on both axes, so a 200 x 200 cell is still drawn
// square. The spacing stays stretched: columns end up 100 x 2.7 = 270 canvas units apart, rows 200
// x 1.2 = 240.
constexpr pk::Vec3 k_unstretch{1 / k_grid_sx, 1 / k_grid_sy, 1};

// Fills row by row from the top left: index 0 lands at (-100, 300), index 5 at (100, 100), index
// 11 at (100, -300). It expects an index from 0 to 11.
pk::Vec2 grid_position(int idx) { return {100.f * float(idx % 3) - 100.f, 300.f - 200.f * float(idx / 3)}; }

}  // namespace

// The controller goes on the root before the cells exist, because each cell's button listener
// captures its address; its remaining fields are filled in as the parts they point to get built.
Ability_Ctr& build_ability_page(pk::Runtime& rt, pk::Object& page) {
    // Sized for the main screen's page frame: about 1000 x 1340 under its title ribbon.
    pk::Object& root = rt.create("Ability_Page", &page);

    pk::Object& grid = rt.create("Ability_Grid", &root);
    grid.local_position = {0, -20, 0};
    grid.local_scale = {k_grid_sx, k_grid_sy, 1};

    auto& ctr = root.add<Ability_Ctr>([](Ability_Ctr& c) { c.Format_Grouped = format_grouped; });
    for (int i = 0; i < 12; ++i) {
        pk::Vec2 at = grid_position(i);
        pk::Object& cell = rt.create("Ability_" + std::to_string(i), &grid);
        cell.local_position = {at.x, at.y, 0};
        cell.local_scale = k_unstretch;
        pk::add_image(cell, "ui_button_secondary", {200, 200}).raycast_target = true;
        // The listener runs after this loop has ended, so it keeps its own copy of the index and a
        // pointer to the controller instead of referring to the loop's locals.
        cell.add<pk::Button>([&](pk::Button& b) { b.add_listener([c = &ctr, i] { c->Select_Explantion(i); }); });
        pk::Object& icon = rt.create("Icon", &cell);
        pk::add_image(icon, "icon_ability_" + std::to_string(i), {160, 160});
        pk::Object& lock = rt.create("Lock", &cell);
        pk::add_image(lock, "icon_lock", {100, 100}, pk::Color{1, 1, 1, 0.85f});
        pk::Object& level = make_text(rt, cell, "Level_Text", "", {58, -66}, 48, {110, 56}, pk::Color::rgb(0xFFC83D));
        level.get<pk::Text>()->outline = {0, 0, 0, 0.9f};
        auto& ability = cell.add<Ability>([&](Ability& a) {
            a.Icon = &icon;
            a.Lock = &lock;
            a.Level_Text = level.get<pk::Text>();
        });
        // The list position is the ability's number: the same i names the cell, picks its icon and
        // is what a tap sends to Select_Explantion.
        ctr.Ability_List[size_t(i)] = &ability;
    }

    // Shares the grid as parent with the cells, so it can be placed with the same grid
    // coordinates. At 236 against a cell's 200 it leaves a rim of 18 units on each side.
    pk::Object& frame = rt.create("Select_Frame", &grid, false);
    frame.local_scale = k_unstretch;
    pk::add_image(frame, "ui_select_frame", {236, 236}, pk::Color::rgb(0xFFD23F));
    ctr.Select_Frame = &frame;

    pk::Object& bubble = rt.create("Ability_Explantion", &grid, false);
    bubble.local_scale = k_unstretch;
    ctr.Ability_Explantion = &pk::add_image(bubble, "ui_bubble_left", {600, 250});
    // A pivot of -0.4 lies 0.4 x 250 = 100 units below the bubble's lower edge. Placed at a cell's
    // centre, the bubble therefore starts level with the top of the 200 high cell.
    ctr.Ability_Explantion->pivot = {0.5f, -0.4f};  // sits above the icon it explains
    pk::Object& bubble_text = rt.create("Bubble_Text", &bubble);
    bubble_text.local_position = {0, 240, 0};
    ctr.Tx_Explantion_Name = make_text(rt, bubble_text, "Tx_Explantion_Name", "", {0, 40}, 44, {560, 56},
                                       pk::Color::rgb(0x1E2233)).get<pk::Text>();
    ctr.Tx_Explantion = make_text(rt, bubble_text, "Tx_Explantion", "", {0, -20}, 30, {560, 80},
                                  pk::Color::rgb(0x3A4160)).get<pk::Text>();
    ctr.Speak_Bubble = {pk::sprite_id("ui_bubble_left"), pk::sprite_id("ui_bubble_right"),
                        pk::sprite_id("ui_bubble_middle")};
    // Matched by position to Speak_Bubble: left, right, middle. With 0.2 the 600 wide bubble
    // reaches 120 units left of its anchor and 480 right of it; 0.8 mirrors that.
    ctr.Speak_Pivot_X = {0.2f, 0.8f, 0.5f};
    ctr.Bubble_Text = &bubble_text;

    pk::Object& button = make_button(rt, root, "Btn_Ability_Levelup", "", {0, -560}, {560, 150}, true,
                                     [c = &ctr] { c->StartRanPick(); });
    ctr.Btn_Ability_Levelup = button.get<pk::Button>();
    make_text(rt, button, "Tx_Levelup", "LEVEL UP", {40, 26}, 46, {360, 60});
    make_image(rt, button, "GoldIcon", "icon_gold", {-70, -30}, {48, 48});
    ctr.Ability_Price = make_text(rt, button, "Ability_Price", "500", {40, -30}, 42, {220, 56},
                                  pk::Color::rgb(0xFFC83D)).get<pk::Text>();
    return ctr;
}

Ability_Pop& build_ability_pop(pk::Runtime& rt, pk::Object& parent) {
    Popup modal = make_popup(rt, parent, {.name = "Ability_LevelUp_Pop",
                                          .title = "LEVEL UP!",
                                          .size = {820, 980},
                                          .closing_event = "SetActive"});
    pk::Object& pop = modal.panel;
    pk::Object& light = rt.create("Back_Light", &pop);
    light.local_position = {0, 160, 0};
    pk::add_image(light, "fx_light_rays", {520, 520}, pk::Color{1, 0.86f, 0.4f, 0.7f});
    pk::Object& icon = rt.create("Icon", &pop);
    icon.local_position = {0, 160, 0};
    auto& icon_image = pk::add_image(icon, "icon_ability_9", {200, 200});
    auto& p = pop.add<Ability_Pop>([&](Ability_Pop& a) {
        a.Icon = &icon_image;
        a.Back_Light = &light;
        a.Icon_Name = make_text(rt, pop, "Icon_Name", "", {0, -10}, 56, {760, 70}).get<pk::Text>();
        a.Level_Text = make_text(rt, pop, "Level_Text", "", {0, -80}, 44, {760, 60}, pk::Color::rgb(0xFFC83D))
                           .get<pk::Text>();
        a.Before_Text = make_text(rt, pop, "Before_Text", "", {-190, -190}, 52, {300, 70}, pk::Color::rgb(0xB7BDD1))
                            .get<pk::Text>();
        a.After_Text = make_text(rt, pop, "After_Text", "", {190, -190}, 52, {300, 70}, pk::Color::rgb(0x7CE07A))
                           .get<pk::Text>();
        // The icon ids are looked up once here, so the pop-up can pick a picture by ability number
        // without building a name.
        for (int i = 0; i < 12; ++i) a.Ability_IconImage[size_t(i)] = pk::sprite_id("icon_ability_" + std::to_string(i));
    });
    // A back press takes the same way out as the OK button below, through PopOff_Play, so both
    // closings stay alike.
    modal.root.get<pk::Modal>()->on_back = [q = &p] { q->PopOff_Play(); };
    make_image(rt, pop, "Arrow", "icon_arrow_right", {0, -190}, {60, 60});
    make_button(rt, pop, "Ability_Pop_Close_Bttn", "OK", {0, -380}, {400, 130}, true, [q = &p] { q->PopOff_Play(); });
    return p;
}

}  // namespace scenes
