// The headless battle runner and the screens it stands on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs.h"
#include "sim/sim.h"
#include "support/temp_dir.h"

TEST(Sim, AnIdleWorldOneBattleIsLostEarlyAndReportsOneJsonLine) {
    scenes::SimOptions o;
    o.world = 1;
    o.seed = 1;
    std::ostringstream out, err;
    ASSERT_EQ(scenes::run_sim(o, out, err), 0) << err.str();
    const std::string line = out.str();
    ASSERT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1);  // one line
    const auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["result"], "lose");
    EXPECT_GE(j["waves"].get<int>(), 1);
    EXPECT_LE(j["waves"].get<int>(), 5);
    EXPECT_EQ(j["wizard_hp"].get<double>(), 0);
    EXPECT_EQ(j["seed"].get<int>(), 1);
    EXPECT_GT(j["game_seconds"].get<double>(), 3);
    for (const char* key : {"gold", "diamonds"}) EXPECT_GE(j[key].get<int>(), 0) << key;
    // The idle bot touches no control: nothing bought, nothing merged, no die to fire.
    EXPECT_EQ(j["bot"], "idle");
    EXPECT_EQ(j["dice_bought"].get<int>(), 0);
    EXPECT_EQ(j["merges"].get<int>(), 0);
    EXPECT_EQ(j["damage"].get<int>(), 0);

    // The same seed replays the same battle.
    std::ostringstream again;
    ASSERT_EQ(scenes::run_sim(o, again, err), 0);
    EXPECT_EQ(again.str(), line);
}

TEST(Sim, TheGreedyBotBuysMergesAndFiresAndReplaysItsSeed) {
    scenes::SimOptions o;
    o.world = 1;
    o.seed = 3;
    o.bot = "greedy";
    o.max_game_seconds = 40;  // the first waves: enough to buy, merge and fire
    std::ostringstream out, err;
    ASSERT_EQ(scenes::run_sim(o, out, err), 0) << err.str();
    const auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["result"], "timeout");
    EXPECT_GT(j["dice_bought"].get<int>(), 5);  // the starting gold alone buys several
    EXPECT_GT(j["merges"].get<int>(), 0);
    EXPECT_LT(j["merges"].get<int>(), j["dice_bought"].get<int>());
    int shots = 0;
    for (const char* e : {"fire", "water", "wind", "lightning", "land", "poison", "base"}) {
        ASSERT_TRUE(j["shots"].contains(e)) << e;
        shots += j["shots"][e].get<int>();
    }
    EXPECT_GT(shots, 0);
    EXPECT_EQ(j["shots"]["base"].get<int>(), 0);  // no base dice without the base-attack rune
    EXPECT_GT(j["damage"].get<int>(), 0);
    EXPECT_EQ(j["wizard_hp"].get<double>(), 500);  // wave 1 does not get through

    std::ostringstream again;
    ASSERT_EQ(scenes::run_sim(o, again, err), 0);
    EXPECT_EQ(again.str(), out.str());
}

// Each wave's line before the summary, as the battle went: waves in order, hit points that add
// up, monsters and dice counted from the game.
TEST(Sim, TheTraceHasALinePerWaveBeforeTheSummary) {
    scenes::SimOptions o;
    o.world = 2;
    o.seed = 2;
    o.bot = "steady";
    o.trace = true;
    o.max_game_seconds = 150;
    std::ostringstream out, err;
    ASSERT_EQ(scenes::run_sim(o, out, err), 0) << err.str();
    std::vector<nlohmann::json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_GE(lines.size(), 4u) << out.str();
    const auto& summary = lines.back();
    EXPECT_EQ(summary["bot"], "steady");
    ASSERT_EQ(int(lines.size()) - 1, summary["waves"].get<int>());  // the waves started, the last under way
    double hp = 500;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const auto& w = lines[i];
        EXPECT_EQ(w["wave"].get<int>(), int(i) + 1);
        EXPECT_GT(w["spawned"].get<int>(), 0) << i;
        EXPECT_LE(w["hp_left"].get<double>(), hp + 20 + 1) << i;  // a wave start heals 20
        EXPECT_GE(w["hp_left"].get<double>(), hp - w["hp_lost"].get<double>() - 1) << i;
        hp = w["hp_left"].get<double>();
        int dice = 0;
        for (int n : w["dice"].get<std::vector<int>>()) dice += n;
        EXPECT_LE(dice, 21) << i;
        EXPECT_GE(w["gold"].get<int>(), 0) << i;
    }
    EXPECT_GT(lines[0]["killed"].get<int>(), 0);
    EXPECT_EQ(summary["wizard_hp"].get<double>(), std::max(0.0, hp));

    std::ostringstream again;
    ASSERT_EQ(scenes::run_sim(o, again, err), 0);
    EXPECT_EQ(again.str(), out.str());
}

