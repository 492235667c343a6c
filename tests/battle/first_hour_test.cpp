// What a new player is shown on the real battle screen beyond the rules: first-time hints, the
// waves' progress mark, the warning for a wave pulled onto a crowded field, and the held die
// drawn above the finger with its drop slot marked.
#include <gtest/gtest.h>

#include <string>

#include "battle/first_hints.h"
#include "battle/wave_hud.h"
#include "battle/ingame_manager.h"
#include "battle/monster.h"
#include "battle/monster_ctr.h"
#include "board/board.h"
#include "board/borad_ctr.h"
#include "data/data_manager.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "support/battle_fixture.h"

using pk_test::BattleFixture;

namespace {

const std::string& hint_text(BattleFixture& b) { return b.rt().find("Tx_Hint")->get<pk::Text>()->text; }
void tap(BattleFixture& b, std::string_view button) { b.rt().find(button)->get<pk::Button>()->click(); }

}  // namespace

TEST(FirstHints, EachShowsOnceWhenItHelpsStaysAwayFromPopUpsAndIsStoredWhenTappedAway) {
    auto b = BattleFixture::world(1);
    b.step(2);
    EXPECT_FALSE(b.visible("Hint_Bubble")) << hint_text(b);  // nothing on the board to upgrade yet
    const char* const buffer = hint_text(b).data();  // each hint shows in place: no allocation mid-wave

    b.spawner().NextBttnOn();  // NEXT is offered
    b.step(2);
    ASSERT_TRUE(b.visible("Hint_Bubble"));
    EXPECT_NE(hint_text(b).find("NEXT"), std::string::npos);
    EXPECT_EQ(hint_text(b).data(), buffer);

    b.battle().Pause_Pop_On();  // never over a pop-up
    b.step(2);
    EXPECT_FALSE(b.visible("Hint_Bubble"));
    b.battle().Pause_Pop_Off();
    b.run(0.5f);
    EXPECT_TRUE(b.visible("Hint_Bubble"));

    tap(b, "Hint_Bubble");
    b.step(2);
    EXPECT_TRUE(b.rt().prefs().get_bool("Hint_Next", false));
    EXPECT_FALSE(b.visible("Hint_Bubble"));  // NEXT still up, but that hint is done

    b.battle().Board_Ctr->slot(3)->set_die(SKILL_FIRE, 1);  // the next hint waits for its own moment
    b.step(2);
    ASSERT_TRUE(b.visible("Hint_Bubble"));
    EXPECT_NE(hint_text(b).find("upgrade"), std::string::npos);
    EXPECT_EQ(hint_text(b).data(), buffer);
}

TEST(FirstHints, NoneInTheTutorialOrTheBonusStage) {
    for (auto make : {+[] { return BattleFixture::tutorial(); }, +[] { return BattleFixture::bonus_stage(); }}) {
        auto b = make();
        b.step();
        if (Board* slot = b.battle().Board_Ctr->slot(3)) slot->set_die(SKILL_FIRE, 1);
        b.run(4);
        EXPECT_FALSE(b.visible("Hint_Bubble"));
    }
}

TEST(WaveMark, LightsTheStartedWavesAndStandsTheBossWavesTaller) {
    auto b = BattleFixture::world(1);
    b.start_first_wave();
    b.step();
    const Data_Manager& d = b.record();
    auto pip = [&](int wave) { return b.rt().find("Pip_" + std::to_string(wave))->get<pk::Image>(); };
    EXPECT_NE(pip(1)->color.r, pip(2)->color.r);  // wave 1 started, wave 2 not yet
    int boss = 0, plain = 0;
    for (int w = 1; w <= 30; ++w) (d.wave_boss(w - 1, 1) ? boss : plain) = w;
    ASSERT_GT(boss, 0);
    EXPECT_GT(pip(boss)->size.y, pip(plain)->size.y);
}

TEST(CrowdWarning, NextOntoACrowdedFieldWarnsForAMomentAndOntoAQuietOneDoesNot) {
    for (int crowd : {3, Crowd_Warning::k_crowd}) {
        SCOPED_TRACE(crowd);
        auto b = BattleFixture::world(1);
        b.invulnerable_wizard();
        b.step();
        for (int i = 0; i < crowd; ++i) {
            Monster& m = b.spawn_at(10 + i, {-3.f + 0.7f * float(i), 6, 0});
            m._InScreen = true;
        }
        b.spawner().NextBttnOn();
        b.step();
        tap(b, "NextBttn");
        b.step();
        EXPECT_EQ(b.visible("Crowd_Warning"), crowd >= Crowd_Warning::k_crowd);
        b.run(Crowd_Warning::k_seconds + 0.2f);
        EXPECT_FALSE(b.visible("Crowd_Warning"));
    }
}

TEST(HeldDie, IsDrawnAboveTheFingerWhileItsAreaAndTheMarkedSlotStayUnderIt) {
    auto b = BattleFixture::world(1);
    b.step();
    Borad_Ctr& board = *b.battle().Board_Ctr;
    Board& held = *board.slot(0);
    Board& twin = *board.slot(1);
    held.set_die(SKILL_FIRE, 1);
    twin.set_die(SKILL_FIRE, 1);
    b.step();
    const pk::Vec3 home = held.object().world_position();
    held.on_pointer_down({{}, home});
    held.on_drag({{}, twin.object().world_position()});
    b.run(0.1f);
    // The picture hangs above its object; the object (and so its area) is where the finger is.
    EXPECT_LT(held.face->pivot.y, 0.f);
    EXPECT_NEAR(held.object().world_position().x, twin.object().world_position().x, 0.05f);
    EXPECT_EQ(held.SelectIdx, 1);
    pk::Object& mark = *b.rt().find("DropTarget");
    EXPECT_TRUE(mark.active_in_hierarchy());
    EXPECT_NEAR(mark.world_position().x, twin.object().world_position().x, 0.05f);

    held.on_pointer_up({{}, twin.object().world_position()});
    b.step(2);
    EXPECT_EQ(twin.Level, 2);  // merged, as without the lift
    EXPECT_FALSE(mark.active_in_hierarchy());
    EXPECT_FLOAT_EQ(held.face->pivot.y, 0.5f);
}
