#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pk::Prefs;
using pk_test::TempDir;

// The stream closes when the function returns, so the bytes are in the file before the next line
// of a test opens it. Binary mode keeps them exact, and truncation drops any longer earlier
// content.
void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::to_string at -O3.
std::string numbered(std::string prefix, int n) { return prefix.append(std::to_string(n)); }

// A file that can't be read gives an empty string, so a comparison with known content fails
// instead of throwing.
std::string file_bytes(const fs::path& file) { return pk::read_text_file(file).value_or(std::string()); }

// Quiet, inspectable log for tests that provoke warnings.
class CapturedLog {
public:
    // Lines captured earlier are dropped before capture starts, so contains() can only match what
    // is logged during this object's life.
    CapturedLog() {
        pk::log_clear_captured();
        pk::log_capture(true);
    }
    // Capture ends before the buffer is emptied, which leaves nothing behind for the next test,
    // even when an ASSERT returns early.
    ~CapturedLog() {
        pk::log_capture(false);
        pk::log_clear_captured();
    }
    bool contains(std::string_view text) const {
        const auto lines = pk::log_captured();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

// ---------------------------------------------------------------------------------------------
// Behaviour every store shares, run against both the in-memory and the SQLite store.

struct Backend {
    // GoogleTest uses this as the suffix of the test name, so it must be unique in the list and
    // hold only letters, digits and underscores.
    const char* name;
    std::function<std::unique_ptr<Prefs>(const fs::path&)> open;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages,
// where it would otherwise dump the raw bytes of the struct.
void PrintTo(const Backend& backend, std::ostream* os) { *os << backend.name; }

class PrefsContract : public testing::TestWithParam<Backend> {
protected:
    std::unique_ptr<Prefs> open() { return GetParam().open(m_dir / "prefs.db"); }
    // A test keeps its store in a local variable, so the store closes before this member of the
    // fixture is destroyed.
    TempDir m_dir;
};

TEST_P(PrefsContract, StoresEachTypeAndReadsFallbackForMissingKeys) {
    auto prefs = open();
    EXPECT_EQ(prefs->get_int("missing", 7), 7);
    EXPECT_EQ(prefs->get_string("missing", "none"), "none");
    EXPECT_FALSE(prefs->has_key("missing"));

    prefs->set_int("gold", 1250);
    prefs->set_float("volume", 0.35f);
    prefs->set_bool("tutorial_done", true);
    prefs->set_string("name", "Pip");
    prefs->set_int("gold", 1300);  // overwrite
    EXPECT_EQ(prefs->get_int("gold", 0), 1300);
    // The exact comparison is intended: the float must come back unchanged, not merely close.
    EXPECT_EQ(prefs->get_float("volume", 0), 0.35f);
    EXPECT_TRUE(prefs->get_bool("tutorial_done", false));
    EXPECT_EQ(prefs->get_string("name", ""), "Pip");
    EXPECT_TRUE(prefs->has_key("gold"));

    // Gold was written twice but may appear only once, with the later 1300. The failed reads of
    // "missing" must not have created an entry either.
    const std::map<std::string, pk::PrefValue> expected{
        {"gold", 1300}, {"name", std::string("Pip")}, {"tutorial_done", true}, {"volume", 0.35f}};
    EXPECT_EQ(prefs->all(), expected);
}

TEST_P(PrefsContract, ValueOfAnotherTypeReadsAsFallback) {
    auto prefs = open();
    prefs->set_int("level", 5);
    prefs->set_bool("sound", true);
    prefs->set_string("text", "12");
    EXPECT_EQ(prefs->get_string("level", "d"), "d");
    EXPECT_EQ(prefs->get_float("level", 1.5f), 1.5f);
    EXPECT_FALSE(prefs->get_bool("level", false));
    EXPECT_EQ(prefs->get_int("sound", 9), 9);  // a bool is not an int 1
    EXPECT_EQ(prefs->get_int("text", 0), 0);   // no parsing of texts either
    prefs->set_string("level", "five");         // a write of another type replaces the value
    EXPECT_EQ(prefs->get_int("level", -1), -1);
    EXPECT_EQ(prefs->get_string("level", ""), "five");
}

TEST_P(PrefsContract, DeleteKeyAndDeleteAll) {
    auto prefs = open();
    prefs->set_int("a", 1);
    prefs->set_int("b", 2);
    prefs->set_string("c", "3");
    prefs->delete_key("a");
    // Deleting a key that was never set has to be a quiet no-op; "b" still reads 2 afterwards.
    prefs->delete_key("never-set");
    EXPECT_FALSE(prefs->has_key("a"));
    EXPECT_EQ(prefs->get_int("a", -1), -1);
    EXPECT_EQ(prefs->get_int("b", -1), 2);
    prefs->delete_all();
    EXPECT_TRUE(prefs->all().empty());
    prefs->set_int("b", 4);  // still writable afterwards
    EXPECT_EQ(prefs->get_int("b", 0), 4);
}

// Each contract test runs once per entry, under names such as
// Stores/PrefsContract.DeleteKeyAndDeleteAll/Sqlite. The memory factory ignores the path it is
// given.
INSTANTIATE_TEST_SUITE_P(
    Stores, PrefsContract,
    testing::Values(Backend{"Memory", [](const fs::path&) { return pk::make_memory_prefs(); }},
                    Backend{"Sqlite", [](const fs::path& file) { return pk::open_sqlite_prefs(file).prefs; }}),
    [](const testing::TestParamInfo<Backend>& param_info) { return param_info.param.name; });

// ---------------------------------------------------------------------------------------------
// The SQLite file.

TEST(SqlitePrefs, EveryValueSurvivesReopen) {
    TempDir dir;
    const fs::path file = dir / "nested" / "deeper" / "prefs.db";  // folders are created
    // Pasted into an SQL statement this key would end the string literal and start a new command.
    // It comes back intact only if keys are handled as data.
    const std::string tricky_key = "'); DROP TABLE prefs; --";
    // The length is needed because the text has a NUL inside: 'a', NUL, 'b', a space and one
    // three-byte UTF-8 character make 7. Without it the string would stop after "a".
    const std::string text_with_nul("a\0b \xED\x95\x9C", 7);
    {
        // The inner scope destroys the store before the second open, so the checks below read from
        // the file and not from a live object.
        auto opened = pk::open_sqlite_prefs(file);
        EXPECT_EQ(opened.message, "");
        opened.prefs->set_int("min", INT_MIN);
        opened.prefs->set_int("max", INT_MAX);
        opened.prefs->set_float("ratio", 0.1f);
        opened.prefs->set_bool("off", false);
        opened.prefs->set_string(tricky_key, text_with_nul);
        opened.prefs->set_int("gone", 1);
        opened.prefs->delete_key("gone");
    }
    auto reopened = pk::open_sqlite_prefs(file);
    EXPECT_EQ(reopened.message, "");
    auto& prefs = *reopened.prefs;
    EXPECT_EQ(prefs.get_int("min", 0), INT_MIN);
    EXPECT_EQ(prefs.get_int("max", 0), INT_MAX);
    EXPECT_EQ(prefs.get_float("ratio", 0), 0.1f);
    EXPECT_TRUE(prefs.has_key("off"));
    // The fallback is true on purpose: only a stored false can give false here, while a lost key
    // would give true.
    EXPECT_FALSE(prefs.get_bool("off", true));
    EXPECT_EQ(prefs.get_string(tricky_key, ""), text_with_nul);
    EXPECT_FALSE(prefs.has_key("gone"));
    EXPECT_EQ(prefs.get_string("min", "typed"), "typed");  // the type is stored with the value
    // Six keys were written and "gone" was deleted again, which leaves five.
    EXPECT_EQ(prefs.all().size(), 5u);
}

TEST(SqlitePrefs, DeleteAllIsPersistent) {
    TempDir dir;
    {
        auto prefs = pk::open_sqlite_prefs(dir / "prefs.db").prefs;
        prefs->set_int("a", 1);
        prefs->delete_all();
        prefs->set_int("b", 2);
    }
    // The map is copied out of a temporary store that is destroyed at the end of this statement,
    // so it stays valid below.
    const auto all = pk::open_sqlite_prefs(dir / "prefs.db").prefs->all();
    EXPECT_EQ(all, (std::map<std::string, pk::PrefValue>{{"b", 2}}));
}

TEST(SqlitePrefs, CheckpointFoldsTheLogIntoTheFile) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    auto prefs = pk::open_sqlite_prefs(file).prefs;
    for (int i = 0; i < 50; ++i) prefs->set_int(numbered("k", i), i);
    // SQLite names its write-ahead log by adding "-wal" to the whole file name. The suffix is
    // joined as a string because the path operator / would make it a child of the file.
    const fs::path wal = fs::path(file.string() + "-wal");
    // This guards the premise: if the writes were not in a log at this point, the check after the
    // checkpoint would prove nothing.
    ASSERT_TRUE(fs::exists(wal));
    EXPECT_GT(fs::file_size(wal), 0u);
    prefs->checkpoint();
    // The file without its log already holds every write.
    fs::copy_file(file, dir / "alone.db");
    // The copy has no log next to it, so all 50 rows must come from the main file.
    EXPECT_EQ(pk::read_sqlite_prefs(dir / "alone.db").rows.size(), 50u);
    prefs->set_int("after", 1);
    // A second connection opens while the first is still in use. The loop ran from 0 to 49, so k49
    // is the last key it wrote.
    EXPECT_EQ(pk::open_sqlite_prefs(file).prefs->get_int("k49", 0), 49);
}

// Rows another program, an older game or a damaged disk left: a number is read whenever there
// is one (clamped into its type, or spelt as text); a row with none is logged and stays in the
// file, as it was, until the game stores that key again. Each of these once started the game
// with the 1 000-gold purse in place of the stored fortune, saying nothing.
TEST(SqlitePrefs, StoredRowsAreReadWheneverTheyHoldANumberAndKeptWhenNot) {
    struct Case {
        const char* what;
        const char* row;  // (type, value) of the "GameGold" row
        std::optional<int> gold;  // nullopt: unreadable, so the default
    };
    const Case cases[] = {
        {"three billion", "0, 3000000000", INT_MAX},
        {"below an int", "0, -3000000000", INT_MIN},
        {"text", "0, '5000'", 5000},
        {"text with spaces and a sign", "0, ' +42 '", 42},
        {"text beyond 64 bits", "0, '99999999999999999999999'", INT_MAX},
        {"words", "0, 'lots'", std::nullopt},
        {"a blob", "0, x'0102'", std::nullopt},
        {"NULL", "0, NULL", std::nullopt},
        {"type 99", "99, 5000", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir / "prefs.sqlite3";
        pk::open_sqlite_prefs(file);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string sql = std::string("INSERT INTO prefs VALUES ('GameGold', ") + c.row +
                                "); INSERT INTO prefs VALUES ('Tutorial', 2, 2); INSERT INTO prefs VALUES ('volume', 1, '0.5');"
                                "INSERT INTO prefs VALUES ('far', 1, 1e300);";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        CapturedLog log;
        {
            auto prefs = pk::open_sqlite_prefs(file).prefs;
            EXPECT_EQ(prefs->get_int("GameGold", 1000), c.gold.value_or(1000));
            EXPECT_TRUE(prefs->get_bool("Tutorial", false));
            EXPECT_EQ(prefs->get_float("volume", 1), 0.5f);
            EXPECT_EQ(prefs->get_float("far", 0), std::numeric_limits<float>::max());
            EXPECT_EQ(log.contains("stored \"GameGold\" cannot be read"), !c.gold) << (pk::log_captured().empty() ? "" : pk::log_captured()[0]);
            prefs->set_int("GameDia", 5);  // another key's save leaves the row alone
        }
        const pk::StoredRows rows = pk::read_sqlite_prefs(file);
        const auto gold = std::find_if(rows.rows.begin(), rows.rows.end(), [](const pk::StoredRow& r) { return r.key == "GameGold"; });
        ASSERT_NE(gold, rows.rows.end());
        EXPECT_EQ(gold->value.has_value(), c.gold.has_value()) << gold->problem;
        {
            auto prefs = pk::open_sqlite_prefs(file).prefs;
            prefs->set_int("GameGold", 1200);  // the game's own save replaces it
        }
        EXPECT_EQ(pk::open_sqlite_prefs(file).prefs->get_int("GameGold", 0), 1200);
    }
}

TEST(SqlitePrefs, EmptyFileOpensAsFreshStore) {
    // What a crash right after creating the file leaves behind: not damage.
    TempDir dir;
    write_bytes(dir / "prefs.db", "");
    auto opened = pk::open_sqlite_prefs(dir / "prefs.db");
    EXPECT_EQ(opened.message, "");
    opened.prefs->set_int("a", 1);
    EXPECT_FALSE(fs::exists(dir / "prefs.db.damaged-1"));
}

// Damage recipes applied to a store that held {"coins": 10} and many filler rows.
struct Damage {
    const char* name;
    // Receives the path of a closed store without a log, and changes the file in place.
    std::function<void(const fs::path&)> apply;
};
void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

// Replaces matches from left to right without overlap and never searches the inserted text again.
// The pattern must not be empty: an empty one matches at the same place each time and the loop
// would not end.
std::string replace_all(const std::string& bytes, std::string_view from, std::string_view to) {
    std::string out;
    size_t start = 0;
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, start)) {
        out.append(bytes, start, at - start).append(to);
        start = at + from.size();
    }
    // Adds what follows the last match; with no match at all, start is still 0 and the result
    // equals the input.
    return out.append(bytes, start, std::string::npos);
}

class SqlitePrefsDamage : public testing::TestWithParam<Damage> {};

TEST_P(SqlitePrefsDamage, FileIsMovedAsideAndFreshStoreStarts) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    {
        auto prefs = pk::open_sqlite_prefs(file).prefs;
        prefs->set_int("coins", 10);
        // 300 values of 100 characters make 30000 bytes, more than seven blocks of 4096, so the
        // recipes have enough file to cut or overwrite.
        for (int i = 0; i < 300; ++i) prefs->set_string(numbered("filler", i), std::string(100, 'x'));
    }  // closing folds the log into the file
    // The recipes touch only the main file. A log left beside it could still hold sound pages and
    // hide the damage.
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));
    GetParam().apply(file);
    // Taken after the damage and before the open, so it is the exact content the moved copy must
    // have.
    const std::string damaged = file_bytes(file);

    CapturedLog log;
    auto opened = pk::open_sqlite_prefs(file);
    ASSERT_NE(opened.prefs, nullptr);
    EXPECT_NE(opened.message.find("damaged"), std::string::npos) << opened.message;
    EXPECT_NE(opened.message.find("prefs.db.damaged-1"), std::string::npos) << opened.message;
    EXPECT_TRUE(log.contains("prefs.db.damaged-1"));
    EXPECT_EQ(file_bytes(dir / "prefs.db.damaged-1"), damaged);  // kept as it was, for support

    // The fresh store is a real file, not a session-only one.
    EXPECT_TRUE(opened.prefs->all().empty());
    opened.prefs->set_int("coins", 3);
    // Closes the store, so that the reopen below shows 3 was really written to the file.
    opened.prefs.reset();
    auto reopened = pk::open_sqlite_prefs(file);
    EXPECT_EQ(reopened.message, "");
    EXPECT_EQ(reopened.prefs->get_int("coins", 0), 3);
}

