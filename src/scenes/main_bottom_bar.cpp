// The bottom bar: five tiles that tile the bar's width exactly in every state (the shop tile
// grows from the left edge, the settings tile from the right edge, rune and ability from their
// inner edges, title from its centre), the icons above them and the highlight under the
// current one.
#include "audio/sound_managers.h"
#include "platform/object.h"
#include "scenes/main_parts.h"
#include "scenes/widgets.h"
#include "shell/main_layer.h"
#include "shell/scroll_rect_snap.h"

namespace scenes::main_screen {

void build_bottom_bar(Screen& s) {
    pk::Runtime& rt = s.rt;
    MainLayer& layer = s.layer;
    pk::Object& bar = rt.create("BottomBar", &s.ui);
    bar.local_position = {0, k_bar_y, 0};
    make_image(rt, bar, "Back", "ui_white", {0, -20}, {pk::k_canvas_width + 200, 260}, pk::Color::rgb(0x141827));
    make_image(rt, bar, "Edge", "ui_white", {0, 110}, {pk::k_canvas_width + 200, 6}, pk::Color::rgb(0x3A4160));

    struct Tile {
        const char* button;
        const char* icon;
        const char* sprite;
        float x;       // where the tile's pivot sits
        float pivot;   // 0 left edge, 0.5 centre, 1 right edge
        float icon_x;  // the icon's x with the title page showing
        void (MainLayer::*press)();
    };
    const Tile tiles[] = {
        {"Shop_Bttn", "Shop_Icon", "icon_shop", -540, 0, -440, &MainLayer::Shop_Layer_Bttn},
        {"Rune_Bttn", "Rune_Icon", "icon_rune", -340, 0, -240, &MainLayer::Rune_Layer_Bttn},
        {"Title_Bttn", "Title_Icon", "icon_home", 0, 0.5f, 0, &MainLayer::Title_Layer_Bttn},
        {"Ability_Bttn", "Ability_Icon", "icon_ability", 340, 1, 240, &MainLayer::Ability_Layer_Bttn},
        {"Setting_Bttn", "Setting_Icon", "icon_settings", 540, 1, 440, &MainLayer::Setting_Layer_Bttn},
    };
    pk::Object* buttons[5];
    for (int i = 0; i < 5; ++i) {
        const Tile& t = tiles[i];
        auto press = t.press;
        pk::Object& b = make_button(rt, bar, t.button, "", {t.x, 0}, {200, 190}, false, [&layer, press] { (layer.*press)(); });
        pk::Image* img = b.get<pk::Image>();
        img->set_sprite("ui_white");
        img->color = pk::Color::rgb(i % 2 ? 0x1A1F33 : 0x171B2C);
        img->pivot = {t.pivot, 0.5f};
        buttons[i] = &b;
    }
    layer.Shop_Bttn = buttons[0];
    layer.Rune_Bttn = buttons[1];
    layer.Title_Bttn = buttons[2];
    layer.Ability_Bttn = buttons[3];
    layer.Setting_Bttn = buttons[4];
    layer.Title_Bttn->local_scale = layer.SelectScale;

    pk::Object& select = make_image(rt, bar, "Bottom_Select", "ui_button_primary", {0, 0}, {270, 176}, pk::Color::rgb(0x2E6BFF, 0.9f));
    layer.Bottom_Select = &select;
    s.snap.Bottom_Select = &select;
    pk::Object* icons[5];
    for (int i = 0; i < 5; ++i) {
        const Tile& t = tiles[i];
        icons[i] = &make_image(rt, bar, t.icon, t.sprite, {t.icon_x, i == 2 ? 60.f : 0.f}, {90, 90});
    }
    icons[2]->local_scale = {1.8f, 1.8f, 1};
    layer.Shop_Icon = icons[0];
    layer.Rune_Icon = icons[1];
    layer.Title_Icon = icons[2];
    layer.Ability_Icon = icons[3];
    layer.Setting_Icon = icons[4];
}

}  // namespace scenes::main_screen
