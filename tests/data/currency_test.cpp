// Currencies, battle gold, the die price and the per-battle reset.
#include <climits>

#include "data/balance_manager.h"
#include "record_fixture.h"

namespace {

using pk_test::Log;
using CurrencyTest = pk_test::RecordFixture;

// The die-hard case is 3000 - 5000 = -2000, which must be kept as 0. The fallback of -1 separates
// a stored 0 from a missing key, and since 45 was assigned straight to the field, finding it in
// the store shows that a gold change writes the diamonds too.
TEST_F(CurrencyTest, GoldChangeBelowZeroLeavesZeroAndStoresBothCurrencies) {
    dm.GameGold = 3000;
    dm.GameDia = 45;
    dm.SetGameGold(-5000);
    EXPECT_EQ(dm.GameGold, 0);
    EXPECT_EQ(prefs.get_int("GameGold", -1), 0);
    EXPECT_EQ(prefs.get_int("GameDia", -1), 45);
    EXPECT_EQ(take(), (Log{"hub.SetGameGold"}));
}

// Two calls that change diamonds: 10 - 25 is held at 0, then GetGameDia adds WaveGetDia, 0 + 7 =
// 7. Had the first step kept -15, the second would end at -8. The log holds one hub refresh for
// each call.
TEST_F(CurrencyTest, DiamondsFloorAtZeroAndTheWaveDiamondsAreGranted) {
    dm.GameGold = 700;
    dm.GameDia = 10;
    dm.SetGameDia(-25);
    EXPECT_EQ(dm.GameDia, 0);
    dm.WaveGetDia = 7;
    dm.GetGameDia();
    EXPECT_EQ(dm.GameDia, 7);
    EXPECT_EQ(prefs.get_int("GameDia", -1), 7);
    EXPECT_EQ(prefs.get_int("GameGold", -1), 700);
    EXPECT_EQ(take(), (Log{"hub.SetGameDia", "hub.SetGameDia"}));
}

TEST_F(CurrencyTest, HugeGainsStopAtTheTopInsteadOfWrapping) {
    // Five below the top plus 100 does not fit an int, and signed overflow is undefined in C++, so
    // the sum has to be limited before it is stored.
    dm.GameGold = INT_MAX - 5;
    dm.SetGameGold(100);
    EXPECT_EQ(dm.GameGold, INT_MAX);
}

TEST_F(CurrencyTest, HardModeDoublesResultRewardsAndStopsAtTheTop) {
    struct Case {
        int amount;
        bool hard;
        int paid;
    };
    // The two middle cases sit on either side of the limit. INT_MAX / 2 is 1073741823, which
    // doubles to 2147483646, one below INT_MAX; one more doubles to 2147483648, one beyond it, and
    // is held at INT_MAX.
    for (const Case c : {Case{540, false, 540}, {540, true, 1080}, {INT_MAX / 2, true, INT_MAX - 1},
                         {INT_MAX / 2 + 1, true, INT_MAX}, {INT_MAX, true, INT_MAX}, {INT_MAX, false, INT_MAX}}) {
        dm.HardMode = c.hard;
        EXPECT_EQ(dm.result_reward(c.amount), c.paid) << c.amount << (c.hard ? " hard" : "");
    }
}

// A balance equal to the price is enough: each pair asks for exactly what is held, then for one
// more.
TEST_F(CurrencyTest, CurrencyChecksCompareWithThePrice) {
    dm.GameGold = 500;
    dm.GameDia = 25;
    dm.InGameMoney = 100;
    EXPECT_TRUE(dm.CheckGameGold(500));
    EXPECT_FALSE(dm.CheckGameGold(501));
    EXPECT_TRUE(dm.CheckGameDia(25));
    EXPECT_FALSE(dm.CheckGameDia(26));
    EXPECT_TRUE(dm.CheckIngameGold(100));
    EXPECT_FALSE(dm.CheckIngameGold(101));
}

TEST_F(CurrencyTest, StartingBattleGoldTruncatesTheAbilityBonus) {
    struct Case {
        float bonus;
        int battle, bonus_stage;
    };
    // The bonus loses its fraction and is added to 1000 for a battle or 1500 for a bonus stage:
    // 50.9 becomes 50, giving 1050 and 1550. Rounding to nearest would give 1051.
    for (Case c : {Case{50.9f, 1050, 1550}, Case{0.f, 1000, 1500}, Case{150.f, 1150, 1650}}) {
        dm.Ability_7_StartGoldBouns = c.bonus;
        dm.Init_IngameGold();
        EXPECT_EQ(dm.InGameMoney, c.battle) << c.bonus;
        dm.Init_BonusIngameGold();
        EXPECT_EQ(dm.InGameMoney, c.bonus_stage) << c.bonus;
        // Runs after the bonus stage amount was set, so it must replace that amount with the
        // ordinary battle's, not add to it.
        dm.Initalize();
        EXPECT_EQ(dm.InGameMoney, c.battle) << c.bonus;
    }
}

TEST_F(CurrencyTest, DiePriceGrowsByThePowerInSinglePrecision) {
    dm.Initalize();  // prices the first die
    std::vector<int> prices = {dm.DiceCreatePrice};
    for (int i = 0; i < 10; ++i) {
        // The count held before the call is the exponent: 100 * 1.037^1 = 103.7 gives 103, and 100
        // * 1.037^2 = 107.5 gives 107. The price is cut, not rounded, and always worked out from
        // the base price, so the lost fractions do not build up.
        dm.SetDicePrice();
        prices.push_back(dm.DiceCreatePrice);
        // Initalize leaves the count at 1 and four calls have been made by now, so each call adds
        // one.
        if (i == 3) {
            EXPECT_EQ(dm.DiceCreateCount, 5);
        }
    }
    EXPECT_EQ(prices, (std::vector<int>{100, 103, 107, 111, 115, 119, 124, 128, 133, 138, 143}));
}

TEST_F(CurrencyTest, BalanceWakeRestoresThePriceValuesAndTheFirstLiveInstanceStays) {
    Balance_Manager first, second;
    first.Create_Dice_Price = 999;  // as scene data might set it
    first.Create_Dice_Rate = 2.f;
    first.DiceUpgrade_Rate = 1;
    first.Fire_Base_Att = 15;       // a construction value scene data may retune
    first.awake();
    // Waking a second instance must not move _Inst away from the first.
    second.awake();
    EXPECT_EQ(Balance_Manager::_Inst, &first);
    EXPECT_EQ(first.Create_Dice_Price, 100);
    EXPECT_EQ(first.Create_Dice_Rate, 1.037f);
    EXPECT_EQ(first.DiceUpgrade_Rate, 150);
    EXPECT_EQ(first.Fire_Base_Att, 15);
    // With a count of 3 the price is 100 * 1.037^3 = 111.5, cut to 111, so the restored base and
    // rate are the ones in effect.
    dm.DiceCreateCount = 3;
    dm.SetDicePrice();
    EXPECT_EQ(dm.DiceCreatePrice, 111);

    // The pointer is static and outlives these local objects; left set, it would dangle for
    // whatever runs next. The second instance is still alive here but does not step in by itself.
    first.on_destroy();
    EXPECT_EQ(Balance_Manager::_Inst, nullptr);  // a later wake takes over
    second.on_destroy();
}

TEST_F(CurrencyTest, DiePriceFarBeyondAnyBattleHoldsAtTheTop) {
    // 1.037^2000 is about 10^31, far outside an int. Converting such a float to int is undefined,
    // so the limit has to be applied before the conversion.
    dm.DiceCreateCount = 2000;
    dm.SetDicePrice();
    EXPECT_EQ(dm.DiceCreatePrice, INT_MAX);
}

TEST_F(CurrencyTest, CreateDieButtonIsEnabledExactlyWhenBattleGoldCoversThePrice) {
    // The fixture leaves dm.battle unset, so without this call no button would be reached.
    attach_battle();
    struct Case {
        int money;
        bool enabled;
    };
    dm.DiceCreatePrice = 107;
    // The spy's button starts enabled, so the first case alone proves little; alternating the
    // expected state makes the later cases depend on a real switch each time.
    for (Case c : {Case{107, true}, Case{106, false}, Case{500, true}, Case{-20, false}}) {
        dm.InGameMoney = c.money;
        dm.CheckInGameMoney();
        EXPECT_EQ(battle.create_dice_interactable, c.enabled) << c.money;
    }
    // Drops the button calls logged by the loop, so the comparison below sees just those of
    // SetInGameMoney.
    take();
    dm.InGameMoney = 100;
    // 100 + 7 lands exactly on the price of 107, which is why the log has CreateDice_On and not
    // CreateDice_Off.
    dm.SetInGameMoney(7);
    EXPECT_EQ(dm.InGameMoney, 107);
    EXPECT_EQ(take(), (Log{"CreateDice_On", "Update_IngameGold", "CheckUpgradUI"}));
}

TEST_F(CurrencyTest, BattleGoldHasNoFloor) {
    dm.InGameMoney = 50;
    // Unlike GameGold, which stops at 0, the result here is kept below zero: 50 - 80 = -30.
    dm.SetInGameMoney(-80);
    EXPECT_EQ(dm.InGameMoney, -30);
}

TEST_F(CurrencyTest, ResetClearsTheBattleAndReachesTheHudOnlyDuringABattle) {
    dm.rules = &rules;
    // Gives the fields values that differ from their reset state, so a field the reset forgets
    // shows up. The label runs one behind the level: level 9 goes with "8 wave", and level 1 with
    // "0 wave" after the reset.
    auto dirty = [&] {
        dm.Wave_Level = 9;
        dm.wave_label = "8 wave";
        dm.UseWaveLevel = {true, true, false, true, false};
        dm.WaveCount = {3, 4, 0, 1, 0};
        dm.CreateCount = {1, 2, 0, 1, 0};
        dm.TotalWaveCount = 12;
        dm.CurrentWaveIdx = 3;
        dm.DiceCreateCount = 14;
        dm.WaveGetDia = 4;
        dm.WaveGetGold = 300;
        dm.InLandUpgrade_Level = 5;
        dm.ContinueWave = true;
    };
    // No battle is attached yet, so the reset must work without one and log the rules call alone.
    dirty();
    dm.Initalize();
    EXPECT_EQ(dm.Wave_Level, 1);
    EXPECT_EQ(dm.wave_label, "0 wave");
    EXPECT_EQ(dm.UseWaveLevel, (std::array<bool, 5>{}));
    EXPECT_EQ(dm.WaveCount, (std::array<int, 5>{}));
    EXPECT_EQ(dm.CreateCount, (std::array<int, 5>{}));
    EXPECT_EQ(dm.TotalWaveCount, 0);
    EXPECT_EQ(dm.CurrentWaveIdx, 0);
    EXPECT_EQ(dm.DiceCreatePrice, 100);
    EXPECT_EQ(dm.DiceCreateCount, 1);
    EXPECT_EQ(dm.InGameMoney, 1000);
    EXPECT_EQ(dm.WaveGetDia, 0);
    EXPECT_EQ(dm.WaveGetGold, 300);  // not part of the reset: the next wave row sets it
    EXPECT_EQ(dm.InLandUpgrade_Level, 1);
    EXPECT_FALSE(dm.ContinueWave);
    EXPECT_EQ(take(), (Log{"SetInPassivePrice"}));

    // The same reset with a battle attached adds the HUD calls after the rules call. The button
    // goes on because 1000 gold covers the first price of 100.
    attach_battle();
    dirty();
    dm.Initalize();
    EXPECT_EQ(take(), (Log{"SetInPassivePrice", "CreateDice_On", "Update_IngameGold", "CheckUpgradUI"}));
}

}  // namespace
