// One battle's saves with the writer killed at each of its writes in turn. Whatever write the
// kill lands on, the store reopens holding exactly what it held at the end of the frame before:
// every save of a frame (the eight best waves at a wave start, the result's gold with its
// diamonds) is one transaction, so nothing finished is lost and nothing is half written.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "battle/ingame_manager.h"
#include "data/data_manager.h"
#include "data/data_saver.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "scenes/battle_screens.h"
#include "scenes/game_record.h"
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

}  // namespace
