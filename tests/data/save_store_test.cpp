// The save store: fresh-install defaults, restarts, rune lists and pages, timestamps, dumps.
#include <chrono>
#include <climits>
#include <functional>

#include "data/save_time.h"
#include "platform/log.h"
#include "record_fixture.h"

namespace {

using pk_test::Log;
using SaveStoreTest = pk_test::RecordFixture;

// The store starts empty, so each field shows the value its load falls back to when the key is
// missing. Those fallbacks stay in memory: apart from the timestamps, a load that finds nothing
// writes nothing.
TEST_F(SaveStoreTest, FreshInstallStartsWithTheDefaultsAndStoresOnlyTheThreeTimestamps) {
    start_up(dm);
    EXPECT_EQ(dm.GameGold, 1000);
    EXPECT_EQ(dm.GameDia, 30);
    EXPECT_EQ(dm.SelectWorld, 1);
    EXPECT_FALSE(dm.HardMode);
    EXPECT_TRUE(dm.Sound);
    EXPECT_FALSE(dm.Tutorial_Use);
    EXPECT_FALSE(dm.Rate_Us_Use);
    EXPECT_TRUE(dm.NormalFree);
    EXPECT_FALSE(dm.PrimiumFree);
    EXPECT_TRUE(dm.BonuseStage);
    EXPECT_EQ(dm.PrimiumKey, 0);
    EXPECT_EQ(dm.Package_Idx, 1);
    EXPECT_EQ(dm.World_3_Best, 1);
    EXPECT_EQ(dm.Hard_World_4_Best, 1);
    EXPECT_FALSE(dm.WorldLock_2);
    EXPECT_FALSE(dm.Unlock_Page_2);
    EXPECT_EQ(dm.Ability_Count, 0);
    EXPECT_EQ(dm.Ability_Price, 500);
    // A missing timestamp is taken as the clock's current time and stored at once, so later starts
    // read the same moment back.
    EXPECT_EQ(dm.NormalTime, pk_test::first_start());
    EXPECT_EQ(dm.PrimiumTime, pk_test::first_start());
    EXPECT_EQ(dm.BonusStageTime, pk_test::first_start());
    EXPECT_EQ(dm.InGameMoney, 1000);
    EXPECT_EQ(dm.DiceCreatePrice, 100);
    EXPECT_EQ(dm.wave_label, "0 wave");
    // The whole key list is compared, so a load that began storing its default would fail here.
    // Keys are not spelled like the fields (NormalTime is stored as "Normaltime"), and renaming
    // one would lose the values already saved under it.
    EXPECT_EQ(prefs.keys(), (std::vector<std::string>{"BonusStageTime", "Normaltime", "Primiumtime"}));
    EXPECT_EQ(prefs.get_string("Normaltime", ""), "2026/03/14 09:26:53");
}

// The values are chosen to differ from the fresh-install defaults, so a save or load that did
// nothing would show up after the restart.
TEST_F(SaveStoreTest, EverySavedValueComesBackAfterARestart) {
    start_up(dm);
    dm.SelectWorld = 3;          dm.SaveSeletWorld();
    dm.HardMode = true;          dm.SaveHardMode();
    dm.WorldLock_3 = true;       dm.Hard_WorldLock_2 = true;  dm.SaveWorldLock();
    dm.World_4_Best = 17;        dm.SaveBestWave();
    dm.Sound = false;            dm.SaveSound();
    dm.Tutorial_Use = true;      dm.SaveTutorial();
    dm.Rate_Us_Use = true;       dm.SaveRateUs();
    dm.Unlock_Page_2 = true;     dm.Save_Page2_lock();
    dm.PrimiumKey = 4;           dm.SavePrimiumKey();
    dm.Package_Idx = 3;          dm.SavePackage_Idx();
    dm.SavePackage_Buy(1);
    dm.NormalFree = false;       dm.SaveNormalFree();
    dm.PrimiumFree = true;       dm.SavePrimiumFree();
    dm.BonuseStage = false;      dm.SaveBonusStage();
    dm.Ability_Lock[9] = true;   dm.Ability_Level[9] = 2;  dm.Ability_Count = 2;  dm.SaveAbility();
    // SetGameGold and SetGameDia add their argument to the balance and store the result
    // themselves, so no save call follows: 1000 + 250 = 1250 and 30 - 5 = 25.
    dm.SetGameGold(250);
    dm.SetGameDia(-5);
    // Only the bonus-stage time is saved after the clock moves, so it must come back six hours
    // later than NormalTime, which keeps the first start.
    clock.advance(std::chrono::hours(6));
    dm.SaveBonusStageTime();

    Data_Manager& again = restart();
    EXPECT_EQ(again.SelectWorld, 3);
    EXPECT_TRUE(again.HardMode);
    EXPECT_TRUE(again.WorldLock_3);
    EXPECT_FALSE(again.WorldLock_2);
    EXPECT_TRUE(again.Hard_WorldLock_2);
    EXPECT_EQ(again.World_4_Best, 17);
    EXPECT_FALSE(again.Sound);
    EXPECT_TRUE(again.Tutorial_Use);
    EXPECT_TRUE(again.Rate_Us_Use);
    EXPECT_TRUE(again.Unlock_Page_2);
    EXPECT_EQ(again.PrimiumKey, 4);
    EXPECT_EQ(again.Package_Idx, 3);
    EXPECT_EQ(again.Package_Buy, (std::array<bool, 6>{false, true, false, false, false, false}));
    EXPECT_FALSE(again.NormalFree);
    EXPECT_TRUE(again.PrimiumFree);
    EXPECT_FALSE(again.BonuseStage);
    EXPECT_TRUE(again.Ability_Lock[9]);
    EXPECT_EQ(again.Ability_Level[9], 2);
    EXPECT_EQ(again.Ability_Count, 2);
    EXPECT_EQ(again.GameGold, 1250);
    EXPECT_EQ(again.GameDia, 25);
    EXPECT_EQ(again.NormalTime, pk_test::first_start());
    EXPECT_EQ(again.BonusStageTime, pk_test::first_start() + std::chrono::hours(6));
}

// With no key stored, these three loads must leave the field alone. If they fell back to the
// fresh-install false, the flags set to true here would be lost.
TEST_F(SaveStoreTest, UnchangedLoadsKeepTheFieldWhenNothingIsStored) {
    // "Tutorial", "Rateus" and "Unlock_Page2" are read only when stored.
    dm.Tutorial_Use = true;
    dm.Rate_Us_Use = true;
    dm.Unlock_Page_2 = true;
    dm.LoadTutorial();
    dm.LoadRateUs();
    dm.Load_Page2_lock();
    EXPECT_TRUE(dm.Tutorial_Use && dm.Rate_Us_Use && dm.Unlock_Page_2);
    // Once the key exists the stored value wins, even when it is false, so false and missing are
    // told apart.
    prefs.set_bool("Tutorial", false);
    dm.LoadTutorial();
    EXPECT_FALSE(dm.Tutorial_Use);
}

// The inventory keeps its runes sorted, duplicates included, so removing one moves every later
// rune down an index and the saved list has to be rewritten.
TEST_F(SaveStoreTest, RemovingARuneFromFiveDeletesSixKeysAndRewritesFour) {
    for (int type : {30, 2, 11, 2, 7}) inventory.CreateRune(static_cast<Rune_Type>(type));
    ASSERT_EQ(inventory.runes, (std::vector<int>{2, 2, 7, 11, 30}));
    // CreateRune stores the list too; clearing the record leaves only the writes of the removal.
    prefs.writes.clear();

    dm.DeleteRune_List();                         // the inventory erases the saved list first,
    // Index 2 is rune 7, which leaves 2, 2, 11, 30. Deleting after the save instead of before it
    // would wipe the list just written.
    inventory.runes.erase(inventory.runes.begin() + 2);
    dm.SaveRuneList();                            // then stores the shorter one
    // Deletion goes one index past the five stored runes, hence keys 0 to 5; the save then writes
    // keys 0 to 3 for the four that remain.
    EXPECT_EQ(prefs.writes, (Log{"delete Rune_List0", "delete Rune_List1", "delete Rune_List2", "delete Rune_List3",
                                 "delete Rune_List4", "delete Rune_List5", "set Rune_List0", "set Rune_List1",
                                 "set Rune_List2", "set Rune_List3"}));
    // Had key 4 survived with its old 30, the next load would run on from key 3 into it and
    // produce a second rune 30.
    EXPECT_FALSE(prefs.has_key("Rune_List4"));
    EXPECT_EQ(prefs.get_int("Rune_List2", -1), 11);
}

TEST_F(SaveStoreTest, RuneListLoadsInStoredOrderAndStopsAtTheFirstGap) {
    // Index 3 is missing, so loading ends after 5, 1, 20 and never reaches the 9 at index 4.
    for (auto [i, type] : {std::pair{0, 5}, {1, 1}, {2, 20}, {4, 9}}) prefs.set_int("Rune_List" + std::to_string(i), type);
    dm.LoadRuneList();
    EXPECT_EQ(take(), (Log{"CreateRunes 5 1 20"}));
    EXPECT_EQ(inventory.runes, (std::vector<int>{1, 5, 20}));
    EXPECT_EQ(prefs.get_int("Rune_List0", -1), 1);  // the inventory stores the sorted list
    EXPECT_FALSE(prefs.has_key("Rune_List4"));      // beyond the gap: deleted, never a rune again
}

// A gapped and damaged list loads what it can once; the clean-up makes the next start load the
// same runes, and a rune gained in between never brings back a stale one.
TEST_F(SaveStoreTest, RuneListCleanUpHoldsAcrossTwoRestarts) {
    // 0..2 stored, 3 damaged, 4 missing, 5 and 7 left over from a longer list.
    for (auto [i, type] : {std::pair{0, 12}, {1, 4}, {2, 4}, {3, 400}, {5, 30}, {7, 9}})
        prefs.set_int("Rune_List" + std::to_string(i), type);
    prefs.set_int("Rune_List007", 1);  // not a key the list ever writes: left alone
    pk::log_capture(true);
    pk::log_clear_captured();
    // Keys 0 to 2 load as 12, 4, 4, key 3 is dropped and the gap at 4 ends the list. Keys 5 and 7
    // lie beyond the gap and are deleted.
    start_up(dm);
    EXPECT_EQ(inventory.runes, (std::vector<int>{4, 4, 12}));
    EXPECT_EQ(pk::log_captured().size(), 2u);  // the damaged entry, then the clean-up

    // Emptied by hand, so the runes seen after the restart must have come from the store.
    inventory.runes.clear();
    pk::log_clear_captured();
    restart();
    EXPECT_EQ(inventory.runes, (std::vector<int>{4, 4, 12}));
    EXPECT_TRUE(pk::log_captured().empty());  // nothing left to repair
    // With two more runes the list fills keys 0 to 4. If the old key 5 had been kept, the gap in
    // front of it would now be closed and the next load would add its rune 30.
    inventory.CreateRune(static_cast<Rune_Type>(2));
    inventory.CreateRune(static_cast<Rune_Type>(3));  // the list grows over the old keys 3 and 4

    inventory.runes.clear();
    restart();
    pk::log_capture(false);
    EXPECT_EQ(inventory.runes, (std::vector<int>{2, 3, 4, 4, 12}));
    // The prefix also matches "Rune_List007", which has to be in the result: the clean-up may
    // remove only keys the list itself could have written.
    std::vector<std::string> list_keys;
    for (const std::string& k : prefs.keys())
        if (k.rfind("Rune_List", 0) == 0) list_keys.push_back(k);
    EXPECT_EQ(list_keys, (std::vector<std::string>{"Rune_List0", "Rune_List007", "Rune_List1", "Rune_List2",
                                                   "Rune_List3", "Rune_List4"}));
}

TEST_F(SaveStoreTest, ADamagedRuneEntryIsDroppedNotPassedToTheInventory) {
    pk::log_capture(true);
    pk::log_clear_captured();
    prefs.set_int("Rune_List0", 3);
    prefs.set_int("Rune_List1", 36);  // END is no rune
    prefs.set_int("Rune_List2", 8);
    // Unlike a missing key, a damaged entry does not end the list: 36 is skipped and the 8 after
    // it still loads.
    dm.LoadRuneList();
    pk::log_capture(false);
    EXPECT_EQ(take(), (Log{"CreateRunes 3 8"}));
    // One message is for the damaged entry, the other for the clean-up. ASSERT also keeps the
    // index below within range.
    ASSERT_EQ(pk::log_captured().size(), 2u);
    EXPECT_NE(pk::log_captured()[0].find("Rune_List1"), std::string::npos);
    EXPECT_EQ(inventory.runes, (std::vector<int>{3, 8}));
    EXPECT_EQ(prefs.get_int("Rune_List1", -1), 8);  // stored again as loaded
    // The list shrank from three entries to two, so its last key goes as well; left behind, it
    // would load the 8 twice.
    EXPECT_FALSE(prefs.has_key("Rune_List2"));
}

// Values outside their field's domain: clamped or dropped, logged once, stored back.
TEST_F(SaveStoreTest, StoredValuesOutsideTheirDomainAreRepairedOnLoad) {
    // One stored value and what the field must hold after loading. The two are equal when the
    // value is within its range and no repair is due.
    struct Case {
        const char* key;
        int stored;
        int loaded;
        std::function<int(const Data_Manager&)> field;
    };
    // Not every repair is a clamp: a world of 9 goes back to 1 rather than down to 4, while a
    // package index of 12 becomes 7. The rows where both numbers agree, such as 4 and 4 or 30 and
    // 30, pin values that must be left alone.
    const Case cases[] = {
        {"Selectworld", 9, 1, [](const Data_Manager& d) { return d.SelectWorld; }},
        {"Selectworld", 5, 1, [](const Data_Manager& d) { return d.SelectWorld; }},  // would open the bonus stage
        {"Selectworld", 0, 1, [](const Data_Manager& d) { return d.SelectWorld; }},
        {"Selectworld", 4, 4, [](const Data_Manager& d) { return d.SelectWorld; }},
        {"GameGold", -250, 0, [](const Data_Manager& d) { return d.GameGold; }},
        {"GameGold", INT_MAX, INT_MAX, [](const Data_Manager& d) { return d.GameGold; }},
        {"GameDia", -1, 0, [](const Data_Manager& d) { return d.GameDia; }},
        {"Primiumkey", INT_MIN, 0, [](const Data_Manager& d) { return d.PrimiumKey; }},
        {"Packageidx", 0, 1, [](const Data_Manager& d) { return d.Package_Idx; }},
        {"Packageidx", 12, 7, [](const Data_Manager& d) { return d.Package_Idx; }},
        {"Packageidx", 7, 7, [](const Data_Manager& d) { return d.Package_Idx; }},
        {"Ability_Level4", 31, 30, [](const Data_Manager& d) { return d.Ability_Level[4]; }},
        {"Ability_Level11", 1000000, 30, [](const Data_Manager& d) { return d.Ability_Level[11]; }},
        {"Ability_Level0", -3, 0, [](const Data_Manager& d) { return d.Ability_Level[0]; }},
        {"Ability_Level7", 30, 30, [](const Data_Manager& d) { return d.Ability_Level[7]; }},
        {"Ability_Count", 99999, 360, [](const Data_Manager& d) { return d.Ability_Count; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        const bool repaired = c.stored != c.loaded;
        // A restart stores timestamps and repaired values, so each case begins with an empty store
        // and only its own key.
        prefs.delete_all();
        prefs.set_int(c.key, c.stored);
        pk::log_capture(true);
        pk::log_clear_captured();
        Data_Manager& first = restart();
        EXPECT_EQ(c.field(first), c.loaded);
        // No case expects -99, so a deleted key cannot pass for a repaired one.
        EXPECT_EQ(prefs.get_int(c.key, -99), c.loaded);
        // Missing keys take their defaults without a message, so a value within range must leave
        // the log empty.
        ASSERT_EQ(pk::log_captured().size(), repaired ? 1u : 0u);
        if (repaired) {
            EXPECT_NE(pk::log_captured()[0].find(c.key), std::string::npos);
        }

        pk::log_clear_captured();
        Data_Manager& second = restart();  // stored back: nothing to say the second time
        pk::log_capture(false);
        EXPECT_EQ(c.field(second), c.loaded);
        EXPECT_TRUE(pk::log_captured().empty());
    }
}

// A save of several keys is one batch of the store, so a kill in the middle keeps all or none.
TEST_F(SaveStoreTest, EverySaveOfSeveralKeysIsOneBatch) {
    for (int type : {3, 9, 14}) inventory.runes.push_back(type);
    page_2.slots[4] = 7;
    const std::pair<const char*, std::function<void()>> saves[] = {
        {"SaveGameMoney", [&] { dm.SaveGameMoney(); }},
        {"SetGameGold", [&] { dm.SetGameGold(40); }},
        {"SaveBestWave", [&] { dm.SaveBestWave(); }},
        {"SaveWorldLock", [&] { dm.SaveWorldLock(); }},
        {"SaveAbility", [&] { dm.SaveAbility(); }},
        {"SaveRuneList", [&] { dm.SaveRuneList(); }},
        {"SaveRunePage_1", [&] { dm.SaveRunePage_1(); }},
        {"SaveRunePage_2", [&] { dm.SaveRunePage_2(); }},
        {"the inventory's delete and rewrite", [&] {
             // The outer batch stays open until the lambda returns. SaveRuneList makes a batch of
             // its own when called alone, so here it has to join the outer one; otherwise a kill
             // between the deletes and the rewrite would lose the list.
             auto batch = dm.save_batch();
             dm.DeleteRune_List();
             inventory.runes.pop_back();
             dm.SaveRuneList();
         }},
    };
    for (const auto& [what, save] : saves) {
        SCOPED_TRACE(what);
        prefs.writes.clear();
        prefs.batches.clear();
        save();
        // A save of a single key would meet the batch check trivially, so each case must write at
        // least two.
        EXPECT_GT(prefs.writes.size(), 1u);
        ASSERT_EQ(prefs.batches.size(), 1u);
        // Equal contents in equal order mean that no key was written outside the batch.
        EXPECT_EQ(prefs.batches[0], prefs.writes);
    }
}

TEST_F(SaveStoreTest, PagesStoreEverySlotAndLoadOnlyStoredOnes) {
    page_1.slots[0] = 3;
    page_1.slots[14] = 30;
    dm.SaveRunePage_1();
    // Page 1 has 15 slots, 0 to 14, and each gets a key although only two were filled.
    EXPECT_EQ(std::count_if(prefs.writes.begin(), prefs.writes.end(),
                            [](const std::string& w) { return w.rfind("set Page_1_", 0) == 0; }),
              15);
    EXPECT_EQ(prefs.get_int("Page_1_14", -1), 30);
    // An empty slot is stored as k_rune_end, so saving after a slot is emptied overwrites the rune
    // kept there before.
    EXPECT_EQ(prefs.get_int("Page_1_7", -1), pk::k_rune_end);

    prefs.delete_all();
    prefs.set_int("Page_2_0", 12);
    prefs.set_int("Page_2_20", 33);
    prefs.set_int("Page_2_5", pk::k_rune_end);
    prefs.set_int("Page_2_6", 400);  // damaged: not a rune
    take();
    dm.LoadRunePage_2();
    // Slots load in index order, whatever the order of storing. The empty marker 36 is passed on,
    // 400 is dropped, and a slot without a key gets no call at all.
    EXPECT_EQ(take(), (Log{"page_2.load 0=12", "page_2.load 5=36", "page_2.load 20=33"}));
}

TEST_F(SaveStoreTest, AbilityPriceIsLoadedThenReplacedByTheLadder) {
    // With a count of 1 the ladder gives 550, which is 50 above the 500 of a fresh install, so the
    // stored 730 must not survive.
    prefs.set_int("AbilityPrice", 730);
    prefs.set_int("Ability_Count", 1);
    ASSERT_TRUE(dm.on_awake().empty());
    EXPECT_EQ(dm.Ability_Price, 550) << "the stored price gives way to the one the count gives";
    dm.Ability_Lock[4] = true;
    // Index 4 belongs to the field numbered 5, whose value at level 2 must be 4.
    dm.Ability_Level[4] = 2;
    dm.SaveAbility();
    EXPECT_EQ(dm.Ability_5_Critical, 4.f) << "saving derives the values again";
    // SaveAbilityPrice writes the field as it stands, without consulting the ladder.
    dm.Ability_Price = 880;
    dm.SaveAbilityPrice();
    EXPECT_EQ(prefs.get_int("AbilityPrice", 0), 880);
}

TEST_F(SaveStoreTest, UnreadableTimestampCountsAsNowAndIsStoredAgain) {
    prefs.set_string("Primiumtime", "yesterday-ish");
    prefs.set_string("Normaltime", "2025/12/31 23:59:59");
    pk::log_capture(true);
    pk::log_clear_captured();
    dm.LoadNormalTime();
    dm.LoadPrimiumTime();
    pk::log_capture(false);
    using namespace std::chrono;
    EXPECT_EQ(dm.NormalTime, sys_days{year{2025} / December / 31} + hours{23} + minutes{59} + seconds{59});
    EXPECT_EQ(dm.PrimiumTime, pk_test::first_start());
    // Stored back in the readable format, so the next load finds a valid time instead of counting
    // from now again.
    EXPECT_EQ(prefs.get_string("Primiumtime", ""), "2026/03/14 09:26:53");
    EXPECT_EQ(prefs.get_string("Normaltime", ""), "2025/12/31 23:59:59");
    ASSERT_EQ(pk::log_captured().size(), 1u);
    EXPECT_NE(pk::log_captured()[0].find("Primiumtime"), std::string::npos);
}

TEST(SaveTime, FormatAndStrictParse) {
    using namespace std::chrono;
    // A leap day with single-digit hour, minute and second, so the zero padding is tested as well.
    const pk::UtcTime t = sys_days{year{2024} / February / 29} + hours{0} + minutes{5} + seconds{9};
    EXPECT_EQ(pk::format_save_time(t), "2024/02/29 00:05:09");
    EXPECT_EQ(pk::parse_save_time("2024/02/29 00:05:09"), t);
    // Between them the strings break the separators, the padding, the calendar (2023 has no 29
    // February), the ranges of hour, minute and month, and the rule that nothing may follow the
    // seconds.
    for (const char* bad : {"2024-02-29 00:05:09", "2024/2/29 00:05:09", "2023/02/29 10:00:00", "2024/02/29 24:00:00",
                            "2024/02/29 23:60:00", "2024/13/01 00:00:00", "2024/02/29 00:05:09Z", "", "garbage"}) {
        EXPECT_EQ(pk::parse_save_time(bad), std::nullopt) << bad;
    }
}

TEST_F(SaveStoreTest, DeleteAllDataEmptiesTheWholeStore) {
    prefs.set_int("GameGold", 5);
    prefs.set_string("quendalUUID", "abc");  // the publisher's keys go too
    // Clears the whole store rather than a list of known keys, and writes no defaults or
    // timestamps back.
    dm.DeleteAllData();
    EXPECT_TRUE(prefs.all().empty());
}


}  // namespace
