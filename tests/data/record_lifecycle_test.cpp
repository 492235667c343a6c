// The record's start-up order, its keep-newest rule across main-screen loads, and the start
// stopping on faulty tables.
#include <filesystem>

#include "data/data_saver.h"
#include "platform/log.h"
#include "record_fixture.h"
#include "support/temp_dir.h"

namespace {

using pk_test::Log;
using RecordStartUp = pk_test::RecordFixture;

TEST_F(RecordStartUp, CreationThenFirstFrameRunInTheirOrder) {
    // The store is filled before on_awake(), and on_awake() and on_first_frame() are called by
    // hand, so each group of expectations sees exactly one of the two steps.
    dm.rules = &rules;
    prefs.set_int("Rune_List0", 4);
    prefs.set_int("Page_1_2", 4);
    prefs.set_int("Page_2_18", 30);
    prefs.set_int("GameGold", 2222);

    prefs.set_int("Ability_Count", 8);
    ASSERT_TRUE(dm.on_awake().empty());
    // An empty log means creation made none of the recorded calls, so the list expected after
    // on_first_frame() belongs to the first frame alone.
    EXPECT_EQ(take(), Log{});
    EXPECT_EQ(dm.Ability_Price, 1070) << "abilities are loaded at creation, with their price";
    EXPECT_EQ(dm.GameGold, 1000) << "currencies are a late load";
    EXPECT_EQ(dm.Wr4_GroupMonster_Data.size(), 30u) << "tables are read at creation";

    dm.on_first_frame();
    // The logs are compared whole, so a missing, extra or swapped call fails. Page_2_18 holding 30
    // must arrive as slot 18 with value 30.
    EXPECT_EQ(take(), (Log{"SetInPassivePrice", "hub.SetGameGold", "hub.SetGameDia", "CreateRunes 4",
                           "page_1.load 2=4", "page_2.load 18=30", "SetRuneValue"}));
    EXPECT_EQ(dm.GameGold, 2222);
    EXPECT_EQ(dm.Primium_Price, 240);
    EXPECT_EQ(dm.Normal_Price, 2500);
}

TEST_F(RecordStartUp, SoundIsLoadedLastAndCreationResetsTheBattleValues) {
    prefs.set_bool("Sound", false);
    // These fields are moved off their defaults first; a creation that skipped one of the resets
    // would leave the odd value visible below.
    dm.Stun_Time = 1.5f;
    dm.ChainLightning_Value = 4;
    dm.WindBall_Count = 4;
    dm.BuffRune_Value = 1.5f;
    dm.UseWaveLevel[3] = true;
    dm.Ability_Weight[5] = 77;
    dm.Rune_Rate = {9.f};  // scene data gave too few rates
    ASSERT_TRUE(dm.on_awake().empty());
    EXPECT_FALSE(dm.Sound);
    EXPECT_EQ(dm.Stun_Time, 1.f);
    EXPECT_EQ(dm.ChainLightning_Value, 3);
    EXPECT_EQ(dm.WindBall_Count, 3);
    EXPECT_EQ(dm.BuffRune_Value, 1.f);
    EXPECT_FALSE(dm.UseWaveLevel[3]);
    EXPECT_EQ(dm.Ability_Weight[5], 500) << "reset at creation, then derived again by the ability load";
    EXPECT_EQ(dm.Rune_Rate, (std::vector<float>{0.005f, 0.02f, 0.07f, 0.15f}));
    EXPECT_EQ(dm.PlayerTotal_HP, 1000);
    EXPECT_EQ(dm.World_1_MaxStage, 30);
}

TEST(DataSaverFlags, StartClear) {
    EXPECT_EQ(static_cast<int>(DataSaver::TimeAtt_Rune), 0);
    EXPECT_FALSE(DataSaver::CreateTimeRune);
    EXPECT_FALSE(DataSaver::BonusStage);
    EXPECT_FALSE(DataSaver::Tutorial);
    EXPECT_EQ(DataSaver::TUtorial_Idx, 0);
}

// The record on a real main screen.
struct MainScreen : ::testing::Test {
    pk::Runtime rt;
    std::filesystem::path tables = pk_test::shipped_tables();
    MainScreen() {
        rt.clock().set(pk_test::first_start());
        // The callback runs on every load of screen 1, so each load adds one more record. It reads
        // `tables` at that moment, which lets a test change the path any time before boot().
        rt.register_screen(1, [this](pk::Runtime& r) {
            r.create("Data_Manager").add<Data_Manager>([this](Data_Manager& d) { d.table_dir = tables; });
        });
    }

    int live_records() const {
        int n = 0;
        // A destroyed object may still be listed among the roots, so it is left out of the count.
        for (pk::Object* o : rt.roots())
            if (o->get<Data_Manager>() && !o->destroyed()) ++n;
        return n;
    }
};

TEST_F(MainScreen, LoadingTheMainScreenTwiceLeavesOnlyTheNewerRecord) {
    rt.boot(1);
    Data_Manager* first = Data_Manager::_Inst;
    ASSERT_NE(first, nullptr);
    rt.step();
    EXPECT_EQ(first->wave_label, "0 wave") << "the first frame ran";
    first->GameGold = 5;  // not stored: a fresh record reloads from the store

    rt.load_screen(1);
    rt.step(1.f / 60, 2);
    Data_Manager* second = Data_Manager::_Inst;
    EXPECT_NE(second, first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(live_records(), 1);
    // 1000 rather than 5 shows that nothing was carried over from the older record's memory.
    EXPECT_EQ(second->GameGold, 1000);
    EXPECT_TRUE(second->object().persistent);
}

TEST(RecordInstance, ClearedWhenTheRecordIsDestroyed) {
    {
        // The runtime ends with this inner block and takes the record with it. The static _Inst
        // outlives both, so it has to be null afterwards or it would dangle.
        pk::Runtime rt;
        rt.register_screen(1, [](pk::Runtime& r) {
            r.create("Data_Manager").add<Data_Manager>([](Data_Manager& d) { d.table_dir = pk_test::shipped_tables(); });
        });
        rt.boot(1);
        ASSERT_NE(Data_Manager::_Inst, nullptr);
    }
    EXPECT_EQ(Data_Manager::_Inst, nullptr);
}

TEST_F(MainScreen, FaultyTablesStopTheStartWithOneMessage) {
    pk_test::TempDir copy;
    std::filesystem::copy(pk_test::shipped_tables(), copy.path());
    std::filesystem::remove(copy / "Wr3_BombMonsterStat.csv");
    // Set before boot(), because the screen callback takes the path when the record is created.
    tables = copy.path();

    pk::log_capture(true);
    pk::log_clear_captured();
    rt.boot(1);
    // One frame after the failed start, which must add no second message and write nothing to the
    // store.
    rt.step();
    pk::log_capture(false);

    EXPECT_TRUE(rt.device().quit_requested);
    ASSERT_EQ(pk::log_captured().size(), 1u);
    EXPECT_NE(pk::log_captured()[0].find("Wr3_BombMonsterStat.csv: missing"), std::string::npos)
        << pk::log_captured()[0];
    EXPECT_TRUE(rt.prefs().all().empty()) << "nothing loaded, nothing stored";
}

}  // namespace
