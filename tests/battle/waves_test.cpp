// Wave starts, spawning and the next-wave countdown, told as battles.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/data_manager.h"
#include "platform/object.h"
#include "support/battle_fixture.h"

using pk_test::BattleFixture;

TEST(Waves, FirstWaveSpawnsLevelOneMonstersFromStatRowZeroUnderItsBanner) {
    auto b = BattleFixture::world(1);
    b.step();
    EXPECT_FALSE(b.visible("WaveLevel_Text"));  // hidden at the battle start
    b.start_first_wave();

    EXPECT_TRUE(b.visible("WaveLevel_Text"));
    EXPECT_EQ(b.battle().Tx_WaveBanner->text, "WAVE 1");
    EXPECT_EQ(b.battle().Tx_Wave->text, "1 wave");
    int spawned = 0;
    for (Monster* m : b.spawner().Monster_List) {
        if (!m->_Use) continue;
        ++spawned;
        EXPECT_EQ(m->_Level, 1);
        auto row = b.record().monster_stats(stat_kind(m->_Type), 0, 1);
        ASSERT_TRUE(row);
        // Health is the stat row's HP plus a flat 15, while attack comes from the row unchanged.
        EXPECT_FLOAT_EQ(m->_TotalHP, 15.f + float(row->HP));
        EXPECT_FLOAT_EQ(m->_Att, float(row->Att));
    }
    EXPECT_GE(spawned, 1);  // the first spawn step runs at once

    b.run(1.6f);
    EXPECT_FALSE(b.visible("WaveLevel_Text"));
}

// The row asks for nine monsters, three each of normal, slow and group. Normal and slow ones come
// singly and the three group monsters come in one step, so 3 + 3 + 1 gives the seven steps
// expected below.
TEST(Waves, KindsAreDrawnWithoutReplacementAndAGroupCountsThree) {
    auto b = BattleFixture::world(1);
    b.set_wave_row(0, 9, 3, 0, 3, 0, 3);
    b.step();
    b.invulnerable_wizard();
    b.start_first_wave();

    std::set<int> seen;
    std::map<MONSTER_TYPE, int> kinds;
    int steps = 0;
    auto collect = [&] {
        bool fresh = false;
        for (Monster* m : b.spawner().Monster_List) {
            // _Use is tested first, so a monster still in the pool isn't marked as seen; the set
            // then counts each index once, however long it stays out.
            if (!m->_Use || !seen.insert(m->_Index).second) continue;
            ++kinds[m->_Type];
            fresh = true;
        }
        steps += fresh ? 1 : 0;
    };
    // The first spawn step has already run, so count it before the clock moves on. The predicate
    // below collects before it reads the flag, so the last step is counted too.
    collect();
    ASSERT_TRUE(b.run_until([&] {
        collect();
        return !b.record().UseWaveLevel[0];
    }, 20));

    EXPECT_EQ(kinds[TYPE_NORMAL], 3);
    EXPECT_EQ(kinds[TYPE_SLOW], 3);
    EXPECT_EQ(kinds[TYPE_GROUP], 3);
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(b.record().CreateCount[0], 0);
}

TEST(Waves, CountdownShowsTheEarlyButtonOnceAndStartsTheNextWaveAtFifteenSeconds) {
    auto b = BattleFixture::world(1);
    b.set_wave_row(0, 9, 9, 0, 0, 0, 0);
    b.step();
    b.invulnerable_wizard();
    b.start_first_wave();

    // The countdown waits until at most 5 remain to be spawned over all slots.
    ASSERT_TRUE(b.run_until([&] { return b.battle().CheckTimer; }, 20));
    EXPECT_LE(b.spawner().CreateCount, 5);
    EXPECT_GT(b.spawner().CreateCount, 0);
    const double t0 = b.rt().time().time;
    const int gold = b.record().InGameMoney;

    // The button comes up between 0.4 s and 0.6 s into the countdown.
    b.run(0.4f);
    EXPECT_FALSE(b.visible("NextBttn"));
    b.run(0.2f);
    EXPECT_TRUE(b.visible("NextBttn"));
    EXPECT_EQ(b.plays("Sound_NextTimer"), 1);

    // Wave_Level names the wave to start next, so 3 means that wave 2 has just begun.
    ASSERT_TRUE(b.run_until([&] { return b.record().Wave_Level == 3; }, 20));
    EXPECT_NEAR(b.rt().time().time - t0, 15.0, 0.05);
    EXPECT_EQ(b.plays("Sound_NextTimer"), 1);          // once per countdown
    EXPECT_EQ(b.record().InGameMoney, gold);            // the automatic start pays no bonus
    EXPECT_FALSE(b.battle().CheckTimer);
}

// The full bonus loses a tenth for each whole second passed. Wave 5 pays 130 at first, so at 9.5 s
// it pays 130 - 9 * 13 = 13. The ability's 20 is added before the tenth is taken: 150 - 2 * 15 =
// 120 at 2.3 s.
TEST(Waves, EarlyButtonBonusFallsEachWholeSecond) {
    struct Case {
        int wave;        // W: the wave the button would start
        float ability;   // Ability_2_NextBonus
        float pressed_at;
        int paid;
    };
    for (const Case c : {Case{6, 0, 3.4f, 98}, Case{5, 0, 0.3f, 130}, Case{5, 0, 1.3f, 117}, Case{5, 0, 9.5f, 13},
                         Case{5, 20, 0.3f, 150}, Case{5, 20, 2.3f, 150 - 2 * 15}}) {
        auto b = BattleFixture::world(1);
        b.step();
        b.invulnerable_wizard();
        b.start_first_wave();
        b.record().Wave_Level = c.wave;
        b.record().Ability_2_NextBonus = c.ability;
        b.spawner().NextBttnOn();
        b.run(c.pressed_at);
        // Read the money just before the click, so the difference holds the bonus alone.
        const int gold = b.record().InGameMoney;
        b.rt().find("NextBttn")->get<pk::Button>()->click();
        EXPECT_EQ(b.record().InGameMoney - gold, c.paid) << "W " << c.wave << " at " << c.pressed_at;
        EXPECT_FALSE(b.visible("NextBttn"));
        EXPECT_EQ(b.record().Wave_Level, c.wave + 1);
    }
}

TEST(Waves, AFullPoolSkipsTheSpawnAndKeepsTheCountForALaterStep) {
    auto b = BattleFixture::world(1);
    b.set_wave_row(0, 3, 3, 0, 0, 0, 0);
    b.step();
    b.invulnerable_wizard();
    // Stop the timed first wave, or it could spawn from the pool while the loop below is emptying
    // it.
    b.rt().find("Ingame_Manager")->get<Ingame_Manager>()->cancel_invoke("StartWave");
    // All 20 normal monsters are out already.
    for (int i = 0; i < Monster_Ctr::k_per_kind; ++i) b.spawn_at(i, {float(i % 9) - 4, 8, 0});
    b.press("StartWave");
    b.run(5);
    // Five seconds without a free monster leave the count at 3, so the slot stays in use and the
    // wave still owes them all.
    EXPECT_EQ(b.record().CreateCount[0], 3);
    EXPECT_TRUE(b.record().UseWaveLevel[0]);

    b.spawner().monster(0)->InactivosMonster();  // one comes back to the pool
    ASSERT_TRUE(b.run_until([&] { return b.record().CreateCount[0] == 2; }, 3));
}
