// Saves with the writer killed at each of their writes in turn.
// - One battle: whatever write the kill lands on, the store reopens holding exactly what it held
//   at the end of the frame before: every save of a frame (the eight best waves at a wave start,
//   the result's gold with its diamonds) is one transaction.
// - Every purchase and grant of the hub and the battle: killed before each of its writes and
//   once after the whole of it, the store reopens holding all of the purchase or none of it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "battle/ingame_manager.h"
#include "battle/result_pops.h"
#include "battle/wizard_player.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "scenes/battle_screens.h"
#include "meta/ability_ctr.h"
#include "meta/shop_page.h"
#include "runes/rune_combine.h"
#include "runes/rune_ctr.h"
#include "runes/rune_page.h"
#include "runes/rune_tab.h"
#include "scenes/game_record.h"
#include "support/main_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Contents = std::map<std::string, pk::PrefValue>;

// The real store behind a switch that kills the process just before write number `kill_at`
// (0: never). For every write it also notes what the store held at the end of the last frame.
class KillSwitchPrefs final : public pk::Prefs {
public:
    KillSwitchPrefs(std::unique_ptr<pk::Prefs> inner, int kill_at) : m_inner(std::move(inner)), m_kill_at(kill_at) {}

    std::vector<Contents> at_frame_end;  // entry k - 1: the store at the end of the frame before write k

    void frame_done() { m_frame_end = m_inner->all(); }

    int get_int(std::string_view k, int f) const override { return m_inner->get_int(k, f); }
    float get_float(std::string_view k, float f) const override { return m_inner->get_float(k, f); }
    bool get_bool(std::string_view k, bool f) const override { return m_inner->get_bool(k, f); }
    std::string get_string(std::string_view k, std::string_view f) const override { return m_inner->get_string(k, f); }
    bool has_key(std::string_view k) const override { return m_inner->has_key(k); }
    Contents all() const override { return m_inner->all(); }
    void set_int(std::string_view k, int v) override { before_write(); m_inner->set_int(k, v); }
    void set_float(std::string_view k, float v) override { before_write(); m_inner->set_float(k, v); }
    void set_bool(std::string_view k, bool v) override { before_write(); m_inner->set_bool(k, v); }
    void set_string(std::string_view k, std::string_view v) override { before_write(); m_inner->set_string(k, v); }
    void delete_key(std::string_view k) override { before_write(); m_inner->delete_key(k); }
    void delete_all() override { before_write(); m_inner->delete_all(); }
    void begin_batch() override { m_inner->begin_batch(); }
    void commit_batch() override { m_inner->commit_batch(); }

    // Counts writes from now on and kills before write `kill_at` of them (0: never).
    void arm(int kill_at) {
        m_writes = 0;
        m_kill_at = kill_at;
    }
    int writes() const { return m_writes; }

private:
    void before_write() {
        if (++m_writes == m_kill_at) ::raise(SIGKILL);
        at_frame_end.push_back(m_frame_end);
    }

    std::unique_ptr<pk::Prefs> m_inner;
    int m_kill_at;
    int m_writes = 0;
    Contents m_frame_end;
};

bool showing(const pk::Object* o) { return o && o->active_self(); }

// World 1 from the store at `file`, with nobody at the controls, until its result pop-up has
// paid out (the idle wizard falls in the second wave). Returns the switch's notes.
std::vector<Contents> play_one_battle(const fs::path& file, int kill_at) {
    pk::Services services;
    services.random = std::make_unique<pk::SeededRandom>(7);
    auto opened = pk::open_sqlite_prefs(file);
    auto prefs = std::make_unique<KillSwitchPrefs>(std::move(opened.prefs), kill_at);
    KillSwitchPrefs& store = *prefs;
    services.prefs = std::move(prefs);
    pk::Runtime rt(std::move(services));
    scenes::register_battle_screens(rt);
    scenes::add_record(rt);
    rt.wake_pending();
    rt.tick(1.f / 60.f);  // the record's first frame: its late loads
    store.frame_done();
    Data_Manager::_Inst->Tutorial_Use = true;
    DataSaver::BonusStage = false;
    rt.load_screen(world_screen(1));
    for (int frame = 0; frame < 60 * 600; ++frame) {
        rt.tick(1.f / 60.f);
        store.frame_done();
        const Ingame_Manager* battle = Ingame_Manager::_Inst;
        if (battle && (showing(battle->Lose_Pop) || showing(battle->Win_Pop))) break;
    }
    return store.at_frame_end;
}

