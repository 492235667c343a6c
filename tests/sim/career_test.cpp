// The career runner: the main screen's controls between battles, the battles themselves, and a
// seed that replays bit for bit.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/prefs.h"
#include "runes/rune_type.h"
#include "sim/career.h"

namespace {

std::vector<nlohmann::json> lines_of(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// A store left by an earlier session, past the tutorial and with the bonus stage shut (the
// career goes straight to a world battle); removed with the folder at the end of the test.
struct StoredCareer {
    explicit StoredCareer(const char* name) : dir(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto store = prefs();
        store->set_bool("Tutorial", true);
        store->set_bool("BonusStage", false);
    }
    ~StoredCareer() { std::filesystem::remove_all(dir); }
    std::unique_ptr<pk::Prefs> prefs() const { return pk::open_sqlite_prefs(dir / "prefs.sqlite3").prefs; }
    // `battles` battles of at most `seconds` each on this store, without an ad network.
    scenes::CareerOptions options(int battles, double seconds) const {
        scenes::CareerOptions o;
        o.battles = battles;
        o.max_battle_seconds = seconds;
        o.data_dir = dir.string();
        o.ads = false;
        return o;
    }
    std::filesystem::path dir;
};

}  // namespace

TEST(Career, ShortBattlesReplayTheirSeedAndSpendOnlyThroughTheGame) {
    scenes::CareerOptions o;
    o.seed = 5;
    o.battles = 3;
    o.max_battle_seconds = 45;  // a few waves each: the sanitizer build is slow
    std::ostringstream out, err;
    ASSERT_EQ(scenes::run_career(o, out, err), 0) << err.str();
    const auto lines = lines_of(out.str());
    ASSERT_EQ(lines.size(), 4u) << out.str();

    // A fresh career: the bonus stage is open, so it comes first; then world 1 in normal mode.
    EXPECT_EQ(lines[0]["mode"], "bonus");
    EXPECT_EQ(lines[0]["result"], "bonus");
    EXPECT_GT(lines[0]["battle_gold"].get<int>(), 0);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(lines[i]["mode"], "normal") << i;
        EXPECT_EQ(lines[i]["world"], 1) << i;
        EXPECT_EQ(lines[i]["result"], "timeout") << i;
    }
    // The UTC clock moves by each battle's game time and a pause between battles: the bonus
    // stage's six hours have not passed, so it is not offered again.
    EXPECT_LT(lines[0]["clock"].get<std::string>(), lines[1]["clock"].get<std::string>());
    for (const auto& l : lines) {
        EXPECT_GE(l["gold"].get<int>(), 0);
        EXPECT_GE(l["diamonds"].get<int>(), 0);
    }
    // Hit points lost wave by wave, one entry per wave reached (none in the bonus stage).
    for (size_t i = 0; i < 3; ++i) {
        const auto lost = lines[i]["hp_lost"].get<std::vector<int>>();
        EXPECT_EQ(lost.size(), i == 0 ? 0u : size_t(lines[i]["waves"].get<int>())) << i;
        EXPECT_EQ(lines[i]["hp_lost_before_boss"].get<int>(), std::accumulate(lost.begin(), lost.end(), 0)) << i;
    }
    const auto& summary = lines.back();
    EXPECT_TRUE(summary["summary"].get<bool>());
    EXPECT_EQ(summary["results"]["bonus"], 1);
    EXPECT_EQ(summary["results"]["timeout"], 2);
    // Every level the career bought is on an ability: the level-up control's own draw.
    const auto levels = summary["abilities"].get<std::vector<int>>();
    EXPECT_GT(summary["ability_levels_bought"].get<int>(), 0);
    EXPECT_EQ(std::accumulate(levels.begin(), levels.end(), 0), summary["ability_levels_bought"].get<int>());
    // The bonus stage's result hands out a rune, which goes on rune page 1.
    EXPECT_GE(summary["runes_equipped"].get<int>(), 1);

    std::ostringstream again;
    ASSERT_EQ(scenes::run_career(o, again, err), 0) << err.str();
    EXPECT_EQ(again.str(), out.str());
}

TEST(Career, RefusesAnUnknownBotOrPlayer) {
    for (const auto& [bot, player, message] : {std::tuple{"idle", "casual", "unknown bot idle"},
                                                std::tuple{"greedy", "idle", "unknown player idle"}}) {
        scenes::CareerOptions o;
        o.bot = bot;
        o.player = player;
        std::ostringstream out, err;
        EXPECT_EQ(scenes::run_career(o, out, err), 1) << player;
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
        EXPECT_TRUE(out.str().empty());
    }
}

