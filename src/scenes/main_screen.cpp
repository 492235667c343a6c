// Assembles the main screen: the record and sound players, the persistent loading cover, holder
// and hub, then the screen's canvas: the sky (UI_MainRoom), the interface (UI_MainUI: top bar,
// the row of five pages, bottom bar), the pop-ups, toasts and tutorial overlays, and binds them
// to the hub. Pages and pop-ups are built in main_*.cpp.
#include "scenes/main_screen.h"

#include "ads/ad_communicator.h"
#include "publisher/cross_promotion.h"
#include "audio/sound_managers.h"
#include "data/screen_index.h"
#include "platform/object.h"
#include "platform/sprites.h"
#include "scenes/game_record.h"
#include "scenes/main_pages.h"
#include "scenes/main_parts.h"
#include "scenes/publisher_scene.h"
#include "scenes/widgets.h"
#include "shell/game_manager.h"
#include "shell/links.h"
#include "shell/main_layer.h"
#include "shell/main_title.h"
#include "shell/menu_widgets.h"
#include "shell/scroll_rect_snap.h"
#include "shell/start_up.h"

namespace scenes {
namespace main_screen {
namespace {

// The loading cover and the holder: persistent, the first instances stay (later ones remove
// themselves). The cover starts up: the hub's start lifts it 2 s later.
void build_persistent(pk::Runtime& rt) {
    pk::Object& cover_root = pk::make_canvas(rt, "PopUp", k_cover_order);
    auto& cover = cover_root.add<PopUp>();
    pk::Object& pop = rt.create("Loding_Pop", &cover_root);
    pop.add<pk::Image>([](pk::Image& i) {
        i.set_sprite("ui_white");
        i.size = {pk::k_canvas_width + 400, pk::k_canvas_height + 800};
        i.color = pk::Color::rgb(0x0C0E1A);
        i.raycast_target = true;  // nothing under the cover takes the pointer
    });
    make_image(rt, pop, "Sky", "bg_sky_normal", {0, 0}, {pk::k_canvas_width, pk::k_canvas_height}, {0.45f, 0.45f, 0.55f, 1});
    make_text(rt, pop, "Title", "Pipkeep", {0, 240}, 150, {1000, 220});
    pk::Object& circle = make_image(rt, pop, "Loding_Circle", "fx_ring", {0, -220}, {150, 150}, pk::Color::rgb(0x9EE7FF));
    circle.add<Loding_Circle>();
    make_image(rt, circle, "Spark", "fx_spark", {0, 70}, {60, 60}, pk::Color::rgb(0xE8FBFF));
    make_text(rt, pop, "Tx_Loading", "Loading...", {0, -380}, 56, {600, 80}, pk::Color::rgb(0xB7BDD1));
    cover.Loding_Pop = &pop;

    pk::Object& holder = rt.create("Manger");
    holder.add<Manger>();
    holder.add<Social_Manager>();

    // The ad service starts with the game, so its first videos are loaded before anyone asks;
    // its location support follows the player's privacy answer, now and whenever it changes.
    AdCommunicator& ads = AdCommunicator::Instance(rt);
    ads.privacy_agreed = [] { return publisher::CrossPromotion::hasAgreed; };
    ads.privacy_changed();
    publisher::CrossPromotion::onAgreementChanged = [] {
        if (AdCommunicator* a = AdCommunicator::sInstance) a->privacy_changed();
    };
}

pk::Object& make_anchor(pk::Runtime& rt, pk::Object& parent, const char* name) {
    pk::Object& o = rt.create(name, &parent);
    o.local_position = {0, 0, 0};
    return o;
}

// A page of the row: a transparent full-page target so a swipe may start anywhere on it.
pk::Object& make_page(pk::Runtime& rt, pk::Object& row, const char* name) {
    pk::Object& page = rt.create(name, &row);
    page.add<pk::Image>([](pk::Image& i) {
        i.set_sprite("ui_white");
        i.size = {k_page_width, 1720};
        i.color = {1, 1, 1, 0};
        i.raycast_target = true;
    });
    page.local_position.y = k_page_y;
    return page;
}

// Gold and diamond counters, moved down together on tall screens.
void build_top_bar(Screen& s) {
    pk::Runtime& rt = s.rt;
    pk::Object& bar = rt.create("TopBar", &s.ui);
    bar.local_position = {0, 866, 0};
    struct Counter {
        const char* name;
        const char* icon;
        const char* text;
        float x;
        uint32_t color;
        pk::Handle<pk::Text>* field;
    };
    for (const Counter& c : {Counter{"Gold", "icon_gold", "Tx_GameGold", -262, 0xFFC83D, &s.hub.Tx_GameGold},
                             Counter{"Dia", "icon_diamond", "Tx_GameDia", 262, 0x5FE3FF, &s.hub.Tx_GameDia}}) {
        pk::Object& pill = make_image(rt, bar, c.name, "ui_toast", {c.x, 0}, {460, 104});
        make_image(rt, pill, "Icon", c.icon, {-190, 0}, {104, 104});
        pk::Object& text = make_text(rt, pill, c.text, "0", {30, 0}, 60, {340, 90}, pk::Color::rgb(c.color));
        pk::Text* t = text.get<pk::Text>();
        t->align = pk::TextAlign::Right;
        t->outline = pk::Color::rgb(0x0C0E16);
        *c.field = pk::Handle<pk::Text>(t, text.id());
    }
    s.hub.TopUI_List.push_back(bar.handle());
}

// The hub's own wave banner: hidden, shown for 1.5 s by WaveCount_Text_On.
void build_wave_banner(Screen& s) {
    pk::Object& banner = make_image(s.rt, s.hub_object, "WaveLevel_Text", "ui_banner", {0, 520}, {760, 180});
    make_text(s.rt, banner, "Text", "WAVE 1", {0, 8}, 80, {700, 120}).get<pk::Text>()->outline = pk::Color::rgb(0x4A0E18);
    banner.set_active(false);
    s.hub.WaveLevel_Text = banner.handle();
}

void build_main(pk::Runtime& rt, const MainScreenOptions& options) {
    // The record first: everything else on the screen reads it.
    // Between battles: fold the store's write-ahead log back into its file (on the store's
    // worker), never mid-wave.
    rt.prefs().checkpoint_soon();
    add_record(rt);
    ensure_sound_managers(rt);
    build_persistent(rt);
    build_publisher_services(rt, {.debug = options.debug});  // once per run; the hub's Cross() starts it

    pk::Object& hub_object = pk::make_canvas(rt, "Game_Manager", k_hub_order);
    auto& hub = hub_object.add<Game_Manager>([&](Game_Manager& g) {
        g.debug = options.debug;
        g.StoreUrl = shell::link_settings().store;
    });

    pk::Object& canvas = pk::make_canvas(rt, "Canvas", k_main_order);
    pk::Object& room = rt.create("UI_MainRoom", &canvas);
    pk::Object& sky = make_image(rt, room, "BackSky", "bg_sky_normal", {0, 0}, {pk::k_canvas_width + 240, pk::k_canvas_height + 430});
    pk::Object& ui = rt.create("UI_MainUI", &canvas);

    pk::Object& title_trans = make_anchor(rt, ui, "Title_Trans");
    pk::Object& rune_trans = make_anchor(rt, ui, "Rune_Trans");
    pk::Object& shop_trans = make_anchor(rt, ui, "Shop_Trans");
    pk::Object& ability_trans = make_anchor(rt, ui, "Ability_Trans");
    pk::Object& setting_trans = make_anchor(rt, ui, "Setting_Trans");

    pk::Object& row = rt.create("Body", &ui);
    auto& snap = row.add<ScrollRectSnap>();
    auto& layer = row.add<MainLayer>();

    Screen s{rt, canvas, hub_object, hub, ui, layer, snap};
    s.debug = options.debug;
    s.pages = {&make_page(rt, row, "ShopLayer"), &make_page(rt, row, "RuneLayer"), &make_page(rt, row, "TitleLayer"),
               &make_page(rt, row, "AbilityLayer"), &make_page(rt, row, "SettingLayer")};

    snap.Panel = &row;
    snap._MainLayer = &layer;
    snap.Title_Layer = s.pages[Layer_Title];
    snap.TitleWidth = k_page_width;
    layer.BodyScroll = &snap;
    layer.Title_Trans = &title_trans;
    layer.Rune_Trans = &rune_trans;
    layer.Shop_Trans = &shop_trans;
    layer.Ability_Trans = &ability_trans;
    layer.Setting_Trans = &setting_trans;
    layer.ShopLayer = s.pages[Layer_Shop];
    layer.RuneLayer = s.pages[Layer_Rune];
    layer.TitleLayer = s.pages[Layer_Title];
    layer.AbilityLayer = s.pages[Layer_Ability];
    layer.SettingLayer = s.pages[Layer_Setting];
    layer.Width = k_page_width;

    build_top_bar(s);
    build_title_page(s, *s.pages[Layer_Title]);
    if (auto* title = s.pages[Layer_Title]->get<Main_Title>()) title->BackSky = sky.get<pk::Image>();
    build_settings_page(s, *s.pages[Layer_Setting]);

    PageContext rune{rt, make_page_frame(s, *s.pages[Layer_Rune], "RUNES", "Rune_Content"), canvas, hub, snap};
    PageContext shop{rt, make_page_frame(s, *s.pages[Layer_Shop], "SHOP", "Shop_Content"), canvas, hub, snap};
    PageContext ability{rt, make_page_frame(s, *s.pages[Layer_Ability], "ABILITIES", "Ability_Content"), canvas, hub, snap};
    layer.Rune_Page = build_rune_page_content(rune);
    build_shop_page_content(shop);
    layer.Ability = build_ability_page_content(ability);

    build_bottom_bar(s);
    build_world_map(s);
    build_hub_popups(s);
    build_tutorials(s);
    build_toasts(s);
    build_quit_pop(s);
    build_wave_banner(s);

    hub.UI_MainRoom = room.handle();
    hub.UI_MainUI = ui.handle();
    hub.Title_Layer = s.pages[Layer_Title]->handle();
}

}  // namespace
}  // namespace main_screen

void register_main_screen(pk::Runtime& rt, MainScreenOptions options) {
    rt.register_screen(k_main_screen, [options](pk::Runtime& r) { main_screen::build_main(r, options); });
}

}  // namespace scenes