// A player's store: currencies and timers stored, no best wave yet, so a half-written save of
// the eight best waves shows as missing keys.
void write_seed_store(const fs::path& file) {
    auto prefs = pk::open_sqlite_prefs(file).prefs;
    prefs->set_int("GameGold", 500);
    prefs->set_int("GameDia", 20);  // too few for the continue: the defeat pays out at once
    for (const char* timer : {"Normaltime", "Primiumtime", "BonusStageTime"}) prefs->set_string(timer, "2026/03/14 09:26:53");
}

TEST(SaveKill, AKillAtAnyWriteOfABattleLosesNothingAndHalvesNothing) {
    pk_test::TempDir dir;
    write_seed_store(dir / "seed.sqlite3");
    auto store_for = [&](int k) {
        const fs::path run = dir / ("run" + std::to_string(k));
        fs::create_directory(run);
        fs::copy_file(dir / "seed.sqlite3", run / "prefs.sqlite3");
        return run / "prefs.sqlite3";
    };

    const std::vector<Contents> expected = play_one_battle(store_for(0), 0);
    const int writes = static_cast<int>(expected.size());
    ASSERT_GE(writes, 20);  // two wave starts of eight best waves, the result's gold and diamonds
    const Contents end = pk::open_sqlite_prefs(dir / "run0" / "prefs.sqlite3").prefs->all();
    EXPECT_EQ(std::get<int>(end.at("World_1_Best")), 2);
    EXPECT_EQ(std::get<int>(end.at("GameGold")), 530);  // wave 2 of world 1 pays 30

    // A few writers at a time, each killed at its own write.
    constexpr int k_parallel = 5;
    for (int first = 1; first <= writes; first += k_parallel) {
        std::map<pid_t, int> children;
        for (int k = first; k < first + k_parallel && k <= writes; ++k) {
            const fs::path file = store_for(k);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                play_one_battle(file, k);
                ::_exit(3);  // the kill never came
            }
            children[child] = k;
        }
        for (const auto& [child, k] : children) {
            SCOPED_TRACE("killed at write " + std::to_string(k) + " of " + std::to_string(writes));
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
            auto reopened = pk::open_sqlite_prefs(dir / ("run" + std::to_string(k)) / "prefs.sqlite3");
            EXPECT_EQ(reopened.message, "");
            EXPECT_EQ(reopened.prefs->all(), expected[k - 1]);
        }
    }
}

// ---- every purchase and grant

// What a path's store held when its press came and once the purchase had played out.
struct Snapshot {
    Contents before, after;
    int writes = 0;
};

constexpr int k_kill_after = -1;  // kill once the whole purchase has played out

const pk::UtcTime k_now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours{12};

template <class T>
T* component(pk::Runtime& rt) {
    for (pk::Object* root : rt.roots())
        if (T* t = root->get_in_children<T>()) return t;
    return nullptr;
}

std::unique_ptr<KillSwitchPrefs> kill_switch(std::unique_ptr<pk::Prefs> inner, KillSwitchPrefs*& out) {
    auto p = std::make_unique<KillSwitchPrefs>(std::move(inner), 0);
    out = p.get();
    return p;
}

// A purchase on the main screen: `prepare` brings it up to the press (not counted), `buy`
// presses, then the screen runs for `seconds` (reveals, videos, roulettes).
struct MainPurchase {
    std::function<void(pk_test::MainFixture&)> prepare, buy;
    float seconds = 1;
    std::string ads;
};

Snapshot play_on_main(const fs::path& file, int kill_at, const MainPurchase& p) {
    KillSwitchPrefs* store = nullptr;
    pk_test::MainFixture f({.store = file,
                            .ads = p.ads,
                            .clock = k_now,
                            .wrap_prefs = [&](std::unique_ptr<pk::Prefs> inner) { return kill_switch(std::move(inner), store); }});
    f.settle();
    if (p.prepare) p.prepare(f);
    Snapshot out;
    out.before = store->all();
    store->arm(kill_at > 0 ? kill_at : 0);
    p.buy(f);
    f.run(p.seconds);
    out.after = store->all();
    out.writes = store->writes();
    if (kill_at == k_kill_after) ::raise(SIGKILL);
    return out;
}

// A purchase in a battle of `screen`, the record in front as the main screen leaves it.
struct BattlePurchase {
    int screen = world_screen(1);
    std::function<void(pk::Runtime&, Ingame_Manager&)> prepare, buy;
    float seconds = 1;
};

