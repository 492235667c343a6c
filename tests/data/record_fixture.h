#pragma once
// A game state record on an in-memory store, with spies for the systems around it.
//
// The record itself is not on a screen (its rules are plain methods); the spies are
// components of a headless runtime only so the record can hold real checked handles to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/monster_ctr.h"
#include "data/data_manager.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "platform/runtime.h"

namespace pk_test {

using Log = std::vector<std::string>;

inline std::filesystem::path shipped_tables() { return pk::asset_dir() / "tables"; }

// The first start of the game in these tests: 2026/03/14 09:26:53 UTC.
inline pk::UtcTime first_start() {
    using namespace std::chrono;
    return sys_days{year{2026} / March / 14} + hours{9} + minutes{26} + seconds{53};
}

// An in-memory store that also records every write ("set Key", "delete Key", "delete all"),
// and the writes of each outermost batch.
class RecordingPrefs final : public pk::Prefs {
public:
    Log writes;
    std::vector<Log> batches;

    int get_int(std::string_view k, int f) const override { return m_inner->get_int(k, f); }
    float get_float(std::string_view k, float f) const override { return m_inner->get_float(k, f); }
    bool get_bool(std::string_view k, bool f) const override { return m_inner->get_bool(k, f); }
    std::string get_string(std::string_view k, std::string_view f) const override { return m_inner->get_string(k, f); }
    void set_int(std::string_view k, int v) override { note("set", k); m_inner->set_int(k, v); }
    void set_float(std::string_view k, float v) override { note("set", k); m_inner->set_float(k, v); }
    void set_bool(std::string_view k, bool v) override { note("set", k); m_inner->set_bool(k, v); }
    void set_string(std::string_view k, std::string_view v) override { note("set", k); m_inner->set_string(k, v); }
    bool has_key(std::string_view k) const override { return m_inner->has_key(k); }
    void delete_key(std::string_view k) override { note("delete", k); m_inner->delete_key(k); }
    void delete_all() override { note("delete", "all"); m_inner->delete_all(); }
    std::map<std::string, pk::PrefValue> all() const override { return m_inner->all(); }
    void begin_batch() override {
        if (m_depth++ == 0) batches.emplace_back();
    }
    void commit_batch() override { --m_depth; }

    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& [k, v] : all()) out.push_back(k);
        return out;
    }

private:
    void note(const char* what, std::string_view k) {
        writes.push_back(std::string(what) + " " + std::string(k));
        if (m_depth > 0) batches.back().push_back(writes.back());
    }
    std::unique_ptr<pk::Prefs> m_inner = pk::make_memory_prefs();
    int m_depth = 0;
};

// The battle controller as the record sees it: the create-die button and a spawner.
struct BattleSpy : pk::Component, BattleHooks {
    Log* log = nullptr;
    bool create_dice_interactable = true;
    Monster_Ctr monsters;

    void CreateDice_On() override { create_dice_interactable = true; log->push_back("CreateDice_On"); }
    void CreateDice_Off() override { create_dice_interactable = false; log->push_back("CreateDice_Off"); }
    void Update_IngameGold() override { log->push_back("Update_IngameGold"); }
    void CheckUpgradUI() override { log->push_back("CheckUpgradUI"); }
    void SetWaveText() override { log->push_back("SetWaveText"); }
    Monster_Ctr* spawner() override { return &monsters; }
};

struct HubSpy : pk::Component, HubHooks {
    Log* log = nullptr;
    void SetGameGold() override { log->push_back("hub.SetGameGold"); }
    void SetGameDia() override { log->push_back("hub.SetGameDia"); }
    void Loading_Pop_On() override { log->push_back("hub.Loading_Pop_On"); }
    void Loading_Pop_Off() override { log->push_back("hub.Loading_Pop_Off"); }
    void RateUs_Pop_On() override { log->push_back("hub.RateUs_Pop_On"); }
    void Show_Is() override { log->push_back("hub.Show_Is"); }
    void Ability_LevelUp_Pop_Off() override { log->push_back("hub.Ability_LevelUp_Pop_Off"); }
};

// Behaves like the real inventory where the store is concerned: every addition sorts the list
// and saves it again.
struct InventorySpy : pk::Component, RuneInventoryHooks {
    Log* log = nullptr;
    Data_Manager* record = nullptr;
    std::vector<int> runes;