TEST(Career, GoesOnFromAStoredCareerEquipsAndCombinesItsRunes) {
    const StoredCareer stored("pipkeep_career_test");
    {
        auto store = stored.prefs();
        store->set_int("GameGold", 200000);
        // Five runes of the lowest fire grade: one goes on page 1's fire slot, three of the
        // rest make one of the next grade, which replaces it there.
        for (int i = 0; i < 5; ++i) store->set_int("Rune_List" + std::to_string(i), Fire_Low);
    }
    scenes::CareerOptions o = stored.options(1, 20);  // no free box: the runes counted below are the stored five
    o.seed = 2;
    std::ostringstream out, err;
    ASSERT_EQ(scenes::run_career(o, out, err), 0) << err.str();
    const auto lines = lines_of(out.str());
    ASSERT_EQ(lines.size(), 2u) << out.str();
    EXPECT_EQ(lines[0]["mode"], "normal");
    const auto& summary = lines.back();
    EXPECT_EQ(summary["combines"], 1) << out.str();
    EXPECT_GE(summary["runes_equipped"].get<int>(), 2);
    // Five low runes, three combined into one: three runes left, one of them the grade above.
    const auto equipped = summary["runes"]["equipped"].get<std::vector<int>>();
    const auto kept = summary["runes"]["grades"].get<std::vector<int>>();
    EXPECT_EQ(equipped[1], 1) << out.str();
    EXPECT_EQ(std::accumulate(equipped.begin(), equipped.end(), 0) + std::accumulate(kept.begin(), kept.end(), 0), 3);
    // The gold went through the game's prices: spent, never below 0.
    EXPECT_LT(summary["gold"].get<int>(), 200000);
}

// Late in a career a gold pack is a sliver of an ability level: the greedy spender buys one
// only when it completes the level, and otherwise keeps the diamonds for the premium boxes.
TEST(Career, GreedyBuysAGoldPackOnlyWhenItCompletesTheNextLevel) {
    for (const auto& [gold, packs] : {std::pair{0, 0}, std::pair{120000, 1}}) {
        SCOPED_TRACE(gold);
        const StoredCareer stored("pipkeep_career_pack_test");
        {
            auto store = stored.prefs();
            store->set_int("Ability_Count", 60);
            store->set_int("AbilityPrice", 150000);  // the biggest pack is 39 000
            store->set_int("GameGold", gold);
            store->set_int("GameDia", 230);  // short of a premium box
            store->set_bool("Unlock_Page2", true);
        }
        std::ostringstream out, err;
        ASSERT_EQ(scenes::run_career(stored.options(1, 5), out, err), 0) << err.str();
        const auto summary = lines_of(out.str()).back();
        EXPECT_EQ(summary["gold_packs"], packs) << out.str();
        EXPECT_EQ(summary["ability_levels_bought"], 0) << out.str();
        if (packs == 0) {
            EXPECT_GE(summary["diamonds"].get<int>(), 230) << out.str();
        }
    }
}

// Past about 160 levels bought the price sits at its cap, INT_MAX: adding the frugal bot's
// reserve to it overflowed.
TEST(Career, APriceAtItsCapIsNeverPaidNorOverflows) {
    const StoredCareer stored("pipkeep_career_price_test");
    {
        auto store = stored.prefs();
        store->set_int("GameGold", 2000000000);
        store->set_int("Ability_Count", 300);
    }
    for (const char* bot : {"frugal", "greedy"}) {
        SCOPED_TRACE(bot);
        scenes::CareerOptions o = stored.options(1, 5);
        o.bot = bot;
        std::ostringstream out, err;
        ASSERT_EQ(scenes::run_career(o, out, err), 0) << err.str();
        const auto summary = lines_of(out.str()).back();
        EXPECT_EQ(summary["ability_levels_bought"], 0) << out.str();
    }
}

// A career whose store cannot grow (a full disk, as a file size limit) says so and fails; it
// exited 0 after 25 log lines. At 12 kB the store cannot even be made; at 40 kB a save fails.
TEST(Career, AFullDiskFailsTheCareer) {
    for (const rlim_t kb : {12, 40}) {
        SCOPED_TRACE(std::to_string(kb) + " kB");
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pipkeep_career_full_test";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit full{kb * 1024, kb * 1024};
            ::setrlimit(RLIMIT_FSIZE, &full);
            scenes::CareerOptions o;
            o.battles = 3;
            o.data_dir = dir.string();
            std::ostringstream out, err;
            const int code = scenes::run_career(o, out, err);
            const std::string said = err.str();
            (void)!::write(fds[1], said.data(), said.size());
            ::_exit(code);
        }
        ::close(fds[1]);
        std::string said;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(n));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 0);
        EXPECT_NE(said.find("pipkeep career: progress was not saved"), std::string::npos) << said;
        std::filesystem::remove_all(dir);
    }
}

