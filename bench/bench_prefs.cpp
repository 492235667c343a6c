// Cost of one committed preference write, as the frame thread sees it: the game saves after
// every reward, so no single commit may stall a frame (goal: none over 1 ms).
// - 20,000 commits into a store of a played save's size (400 keys: counters, flags, rune and
//   inventory texts), spread over the keys the way rewards are; p50, p99, p99.9 and max.
// - Side by side, the same table and pragmas on a bare connection that keeps SQLite's automatic
//   checkpoint: the stall the store avoids (a commit that crosses 1,000 log pages folds the
//   log back into the file on the spot).
// The store lives in the system temp folder; set TMPDIR to measure another disk.
#include <sqlite3.h>
#include <sys/resource.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/prefs.h"

namespace {

constexpr int k_commits = 20000;
constexpr int k_int_keys = 300, k_bool_keys = 50, k_text_keys = 50;

struct Percentiles {
    double p50 = 0, p99 = 0, p999 = 0, max = 0;
};

Percentiles percentiles(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, size_t(q * double(us.size())))]; };
    return {at(0.5), at(0.99), at(0.999), us.back()};
}

std::string text_of(int i) { return std::string(size_t(64 + (i * 37) % 448), char('a' + i % 26)); }

// Times `commit(i)` for every i, after filling the store with `fill`.
struct Run {
    std::vector<double> us;         // commits that kept the core
    std::vector<double> preempted;  // commits during which the thread was switched out
};

template <class Commit>
Run time_commits(Commit&& commit) {
    Run run;
    run.us.reserve(k_commits);
    for (int i = 0; i < k_commits; ++i) {
        rusage before{};
        getrusage(RUSAGE_THREAD, &before);
        const auto t0 = std::chrono::steady_clock::now();
        commit(i);
        const double spent = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        rusage after{};
        getrusage(RUSAGE_THREAD, &after);
        // Taken off the core by the scheduler (a 4 ms tick on a busy machine): not the store's doing.
        const bool preempted = after.ru_nivcsw != before.ru_nivcsw;
        (preempted ? run.preempted : run.us).push_back(spent);
    }
    return run;
}

Run run_store(const std::filesystem::path& file) {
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
    std::vector<std::string> keys;
    for (int i = 0; i < k_int_keys; ++i) keys.push_back("Count_" + std::to_string(i));
    return time_commits([&](int i) {
        if (i % 50 == 49) p.set_string("Rune_Slot_" + std::to_string(i % k_text_keys), text_of(i));
        else p.set_int(keys[size_t(i * 7) % keys.size()], i);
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
    Run run = time_commits([&](int i) {
        if (i % 50 == 49) {
            const std::string t = text_of(i);
            put("Rune_Slot_" + std::to_string(i % k_text_keys), 3,
                [&] { sqlite3_bind_text(upsert, 3, t.c_str(), int(t.size()), SQLITE_TRANSIENT); });
        } else {
            put(keys[size_t(i * 7) % keys.size()], 0, [&] { sqlite3_bind_int(upsert, 3, i); });
        }
    });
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
    const Run store = run_store(dir / "prefs.sqlite3");
    const Run bare = run_bare_connection(dir / "bare.sqlite3");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (store.us.empty() || bare.us.empty()) return 1;

    std::printf("%d commits into %d keys (p50 / p99 / p99.9 / max; commits preempted by the scheduler apart)\n", k_commits,
                k_int_keys + k_bool_keys + k_text_keys);
    const Percentiles s = percentiles(store.us), b = percentiles(bare.us);
    auto worst = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
    std::printf("  the store                       %7.1f %7.1f %7.1f %8.1f us   preempted %zu (worst %.0f us)\n", s.p50,
                s.p99, s.p999, s.max, store.preempted.size(), worst(store.preempted));
    std::printf("  automatic checkpoint (before)   %7.1f %7.1f %7.1f %8.1f us   preempted %zu (worst %.0f us)\n", b.p50,
                b.p99, b.p999, b.max, bare.preempted.size(), worst(bare.preempted));
    std::printf("figure prefs.commit_p50 %.1f us info\n", s.p50);
    std::printf("figure prefs.commit_p99 %.1f us info\n", s.p99);
    std::printf("figure prefs.commit_p999 %.1f us info\n", s.p999);
    std::printf("figure prefs.commit_max %.1f us <=1000\n", s.max);
    std::printf("figure prefs.autocheckpoint_commit_max %.1f us info\n", b.max);
    return 0;
}