// "prefs" and "other" both have five letters, so the rename for ForeignSchema shifts no offset and
// the file stays a well-formed database. NotADatabase fails earlier, at the file header, while the
// other two recipes harm a file that still starts like a real one.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SqlitePrefsDamage,
    testing::Values(
        Damage{"NotADatabase", [](const fs::path& f) { write_bytes(f, std::string(4096, 'z')); }},
        Damage{"ForeignSchema",
               [](const fs::path& f) {
                   // A sound database whose table is not ours: rename it in place.
                   write_bytes(f, replace_all(file_bytes(f), "prefs", "other"));
               }},
        Damage{"CorruptPage",
               [](const fs::path& f) {
                   std::string bytes = file_bytes(f);
                   // Keeps the fill below in bounds: it ends at byte 12288 and the file must
                   // exceed 16384. A fatal assertion returns only from this lambda, not from the
                   // test.
                   ASSERT_GT(bytes.size(), 4u * 4096);
                   // Overwrites bytes 8192 to 12287, the third block. The first block, with the
                   // database header, stays intact, so the damage is not visible from the start of
                   // the file.
                   std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 3 * 4096, '\xA5');
                   write_bytes(f, bytes);
               }},
        Damage{"Truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }}),
    [](const testing::TestParamInfo<Damage>& param_info) { return param_info.param.name; });

