// Wave bookkeeping: rows, slots, loading a row into the spawner, monster stats, best waves.
#include "data/table_reader.h"
#include "record_fixture.h"

namespace {

using pk_test::Log;

struct WavesTest : pk_test::RecordFixture {
    WavesTest() {
        // Row 0 is an ordinary wave of 9. The other two are boss rows with a Total of 1: row 1 has
        // -1 under Normal, row 2 has -1 under Group. Tests index these rows from 0.
        dm.Wr1_MonsterType_Data = pk::tables::read_text(
            "Total,Normal,Fast,Slow,Bomb,Group,WaveGold,WaveDia\n"
            "9,3,0,3,0,3,120,2\n"
            "1,-1,0,0,0,0,540,5\n"
            "1,0,0,0,0,-1,2500,10\n");
        // Two levels of the slow monster in world 2, the one monster table this constructor fills.
        dm.Wr2_SlowMonster_Data = pk::tables::read_text("HP,Att,Speed\n85,5,0.32\n190,9,0.35\n");
    }
};

// Carries the fields GetMonsterData writes. They start at -1, which no row of the slow table
// holds, so a field left alone can be told from one that was filled.
struct FakeMonster {
    float _AddHp = -1, _Att = -1, _Speed = -1;
};

TEST_F(WavesTest, WaveRowExistsOnlyWithinTheWorldsTable) {
    dm.ReadMonsterType();  // the shipped tables: 30 rows a world
    struct Case {
        int level, world;
        bool exists;
    };
    // Levels count from 0, so 30 rows cover 0 to 29. Worlds 0 and 5 lie outside the four and
    // answer true for whatever level is tried here, so true alone does not prove that a row
    // exists.
    for (Case c : {Case{0, 1, true}, Case{29, 1, true}, Case{30, 1, false}, Case{29, 4, true},
                   Case{30, 4, false}, Case{0, 0, true}, Case{30, 0, true}, Case{500, 5, true}}) {
        EXPECT_EQ(dm.CheckWaveLevel(c.level, c.world), c.exists) << c.level << " in world " << c.world;
    }
    dm.Wr3_MonsterType_Data.clear();  // a file of at most one line
    EXPECT_FALSE(dm.CheckWaveLevel(0, 3));
}

// True marks a slot as taken. CheckWaveIdx only reports whether one is free and stores its answer
// in ContinueWave; SetCurrentWaveIdx does the taking. From this start it takes 2, then 4, and with
// the set full it leaves the index at 4.
TEST_F(WavesTest, SlotsAreTakenLowestFirstAndAFullSetRefusesAWave) {
    dm.UseWaveLevel = {true, true, false, true, false};
    EXPECT_TRUE(dm.CheckWaveIdx());
    EXPECT_TRUE(dm.ContinueWave);
    dm.SetCurrentWaveIdx();
    EXPECT_EQ(dm.CurrentWaveIdx, 2);
    dm.SetCurrentWaveIdx();
    EXPECT_EQ(dm.CurrentWaveIdx, 4);
    EXPECT_FALSE(dm.CheckWaveIdx());
    EXPECT_FALSE(dm.ContinueWave);
    dm.SetCurrentWaveIdx();
    EXPECT_EQ(dm.CurrentWaveIdx, 4);
    EXPECT_EQ(dm.UseWaveLevel, (std::array<bool, 5>{true, true, true, true, true}));
}

// Everything lands at index 2 because CurrentWaveIdx picks the slot. The running total is added
// to, 4 + 9 = 13, while gold and diamonds are replaced.
TEST_F(WavesTest, OrdinaryRowLoadsIntoTheCurrentSlotAndTheSpawner) {
    attach_battle();
    dm.CurrentWaveIdx = 2;
    dm.TotalWaveCount = 4;
    dm.WaveGetGold = 999;
    dm.WaveGetDia = 3;  // diamonds dropped before: replaced, not added to
    dm.GetLevelData(0, 1);
    const Monster_Ctr& m = battle.monsters;
    EXPECT_EQ(dm.CreateCount[2], 9);
    EXPECT_EQ(m.TotalCount[2], 9);
    EXPECT_EQ(m.NormalCount[2], 3);
    EXPECT_EQ(m.FastCount[2], 0);
    EXPECT_EQ(m.SlowCount[2], 3);
    EXPECT_EQ(m.BombCount[2], 0);
    EXPECT_EQ(m.GroupCount[2], 3);
    EXPECT_FALSE(m.MidBossCreate);
    EXPECT_FALSE(m.FinalBossCreate);
    EXPECT_EQ(dm.WaveGetGold, 120);
    EXPECT_EQ(dm.WaveGetDia, 2);
    EXPECT_EQ(dm.TotalWaveCount, 13);
    EXPECT_EQ(m.TotalCount[0], 0);  // other slots untouched
}

TEST_F(WavesTest, BossRowsRaiseTheirSpawnerFlags) {
    attach_battle();
    dm.GetLevelData(1, 1);
    EXPECT_TRUE(battle.monsters.MidBossCreate);
    EXPECT_FALSE(battle.monsters.FinalBossCreate);
    // Both flags are written on each load: the second boss row also lowers the flag the first one
    // raised.
    dm.GetLevelData(2, 1);
    EXPECT_FALSE(battle.monsters.MidBossCreate);
    EXPECT_TRUE(battle.monsters.FinalBossCreate);
    EXPECT_EQ(dm.WaveGetGold, 2500);
    EXPECT_EQ(dm.WaveGetDia, 10);
}

// World 0 has no table, so no row is read, yet the slot's old CreateCount still goes into the
// total: 1 + 6 = 7.
TEST_F(WavesTest, OutsideTheFourWorldsOnlyTheRunningTotalMoves) {
    attach_battle();
    dm.CreateCount[0] = 6;
    dm.TotalWaveCount = 1;
    dm.WaveGetGold = 77;
    dm.GetLevelData(0, 0);
    EXPECT_EQ(dm.TotalWaveCount, 7);
    EXPECT_EQ(dm.CreateCount[0], 6);
    EXPECT_EQ(dm.WaveGetGold, 77);
    EXPECT_EQ(battle.monsters.TotalCount[0], 0);
}

// The table has rows 0 to 2. Unlike a world outside the four, a row outside the table leaves even
// the running total alone.
TEST_F(WavesTest, RowBeyondTheTableChangesNothing) {
    dm.TotalWaveCount = 5;
    dm.GetLevelData(3, 1);
    dm.GetLevelData(-1, 1);
    EXPECT_EQ(dm.TotalWaveCount, 5);
}

// attach_battle is left out on purpose here: the record's own counts must be filled without a
// spawner to pass them to.
TEST_F(WavesTest, WithoutABattleTheRecordStillTakesTheRow) {
    dm.GetLevelData(0, 1);
    EXPECT_EQ(dm.CreateCount[0], 9);
    EXPECT_EQ(dm.TotalWaveCount, 9);
}

TEST_F(WavesTest, MonsterStatsComeFromTheKindsRowAndUnknownKindsChangeNothing) {
    FakeMonster slow;
    // Kind 1 at level 1 in world 2 reads the second row of the slow table: 190, 9 and 0.35.
    dm.GetMonsterData(1, 1, slow, 2);
    EXPECT_EQ(slow._AddHp, 190.f);
    EXPECT_EQ(slow._Att, 9.f);
    EXPECT_EQ(slow._Speed, 0.35f);
    // In turn: a kind too high, a kind below zero, a world without tables, a level past the two
    // rows, and kind 0, for which the constructor above loads nothing.
    for (auto [idx, level, world] : {std::tuple{5, 0, 2}, std::tuple{-1, 0, 2}, std::tuple{1, 0, 0},
                                     std::tuple{1, 2, 2}, std::tuple{0, 0, 2}}) {
        FakeMonster m;
        dm.GetMonsterData(idx, level, m, world);
        EXPECT_EQ(m._AddHp, -1.f) << idx << ' ' << level << ' ' << world;
    }
}

TEST_F(WavesTest, BestWaveRisesWhenWaveTwelveStartsAndIsNeverLowered) {
    attach_battle();
    dm.SelectWorld = 2;
    dm.HardMode = true;
    dm.World_1_Best = 7;
    dm.Hard_World_3_Best = 4;
    // Twelve steps take Wave_Level from 1 to 13 and leave the best at 12, one below the level
    // reached. SelectWorld and HardMode together choose which of the eight bests is raised, so
    // World_2_Best stays at 1.
    for (int wave = 1; wave <= 12; ++wave) dm.WaveLevel_Up();
    EXPECT_EQ(dm.Wave_Level, 13);
    EXPECT_EQ(dm.Hard_World_2_Best, 12);
    EXPECT_EQ(dm.World_2_Best, 1);
    EXPECT_EQ(prefs.get_int("Hard_World_2_Best", 0), 12);

    // Raising one best rewrites all eight with their current values.
    prefs.writes.clear();
    // After the reset a single step reaches a far lower level, and the stored 12 must survive it.
    // The log was cleared first so that only the writes from here on are compared.
    dm.Initalize();
    dm.WaveLevel_Up();
    EXPECT_EQ(dm.Hard_World_2_Best, 12);
    EXPECT_EQ(prefs.writes, (Log{"set World_1_Best", "set World_2_Best", "set World_3_Best", "set World_4_Best",
                                 "set Hard_World_1_Best", "set Hard_World_2_Best", "set Hard_World_3_Best",
                                 "set Hard_World_4_Best"}));
    EXPECT_EQ(prefs.get_int("World_1_Best", 0), 7);
    EXPECT_EQ(prefs.get_int("Hard_World_3_Best", 0), 4);
    EXPECT_EQ(prefs.get_int("Hard_World_2_Best", 0), 12);
    // One text update for each WaveLevel_Up: twelve in the loop and one after the reset.
    EXPECT_EQ(std::count(log.begin(), log.end(), "SetWaveText"), 13);
}

// The level still rises from 1 to 2; only the storing of a best depends on the world.
TEST_F(WavesTest, OutsideTheFourWorldsNoBestIsStored) {
    dm.SelectWorld = 0;
    dm.WaveLevel_Up();
    EXPECT_EQ(dm.Wave_Level, 2);
    EXPECT_TRUE(prefs.writes.empty());
}

}  // namespace
