// When the store folds its write-ahead log back: never on an ordinary commit (that would stall
// a frame), always at a screen change (on a worker) and when the store closes. A screen change also starts
// the log over, so that the next screen's first save does not rewrite and sync its header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/prefs.h"
#include "platform/runtime.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr uintmax_t k_page = 4096;

fs::path wal_of(const fs::path& file) { return fs::path(file.string() + "-wal"); }

uintmax_t wal_size(const fs::path& file) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(wal_of(file), ec);
    return ec ? 0 : size;
}

// The log header's checkpoint sequence and salts: new each time the log starts over.
std::string log_generation(const fs::path& file) {
    std::ifstream in(wal_of(file), std::ios::binary);
    std::string header(24, '\0');
    in.read(header.data(), 24);
    return in ? header.substr(12) : std::string();
}

// What the main file holds without its log, read from a copy.
int coins_in_file_alone(const fs::path& file, const fs::path& scratch) {
    fs::copy_file(file, scratch, fs::copy_options::overwrite_existing);
    for (const pk::StoredRow& row : pk::read_sqlite_prefs(scratch).rows)
        if (row.key == "coins" && row.value) return std::get<int>(*row.value);
    return -1;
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
        const uintmax_t grown = wal_size(file);
        EXPECT_GT(grown, 1400 * k_page);
        EXPECT_NE(coins_in_file_alone(file, dir / "copy.sqlite3"), 1499);
        const std::string generation = log_generation(file);

        rt.load_screen(2);
        rt.step();
        rt.prefs().finish_checkpoint();  // the fold runs on a worker
        EXPECT_EQ(coins_in_file_alone(file, dir / "copy.sqlite3"), 1499);
        const std::string restarted = log_generation(file);
        EXPECT_NE(restarted, generation);
        rt.prefs().set_int("coins", 7);  // still written after the checkpoint, into the new log
        EXPECT_EQ(log_generation(file), restarted);

        // The log keeps its space, and the next screen's commits write over it instead of
        // growing the file.
        EXPECT_GE(wal_size(file), grown);
        for (int i = 0; i < 1500; ++i) rt.prefs().set_int("coins", 7 + i % 2);
        EXPECT_LE(wal_size(file), grown + 2 * k_page);
        rt.prefs().set_int("coins", 7);
    }
    EXPECT_EQ(wal_size(file), 0u);  // closed: nothing left in a log
    EXPECT_EQ(pk::open_sqlite_prefs(file).prefs->get_int("coins", -1), 7);
}

}  // namespace