TEST(SqlitePrefs, SecondDamagedCopyGetsTheNextNumber) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    CapturedLog log;
    write_bytes(file, std::string(600, 'a'));
    // The result is discarded, so the fresh store closes at the end of this statement and its file
    // can be overwritten next.
    pk::open_sqlite_prefs(file);
    write_bytes(file, std::string(600, 'b'));
    auto opened = pk::open_sqlite_prefs(file);
    EXPECT_NE(opened.message.find("prefs.db.damaged-2"), std::string::npos) << opened.message;
    // The first copy must still hold its 'a' bytes: a later incident may not overwrite an earlier
    // one.
    EXPECT_EQ(file_bytes(dir / "prefs.db.damaged-1"), std::string(600, 'a'));
    EXPECT_EQ(file_bytes(dir / "prefs.db.damaged-2"), std::string(600, 'b'));
}

TEST(SqlitePrefs, UnusableLocationFallsBackToMemoryAndSaysSo) {
    TempDir dir;
    write_bytes(dir / "blocker", "a file where a folder should be");
    // A directory that carries the database's own name exists but can't be opened as a file. In
    // the other case the parent is a file, so no folder can be made there.
    fs::create_directories(dir / "folder.db");
    CapturedLog log;
    for (const fs::path& file : {dir / "blocker" / "prefs.db", dir / "folder.db"}) {
        SCOPED_TRACE(file.string());
        auto opened = pk::open_sqlite_prefs(file);
        ASSERT_NE(opened.prefs, nullptr);
        EXPECT_NE(opened.message.find("won't be kept"), std::string::npos) << opened.message;
        opened.prefs->set_int("a", 1);  // the session still works
        EXPECT_EQ(opened.prefs->get_int("a", 0), 1);
    }
    // Something that is merely unreadable is not damage: nothing is moved.
    EXPECT_TRUE(fs::is_directory(dir / "folder.db"));
    EXPECT_FALSE(fs::exists(dir / "folder.db.damaged-1"));
}