Snapshot play_in_battle(const fs::path& file, int kill_at, const BattlePurchase& p) {
    KillSwitchPrefs* store = nullptr;
    pk::Services services;
    services.random = std::make_unique<pk::SeededRandom>(7);
    services.prefs = kill_switch(pk::open_sqlite_prefs(file).prefs, store);
    pk::Runtime rt(std::move(services));
    rt.clock().set(k_now);
    scenes::register_battle_screens(rt);
    scenes::add_record(rt);
    rt.wake_pending();
    rt.tick(1.f / 60.f);
    Data_Manager::_Inst->Tutorial_Use = true;
    DataSaver::BonusStage = p.screen == k_bonus_screen;
    rt.load_screen(p.screen);
    rt.run_for(0.5f, 1.f / 60.f);
    if (p.prepare) p.prepare(rt, *Ingame_Manager::_Inst);
    Snapshot out;
    out.before = store->all();
    store->arm(kill_at > 0 ? kill_at : 0);
    p.buy(rt, *Ingame_Manager::_Inst);
    rt.run_for(p.seconds, 1.f / 60.f);
    out.after = store->all();
    out.writes = store->writes();
    DataSaver::BonusStage = false;
    if (kill_at == k_kill_after) ::raise(SIGKILL);
    return out;
}

struct Path {
    std::string name;
    std::function<void(pk::Prefs&)> seed;  // the player's store before the start
    std::function<Snapshot(const fs::path&, int)> play;
    std::vector<std::string> judged;  // the keys that make the purchase; empty: every key that changes
};

Path on_main(std::string name, std::function<void(pk::Prefs&)> seed, MainPurchase p) {
    return {std::move(name), std::move(seed), [p](const fs::path& f, int k) { return play_on_main(f, k, p); }, {}};
}

Path in_battle(std::string name, std::function<void(pk::Prefs&)> seed, BattlePurchase p, std::vector<std::string> judged = {}) {
    return {std::move(name), std::move(seed), [p](const fs::path& f, int k) { return play_in_battle(f, k, p); },
            std::move(judged)};
}

// A returning player: tutorial done, both boxes on their timers, stored runes to pay with.
void returning_player(pk::Prefs& p) {
    p.set_bool("Tutorial", true);
    p.set_int("GameGold", 20000);
    p.set_int("GameDia", 600);
    p.set_bool("NormalFree", false);
    p.set_bool("PrimiumFree", false);
    for (const char* timer : {"Normaltime", "Primiumtime", "BonusStageTime"}) p.set_string(timer, "2026/03/14 11:00:00");
    for (int i = 0; i < 3; ++i) p.set_int("Rune_List" + std::to_string(i), 0);
}

template <class F>
std::function<void(pk::Prefs&)> player_with(F more) {
    return [more](pk::Prefs& p) {
        returning_player(p);
        more(p);
    };
}

