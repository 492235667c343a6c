// The wizard's death, the continue offer and the result pop-ups with their rewards.
#include <gtest/gtest.h>

#include "battle/damage_pop.h"
#include "battle/result_pops.h"
#include "data/data_saver.h"
#include "platform/object.h"
#include "support/battle_fixture.h"

using pk_test::BattleFixture;

namespace {

// Returns the first label in use of the given type, in list order and not by age, or null when
// none shows. The tests therefore ask while a single label of that type is out. Type 2 is damage
// to the wizard, type 3 a heal.
const DamagePop* showing_number(int type) {
    for (const DamagePop* p : DamagePop_Ctr::_Inst->Damage_List)
        if (p->_Use && p->_Type == type) return p;
    return nullptr;
}

}  // namespace

TEST(Wizard, AHitFromTenToMinusThirtyShowsMinusFortyAndOffersTheContinueOnce) {
    auto b = BattleFixture::world(1);
    b.step();
    b.start_first_wave();
    // 10 - 40 would be -30: the label must carry the full hit, while the hit points stop at 0.
    b.wizard()._Hp = 10;
    b.wizard().GetDamage(40);

    const DamagePop* number = showing_number(2);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->Label->text, "-40");
    EXPECT_FLOAT_EQ(b.wizard()._Hp, 0);
    EXPECT_TRUE(b.wizard()._Death);
    EXPECT_TRUE(b.visible("Continue_Pop"));
    EXPECT_EQ(b.rt().time_scale(), 0.f);
    EXPECT_FALSE(b.battle().StartGame);

    b.wizard().GetDamage(5);  // dead: nothing more opens
    // Plays are counted from the start of the test, so a pop-up sound caused by the second hit
    // would make this 2.
    EXPECT_EQ(b.plays("Sound_Click_On"), 1);
    EXPECT_FALSE(b.visible("Lose_Pop"));
}

TEST(Wizard, ANegativeHitNeverLiftsTheWizardAboveItsMaximum) {
    struct Case {
        float hp, hit, expected;
    };
    // A negative hit heals: 495 + 20 = 515 is cut to 500, 100 + 20 = 120 stays as it is, and a
    // positive 20 still takes 100 down to 80.
    for (const Case c : {Case{495, -20, 500}, Case{500, -20, 500}, Case{100, -20, 120}, Case{100, 20, 80}}) {
        auto b = BattleFixture::world(1);
        b.step();
        // The expected values above rest on a maximum of 500, so a changed default stops the test
        // here instead of failing the cases in a confusing way.
        ASSERT_FLOAT_EQ(b.wizard()._TotalHp, 500);
        b.wizard()._Hp = c.hp;
        b.wizard().GetDamage(c.hit);
        EXPECT_FLOAT_EQ(b.wizard()._Hp, c.expected) << c.hp << " hit by " << c.hit;
    }
    // A monster whose attack heals stands on the line without lifting a full wizard.
    auto b = BattleFixture::world(1);
    b.step();
    b.start_first_wave();
    // The row is set before the spawn so that the monster placed next carries the attack of -50.
    b.set_stat_row(0, 0, 100000, -50, 2.0f);
    Monster& m = b.spawn_at(0, {0, 2.5f, 0});
    ASSERT_TRUE(b.run_until([&] { return m._State == State_Att && m._Arrival; }, 30));
    // Leaves time for blows to land on a full wizard. One blow without the cap would show as 550.
    b.run(5);
    EXPECT_FLOAT_EQ(b.wizard()._Hp, 500);
}