// A writer killed at an arbitrary moment must leave a store that opens cleanly and holds every
// write whose call had returned. The child acknowledges each write through a pipe only after
// set_int returns; the parent kills it mid-loop and checks nothing acknowledged was lost.
TEST(SqlitePrefs, AcknowledgedWritesSurviveSigkill) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // All rounds share one file, so each has to get beyond the value the round before it reached.
    int last_acked = 0;
    for (int acks_before_kill : {1, 40, 400}) {
        SCOPED_TRACE(acks_before_kill);
        int pipe_fds[2];
        // The pipe is made before the fork so that both processes hold its ends.
        ASSERT_EQ(::pipe(pipe_fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe_fds[0]);
            auto opened = pk::open_sqlite_prefs(file);
            // _exit skips destructors and exit handlers, so the child never runs the parent's test
            // cleanup. Distinct codes show in the status message why a writer stopped.
            if (!opened.message.empty()) ::_exit(2);
            // Goes on from the stored value: with 57 in the file the first write is 58. The loop
            // has no end condition, so the child leaves it only by being killed or by a failed
            // pipe write.
            for (int i = opened.prefs->get_int("counter", 0) + 1;; ++i) {
                opened.prefs->set_int("counter", i);
                opened.prefs->set_string("echo", std::to_string(i));
                if (::write(pipe_fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(3);
            }
        }
        ::close(pipe_fds[1]);
        int acked = 0;
        bool child_alive = true;
        for (int n = 0; n < acks_before_kill; ++n) {
            int value = 0;
            // The parent has closed its own write end, so a dead child gives end of file here
            // instead of a read that blocks for ever.
            if (::read(pipe_fds[0], &value, sizeof value) != static_cast<ssize_t>(sizeof value)) {
                child_alive = false;
                break;
            }
            acked = value;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipe_fds[0]);
        // Checked only after the child is reaped and the pipe closed, because a failed ASSERT
        // leaves the test at once.
        ASSERT_TRUE(child_alive) << "writer stopped on its own, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_GT(acked, last_acked);  // each round continues from the stored value

        auto reopened = pk::open_sqlite_prefs(file);
        EXPECT_EQ(reopened.message, "");
        const int counter = reopened.prefs->get_int("counter", -1);
        // The child may have written further values between the last read and the kill, so the
        // counter can be ahead of acked but never behind it.
        EXPECT_GE(counter, acked);
        // The echo is written after the counter: it is the same value or one behind.
        const int echo = std::stoi(reopened.prefs->get_string("echo", "-1"));
        // A kill between the two writes of step 58 leaves counter 58 and echo 57.
        EXPECT_TRUE(echo == counter || echo == counter - 1) << echo << " vs " << counter;
        EXPECT_GE(echo, acked);
        last_acked = acked;
    }
}

// A batch is one transaction: a writer killed inside it leaves none of its writes, and the
// writes of the batch before it all.
TEST(SqlitePrefs, AKillInsideABatchKeepsNoneOfItsWrites) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe_fds[0]);
        auto prefs = pk::open_sqlite_prefs(file).prefs;
        {
            // Nothing commits explicitly here: the batch ends with its scope, and the final check
            // finds gold 1040 and dia 31 in the file.
            pk::PrefsBatch batch(*prefs);
            prefs->set_int("gold", 1040);
            {
                pk::PrefsBatch inner(*prefs);  // nested: only the outer commit writes
                prefs->set_int("dia", 31);
            }
        }
        // Opened by a direct call and never ended, so this batch is still pending when the kill
        // arrives.
        prefs->begin_batch();
        prefs->set_int("gold", 2000);
        prefs->delete_key("dia");
        // Sent only after both changes were made, so the parent can't kill the child before the
        // batch has content.
        const char ready = 1;
        if (::write(pipe_fds[1], &ready, 1) != 1) ::_exit(3);
        ::pause();  // killed here, inside the second batch
        ::_exit(4);
    }
    ::close(pipe_fds[1]);
    char ready = 0;
    const bool reached = ::read(pipe_fds[0], &ready, 1) == 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipe_fds[0]);
    ASSERT_TRUE(reached && WIFSIGNALED(status)) << "status " << status;

    auto reopened = pk::open_sqlite_prefs(file);
    EXPECT_EQ(reopened.message, "");
    // Both kinds of change must vanish: gold is back from 2000 to 1040, and the deleted dia is
    // there again with 31.
    EXPECT_EQ(reopened.prefs->all(), (std::map<std::string, pk::PrefValue>{{"dia", 31}, {"gold", 1040}}));
}

}  // namespace