    int rune_count() const override { return static_cast<int>(runes.size()); }
    Rune_Type rune_type(int i) const override { return static_cast<Rune_Type>(runes[i]); }
    void CreateRune(Rune_Type type) override {
        log->push_back("CreateRune " + std::to_string(static_cast<int>(type)));
        runes.push_back(static_cast<int>(type));
        std::sort(runes.begin(), runes.end());
        record->SaveRuneList();
    }
    void CreateRunes(const std::vector<Rune_Type>& types) override {
        std::string line = "CreateRunes";
        for (Rune_Type t : types) {
            line += " " + std::to_string(static_cast<int>(t));
            runes.push_back(static_cast<int>(t));
        }
        log->push_back(line);
        std::sort(runes.begin(), runes.end());
        record->SaveRuneList();
    }
};

struct PageSpy : pk::Component, RunePageHooks {
    Log* log = nullptr;
    std::string name;
    std::vector<int> slots;  // rune types; pk::k_rune_end when empty

    int slot_count() const override { return static_cast<int>(slots.size()); }
    Rune_Type slot_type(int i) const override { return static_cast<Rune_Type>(slots[i]); }
    void load_slot(int i, Rune_Type type) override {
        log->push_back(name + ".load " + std::to_string(i) + "=" + std::to_string(static_cast<int>(type)));
        if (type != pk::k_rune_end) slots[i] = static_cast<int>(type);
    }
};

struct RulesSpy : RecordRules {
    Log* log = nullptr;
    void SetInPassivePrice(Data_Manager&) override { log->push_back("SetInPassivePrice"); }
    void SetRuneValue(Data_Manager&) override { log->push_back("SetRuneValue"); }
    void CheckSpecialRune(Data_Manager&) override { log->push_back("CheckSpecialRune"); }
};

template <class Interface, class Spy>
pk::Handle<Interface> handle_to(Spy& spy) {
    return pk::Handle<Interface>(&spy, spy.object().id());
}

struct RecordFixture : ::testing::Test {
    Log log;  // outlives the runtime
    pk::Runtime rt;
    RecordingPrefs prefs;
    pk::UtcClock clock;
    std::unique_ptr<Data_Manager> record = make_record();
    Data_Manager& dm = *record;

    BattleSpy& battle = rt.create("Ingame_Manager").add<BattleSpy>([&](BattleSpy& s) { s.log = &log; });
    HubSpy& hub = rt.create("Game_Manager").add<HubSpy>([&](HubSpy& s) { s.log = &log; });
    InventorySpy& inventory = rt.create("Rune_Ctr").add<InventorySpy>([&](InventorySpy& s) { s.log = &log; });
    PageSpy& page_1 = rt.create("Rune_Tab_1").add<PageSpy>([&](PageSpy& s) {
        s.log = &log;
        s.name = "page_1";
        s.slots.assign(15, pk::k_rune_end);
    });
    PageSpy& page_2 = rt.create("Rune_Tab_2").add<PageSpy>([&](PageSpy& s) {
        s.log = &log;
        s.name = "page_2";
        s.slots.assign(21, pk::k_rune_end);
    });
    RulesSpy rules;

    RecordFixture() {
        clock.set(first_start());
        rules.log = &log;
        connect(dm);
    }

    // A fresh record on the same store, as a new load of the main screen makes.
    std::unique_ptr<Data_Manager> make_record() {
        auto r = std::make_unique<Data_Manager>();
        r->bind(prefs, clock);
        r->table_dir = shipped_tables();
        return r;
    }

    void connect(Data_Manager& r) {
        r.hub = handle_to<HubHooks>(hub);
        r.rune_inventory = handle_to<RuneInventoryHooks>(inventory);
        r.Rune_Page_1 = handle_to<RunePageHooks>(page_1);
        r.Rune_Page_2 = handle_to<RunePageHooks>(page_2);
        inventory.record = &r;
    }

    void attach_battle() { dm.battle = handle_to<BattleHooks>(battle); }

    // Creation, then the first frame.
    static void start_up(Data_Manager& r) {
        ASSERT_TRUE(r.on_awake().empty());
        r.on_first_frame();
    }

    // Restarts the game: a new record on the same store, started up. `dm` stays the old one.
    Data_Manager& restart() {
        restarted = make_record();
        connect(*restarted);
        start_up(*restarted);
        return *restarted;
    }
    std::unique_ptr<Data_Manager> restarted;

    Log take() { return std::exchange(log, {}); }
};

}  // namespace pk_test
