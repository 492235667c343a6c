// When the store folds its write-ahead log back: never on an ordinary commit (that would stall
// a frame), always at a screen change and when the store closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/prefs.h"
#include "platform/runtime.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr uintmax_t k_page = 4096;

uintmax_t wal_size(const fs::path& file) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(fs::path(file.string() + "-wal"), ec);
    return ec ? 0 : size;
}

TEST(PrefsCheckpoint, CommitsNeverCheckpointButScreenChangesAndClosingDo) {
    pk_test::TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    {
        auto opened = pk::open_sqlite_prefs(file);
        ASSERT_EQ(opened.message, "");
        pk::Services services;
        services.prefs = std::move(opened.prefs);
        pk::Runtime rt(std::move(services));
        rt.register_screen(1, [](pk::Runtime&) {});
        rt.register_screen(2, [](pk::Runtime&) {});
        rt.boot(1);
        // 1,500 commits: past the 1,000 pages at which SQLite would checkpoint by itself (and
        // then reuse the log from its start, so it would never grow past that).
        for (int i = 0; i < 1500; ++i) rt.prefs().set_int("coins", i);
        EXPECT_GT(wal_size(file), 1400 * k_page);
        rt.load_screen(2);
        rt.step();
        EXPECT_EQ(wal_size(file), 0u);
        rt.prefs().set_int("coins", 7);  // still written after the checkpoint
        EXPECT_GT(wal_size(file), 0u);
    }
    EXPECT_EQ(wal_size(file), 0u);  // closed: nothing left in a log
    EXPECT_EQ(pk::open_sqlite_prefs(file).prefs->get_int("coins", -1), 7);
}

}  // namespace
