/*
 * Checks how the game stores and finds its files: the named cache, whole-file replacement, reads
 * with a size limit, and the choice of data, asset and pictures folders. Tests that write do so in
 * a temporary folder of their own and then list it, so a stray temporary file shows up as an extra
 * name. The folder tests set environment variables first and ask for the path afterwards, with
 * ScopedEnv undoing each change at the end of its scope. The environment and the log capture
 * belong to the whole process, so these tests must not run at the same time on several threads.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/device.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pk_test::TempDir;

// Iterators do not convert to uint8_t, so the braces pick the vector's range constructor and copy
// the text byte by byte, with no NUL added.
std::vector<uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted to compare equal to a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. The old value is copied at once, because
    // setenv may invalidate the pointer that getenv returned.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that was unset is removed again, while one that was set but empty gets its empty
    // value back. Nested scopes on one name undo in reverse order, so each restores what it found.
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    // A copy would restore the old value a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(Files, CacheRoundTripReplacesAndLeavesNoTemporaries) {
    TempDir dir;
    pk::Files files(dir / "data");
    EXPECT_EQ(files.cache_dir(), dir / "data" / "cache");
    EXPECT_FALSE(files.has_cache("banner.png"));
    EXPECT_FALSE(files.read_cache("banner.png"));

    // The first content is longer on purpose: writing over it in place without truncating would
    // leave its tail behind "second".
    ASSERT_TRUE(files.write_cache("banner.png", bytes_of("first version, longer")));
    ASSERT_TRUE(files.write_cache("banner.png", bytes_of("second")));
    ASSERT_TRUE(files.write_cache("empty", {}));
    EXPECT_TRUE(files.has_cache("banner.png"));
    EXPECT_EQ(files.read_cache("banner.png"), bytes_of("second"));
    // An empty file reads as an empty vector, which is not the same as the missing result for an
    // absent file.
    EXPECT_EQ(files.read_cache("empty"), std::vector<uint8_t>{});
    EXPECT_EQ(names_in(files.cache_dir()), (std::vector<std::string>{"banner.png", "empty"}));

    EXPECT_TRUE(files.delete_cache("banner.png"));
    EXPECT_FALSE(files.has_cache("banner.png"));
    EXPECT_FALSE(files.delete_cache("banner.png"));
}

TEST(Files, UnsafeCacheNamesAreRefused) {
    TempDir dir;
    pk::Files files(dir / "data");
    fs::create_directories(dir / "data");
    // This file really exists where "../secret" would lead from the cache folder, so a refusal
    // below comes from the name and not from a missing file.
    std::ofstream(dir / "data" / "secret") << "outside the cache";
    // Strings and not C literals, because one name holds a NUL in its middle and would otherwise
    // end at "a". The last name has 256 characters, one more than the usual Linux limit for a file
    // name.
    for (const std::string& name : std::vector<std::string>{"", ".", "..", "../secret", "sub/file", "/etc/passwd", "a\\b", std::string("a\0b", 3),
                                   std::string(256, 'n')}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(pk::Files::is_safe_name(name));
        EXPECT_FALSE(files.write_cache(name, bytes_of("x")));
        EXPECT_FALSE(files.read_cache(name));
        EXPECT_FALSE(files.has_cache(name));
        EXPECT_FALSE(files.delete_cache(name));
        EXPECT_FALSE(files.open_cache(name).is_open());
    }
    EXPECT_TRUE(fs::exists(dir / "data" / "secret"));
    // Dots are refused only when they make up the whole name as "." or ".."; inside a longer name
    // they are allowed.
    for (const char* name : {"banner.png", "..hidden", "a..b", "v1.2.json"}) EXPECT_TRUE(pk::Files::is_safe_name(name)) << name;
}

TEST(Files, AReaderTakesExactPiecesOfARegularFileOnly) {
    TempDir dir;
    pk::Files files(dir.path());
    ASSERT_TRUE(files.write_cache("pieces", bytes_of("head+body")));
    pk::FileReader in = files.open_cache("pieces");
    ASSERT_TRUE(in.is_open());
    EXPECT_EQ(in.size(), 9u);
    char head[5] = {}, body[4] = {};
    // Each read moves on by its length: 5 and then 4 bytes use up all 9, so asking for one more
    // fails.
    EXPECT_TRUE(in.read(head, 5));
    EXPECT_TRUE(in.read(body, 4));
    EXPECT_EQ(std::string(head, 5) + std::string(body, 4), "head+body");
    EXPECT_FALSE(in.read(body, 1));  // past the end
    // A pipe would stall the reader and a folder has no bytes: neither opens.
    ASSERT_EQ(::mkfifo((files.cache_dir() / "pipe").c_str(), 0600), 0);
    fs::create_directories(files.cache_dir() / "folder");
    EXPECT_FALSE(files.open_cache("pipe").is_open());
    EXPECT_FALSE(files.open_cache("folder").is_open());
    EXPECT_FALSE(files.open_cache("missing").is_open());
}

TEST(Files, AtomicWriteCreatesFoldersAndReplacesWhole) {
    TempDir dir;
    const fs::path target = dir / "a" / "b" / "save.json";
    ASSERT_TRUE(pk::write_file_atomic(target, bytes_of("{\"v\":1, \"padding\":\"....\"}")));
    ASSERT_TRUE(pk::write_file_atomic(target, bytes_of("{\"v\":2}")));
    EXPECT_EQ(pk::read_text_file(target), "{\"v\":2}");
    EXPECT_EQ(names_in(dir / "a" / "b"), std::vector<std::string>{"save.json"});
}

TEST(Files, FailedAtomicWriteLeavesNoTemporaryBehind) {
    TempDir dir;
    // The target is a folder, so the final rename fails after the temporary was written.
    fs::create_directories(dir / "taken" / "inner");
    EXPECT_FALSE(pk::write_file_atomic(dir / "taken", bytes_of("data")));
    // The folder that stood in the way must survive with its content; a failed write may not clear
    // its target first.
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inner"));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"taken"});
    // The parent is a file: nothing can be written there.
    std::ofstream(dir / "plain") << "x";
    EXPECT_FALSE(pk::write_file_atomic(dir / "plain" / "child", bytes_of("data")));
}

TEST(Files, ReadStopsAtTheSizeLimit) {
    TempDir dir;
    ASSERT_TRUE(pk::write_file_atomic(dir / "ten", bytes_of("0123456789")));
    EXPECT_EQ(pk::read_file(dir / "ten", 10), bytes_of("0123456789"));
    // The limit is inclusive: ten bytes pass with 10 and fail with 9. A file over the limit gives
    // no result at all, not its first nine bytes.
    EXPECT_FALSE(pk::read_file(dir / "ten", 9));
    EXPECT_FALSE(pk::read_text_file(dir / "ten", 9));
    EXPECT_FALSE(pk::read_file(dir / "missing"));
    EXPECT_FALSE(pk::read_file(dir.path()));  // a folder is not a file
    pk::Files files(dir.path());
    ASSERT_TRUE(files.write_cache("big", std::vector<uint8_t>(100, 7)));
    EXPECT_FALSE(files.read_cache("big", 99));
}

TEST(Files, DefaultDataDirFollowsEnvironment) {
    ScopedEnv data("PIPKEEP_DATA_DIR", "/the/game/data");  // the game's data, not the player's
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(pk::default_data_dir(), fs::path("/xdg/pipkeep"));
    }
    {
        // A relative path here is ignored, so the answer is the same as with the variable unset:
        // the default folder under HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(pk::default_data_dir(), fs::path("/home/player/.local/share/pipkeep"));
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(pk::default_data_dir(), fs::path("/home/player/.local/share/pipkeep"));
}

TEST(Files, AssetDirIsBesideTheProgramUnlessOverridden) {
    {
        ScopedEnv assets("PIPKEEP_DATA_DIR", "/opt/pipkeep");
        EXPECT_EQ(pk::asset_dir(), fs::path("/opt/pipkeep"));
    }
    ScopedEnv assets("PIPKEEP_DATA_DIR", nullptr);
    // This test runs from the build tree, laid out like an installed one.
    const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "share" / "pipkeep";
    // Taking the parent twice drops the program's name and then its folder, so a program at
    // /x/bin/test looks in /x/share/pipkeep.
    EXPECT_EQ(pk::asset_dir(), beside.lexically_normal());
    EXPECT_TRUE(fs::is_regular_file(pk::asset_dir() / "tables" / "Wr1_NormalMonsterStat.csv"));
}

TEST(Files, PicturesDirFromEnvironmentOrUserDirs) {
    TempDir home;
    ScopedEnv h("HOME", home.path().c_str());
    // Unset so that the lookup falls back to .config under the temporary HOME and not to the
    // settings of whoever runs the test.
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    {
        ScopedEnv pics("XDG_PICTURES_DIR", "/shots");
        EXPECT_EQ(pk::pictures_dir(), fs::path("/shots"));
    }
    ScopedEnv pics("XDG_PICTURES_DIR", nullptr);
    EXPECT_FALSE(pk::pictures_dir());  // no user-dirs.dirs
    fs::create_directories(home / ".config");
    // Opening the stream truncates the file, so each call replaces the earlier setting, and the
    // temporary closes before the next lookup. The changing answers below need the file to be read
    // anew on each call.
    const auto dirs = [&](const std::string& text) { std::ofstream(home / ".config" / "user-dirs.dirs") << text; };
    dirs("# written by xdg-user-dirs\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(pk::pictures_dir(), home / "Bilder");
    dirs("XDG_PICTURES_DIR=\"/srv/pictures\"\n");
    EXPECT_EQ(pk::pictures_dir(), fs::path("/srv/pictures"));
    dirs("XDG_PICTURES_DIR=\"$HOME/\"\n");  // the desktop's way of saying none
    EXPECT_FALSE(pk::pictures_dir());
    dirs("XDG_PICTURES_DIR=\"relative\"\n");
    EXPECT_FALSE(pk::pictures_dir());
}

TEST(Device, OpenUrlIsRecordedAndLogged) {
    pk::log_clear_captured();
    pk::log_capture(true);
    pk::Device device;
    device.open_url("https://example.com/privacy");
    device.open_url("https://example.com/terms");
    // The lines are copied before the capture is cleared, and the capture is switched off before
    // any check, so a failed check leaves no log state behind for later tests.
    const auto lines = pk::log_captured();
    pk::log_capture(false);
    pk::log_clear_captured();
    EXPECT_EQ(device.opened_urls, (std::vector<std::string>{"https://example.com/privacy", "https://example.com/terms"}));
    EXPECT_EQ(lines, (std::vector<std::string>{"open url: https://example.com/privacy", "open url: https://example.com/terms"}));
}

}  // namespace
