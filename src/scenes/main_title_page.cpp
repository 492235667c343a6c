// The title page (world plate, best stage, mode switch, play, bonus stage, diamonds for a
// video) and the world-map pop-up.
#include <string>

#include "attacks/beziercurve.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/sprites.h"
#include "scenes/main_parts.h"
#include "scenes/widgets.h"
#include "shell/game_manager.h"
#include "shell/main_title.h"
#include "shell/menu_widgets.h"
#include "shell/world_map_pop.h"

namespace scenes::main_screen {
namespace {

// Indexed by world number minus one, in step with k_world_names. The loops that read these tables
// count to 4 by hand, so another world means changing the loops too.
constexpr const char* k_world_pictures[] = {"bg_forest", "bg_snow", "bg_volcano", "bg_fallen"};
constexpr const char* k_world_names[] = {"Forest", "Snowfield", "Volcano", "Fallen Forest"};

// Callers use the result without a null check, so pass only objects known to carry a Text.
pk::Text* text_of(pk::Object& o) { return o.get<pk::Text>(); }

// A world picture clipped to a window: the backgrounds are portrait, the window shows their
// middle band.
pk::Object& world_window(pk::Runtime& rt, pk::Object& parent, const char* name, const char* picture, pk::Vec2 at,
                         pk::Vec2 size) {
    pk::Object& window = rt.create(name, &parent);
    window.local_position = {at.x, at.y, 0};
    window.add<pk::Image>([&](pk::Image& i) {
        i.set_sprite("ui_white");
        i.size = size;
        i.color = pk::Color::rgb(0x0C0E16);
    });
    // Without the mask the picture, much taller than its window, would spill over the plate or
    // tile around it.
    window.add<pk::RectMask>();
    // The far end of the road: trees, and the path the monsters come down.
    const float height = size.x * 16 / 9;
    // The picture keeps the window's width at 9:16 and is hung by its top edge, raised by 4% of
    // the window's height. For the plate's 630 x 360 window the height is 1120 and y is 180 - 560
    // + 14.4 = -365.6, so the window shows the band from 14.4 to 374.4 units below the picture's
    // top.
    make_image(rt, window, "Picture", picture, {0, size.y * 0.5f - height * 0.5f + size.y * 0.04f}, {size.x, height});
    return window;
}

// Adds the pressed look: "Pressed" shrinks a little, "Disable" returns.
void add_button_ani(pk::Object& o) {
    // The animator comes first because Button_Ani is given its address. Both live on the same
    // object, so the pointer stays good as long as the button does.
    auto& anim = o.add<pk::Animator>([](pk::Animator& a) {
        a.add_state("Pressed", 0.1f).pulse = 0.04f;
        a.add_state("Disable", 0.1f);
    });
    o.add<Button_Ani>([&](Button_Ani& b) { b._Ani = &anim; });
}

// Serves as a factory: build_title_page stores the function itself in title.Pre_Coin, so the
// signature has to keep fitting that field.
pk::Object& make_coin(pk::Runtime& rt, pk::Object* parent) {
    pk::Object& coin = rt.create("Pre_Coin", parent);
    pk::add_image(coin, "fx_diamond", {84, 84});
    coin.add<Beziercurve>();
    return coin;
}

}  // namespace

// Wires the page in both directions: the hub receives handles to the parts it updates, and
// Main_Title receives plain pointers to its own. Button callbacks hold the hub and the title by
// reference. build_tutorials looks up "Play_Bttn" and "Bonus_Bttn" by name, so this page must be
// built before it runs, and a renamed button must be renamed there too.
void build_title_page(Screen& s, pk::Object& page) {
    pk::Runtime& rt = s.rt;
    Game_Manager& hub = s.hub;
    auto& title = page.add<Main_Title>();
    hub.title = title.handle_as<Main_Title>();

    pk::Object& logo = make_text(rt, page, "Logo", "PIPKEEP", {0, 640}, 150, {1000, 200}, pk::Color::rgb(0xFFE7A3));
    text_of(logo)->outline = pk::Color::rgb(0x3A1E08);
    make_text(rt, page, "Tagline", "hold the keep, roll the dice", {0, 514}, 44, {900, 70}, pk::Color::rgb(0xB7BDD1));

    // World backdrops behind the plate: world 1's shows, the others wait for ChangeSelectMap.
    const uint32_t back_colors[] = {0x3D6B3A, 0xDCEBFA, 0x7A2E1A};
    pk::Object* backs[3];
    // The three glows share one spot and size and are made before the plate, since later siblings
    // draw on top. The loop bound, the colour table and the pointer array must keep the same
    // length.
    for (int i = 0; i < 3; ++i) {
        std::string name = "Wr" + std::to_string(i + 1) + "_Back";
        backs[i] = &make_image(rt, page, name, "fx_glow", {0, 250}, {900, 620}, pk::Color::rgb(back_colors[i], 0.45f));
    }
    title.Wr1_Back = backs[0];
    title.Wr2_Back = backs[1];
    title.Wr3_Back = backs[2];

    // The world plate opens the map.
    pk::Object& plate = make_button(rt, page, "WorldMap_Bttn", "", {0, 250}, {680, 470}, false, [&hub] { hub.WorldMap_Pop_On(); });
    plate.get<pk::Image>()->set_sprite("ui_panel");
    for (int w = 0; w < 4; ++w) {
        // The four pictures are stacked at the same place and pushed in world order, so
        // Select_Map[0] is world 1 and Select_Map[3] is world 4.
        pk::Object& pic = world_window(rt, plate, ("Select_Map_" + std::to_string(w + 1)).c_str(), k_world_pictures[w], {0, 30},
                                       {630, 360});
        hub.Select_Map.push_back(pic.handle());
    }
    make_image(rt, plate, "Ribbon", "ui_banner", {0, -175}, {560, 120});
    pk::Object& world = make_text(rt, plate, "Tx_SelectWorld", "world 1", {0, -168}, 64, {480, 90});
    text_of(world)->outline = pk::Color::rgb(0x4A0E18);
    // The handle is made from the text and the id of the object that owns it, so it needs both
    // from the same object.
    hub.Tx_SelectWorld = pk::Handle<pk::Text>(text_of(world), world.id());
    make_image(rt, plate, "Map_Icon", "icon_arrow_right", {270, 150}, {80, 80});
    pk::Object& world_text = make_text(rt, plate, "World_Text", "", {-180, 160}, 40, {260, 60});
    title.World_Text = text_of(world_text);

    pk::Object& best_row = make_image(rt, page, "BestStage", "ui_toast", {0, -40}, {520, 100});
    make_image(rt, best_row, "Star", "icon_star", {-205, 0}, {76, 76});
    pk::Object& best = make_text(rt, best_row, "Tx_BestStage", "STAGE 1", {40, 0}, 50, {380, 90}, pk::Color::rgb(0xFFE7A3));
    hub.Tx_BestStage = pk::Handle<pk::Text>(text_of(best), best.id());

    // The mode switch, offered once normal world 3 is open.
    pk::Object& mode = make_button(rt, page, "Mode", "", {0, -200}, {380, 110}, false, [&title] { title.ModeChange(); });
    // The two faces lie on top of each other inside one button, so a press anywhere on it goes to
    // ModeChange whichever face is up.
    pk::Object& normal = make_image(rt, mode, "NormalMode", "ui_button_primary", {0, 0}, {360, 96});
    make_text(rt, normal, "Text", "NORMAL", {0, 0}, 46, {320, 80});
    pk::Object& hard = make_image(rt, mode, "HardMode", "ui_button_gold", {0, 0}, {360, 96}, pk::Color::rgb(0xFF5A36));
    make_text(rt, hard, "Text", "HARD", {0, 0}, 46, {320, 80});
    title.Mode = &mode;
    title.NormalMode = &normal;
    title.HardMode = &hard;
    // Normal first, hard second.
    title.BackImage = {pk::sprite_id("bg_sky_normal"), pk::sprite_id("bg_sky_hard")};

    pk::Object& play = make_button(rt, page, "Play_Bttn", "PLAY", {0, -560}, {420, 190}, true, [&hub] { hub.IngameLayer_On(); });
    // Relies on make_button naming its label object "Text"; the result of find is used without a
    // null check.
    text_of(*play.find("Text"))->font_size = 84;
    add_button_ani(play);

    pk::Object& bonus = make_button(rt, page, "Bonus_Bttn", "", {-375, -560}, {250, 190}, false,
                                    [&title] { title.Play_BonusStage(); });
    bonus.get<pk::Image>()->set_sprite("ui_button_gold");
    make_image(rt, bonus, "Icon", "icon_star", {0, 30}, {90, 90});
    pk::Object& timer = make_text(rt, bonus, "Tx_BonusTime", "Bonus Stage", {0, -52}, 32, {236, 50});
    text_of(timer)->outline = pk::Color::rgb(0x3A1E08);
    title.Bonus_Bttn = bonus.get<pk::Button>();
    title.Tx_BonusTime = text_of(timer);
    add_button_ani(bonus);

    pk::Object& ad = make_button(rt, page, "Ad_Bttn", "", {375, -560}, {250, 190}, false, [&hub] { hub.Ad_Dia(); });
    make_image(rt, ad, "Video", "icon_video", {-40, 30}, {90, 90});
    make_image(rt, ad, "Dia", "icon_diamond", {52, 30}, {70, 70});
    make_text(rt, ad, "Text", "+20", {0, -52}, 44, {220, 60}, pk::Color::rgb(0x5FE3FF));
    hub.Ad_Bttn = ad.handle();

    // Coins fly over everything on the screen, so their parent is the canvas's last child.
    pk::Object& coins = rt.create("Coin_Parent", &s.canvas);
    title.Parents = &coins;
    title.Pre_Coin = make_coin;
    // The target is worked out once, from canvas point (72, 866). If the diamond counter moves in
    // the top bar, this point has to move with it or the coins fly to the old place.
    title.EndPos = pk::canvas_to_world({262 - 190, 866});  // the diamond counter's icon
}

// The map logic sits on the panel, while the hub holds the pop-up's root, so opening and closing
// go through the hub. The back key and the Close button both end in WorldMap_Pop_Off, which keeps
// one way out.
void build_world_map(Screen& s) {
    pk::Runtime& rt = s.rt;
    Game_Manager& hub = s.hub;
    Popup pop = make_popup(rt, s.canvas, {.name = "WorldMap_Pop", .title = "WORLD MAP", .size = {940, 1360},
                                          .on_back = [&hub] { hub.WorldMap_Pop_Off(); }});
    auto& map = pop.panel.add<WolrdMap_Pop>();
    hub.WorldMap_Pop = pop.root.handle();
    hub.world_map = map.handle_as<WolrdMap_Pop>();
    pk::Object* locks[3];
    for (int w = 1; w <= 4; ++w) {
        // Odd worlds go left and even ones right, with 1 and 2 in the upper row. World 3 gives 3 %
        // 2 = 1, so x -215, and being above 2 it gets y -240.
        const float x = w % 2 ? -215 : 215, y = w <= 2 ? 260 : -240;
        pk::Object& tile = make_button(rt, pop.panel, "World_" + std::to_string(w) + "_Bttn", "", {x, y}, {400, 460}, false,
                                       [&map, w] { map.Select_WorldMap(w); });
        tile.get<pk::Image>()->set_sprite("ui_panel");
        world_window(rt, tile, "Picture", k_world_pictures[w - 1], {0, 40}, {364, 330});
        make_text(rt, tile, "Name", "world " + std::to_string(w), {0, -152}, 50, {360, 64});
        make_text(rt, tile, "Place", k_world_names[w - 1], {0, -208}, 34, {360, 50}, pk::Color::rgb(0xB7BDD1));
        // World 1 has no lock, so the locks for worlds 2 to 4 land at index w - 2, that is 0 to 2.
        // Those three slots are all filled by the time the loop ends.
        if (w == 1) continue;
        // As large as the whole tile and made after its picture and names, so the dim layer covers
        // them all.
        pk::Object& lock = make_image(rt, tile, "Lock_World" + std::to_string(w), "ui_white", {0, 0}, {400, 460},
                                      pk::Color::rgb(0x0C0E16, 0.72f));
        make_image(rt, lock, "Icon", "icon_lock", {0, 40}, {150, 150});
        make_text(rt, lock, "Text", "clear world " + std::to_string(w - 1), {0, -80}, 36, {360, 50}, pk::Color::rgb(0xB7BDD1));
        locks[w - 2] = &lock;
    }
    map.Lock_World2 = locks[0];
    map.Lock_World3 = locks[1];
    map.Lock_World4 = locks[2];
    // Until the mode switch is offered, the map says how it opens.
    map.Hard_Hint = &make_text(rt, pop.panel, "Tx_HardHint", "Hard mode: clear world 2", {0, -498}, 34, {820, 44},
                               pk::Color::rgb(0xFF9F43));
    make_button(rt, pop.panel, "WorldMap_Close_Bttn", "Close", {0, -580}, {360, 110}, false, [&hub] { hub.WorldMap_Pop_Off(); });
}

}  // namespace scenes::main_screen
