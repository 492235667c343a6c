// `pipkeep save --dump`: every stored row shown or listed, and the store's folder exactly as it
// was, whatever state the store is in.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/prefs_dump.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Every entry under `dir` with its size, a hash of its bytes and its modification time; "absent" for no folder.
std::map<std::string, std::string> folder_state(const fs::path& dir) {
    // A map sorts by name, so two readings compare equal whatever order the directory is walked
    // in. Side files count as entries, which exposes a log or index that the dump creates or
    // removes.
    std::map<std::string, std::string> state;
    std::error_code ec;
    // The marker keeps a missing folder apart from an empty one, whose map has no entries; a dump
    // that creates the folder is thus noticed.
    if (!fs::exists(dir, ec)) return {{"", "absent"}};
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(entry.path(), dir).string();
        if (entry.is_directory()) {
            state[name] = "folder";
            continue;
        }
        // The time reveals a file rewritten with the same bytes, which size and hash would miss.
        const auto time = fs::last_write_time(entry.path()).time_since_epoch().count();
        const std::string bytes = pk::read_text_file(entry.path()).value_or("?");
        state[name] = std::to_string(time) + " " + std::to_string(bytes.size()) + " bytes, hash " +
                      std::to_string(std::hash<std::string>{}(bytes));
    }
    return state;
}

struct Dump {
    int status = 0;
    std::string out, err;
};

Dump dump(const fs::path& file) {
    std::ostringstream out, err;
    Dump d;
    d.status = pk::run_save_dump(file, out, err);
    d.out = out.str();
    d.err = err.str();
    return d;
}

