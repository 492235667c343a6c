// The battle pop-ups: pause, continue (with its countdown), win, lose and bonus result. Each is
// a modal: its dim backdrop takes every tap outside the panel, so nothing under it changes.
// Pause, continue, win and lose hold game time while they are open; the bonus result lets the
// stage's time run on, as before. The panels open with "Pop_On" and close with "Pop_Off" on
// unscaled time, because they show while the battle is frozen; the end of "Pop_Off" hides the
// pop-up (the pause pop-up through the controller).
#include <string>

#include "battle/ingame_manager.h"
#include "battle/result_pops.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/sprites.h"
#include "platform/ui.h"
#include "scenes/battle_parts.h"
#include "scenes/widgets.h"
#include "shell/number_format.h"

namespace scenes::battle {
namespace {

constexpr float k_countdown = 6;
// The reasons game time is held for while these pop-ups are open.
constexpr const char* k_pause_hold = "pause";
constexpr const char* k_continue_hold = "continue";
constexpr const char* k_result_hold = "result";

pk::Text* text_of(pk::Object& o) { return o.get<pk::Text>(); }

// Gold and diamond rows shared by the result pop-ups.
struct RewardRows {
    pk::Text* gold;
    pk::Text* dia;
};
RewardRows reward_rows(pk::Runtime& rt, pk::Object& pop, float y) {
    make_image(rt, pop, "GoldIcon", "icon_gold", {-170, y}, {80, 80});
    pk::Text* gold = text_of(make_text(rt, pop, "Tx_GetGold", "0", {40, y}, 60, {300, 80}, pk::Color::rgb(0xFFC83D)));
    make_image(rt, pop, "DiaIcon", "icon_diamond", {-170, y - 100}, {80, 80});
    pk::Text* dia = text_of(make_text(rt, pop, "Tx_GetDia", "0", {40, y - 100}, 60, {300, 80}, pk::Color::rgb(0x5FE3FF)));
    return {gold, dia};
}

std::vector<int> map_pictures() {
    return {pk::sprite_id("bg_forest"), pk::sprite_id("bg_snow"), pk::sprite_id("bg_volcano"), pk::sprite_id("bg_fallen")};
}

void build_pause(pk::Runtime& rt, pk::Object& canvas, Ingame_Manager& m) {
    // The back key resumes, like the Resume button.
    Popup pop = make_popup(rt, canvas, {.name = "Pause_Pop", .title = "PAUSE", .size = {760, 620},
                                        .on_back = [&m] { m.Pause_Pop_Off(); }, .time_hold = k_pause_hold,
                                        .closing_event = "Pause_Pop_Off"});
    make_button(rt, pop.panel, "Resume_Bttn", "Resume", {0, 20}, {480, 130}, true, [&m] { m.Pause_Pop_Off(); })
        .add<pk::KeyShortcut>([](pk::KeyShortcut& s) { s.key = 'p'; });  // P again resumes
    make_button(rt, pop.panel, "Pause_Home_Bttn", "Home", {0, -160}, {480, 130}, false, [&m] { m.Pause_Home_Bttn(); });
    m.Pause_Pop = &pop.root;
}

// The offer, the results and the bonus result have no close: the player answers with their
// buttons, and the back key does nothing while they are open.
void build_continue(pk::Runtime& rt, pk::Object& canvas, Ingame_Manager& m) {
    Popup parts = make_popup(rt, canvas, {.name = "Continue_Pop", .size = {800, 760}, .time_hold = k_continue_hold,
                                          .animated = false});
    pk::Object& pop = parts.panel;
    pop.add<pk::Animator>([](pk::Animator& a) {
        a.unscaled = true;  // the offer stands while the battle is frozen
        auto& s = a.add_state("countdown", k_countdown);
        for (int t = 0; t < int(k_countdown); ++t) s.events.push_back({float(t), "TimerSound"});
        s.events.push_back({k_countdown, "EndCoundDown"});
    });
    make_text(rt, pop, "Title", "CONTINUE?", {0, 270}, 84, {740, 110});
    pk::Text* count = text_of(make_text(rt, pop, "Tx_Countdown", "6", {0, 90}, 180, {300, 200}));
    make_image(rt, pop, "DiaIcon", "icon_diamond", {-60, -90}, {80, 80});
    make_text(rt, pop, "Tx_Price", "25", {40, -90}, 64, {160, 80}, pk::Color::rgb(0x5FE3FF));
    make_button(rt, pop, "Continue_Bttn", "Continue", {0, -250}, {480, 130}, true, [&m] { m.Continue_Game(); });
    pop.add<Continue_Pop>([&](Continue_Pop& c) { c.Tx_Countdown = count; });
    m.Continue_Pop = &parts.root;
}

void build_win(pk::Runtime& rt, pk::Object& canvas, Ingame_Manager& m) {
    Popup parts = make_popup(rt, canvas, {.name = "Win_Pop", .title = "VICTORY", .size = {860, 1000},
                                          .time_hold = k_result_hold});
    pk::Object& pop = parts.panel;
    pk::Object& map = make_image(rt, pop, "Map", "bg_forest", {0, 200}, {560, 300});
    pk::Text* name = text_of(make_text(rt, pop, "Tx_MapName", "forest", {0, 20}, 56, {600, 80}));
    RewardRows rewards = reward_rows(rt, pop, -100);
    make_button(rt, pop, "WindNext_Bttn", "Next", {0, -390}, {480, 130}, true, [&m] { m.WindNext_Bttn(); });
    pop.add<Win_Pop>([&](Win_Pop& w) {
        w.Format_Grouped = format_grouped;
        w.Tx_GetGold = rewards.gold;
        w.Tx_GetDia = rewards.dia;
        w.Map = map.get<pk::Image>();
        w.Tx_MapName = name;
        w.MapImage = map_pictures();
    });
    m.Win_Pop = &parts.root;
}

void build_lose(pk::Runtime& rt, pk::Object& canvas, Ingame_Manager& m) {
    Popup parts = make_popup(rt, canvas, {.name = "Lose_Pop", .title = "DEFEAT", .size = {860, 1100},
                                          .time_hold = k_result_hold});
    pk::Object& pop = parts.panel;
    pk::Object& map = make_image(rt, pop, "Map", "bg_forest", {0, 250}, {560, 260});
    pk::Text* name = text_of(make_text(rt, pop, "Tx_MapName", "forest", {0, 90}, 56, {600, 80}));
    pk::Text* waves = text_of(make_text(rt, pop, "Tx_ClearWave", "0 / 30", {0, 10}, 52, {600, 70}));
    // The progress track: 360 units long, its frame's origin at the track's left end.
    pk::Object& track = rt.create("Track", &pop);
    track.local_position = {-190, -90, 0};
    make_image(rt, track, "Bar", "ui_bar_horizontal", {180, 30}, {380, 26});
    pk::Object& flag = make_image(rt, track, "Flag", "ui_marker", {19, 30}, {48, 48}, pk::Color::rgb(0xFF9F43));
    RewardRows rewards = reward_rows(rt, pop, -200);
    make_button(rt, pop, "Lose_Home_Bttn", "Home", {0, -440}, {480, 130}, false, [&m] { m.Lose_Home_Bttn(); });
    pop.add<Lose_Pop>([&](Lose_Pop& l) {
        l.Format_Grouped = format_grouped;
        l.Tx_GetGold = rewards.gold;
        l.Tx_GetDia = rewards.dia;
        l.Map = map.get<pk::Image>();
        l.Tx_MapName = name;
        l.MapImage = map_pictures();
        l.Tx_ClearWave = waves;
        l.Flag = &flag;
    });
    m.Lose_Pop = &parts.root;
}

void build_time_result(pk::Runtime& rt, pk::Object& canvas, Ingame_Manager& m) {
    Popup parts = make_popup(rt, canvas, {.name = "TimeAttResult_Pop", .title = "BONUS STAGE", .size = {860, 1000}});
    pk::Object& pop = parts.panel;
    make_text(rt, pop, "Label", "Total damage", {0, 260}, 48, {600, 70}, pk::Color::rgb(0xB7BDD1));
    pk::Text* damage = text_of(make_text(rt, pop, "Tx_TotalDamage", "0", {0, 180}, 76, {700, 100}));
    pk::Object& rune = make_image(rt, pop, "Result_Rune", "rune_0", {0, 30}, {160, 160});
    RewardRows rewards = reward_rows(rt, pop, -120);
    pk::Object& ok = make_button(rt, pop, "TitleScene_Bttn", "OK", {0, -390}, {480, 130}, true, [] {});
    std::vector<int> runes;
    for (int i = 0; i < 36; ++i) runes.push_back(pk::sprite_id("rune_" + std::to_string(i)));
    auto& result = pop.add<TimeResult_Pop>([&](TimeResult_Pop& t) {
        t.Format_Grouped = format_grouped;
        t.Tx_Result_Gold = rewards.gold;
        t.Tx_Result_Dia = rewards.dia;
        t.Tx_TotalDamage = damage;
        t.Result_Rune = rune.get<pk::Image>();
        t.Rune_Image = std::move(runes);
    });
    ok.get<pk::Button>()->add_listener([&result] { result.TitleScene(); });
    m.TimeAttResult_Pop = &parts.root;
}

}  // namespace

void build_popups(pk::Runtime& rt, pk::Object& canvas, Ingame_Manager& manager, Kind kind) {
    build_pause(rt, canvas, manager);
    build_continue(rt, canvas, manager);
    build_win(rt, canvas, manager);
    build_lose(rt, canvas, manager);
    if (kind == Kind::bonus) build_time_result(rt, canvas, manager);
}

}  // namespace scenes::battle
