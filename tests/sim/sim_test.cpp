// The headless battle runner and the screens it stands on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "sim/sim.h"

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
