// Cost of one committed preference write, as the frame thread sees it: the game saves after
// every reward, so no single commit may stall a frame (goal: none over 1 ms).
// - 20,000 commits into a store of a played save's size (400 keys: counters, flags, rune and
//   inventory texts), spread over the keys the way rewards are; p50, p99, p99.9 and max, and
//   the heap allocations they make (malloc is counted), SQLite's apart: those must be none.
// - As the game runs: a screen change every 500 commits, which hands the checkpoint to the
//   store's worker (the frame thread's part timed apart); the fold is let finish before the
//   next commit, as a screen is built and shown before it saves anything. A whole 30-wave
//   battle commits about 50 times, so this is ten battles' worth per screen.
// - The same with the commits going on at once, back to back into the worker's fold: the
//   commit that starts the log over or meets the worker's own restart waits for a sync of the
//   log's header. Shown, no goal: the game does not save that fast after a screen change.
// - A commit during which the scheduler took the thread off its core (on a busy machine) is
//   timed with the other program's turn in it: such commits are counted and shown (with the
//   worst), and the goal holds the others.
// - One screen of 20,000 commits, with no screen change: the log grows by 80 MB, and appending
//   to new space in a file costs the kernel more than writing over space the file has (about
//   0.6 ms once every 8 MB here, now and then more). Shown, no goal.
// - Side by side, the same table and pragmas on a bare connection that keeps SQLite's automatic
//   checkpoint: the stall the store avoids (a commit that crosses 1,000 log pages folds the
//   log back into the file on the spot).
// The store lives in the system temp folder; set TMPDIR to measure another disk.
#include "alloc_counter.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/prefs.h"
#include "platform/sqlite_memory.h"

namespace {

constexpr int k_commits = 20000;
constexpr int k_commits_per_screen = 500;
constexpr int k_int_keys = 300, k_bool_keys = 50, k_text_keys = 50;

struct Percentiles {
    double p50 = 0, p99 = 0, p999 = 0, max = 0;
};

Percentiles percentiles(std::vector<double> us) {
    if (us.empty()) return {};
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, size_t(q * double(us.size())))]; };
    return {at(0.5), at(0.99), at(0.999), us.back()};
}

std::string text_of(int i) { return std::string(size_t(64 + (i * 37) % 448), char('a' + i % 26)); }

struct Run {
    std::vector<double> us;         // commits that kept the core
    std::vector<double> preempted;  // commits during which the thread was switched out
    std::vector<double> screen_changes_us;
    unsigned long long allocations = 0;         // during the timed commits, every malloc
    unsigned long long sqlite_allocations = 0;  // of them, SQLite's pool going to malloc
};

// Times `commit(i)` for every i; `between(i)` runs untimed before commit i.
template <class Commit, class Between>
Run time_commits(Commit&& commit, Between&& between) {
    Run run;
    run.us.reserve(k_commits);
    run.preempted.reserve(k_commits);
    run.screen_changes_us.reserve(k_commits / k_commits_per_screen + 1);
    for (int i = 0; i < k_commits; ++i) {
        between(i, run);
        rusage before{};
        getrusage(RUSAGE_THREAD, &before);
        const unsigned long long a0 = bench::allocations();
        const std::uint64_t s0 = pk::sqlite_memory_stats().system_allocations;
        const auto t0 = std::chrono::steady_clock::now();
        commit(i);
        const double spent = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        run.allocations += bench::allocations() - a0;
        run.sqlite_allocations += pk::sqlite_memory_stats().system_allocations - s0;
        rusage after{};
        getrusage(RUSAGE_THREAD, &after);
        // Taken off the core by the scheduler (a 4 ms tick on a busy machine): not the store's doing.
        const bool preempted = after.ru_nivcsw != before.ru_nivcsw;
        (preempted ? run.preempted : run.us).push_back(spent);
    }
    return run;
}

Run run_store(const std::filesystem::path& file, bool screen_changes, bool wait_for_fold = true) {
    auto opened = pk::open_sqlite_prefs(file);
    if (!opened.message.empty()) {
        std::fprintf(stderr, "%s\n", opened.message.c_str());
        return {};
    }
    pk::Prefs& p = *opened.prefs;
    for (int i = 0; i < k_int_keys; ++i) p.set_int("Count_" + std::to_string(i), i);
    for (int i = 0; i < k_bool_keys; ++i) p.set_bool("Flag_" + std::to_string(i), i % 2 == 0);
    for (int i = 0; i < k_text_keys; ++i) p.set_string("Rune_Slot_" + std::to_string(i), text_of(i));
    p.checkpoint();  // a screen change before the battle
    // Keys and texts made before the clock runs: the game's own keys are literals.
    std::vector<std::string> keys, rune_keys, texts;
    for (int i = 0; i < k_int_keys; ++i) keys.push_back("Count_" + std::to_string(i));
    for (int i = 0; i < k_text_keys; ++i) rune_keys.push_back("Rune_Slot_" + std::to_string(i));
    for (int i = 0; i < k_commits; i += 50) texts.push_back(text_of(i + 49));
    return time_commits(
        [&](int i) {
            if (i % 50 == 49) p.set_string(rune_keys[size_t(i % k_text_keys)], texts[size_t(i / 50)]);
            else p.set_int(keys[size_t(i * 7) % keys.size()], i);
        },
        [&](int i, Run& run) {
            if (!screen_changes || i == 0 || i % k_commits_per_screen != 0) return;
            const auto t0 = std::chrono::steady_clock::now();
            p.checkpoint_soon();
            run.screen_changes_us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            if (wait_for_fold) p.finish_checkpoint();
        });
}

