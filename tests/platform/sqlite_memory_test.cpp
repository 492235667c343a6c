// SQLite's pooled allocator: what SQLite may rely on from any allocator, that a warmed-up
// store commits without going to the system allocator, and that the worker thread's
// connection can share it.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/prefs.h"
#include "platform/sqlite_memory.h"
#include "support/temp_dir.h"

namespace {

bool holds(const void* p, std::size_t n, unsigned char byte) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (bytes[i] != byte) return false;
    return true;
}

TEST(SqliteMemory, IsSQLitesAllocator) {
    ASSERT_TRUE(pk::install_sqlite_memory());
    ASSERT_EQ(sqlite3_initialize(), SQLITE_OK);
    const std::uint64_t before = pk::sqlite_memory_stats().system_allocations;
    void* p = sqlite3_malloc(100);
    ASSERT_NE(p, nullptr);
    EXPECT_LE(pk::sqlite_memory_stats().system_allocations, before + 1);  // at most a slab
    sqlite3_free(p);
    // The block went back to its list: the same request is served from it.
    const std::uint64_t warm = pk::sqlite_memory_stats().system_allocations;
    void* again = sqlite3_malloc(100);
    EXPECT_EQ(again, p);
    sqlite3_free(again);
    EXPECT_EQ(pk::sqlite_memory_stats().system_allocations, warm);
}

#if defined(__SANITIZE_ADDRESS__)
// The pool keeps its blocks, so the sanitizer would not see a use after free by itself.
TEST(SqliteMemoryDeathTest, AUseAfterFreeIsStillCaught) {
    EXPECT_DEATH(
        {
            auto* p = static_cast<volatile char*>(sqlite3_malloc(64));
            sqlite3_free(const_cast<char*>(p));
            p[0] = 1;
        },
        "use-after-poison");
}
#endif

// Sizes at the edges of the classes and past the largest one.
TEST(SqliteMemory, BlocksHoldWhatWasAskedAndKeepItWhenResized) {
    for (const int size : {1, 16, 17, 128, 129, 160, 161, 4096, 4400, 65536, 262144, 262145, 1 << 20}) {
        SCOPED_TRACE(size);
        auto* p = static_cast<unsigned char*>(sqlite3_malloc(size));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
        const int usable = sqlite3_msize(p) > 0 ? int(sqlite3_msize(p)) : 0;
        EXPECT_GE(usable, size);
        std::memset(p, 0xA5, size_t(usable));  // all of it is the caller's
        auto* grown = static_cast<unsigned char*>(sqlite3_realloc(p, size * 3 + 100));
        ASSERT_NE(grown, nullptr);
        EXPECT_TRUE(holds(grown, size_t(size), 0xA5));
        EXPECT_GE(int(sqlite3_msize(grown)), size * 3 + 100);
        auto* shrunk = static_cast<unsigned char*>(sqlite3_realloc(grown, size));
        ASSERT_NE(shrunk, nullptr);
        EXPECT_TRUE(holds(shrunk, size_t(size), 0xA5));
        sqlite3_free(shrunk);
    }
    sqlite3_free(nullptr);  // as free(NULL): nothing happens
}

// Threads that allocate, fill, check and free at once never get a block another holds.
TEST(SqliteMemory, ThreadsNeverShareABlock) {
    constexpr int k_threads = 4, k_rounds = 4000;
    std::vector<std::thread> threads;
    std::vector<int> faults(k_threads, 0);
    for (int t = 0; t < k_threads; ++t) {
        threads.emplace_back([t, &faults] {
            std::vector<std::pair<unsigned char*, int>> held;
            const auto mark = static_cast<unsigned char>(t + 1);
            for (int i = 0; i < k_rounds; ++i) {
                const int size = 8 + (i * 97 + t * 31) % 3000;
                auto* p = static_cast<unsigned char*>(sqlite3_malloc(size));
                if (!p) {
                    ++faults[size_t(t)];
                    continue;
                }
                std::memset(p, mark, size_t(size));
                held.emplace_back(p, size);
                if (held.size() > 64 || i % 3 == 0) {
                    auto [q, n] = held.front();
                    held.erase(held.begin());
                    if (!holds(q, size_t(n), mark)) ++faults[size_t(t)];
                    sqlite3_free(q);
                }
            }
            for (auto [q, n] : held) {
                if (!holds(q, size_t(n), mark)) ++faults[size_t(t)];
                sqlite3_free(q);
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < k_threads; ++t) EXPECT_EQ(faults[size_t(t)], 0) << "thread " << t;
}

// Once the store has made one commit of each kind, commits of every kind are served from the
// lists: nothing reaches the system allocator.
TEST(SqliteMemory, AWarmStoreCommitsWithoutTheSystemAllocator) {
    ASSERT_TRUE(pk::install_sqlite_memory());
    pk_test::TempDir dir;
    auto opened = pk::open_sqlite_prefs(dir / "prefs.sqlite3");
    ASSERT_EQ(opened.message, "");
    ASSERT_GT(pk::sqlite_memory_stats().slab_bytes, 0u);  // the store runs on the pool
    pk::Prefs& prefs = *opened.prefs;
    // Short, long and one past a page (kept on an overflow page).
    const std::string texts[] = {std::string(40, 'a'), std::string(700, 'b'), std::string(5000, 'c')};
    auto commit_each_kind = [&](int i) {
        prefs.set_int("Gold", i);
        prefs.set_bool("Tutorial", i % 2 == 0);
        prefs.set_float("Volume", float(i) / 10);
        prefs.set_string("Rune_List", texts[i % 3]);
        prefs.set_int("Temp", i);
        prefs.delete_key("Temp");
        pk::PrefsBatch batch(prefs);
        prefs.set_int("Dia", i);
        prefs.set_int("Key", i);
    };
    for (int i = 0; i < 20; ++i) commit_each_kind(i);
    prefs.checkpoint();  // a screen change before the battle
    commit_each_kind(20);

    const std::uint64_t before = pk::sqlite_memory_stats().system_allocations;
    for (int i = 21; i < 500; ++i) commit_each_kind(i);
    EXPECT_EQ(pk::sqlite_memory_stats().system_allocations, before);
    EXPECT_EQ(pk::open_sqlite_prefs(dir / "prefs.sqlite3").prefs->get_int("Dia", -1), 499);
}

}  // namespace
