// The settings page: the sound switch, the three outside links, the keyboard's shortcuts and,
// with --debug, the hub's debug hooks.
#include <string>

#include "platform/object.h"
#include "platform/sprites.h"
#include "publisher/cross_promotion.h"
#include "publisher/privacy.h"
#include "scenes/main_parts.h"
#include "scenes/widgets.h"
#include "shell/game_manager.h"
#include "shell/links.h"
#include "shell/main_setting.h"

namespace scenes::main_screen {
namespace {

// Places the hooks in rows of four. A button hands its op string to hub.call, so a new hook takes
// one more table entry with an op the hub answers to.
void build_debug_panel(Screen& s, pk::Object& content) {
    pk::Runtime& rt = s.rt;
    Game_Manager& hub = s.hub;
    make_text(rt, content, "Debug_Title", "Debug", {0, -370}, 40, {900, 56}, pk::Color::rgb(0xFF9F43));
    struct Hook {
        const char* op;
        const char* label;
    };
    const Hook hooks[] = {{"zz", "+dia +gold"}, {"Test_2_Open", "World 2"},  {"Test_3_Open", "World 3"},
                          {"Test_4_Open", "World 4"},      {"Test_2_Open2", "Hard 2"}, {"Test_3_Open2", "Hard 3"},
                          {"Test_4_Open2", "Hard 4"},      {"RV_Test", "Video"},       {"IS_Test", "Interstitial"},
                          {"Testin", "Log line"}};
    int i = 0;
    for (const Hook& h : hooks) {
        // Columns sit at x -348, -116, 116 and 348, which leaves 10 units between buttons 222
        // wide. The row comes from integer division: the tenth hook has i = 9, so column 1 and row
        // 2, at x -116 and y -440 - 184 = -624.
        const float x = (float(i % 4) - 1.5f) * 232, y = -440 - float(i / 4) * 92;
        std::string op = h.op;
        // The closure keeps its own copy of op, since the loop's string is gone when the button is
        // pressed. The hub is held by reference and must outlive the button.
        make_button(rt, content, "Debug_" + op, h.label, {x, y}, {222, 84}, false, [&hub, op] { hub.call(op); });
        ++i;
    }
}

}  // namespace

void build_settings_page(Screen& s, pk::Object& page) {
    pk::Runtime& rt = s.rt;
    pk::Object& content = make_page_frame(s, page, "SETTINGS", "Setting_Content");
    const shell::LinkSettings& links = shell::link_settings();
    auto& setting = page.add<Main_Setting>([&](Main_Setting& m) {
        // Both sprite pairs keep one order: the picture for sound on, then the one for sound off.
        m.Sp_Sound_Icon = {pk::sprite_id("icon_sound_on"), pk::sprite_id("icon_sound_off")};
        m.Sp_Sound_Check = {pk::sprite_id("icon_check"), pk::sprite_id("icon_close")};
        m.SocialUrl = links.social;
        m.VideoUrl = links.video;
        m.GamesUrl = links.games;
    });

    pk::Object& sound = make_button(rt, content, "Sound_Bttn", "", {0, 470}, {860, 170}, false, [&setting] { setting.SoundChange(); });
    sound.get<pk::Image>()->set_sprite("ui_panel");
    // The two image pointers are filled in after the component is added, because the images hang
    // under a button whose callback already needs `setting`.
    setting.Sound_Icon = make_image(rt, sound, "Sound_Icon", "icon_sound_on", {-330, 0}, {120, 120}).get<pk::Image>();
    pk::Object& label = make_text(rt, sound, "Label", "Sound", {-60, 0}, 60, {360, 90});
    label.get<pk::Text>()->align = pk::TextAlign::Left;
    pk::Object& check_box = make_image(rt, sound, "Check_Box", "ui_button_secondary", {320, 0}, {120, 120});
    setting.Sound_Check = make_image(rt, check_box, "Sound_Check", "icon_check", {0, 0}, {90, 90}).get<pk::Image>();

    make_text(rt, content, "Links_Title", "Follow us", {0, 280}, 52, {900, 70}, pk::Color::rgb(0xB7BDD1));
    struct Link {
        const char* name;
        const char* label;
        void (Main_Setting::*open)();
    };
    const Link buttons[] = {{"Social_Bttn", "Community page", &Main_Setting::Social_Link},
                            {"Video_Bttn", "Video channel", &Main_Setting::Video_Link},
                            {"Games_Bttn", "More games", &Main_Setting::Games_Link}};
    float y = 150;
    for (const Link& l : buttons) {
        auto open = l.open;
        // The member pointer is copied for each button, while `setting` is shared by reference.
        // The rows fall at y 150, -10 and -170, leaving 30 units between buttons 130 tall and
        // ending just above the privacy button.
        make_button(rt, content, l.name, l.label, {0, y}, {700, 130}, true, [&setting, open] { (setting.*open)(); });
        y -= 160;
    }
    // Shown inside the European region only (the component hides it elsewhere): opens the
    // privacy window again.
    pk::Object& privacy = make_button(rt, content, "Privacy_Bttn", "Privacy policy", {0, -300}, {520, 96}, false, [] {
        // The start-up chain, start_publisher_chain, passes true here instead.
        publisher::CrossPromotion::showPrivacyWindow(false);
    });
    privacy.add<publisher::PrivacyButton>();
    make_text(rt, content, "Version", "Pipkeep 1.0", {0, -380}, 32, {900, 46}, pk::Color::rgb(0x7C839C));
    // The keyboard's shortcuts, two quiet lines at the foot (the debug hooks take that place).
    if (s.debug) {
        // The first two hook rows cover y -398 to -482 and -490 to -574, right over the shortcut
        // lines at -450 and -505, so the function has to return before those are made.
        build_debug_panel(s, content);
        return;
    }
    make_text(rt, content, "Tx_Keys_Battle", "Space: a die \u00b7 1\u20136: upgrades \u00b7 P: pause", {0, -450}, 34, {900, 48},
              pk::Color::rgb(0xB7BDD1));
    make_text(rt, content, "Tx_Keys_Window", "F11: full screen \u00b7 F12: screenshot \u00b7 Esc: back", {0, -505}, 34,
              {900, 48}, pk::Color::rgb(0xB7BDD1));
}

}  // namespace scenes::main_screen