TEST(Wizard, HealsAndHitsShowTheirNumbers) {
    auto b = BattleFixture::world(1);
    b.step();
    b.wizard()._Hp = 400;
    // The label rounds up, since rounding to nearest would show 19, but the hit points take the
    // exact amount: 400 + 19.2 = 419.2.
    b.wizard().GetHeal(19.2f);
    const DamagePop* heal = showing_number(3);
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(heal->Label->text, "20");
    EXPECT_GT(heal->Label->color.g, heal->Label->color.r);  // green
    EXPECT_FLOAT_EQ(b.wizard()._Hp, 419.2f);

    b.wizard()._Hp = 495;
    b.wizard().GetHeal(20);
    EXPECT_FLOAT_EQ(b.wizard()._Hp, 500);  // capped at the wizard's maximum

    b.wizard().GetDamage(7);
    const DamagePop* hit = showing_number(2);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Label->text, "-7");
    // The height is read right after the hit, as the starting point for the drift checked half a
    // second later.
    const float y = hit->object().world_position().y;
    b.run(0.5f);
    EXPECT_LT(hit->object().world_position().y, y);  // wizard damage floats down
}

TEST(Continue, TwentyFiveDiamondsReviveAtHalfHitPointsAndPushMonstersBack) {
    auto b = BattleFixture::world(1);
    b.step();
    b.start_first_wave();
    b.with_diamonds(25);
    Monster& near = b.spawn_at(Monster_Ctr::k_per_kind * 1, {0, 2, 0});      // a slow one near the line
    Monster& far = b.spawn_at(Monster_Ctr::k_per_kind * 1 + 1, {1, 7.5f, 0}); // one still above y 5
    b.kill_wizard();
    ASSERT_TRUE(b.visible("Continue_Pop"));

    b.rt().find("Continue_Bttn")->get<pk::Button>()->click();
    EXPECT_FALSE(b.visible("Continue_Pop"));
    EXPECT_FLOAT_EQ(b.wizard()._Hp, b.wizard()._TotalHp * 0.5f);
    EXPECT_FALSE(b.wizard()._Death);
    // The revive also hands back a full ultimate gauge, both the flag and the drawn fill.
    EXPECT_TRUE(b.wizard().BarSkill);
    EXPECT_FLOAT_EQ(b.wizard().Bar_Gage->fill_amount, 1);
    EXPECT_EQ(b.record().GameDia, 25) << "paid with the battle it buys, at its result";
    EXPECT_EQ(b.rt().time_scale(), 1.f);
    EXPECT_TRUE(b.battle().Continue);
    // Accepting does not restart the battle at once: StartGame is still false here and turns true
    // within the next half second.
    EXPECT_FALSE(b.battle().StartGame);

    b.run(0.5f);
    EXPECT_TRUE(b.battle().StartGame);
    EXPECT_EQ(near._State, State_Countinue_KnockBack);
    EXPECT_NE(far._State, State_Countinue_KnockBack);
    // 1.1 s after the click the push has ended, with the near monster at exactly y 5. The far one
    // already stood above that height and was left out.
    b.run(0.6f);
    EXPECT_FLOAT_EQ(near.object().world_position().y, 5);

    // The continue is spent: a second death goes straight to the lose pop-up.
    b.kill_wizard();
    EXPECT_TRUE(b.visible("Lose_Pop"));
    EXPECT_FALSE(b.visible("Continue_Pop"));
    // The price of 25 comes off here, together with the grant: 25 - 25 + reward leaves just the
    // reward.
    EXPECT_EQ(b.record().GameDia, b.record().result_reward(b.record().WaveGetDia));
    EXPECT_EQ(b.rt().prefs().get_int("GameDia", -1), b.record().GameDia) << "paid and granted in one save";
}

TEST(Continue, WithoutTwentyFiveDiamondsTheCountdownEndsInDefeat) {
    auto b = BattleFixture::world(1);
    b.step();
    b.start_first_wave();
    // One diamond short of the price, so the press below must neither close the offer nor take
    // anything.
    b.with_diamonds(24);
    b.kill_wizard();
    b.press("Continue_Game");
    EXPECT_TRUE(b.visible("Continue_Pop"));
    EXPECT_EQ(b.record().GameDia, 24);

    b.run(5.9f);  // real time: the battle itself is frozen
    EXPECT_FALSE(b.visible("Lose_Pop"));
    // Six sounds within 5.9 s fit one at the opening and one at each full second from 1 to 5.
    // Defeat follows at about 6 s.
    EXPECT_EQ(b.plays("Sound_Timer"), 6);
    b.run(0.2f);
    EXPECT_TRUE(b.visible("Lose_Pop"));
    EXPECT_FALSE(b.visible("Continue_Pop"));
    EXPECT_EQ(b.plays("Sound_Lose_Pop"), 1);
}