void write_bytes(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A store with one value of each kind, closed cleanly (no log left beside it).
void write_store(const fs::path& file) {
    auto prefs = pk::open_sqlite_prefs(file).prefs;
    prefs->set_int("GameGold", 1250);
    prefs->set_bool("Sound", false);
    prefs->set_string("Normaltime", "2026/03/14 09:26:53");
    prefs->set_float("volume", 0.5f);
}

// Keys come out in byte order, capitals before small letters, not in the order written. The volume
// is 0.5 because a float holds it exactly and it prints without stray digits.
constexpr const char* k_values = R"({"GameGold":1250,"Normaltime":"2026/03/14 09:26:53","Sound":false,"volume":0.5})";

// A writer killed after its writes: the last ones are only in the log, next to its index.
void write_store_and_die(const fs::path& file) {
    const pid_t child = ::fork();
    // In a helper, ASSERT leaves just the helper; the calling test goes on with its later steps.
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opened in the child, since an SQLite connection must not be carried across a fork.
        // SIGKILL then ends the process without running destructors; a normal close would move the
        // log into the main file and delete it.
        auto prefs = pk::open_sqlite_prefs(file).prefs;
        prefs->set_int("GameGold", 1250);
        prefs->set_bool("Sound", false);
        prefs->set_string("Normaltime", "2026/03/14 09:26:53");
        prefs->set_float("volume", 0.5f);
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Waiting first makes sure that the writer is gone before the folder is examined. The two
    // checks prove the setup: a child that exited normally, or an empty log, would turn this into
    // the clean case.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(file.string() + "-wal") && fs::file_size(file.string() + "-wal") > 0);
}

// An empty `says` demands an empty error stream; otherwise the text must occur in its single line.
struct StoreCase {
    const char* what;
    std::function<void(const fs::path& dir)> make;  // builds the folder holding prefs.sqlite3
    int status;
    std::string out;   // exact
    std::string says;  // on the error stream
};

TEST(SaveDump, ReadsEveryStateOfTheStoreAndLeavesTheFolderAsItWas) {
    const StoreCase cases[] = {
        {"a clean store", [](const fs::path& d) { write_store(d / "prefs.sqlite3"); }, 0, std::string(k_values) + "\n", ""},
        {"a store whose writer was killed", [](const fs::path& d) { write_store_and_die(d / "prefs.sqlite3"); }, 0,
         std::string(k_values) + "\n", ""},
        {"the file and its log sent without the index",
         [](const fs::path& d) {
             write_store_and_die(d / "prefs.sqlite3");
             // SQLite can rebuild the index from the log, but usually does so by creating the file
             // again beside the database. The dump has to show the logged values and still leave
             // no index behind.
             fs::remove(d / "prefs.sqlite3-shm");
         },
         0, std::string(k_values) + "\n", ""},
        {"a missing folder", [](const fs::path& d) { fs::remove(d); }, 1, "", "no store at"},
        {"an empty folder", [](const fs::path&) {}, 1, "", "no store at"},
        {"a damaged file", [](const fs::path& d) { write_bytes(d / "prefs.sqlite3", std::string(4096, 'z')); }, 1, "",
         "is damaged"},
        {"a folder in place of the file", [](const fs::path& d) { fs::create_directory(d / "prefs.sqlite3"); }, 1, "",
         "is not a file"},
        {"another program's database",
         [](const fs::path& d) {
             // A valid SQLite file without the preferences table, so opening it succeeds and the
             // refusal has to come from looking at its contents.
             sqlite3* db = nullptr;
             sqlite3_open((d / "prefs.sqlite3").c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         1, "", "not a preferences database"},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        pk_test::TempDir top;
        // The store gets a folder of its own below the temporary one, so a case can delete it
        // while `top` stays in place.
        const fs::path dir = top / "data";
        fs::create_directory(dir);
        c.make(dir);
        // Taken after the case has built its folder and before the dump, so any difference at the
        // end comes from the dump.
        const auto before = folder_state(dir);
        const Dump d = dump(dir / "prefs.sqlite3");
        EXPECT_EQ(d.status, c.status) << d.err;
        EXPECT_EQ(d.out, c.out);
        if (c.says.empty()) {
            EXPECT_EQ(d.err, "");
        } else {
            EXPECT_NE(d.err.find(c.says), std::string::npos) << d.err;
            EXPECT_EQ(std::count(d.err.begin(), d.err.end(), '\n'), 1) << d.err;  // one line
        }
        EXPECT_EQ(folder_state(dir), before);
    }
}

// The private copy of a store with a log goes to a temporary folder that exists: with TMPDIR
// pointing nowhere it was made in the current folder. Here the current folder is one already
// deleted, where nothing can be made, so a copy made there fails the dump.
TEST(SaveDump, APrivateCopyNeverLandsInTheCurrentFolder) {
    pk_test::TempDir top;
    fs::create_directories(top / "data");
    fs::create_directories(top / "here");
    write_store_and_die(top / "data" / "prefs.sqlite3");
    const char* saved = std::getenv("TMPDIR");
    const std::string old_tmpdir = saved ? saved : "";
    const fs::path old_cwd = fs::current_path();
    ::setenv("TMPDIR", (top / "no-such-folder").c_str(), 1);
    fs::current_path(top / "here");
    fs::remove(top / "here");
    const Dump d = dump(top / "data" / "prefs.sqlite3");
    fs::current_path(old_cwd);
    if (saved)
        ::setenv("TMPDIR", old_tmpdir.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(d.out, std::string(k_values) + "\n");
    EXPECT_FALSE(fs::exists(top / "no-such-folder"));
}

TEST(SaveDump, AnUnreadableFileIsReportedNotShownAsEmpty) {
    // Root ignores permission bits, so the chmod below would not stop the read.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    pk_test::TempDir dir;
    write_store(dir / "prefs.sqlite3");
    ::chmod((dir / "prefs.sqlite3").c_str(), 0);
    const Dump d = dump(dir / "prefs.sqlite3");
    EXPECT_EQ(d.status, 1);
    // Not even "{}" may be printed, since that would look like a store with nothing in it.
    EXPECT_EQ(d.out, "");
    EXPECT_NE(d.err.find("cannot"), std::string::npos) << d.err;
}

// Rows the object cannot show are listed with what is stored; the rest is still the dump.
TEST(SaveDump, RowsItCannotShowAreListed) {
    pk_test::TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    {
        auto prefs = pk::open_sqlite_prefs(file).prefs;
        prefs->set_int("GameGold", 1250);
        prefs->set_int("Gold\xff", 3);                      // a key that is not UTF-8
        prefs->set_string("name", std::string("Pip\xc3", 4));  // a cut-off character
        prefs->set_float("volume", INFINITY);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const char* rows =
        "INSERT INTO prefs VALUES ('flag', 2, 7);"            // a boolean beyond 1: true
        "INSERT INTO prefs VALUES ('odd', 9, 'x');"           // no such type
        "INSERT INTO prefs VALUES ('big', 0, 4294967296);"    // beyond an int: the most an int holds
        "INSERT INTO prefs VALUES ('blob', 0, x'0102');";     // no number at all
    ASSERT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    const Dump d = dump(file);
    EXPECT_EQ(d.status, 1);
    EXPECT_EQ(d.out, "{\"GameGold\":1250,\"big\":2147483647,\"flag\":true}\n");
    EXPECT_EQ(d.err,
              "pipkeep save: 5 stored rows are not in the dump:\n"
              "  \"Gold\\xff\": the key is not valid UTF-8\n"
              "  \"blob\": the game skips this integer row (type 0) holding blob of 2 bytes\n"
              "  \"name\": the text \"Pip\\xc3\" is not valid UTF-8\n"
              "  \"odd\": the game skips this unknown type row (type 9) holding text \"x\"\n"
              "  \"volume\": the real inf is not a JSON number\n");
}

}  // namespace