std::vector<Path> purchase_paths() {
    auto hub = [](void (Game_Manager::*press)()) {
        return [press](pk_test::MainFixture& f) { (f.hub().*press)(); };
    };
    auto nothing_more = [](pk::Prefs&) {};
    const std::string ads = "reward=before";
    auto video_loaded = [](pk_test::MainFixture& f) { f.run(2); };
    // The video watched to its end and closed.
    auto watched = [](void (Game_Manager::*press)()) {
        return [press](pk_test::MainFixture& f) {
            (f.hub().*press)();
            f.run(5.3f);
            f.press("AdClose_Bttn");
        };
    };
    auto wizard_falls = [](pk::Runtime& rt, Ingame_Manager& m) {
        rt.run_for(3.2f, 1.f / 60.f);  // the first wave under way
        m.WizardPlayer->GetDamage(m.WizardPlayer->_Hp + 1);
    };
    return {
        on_main("normal box, gold", player_with(nothing_more), {.buy = hub(&Game_Manager::NormalBox_Pop_On)}),
        on_main("normal box, sale", player_with(nothing_more), {.buy = hub(&Game_Manager::NormalBox_Sale_Pop_On)}),
        on_main("normal box, video", player_with([](pk::Prefs& p) { p.set_bool("NormalFree", true); }),
                {.prepare = video_loaded, .buy = watched(&Game_Manager::NormalBox_Pop_On), .seconds = 1.5f, .ads = ads}),
        on_main("premium box, diamonds", player_with(nothing_more), {.buy = hub(&Game_Manager::PrimiumBox_Pop_On)}),
        on_main("premium box, key", player_with([](pk::Prefs& p) { p.set_int("Primiumkey", 2); }),
                {.buy = hub(&Game_Manager::PrimiumBox_Pop_On)}),
        on_main("premium box, free", player_with([](pk::Prefs& p) { p.set_bool("PrimiumFree", true); }),
                {.buy = hub(&Game_Manager::PrimiumBox_Pop_On)}),
        on_main("premium box, sale", player_with(nothing_more), {.buy = hub(&Game_Manager::PrimiumBox_Sale_Pop_On)}),
        on_main("gold pack", player_with(nothing_more),
                {.prepare = [](pk_test::MainFixture& f) { f.hub().Buy_Check_Pop_On(1); },
                 .buy = [](pk_test::MainFixture& f) { component<BuyCheck_Pop>(f.rt())->Buy_Gold(); }}),
        on_main("package with runes", player_with([](pk::Prefs& p) { p.set_int("Packageidx", 3); }),
                {.buy = [](pk_test::MainFixture& f) { component<Shop_Page>(f.rt())->Package_Bttn(2); }}),
        on_main("ability pick", player_with(nothing_more),
                {.buy = [](pk_test::MainFixture& f) { component<Ability_Ctr>(f.rt())->StartRanPick(); }, .seconds = 4}),
        on_main("rune page 2", player_with(nothing_more),
                {.buy = [](pk_test::MainFixture& f) { component<Rune_Tab_2>(f.rt())->BuyPage_2(); }}),
        on_main("rune combine", player_with(nothing_more),
                {.prepare = [](pk_test::MainFixture& f) {
                     Rune_Page& page = *component<Rune_Page>(f.rt());
                     page.Tab_3_On();
                     for (int i = 0; i < 3; ++i) {
                         component<Rune_Ctr>(f.rt())->Rune_List[size_t(i)]->RuneInfo_On();
                         page.Tab_3_Page->SetRuneImage(i);
                     }
                 },
                 .buy = [](pk_test::MainFixture& f) { component<Rune_Page>(f.rt())->Tab_3_Page->UpgradeBttn(); },
                 .seconds = 4}),
        on_main("rune change", player_with(nothing_more),
                {.prepare = [](pk_test::MainFixture& f) {
                     Rune_Page& page = *component<Rune_Page>(f.rt());
                     page.Tab_4_On();
                     component<Rune_Ctr>(f.rt())->Rune_List[0]->RuneInfo_On();
                     page.Tab_4_Page->EquipRune();
                 },
                 .buy = [](pk_test::MainFixture& f) { component<Rune_Page>(f.rt())->Tab_4_Page->SetRandomType(); },
                 .seconds = 4}),
        on_main("diamond video", player_with(nothing_more),
                {.prepare = video_loaded, .buy = watched(&Game_Manager::Ad_Dia), .seconds = 1.5f, .ads = ads}),
        // The continue buys the rest of the battle: it is paid with the battle's result.
        in_battle("continue, then the result", player_with(nothing_more),
                  {.prepare = wizard_falls,
                   .buy = [](pk::Runtime& rt, Ingame_Manager& m) {
                       m.Continue_Game();
                       rt.run_for(1, 1.f / 60.f);
                       m.WizardPlayer->GetDamage(m.WizardPlayer->_Hp + 1);
                       rt.run_for(7, 1.f / 60.f);  // the second fall ends the battle
                   }},
                  {"GameGold", "GameDia"}),
        in_battle("a battle's result", player_with([](pk::Prefs& p) { p.set_int("GameDia", 20); }),
                  {.prepare = [](pk::Runtime& rt, Ingame_Manager&) { rt.run_for(3.2f, 1.f / 60.f); },
                   .buy = [](pk::Runtime&, Ingame_Manager& m) {
                       Data_Manager::_Inst->WaveGetGold = 300;  // what the waves so far paid
                       Data_Manager::_Inst->WaveGetDia = 2;
                       m.WizardPlayer->GetDamage(m.WizardPlayer->_Hp + 1);
                   },
                   .seconds = 9}),  // the offer counts down 6 s before the defeat
        in_battle("rate-us on the way out", player_with([](pk::Prefs& p) { p.set_int("GameDia", 20); }),
                  {.prepare = [wizard_falls](pk::Runtime& rt, Ingame_Manager& m) {
                       wizard_falls(rt, m);
                       rt.run_for(9, 1.f / 60.f);  // the offer counted down: the lose pop-up has paid out
                       Data_Manager::_Inst->Wave_Level = 11;
                   },
                   .buy = [](pk::Runtime&, Ingame_Manager& m) { m.Lose_Home_Bttn(); }}),
        in_battle("bonus-stage result", player_with(nothing_more),
                  {.screen = k_bonus_screen, .buy = [](pk::Runtime&, Ingame_Manager& m) {
                       m.TimeAtt_Damage = 4000;
                       m.TimeAttResult_Pop_On();
                   }}),
    };
}