Run run_bare_connection(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return {};
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &upsert, nullptr);
    auto put = [&](const std::string& key, int type, const std::function<void()>& bind) {
        sqlite3_bind_text(upsert, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert, 2, type);
        bind();
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    };
    for (int i = 0; i < k_int_keys; ++i) put("Count_" + std::to_string(i), 0, [&] { sqlite3_bind_int(upsert, 3, i); });
    for (int i = 0; i < k_text_keys; ++i) {
        const std::string t = text_of(i);
        put("Rune_Slot_" + std::to_string(i), 3, [&] { sqlite3_bind_text(upsert, 3, t.c_str(), int(t.size()), SQLITE_TRANSIENT); });
    }
    std::vector<std::string> keys;
    for (int i = 0; i < k_int_keys; ++i) keys.push_back("Count_" + std::to_string(i));
    Run run = time_commits(
        [&](int i) {
            if (i % 50 == 49) {
                const std::string t = text_of(i);
                put("Rune_Slot_" + std::to_string(i % k_text_keys), 3,
                    [&] { sqlite3_bind_text(upsert, 3, t.c_str(), int(t.size()), SQLITE_TRANSIENT); });
            } else {
                put(keys[size_t(i * 7) % keys.size()], 0, [&] { sqlite3_bind_int(upsert, 3, i); });
            }
        },
        [](int, Run&) {});
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    return run;
}

}  // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / "pipkeep-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        std::fprintf(stderr, "cannot create a temp folder\n");
        return 1;
    }
    const std::filesystem::path dir(folder);
    const Run store = run_store(dir / "prefs.sqlite3", true);
    const Run long_screen = run_store(dir / "long.sqlite3", false);
    const Run into_fold = run_store(dir / "into_fold.sqlite3", true, false);
    const Run bare = run_bare_connection(dir / "bare.sqlite3");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (store.us.empty() || long_screen.us.empty() || into_fold.us.empty() || bare.us.empty()) return 1;

    std::printf("%d commits into %d keys (p50 / p99 / p99.9 / max; commits preempted by the scheduler apart)\n", k_commits,
                k_int_keys + k_bool_keys + k_text_keys);
    auto worst = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
    auto line = [&](const char* what, const Run& r) {
        const Percentiles q = percentiles(r.us);
        std::printf("  %-34s %7.1f %7.1f %7.1f %8.1f us   preempted %zu (worst %.0f us), %llu allocations (SQLite's %llu)\n",
                    what, q.p50, q.p99, q.p999, q.max, r.preempted.size(), worst(r.preempted), r.allocations,
                    r.sqlite_allocations);
        return q;
    };
    const Percentiles s = line("the store, a screen per 500", store);
    const Percentiles l = line("the store, one screen", long_screen);
    const Percentiles f = line("commits straight into the fold", into_fold);
    const Percentiles b = line("automatic checkpoint (before)", bare);
    const Percentiles c = percentiles(store.screen_changes_us);
    std::printf("  screen changes (the checkpoint handed to the worker): %zu, p50 %.0f us, max %.0f us\n",
                store.screen_changes_us.size(), c.p50, c.max);
    std::printf("figure prefs.commit_p50 %.1f us info\n", s.p50);
    std::printf("figure prefs.commit_p99 %.1f us info\n", s.p99);
    std::printf("figure prefs.commit_p999 %.1f us info\n", s.p999);
    std::printf("figure prefs.commit_max %.1f us <=1000\n", s.max);
    // The rest are the in-memory copy's text buffer growing to a longer text than it held.
    std::printf("figure prefs.commit_sqlite_allocations %llu allocations =0\n", store.sqlite_allocations);
    std::printf("figure prefs.commit_allocations %llu allocations info\n", store.allocations);
    std::printf("figure prefs.preempted_commits %zu commits info\n", store.preempted.size());
    std::printf("figure prefs.preempted_commit_max %.1f us info\n", worst(store.preempted));
    std::printf("figure prefs.screen_change_max %.0f us <=1000\n", c.max);
    std::printf("figure prefs.one_screen_commit_p999 %.1f us info\n", l.p999);
    std::printf("figure prefs.one_screen_commit_max %.1f us info\n", l.max);
    std::printf("figure prefs.into_fold_commit_max %.1f us info\n", f.max);
    std::printf("figure prefs.autocheckpoint_commit_max %.1f us info\n", b.max);
    return 0;
}