TEST(Results, WinPopUpShowsAndGrantsTheLastWaveRewards) {
    struct Case {
        bool hard;
        int gold, dia;
        const char* gold_text;
        const char* dia_text;
    };
    // Hard mode doubles both rewards, in the labels and in the grant: 300 gold becomes 600 and 5
    // diamonds become 10. The other rows cover zero and the thousands separator.
    for (const Case c : {Case{true, 300, 5, "600", "10"}, Case{false, 0, 0, "0", "0"}, Case{false, 1234, 1, "1,234", "1"}}) {
        auto b = BattleFixture::world(2, c.hard);
        b.step();
        b.record().WaveGetGold = c.gold;
        b.record().WaveGetDia = c.dia;
        // Balances are read before the pop-up opens, because opening it is what pays out.
        const int gold = b.record().GameGold, dia = b.record().GameDia;
        b.battle().Win_Pop_On();
        const auto& pop = *b.battle().Win_Pop->get_in_children<Win_Pop>();
        EXPECT_EQ(pop.Tx_GetGold->text, c.gold_text);
        EXPECT_EQ(pop.Tx_GetDia->text, c.dia_text);
        EXPECT_EQ(pop.Tx_MapName->text, "snowfield");
        const int m = c.hard ? 2 : 1;
        EXPECT_EQ(b.record().GameGold, gold + c.gold * m);
        EXPECT_EQ(b.record().GameDia, dia + c.dia * m);
        b.battle().Win_Pop_On();  // opening again grants nothing more
        EXPECT_EQ(b.record().GameGold, gold + c.gold * m);
    }
}

TEST(Results, LosePopUpShowsTheClearedWavesOnItsTrack) {
    auto b = BattleFixture::world(3);
    b.step();
    // The pop-up shows Wave_Level less one: 13 gives 12 of 30.
    b.record().Wave_Level = 13;  // lost in wave 12
    b.battle().Lose_Pop_On();
    const auto& pop = *b.battle().Lose_Pop->get_in_children<Lose_Pop>();
    EXPECT_EQ(pop.Tx_ClearWave->text, "12 / 30");
    EXPECT_FLOAT_EQ(pop.Flag->local_position.x, 175);
    EXPECT_FLOAT_EQ(pop.Flag->local_position.y, 30);
    EXPECT_EQ(pop.Tx_MapName->text, "volcano");
    EXPECT_EQ(b.rt().time_scale(), 0.f);
}

TEST(Results, WinningUnlocksTheNextWorldOfTheModeAndSelectsIt) {
    struct Case {
        int world;
        bool hard;
        int selected_after;
    };
    // World 4 is the last, so winning it keeps the selection at 4. The other two rows move on by
    // one, each in its own mode.
    for (const Case c : {Case{1, false, 2}, Case{3, true, 4}, Case{4, false, 4}}) {
        auto b = BattleFixture::world(c.world, c.hard);
        b.step();
        b.battle().Win_Pop_On();
        b.press("WindNext_Bttn");
        EXPECT_EQ(b.record().SelectWorld, c.selected_after);
        EXPECT_EQ(b.rt().time_scale(), 1.f);
        EXPECT_TRUE(b.rt().screen_load_pending());
        if (c.world == 1) {
            // True means the world is open, despite the field's name. Normal and hard mode keep
            // separate flags.
            EXPECT_TRUE(b.record().WorldLock_2);
        }
        if (c.world == 3) {
            EXPECT_TRUE(b.record().Hard_WorldLock_4);
        }
        if (c.world == 4) {
            // No world follows the fourth, so this win sets no flag, not even the one of the world
            // just played.
            EXPECT_FALSE(b.record().WorldLock_4);
        }
    }
}