// The steady player fills the board before it merges; the casual one merges the first pair it
// sees. Same seed, same battle, so the difference is their play.
TEST(Sim, TheSteadyPlayerFillsTheBoardWhereTheCasualOneMerges) {
    auto dice_after_wave_3 = [](const char* player) {
        scenes::SimOptions o;
        o.world = 1;
        o.seed = 4;
        o.bot = player;
        o.trace = true;
        o.max_game_seconds = 120;
        std::ostringstream out, err;
        EXPECT_EQ(scenes::run_sim(o, out, err), 0) << err.str();
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            if (j.value("wave", 0) != 3) continue;
            const auto levels = j["dice"].get<std::vector<int>>();
            return std::pair{levels[0], levels[1] + levels[2] + levels[3]};
        }
        ADD_FAILURE() << player << " never reached wave 3";
        return std::pair{0, 0};
    };
    const auto [steady_ones, steady_higher] = dice_after_wave_3("steady");
    const auto [casual_ones, casual_higher] = dice_after_wave_3("casual");
    EXPECT_GT(steady_ones + steady_higher, casual_ones + casual_higher);
    EXPECT_EQ(steady_higher, 0);  // the board is not full yet: nothing merged
    EXPECT_GT(casual_higher, 0);
}

TEST(Sim, TheBonusStageEndsWithItsResult) {
    scenes::SimOptions o;
    o.bonus = true;
    o.seed = 7;
    std::ostringstream out, err;
    ASSERT_EQ(scenes::run_sim(o, out, err), 0) << err.str();
    const auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["result"], "bonus");
    EXPECT_NEAR(j["game_seconds"].get<double>(), 34, 0.5);  // 3 s start, 30 s clock, 1 s to the result
}

// Upgrades multiply, so the expert puts every one of a battle into a single element, chosen by
// what its die does: without the total-attack ability lightning's chain leads, with it wind's
// burst (three shots, each carrying the ability). It merges the other elements' pairs.
TEST(Sim, TheExpertPoursEveryUpgradeIntoTheElementWhoseDieDoesMost) {
    struct Case {
        int world, total_attack_level, focus;  // SKILL_ELEMENT order: 2 wind, 3 lightning
    };
    for (const Case c : {Case{2, 0, 3}, Case{3, 0, 3}, Case{3, 3, 2}}) {
        pk_test::TempDir dir;
        if (c.total_attack_level > 0) {
            auto store = pk::open_sqlite_prefs(dir / "prefs.sqlite3").prefs;
            store->set_bool("Ability_Lock5", true);
            store->set_int("Ability_Level5", c.total_attack_level);
        }
        scenes::SimOptions o;
        o.world = c.world;
        o.seed = 5;
        o.bot = "expert";
        o.max_game_seconds = 400;
        o.data_dir = dir.path().string();
        std::ostringstream out, err;
        ASSERT_EQ(scenes::run_sim(o, out, err), 0) << err.str();
        const auto j = nlohmann::json::parse(out.str());
        const auto levels = j["upgrades"].get<std::vector<int>>();
        for (int e = 0; e < int(levels.size()); ++e) {
            if (e == c.focus) continue;
            EXPECT_EQ(levels[size_t(e)], 1) << c.world << ": " << j["upgrades"].dump();
        }
        EXPECT_GE(levels[size_t(c.focus)], 5) << c.world << ": " << j["upgrades"].dump();  // two purchases at least
        EXPECT_GT(j["merges"].get<int>(), 0) << c.world;
    }
}