// The free normal box opens only through its video: a career on a filled network watches it
// (and the interstitials after results); without a network the box stays shut.
TEST(Career, WatchesTheFreeBoxVideoOnlyWhenANetworkFillsIt) {
    auto career = [](bool ads) {
        scenes::CareerOptions o;
        o.seed = 4;
        o.battles = 2;
        o.max_battle_seconds = 20;
        o.ads = ads;
        std::ostringstream out, err;
        EXPECT_EQ(scenes::run_career(o, out, err), 0) << err.str();
        return lines_of(out.str()).back();
    };
    const auto with_ads = career(true);
    EXPECT_GE(with_ads["normal_boxes"].get<int>(), 1);
    EXPECT_GE(with_ads["videos"].get<int>(), with_ads["normal_boxes"].get<int>());
    const auto without = career(false);
    EXPECT_EQ(without["normal_boxes"], 0);
    EXPECT_EQ(without["videos"], 0);
}

// A hard try that came no closer than the one before sends the career to normal world 4 for
// one battle (its payout is the surest gold), then back to the hard world.
TEST(Career, AStuckHardTryIsFollowedByOneNormalWorld4Battle) {
    const StoredCareer stored("pipkeep_career_farm_test");
    {
        auto store = stored.prefs();
        store->set_bool("HardMode", true);
        for (const char* lock : {"WorldLock2", "WorldLock3", "WorldLock4"}) store->set_bool(lock, true);
    }
    const scenes::CareerOptions o = stored.options(4, 5);  // every battle ends in its first wave: no try comes closer
    std::ostringstream out, err;
    ASSERT_EQ(scenes::run_career(o, out, err), 0) << err.str();
    const auto lines = lines_of(out.str());
    ASSERT_EQ(lines.size(), 5u) << out.str();
    const std::tuple<std::string, int, bool> expected[] = {
        {"hard", 1, false}, {"hard", 1, false}, {"normal", 4, true}, {"hard", 1, false}};
    for (size_t i = 0; i < 4; ++i) {
        const auto& [mode, world, farming] = expected[i];
        EXPECT_EQ(lines[i]["mode"], mode) << i;
        EXPECT_EQ(lines[i]["world"], world) << i;
        EXPECT_EQ(lines[i]["farming"], farming) << i;
    }
}

// The frugal player turns its diamonds into gold before it levels, the largest pack first, and
// buys no premium box with them (it kept 500 for continues, which the eager merger spent on a
// few waves of lost battles, and never reached a box).
TEST(Career, TheFrugalPlayerTradesItsDiamondsForGoldLargestPackFirst) {
    struct Case {
        int diamonds, packs, left;
    };
    for (const Case& c : {Case{29, 0, 29}, Case{320, 3, 10}, Case{800, 4, 0}}) {
        SCOPED_TRACE(std::to_string(c.diamonds) + " diamonds");
        const StoredCareer stored("pipkeep_career_trade_test");
        stored.prefs()->set_int("GameDia", c.diamonds);
        scenes::CareerOptions o = stored.options(1, 5);
        o.bot = "frugal";
        std::ostringstream out, err;
        ASSERT_EQ(scenes::run_career(o, out, err), 0) << err.str();
        const auto lines = lines_of(out.str());
        ASSERT_EQ(lines.size(), 2u) << out.str();
        // What the battle started with: after the spending, before the result paid.
        EXPECT_EQ(lines[0]["diamonds"].get<int>() - lines[0]["battle_diamonds"].get<int>(), c.left) << out.str();
        EXPECT_EQ(lines[1]["gold_packs"], c.packs);
        EXPECT_EQ(lines[1]["premium_boxes"], 0);
    }
}

// Once a try has come close to the final boss, a continue can make the next one a win: the
// frugal player keeps the diamonds for one instead of trading them.
TEST(Career, TheFrugalPlayerKeepsAContinueOnceATryCameCloseToTheBoss) {
    const StoredCareer stored("pipkeep_career_keep_test");
    {
        auto store = stored.prefs();
        store->set_int("GameDia", 100);
        // Strong enough to win world 1 (+250 attack on every die).
        store->set_bool("Ability_Lock5", true);
        store->set_int("Ability_Level5", 25);
        store->set_int("Ability_Count", 25);
    }
    scenes::CareerOptions o = stored.options(2, 4 * 3600);
    o.bot = "frugal";
    std::ostringstream out, err;
    ASSERT_EQ(scenes::run_career(o, out, err), 0) << err.str();
    const auto lines = lines_of(out.str());
    ASSERT_EQ(lines.size(), 3u) << out.str();
    auto at_start = [](const nlohmann::json& line) {
        return line["diamonds"].get<int>() - line["battle_diamonds"].get<int>();
    };
    // No try yet: traded down below the smallest pack.
    EXPECT_LT(at_start(lines[0]), 30) << out.str();
    ASSERT_EQ(lines[0]["result"], "win") << out.str();
    // Its payout brings the pile over the smallest pack, but one continue's worth stays.
    EXPECT_GE(at_start(lines[1]), 30) << out.str();
    EXPECT_EQ(lines[2]["gold_packs"], 1) << out.str();
}
