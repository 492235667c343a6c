// Stopped time on the real battle screen: pop-ups, magic circles and the ultimate's start
// effect each hold time with a reason, and time runs again only when no hold is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attacks/ui_ingame.h"
#include "battle/wizard_player.h"
#include "support/battle_fixture.h"

using pk_test::BattleFixture;

namespace {

enum class Do { ultimate, meteor, ice_age, background, resume, die, accept, win, wait, expect };

struct Step {
    Do what;
    float value = 0;  // seconds for wait, the time scale for expect
};

void run_step(BattleFixture& b, const Step& s, const std::string& story) {
    switch (s.what) {
        case Do::ultimate:
            b.wizard().Bar_Gage->fill_amount = 1;
            b.wizard().BarSkill = true;
            b.wizard().StartUltimate();
            break;
        case Do::meteor: b.battle().StartMeteoSkill(); break;
        case Do::ice_age: b.battle().StartIceAgeSkill(); break;
        case Do::background:
            b.rt().input().background();
            b.step();
            break;
        case Do::resume: b.battle().Pause_Pop_Off(); break;
        case Do::die: b.kill_wizard(); break;
        case Do::accept:
            b.with_diamonds(25);
            b.battle().Continue_Game();
            break;
        case Do::win: b.battle().Win_Pop_On(); break;
        case Do::wait: b.run(s.value); break;  // real seconds: circles and pop-ups run unscaled
        case Do::expect: EXPECT_EQ(b.rt().time_scale(), s.value) << story; break;
    }
}

}  // namespace

TEST(StoppedTime, EverySequenceEndsWithTheTimeScaleTheOpenPopUpsCallFor) {
    // The start effect lasts 0.9 s, each circle 1.5 s, closing the pause 0.15 s (all real time).
    struct Story {
        const char* name;
        std::vector<Step> steps;
    };
    const Story stories[] = {
        {"pause during the start effect",
         {{Do::ultimate}, {Do::wait, 0.3f}, {Do::background}, {Do::wait, 1.f}, {Do::expect, 0},
          {Do::resume}, {Do::wait, 0.3f}, {Do::expect, 1}}},
        {"pause during a circle, resumed before it ends",
         {{Do::meteor}, {Do::wait, 0.3f}, {Do::background}, {Do::resume}, {Do::wait, 0.3f}, {Do::expect, 0},
          {Do::wait, 1.2f}, {Do::expect, 1}}},
        {"circle end under pause",
         {{Do::meteor}, {Do::wait, 0.3f}, {Do::background}, {Do::wait, 1.5f}, {Do::expect, 0},
          {Do::resume}, {Do::wait, 0.3f}, {Do::expect, 1}}},
        {"both circles",
         {{Do::meteor}, {Do::wait, 0.5f}, {Do::ice_age}, {Do::wait, 1.2f}, {Do::expect, 0},
          {Do::wait, 0.4f}, {Do::expect, 1}}},
        {"both circles under pause",
         {{Do::ice_age}, {Do::meteor}, {Do::background}, {Do::wait, 2.f}, {Do::expect, 0},
          {Do::resume}, {Do::wait, 0.3f}, {Do::expect, 1}}},
        {"continue accepted during a circle",
         {{Do::meteor}, {Do::wait, 0.3f}, {Do::die}, {Do::accept}, {Do::expect, 0}, {Do::wait, 1.4f},
          {Do::expect, 1}}},
        {"win during the start effect",
         {{Do::ultimate}, {Do::win}, {Do::wait, 1.f}, {Do::expect, 0}}},
        {"two background pauses, one resume",
         {{Do::background}, {Do::wait, 0.1f}, {Do::background}, {Do::resume}, {Do::wait, 0.3f}, {Do::expect, 1}}},
    };
    for (const Story& story : stories) {
        auto b = BattleFixture::world(1);
        b.step();
        b.start_first_wave();
        b.invulnerable_wizard();
        b.record().Ability_Lock[UI_Ingame::k_meteo_ability] = b.record().Ability_Lock[UI_Ingame::k_iceage_ability] = true;
        for (const Step& s : story.steps) run_step(b, s, story.name);
    }
}

TEST(StoppedTime, EachHoldNamesItsReasonAndGoesWithTheScreen) {
    auto b = BattleFixture::world(1);
    b.step();
    b.start_first_wave();
    b.battle().StartMeteoSkill();
    b.wizard().Bar_Gage->fill_amount = 1;
    b.wizard().StartUltimate();
    b.battle().Pause_Pop_On();
    for (const char* reason : {"meteor circle", "start effect", "pause"})
        EXPECT_TRUE(b.rt().time_holds().held(reason)) << reason;
    b.press("Pause_Home_Bttn");
    b.step();  // the main screen replaces the battle and its holds
    EXPECT_TRUE(b.rt().time_holds().holds().empty());
    EXPECT_EQ(b.rt().time_scale(), 1.f);
}

TEST(SkillGauges, RuneFillTimesHoldOnTheRealBattleScreen) {
    // The controller's start (Upgrade_On, which applies the runes) runs before the HUD's own
    // start on this screen; the HUD's start must not put 30 s back.
    struct Case {
        bool runes;
        float fill;
    };
    for (const Case c : {Case{true, 25}, Case{false, 30}}) {
        auto b = BattleFixture::world(1);
        b.record().Special_MeteoRune = b.record().Special_IceAgeRune = c.runes;
        b.record().Ability_Lock[UI_Ingame::k_meteo_ability] = b.record().Ability_Lock[UI_Ingame::k_iceage_ability] = true;
        b.rt().load_screen(b.rt().current_screen());  // the battle again, with the runes on the page
        b.step(3);
        const UI_Ingame& hud = *b.battle().UI_InGame->get<UI_Ingame>();
        EXPECT_FLOAT_EQ(hud.FireFillTime, c.fill);
        EXPECT_FLOAT_EQ(hud.IceFillTime, c.fill);
    }
}