// Whether a reopened store holds none of the purchase, all of it, or a part.
std::string outcome(const Contents& reopened, const Snapshot& ref, const std::vector<std::string>& judged) {
    std::set<std::string> keys(judged.begin(), judged.end());
    if (keys.empty()) {
        for (const auto& [k, v] : ref.before)
            if (!ref.after.contains(k) || ref.after.at(k) != v) keys.insert(k);
        for (const auto& [k, v] : ref.after)
            if (!ref.before.contains(k)) keys.insert(k);
    }
    auto same = [&](const Contents& a, const Contents& b) {
        for (const std::string& k : keys)
            if (a.contains(k) != b.contains(k) || (a.contains(k) && a.at(k) != b.at(k))) return false;
        return true;
    };
    if (same(reopened, ref.before)) return "none";
    if (same(reopened, ref.after)) return "all";
    std::string part = "PART:";
    for (const std::string& k : keys)
        if (reopened.contains(k) != ref.after.contains(k) || (reopened.contains(k) && reopened.at(k) != ref.after.at(k)))
            part += " " + k;
    return part;
}

TEST(SaveKill, EveryPurchaseAndGrantKilledAtEachWriteHoldsAllOrNone) {
    pk_test::TempDir dir;
    std::ostringstream table;
    table << "path | writes | killed before write 1..n | killed after\n";
    for (const Path& path : purchase_paths()) {
        SCOPED_TRACE(path.name);
        const fs::path seed = dir / "seed.sqlite3";
        fs::remove(seed);
        path.seed(*pk::open_sqlite_prefs(seed).prefs);
        auto store_for = [&](int k) {
            const fs::path run = dir / ("run" + std::to_string(k));
            fs::remove_all(run);
            fs::create_directory(run);
            fs::copy_file(seed, run / "prefs.sqlite3");
            return run / "prefs.sqlite3";
        };
        // The reference run, in a child too, so that every run starts from the same process state.
        const fs::path ref_file = store_for(0);
        Snapshot ref;
        {
            const fs::path note = dir / "writes.txt";
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                const Snapshot s = path.play(ref_file, 0);
                std::ofstream(note) << s.writes;
                auto before = pk::open_sqlite_prefs(dir / "before.sqlite3").prefs;
                before->delete_all();
                for (const auto& [k, v] : s.before) std::visit([&](const auto& x) {
                        using T = std::decay_t<decltype(x)>;
                        if constexpr (std::is_same_v<T, int>) before->set_int(k, x);
                        else if constexpr (std::is_same_v<T, float>) before->set_float(k, x);
                        else if constexpr (std::is_same_v<T, bool>) before->set_bool(k, x);
                        else before->set_string(k, x);
                    }, v);
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            std::ifstream(note) >> ref.writes;
            ref.before = pk::open_sqlite_prefs(dir / "before.sqlite3").prefs->all();
            ref.after = pk::open_sqlite_prefs(ref_file).prefs->all();
        }
        ASSERT_GE(ref.writes, 1);
        ASSERT_NE(ref.before, ref.after) << "the purchase changed nothing";

        std::vector<int> kills;
        for (int k = 1; k <= ref.writes; ++k) kills.push_back(k);
        kills.push_back(k_kill_after);
        std::map<int, std::string> outcomes;
        constexpr size_t k_parallel = 5;
        for (size_t first = 0; first < kills.size(); first += k_parallel) {
            std::map<pid_t, int> children;
            for (size_t i = first; i < first + k_parallel && i < kills.size(); ++i) {
                const int k = kills[i];
                const fs::path file = store_for(k == k_kill_after ? 999 : k);
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    path.play(file, k);
                    ::_exit(3);  // the kill never came
                }
                children[child] = k;
            }
            for (const auto& [child, k] : children) {
                int status = 0;
                ::waitpid(child, &status, 0);
                const std::string when = k == k_kill_after ? "after" : "before write " + std::to_string(k);
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << when << ": status " << status;
                auto reopened = pk::open_sqlite_prefs(dir / ("run" + std::to_string(k == k_kill_after ? 999 : k)) / "prefs.sqlite3");
                EXPECT_EQ(reopened.message, "");
                outcomes[k] = outcome(reopened.prefs->all(), ref, path.judged);
                const std::string expected = k == k_kill_after ? "all" : "none";
                EXPECT_EQ(outcomes[k], expected) << "killed " << when << " of " << ref.writes;
            }
        }
        table << path.name << " | " << ref.writes << " |";
        for (int k = 1; k <= ref.writes; ++k) table << ' ' << outcomes[k];
        table << " | " << outcomes[k_kill_after] << '\n';
    }
    std::cout << table.str();
}

}  // namespace