TEST(Results, LeavingAtWaveTenOrLaterAsksForARatingOnce) {
    auto b = BattleFixture::world(1);
    b.step();
    // Level 11 stands for wave ten, by the same offset of one as in the lose pop-up.
    b.record().Wave_Level = 11;
    b.battle().Pause_Pop_On();
    EXPECT_TRUE(b.visible("Pause_Pop"));
    b.press("Pause_Home_Bttn");
    EXPECT_TRUE(b.record().Rate_Us_Use);
    EXPECT_TRUE(b.rt().prefs().has_key("Rateus"));
    EXPECT_FALSE(b.battle().is_invoking("StartWave"));  // cannot fire into the next screen
}

TEST(BonusStage, ClockRunsThirtySecondsThenTheResultOpensASecondLater) {
    auto b = BattleFixture::bonus_stage();
    b.step();
    // About three seconds pass before the clock starts to count, so at 3.05 s it still shows the
    // full thirty.
    b.run(3.05f);
    EXPECT_EQ(b.battle().Tx_TimeAtt->text, "00 : 30");
    // StartTimeAtt drops when the clock reaches zero. The limit of 31 s leaves one second of slack
    // over the thirty.
    ASSERT_TRUE(b.run_until([&] { return !b.battle().StartTimeAtt; }, 31));
    EXPECT_EQ(b.battle().Tx_TimeAtt->text, "00 : 00");
    EXPECT_FALSE(b.visible("TimeAttResult_Pop"));
    b.run(1.05f);
    EXPECT_TRUE(b.visible("TimeAttResult_Pop"));
}

TEST(BonusStage, DamageBuysGoldDiamondsAndARuneOfTheDrawnGrade) {
    auto b = BattleFixture::bonus_stage();
    b.step();
    b.battle().TimeAtt_Damage = 950.5f;
    const int gold = b.record().GameGold, dia = b.record().GameDia;
    // The scripted numbers must be in place before the pop-up opens, since opening it draws them
    // in order: first the grade roll, then the rune.
    b.script({99, 20});  // r = 99: a legend rune, the third of its grade
    b.battle().TimeAttResult_Pop_On();
    const auto& pop = *b.battle().TimeAttResult_Pop->get_in_children<TimeResult_Pop>();
    EXPECT_EQ(pop.Result_Gold, 190);
    EXPECT_EQ(pop.Result_dia, 4);
    EXPECT_EQ(pop.Tx_TotalDamage->text, "951");
    EXPECT_EQ(b.record().GameGold, gold + 190);
    EXPECT_EQ(b.record().GameDia, dia + 4);
    EXPECT_EQ(int(DataSaver::TimeAtt_Rune), 20);
    // Stored with the reward, after the stored list, and the stage used from now.
    EXPECT_EQ(b.rt().prefs().get_int("Rune_List0", -1), 20);
    // The default is true, so a missing key fails here and just a stored false passes.
    EXPECT_FALSE(b.rt().prefs().get_bool("BonusStage", true));
    EXPECT_TRUE(b.rt().prefs().has_key("BonusStageTime"));
}

TEST(BonusStage, GradeRollsSplitFiftyThirtyFiveThirteenTwo) {
    // The rolls sit on both sides of each border: 1 to 50 is 50 values, 51 to 85 is 35, 86 to 98
    // is 13, and 99 to 100 is 2.
    const std::pair<int, int> cases[] = {{1, 0}, {50, 0}, {51, 1}, {85, 1}, {86, 2}, {98, 2}, {99, 3}, {100, 3}};
    for (auto [r, grade] : cases) EXPECT_EQ(TimeResult_Pop::grade_of(r), grade) << "r = " << r;
}

