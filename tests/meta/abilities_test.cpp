// Abilities: the derived values, the price ladder, the weighted draw and a purchase on the real
// ability page, from the press through the roulette to the level-up pop-up.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "attacks/element_values.h"
#include "board/skill_element.h"
#include "audio/sound_managers.h"
#include "data/data_manager.h"
#include "meta/ability_ctr.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "scenes/ability_page.h"
#include "scenes/game_record.h"
#include "meta_stage.h"

namespace {

// The ability page of the shared stage.
struct AbilityPage {
    // Has to stay the first field: the pointers below are initialised from it in order of
    // declaration, and they point at objects that live only as long as the stage.
    pk_test::MetaStage stage;
    Ability_Ctr* page;
    Ability_Pop* pop;
    pk_test::HubSpy* hub;
    pk::Runtime* rt;
    pk::ScriptedRandom* random;
    // The callback edits the stored preferences before the page is built, so a test can begin with
    // abilities already owned.
    explicit AbilityPage(int gold, const std::function<void(pk::Prefs&)>& stored = {})
        : stage(gold, stored), page(stage.ability), pop(stage.ability_pop), hub(stage.hub), rt(stage.rt.get()),
          random(stage.random) {}
    Data_Manager& record() { return stage.record(); }
    bool pressable() const { return page->Btn_Ability_Levelup->interactable; }
    void press() { page->Btn_Ability_Levelup->click(); }
    void run(float seconds) { stage.run(seconds); }
};

// The listed prices equal 500 times 1.1 to the power of the count, cut down to a multiple of ten:
// count 3 gives 665.5 and so 660, count 9 gives about 1178.97 and so 1170. At 400 the result is
// far beyond an int, and the price is held at INT_MAX.
TEST(AbilityPrice, FollowsTheLadderAndStopsAtTheTop) {
    const int counts[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20, 30};
    const int prices[] = {500, 550, 600, 660, 730, 800, 880, 970, 1070, 1170, 1290, 1420, 1560, 3360, 8720};
    for (size_t i = 0; i < std::size(counts); ++i) EXPECT_EQ(Data_Manager::ability_price(counts[i]), prices[i]) << counts[i];
    EXPECT_EQ(Data_Manager::ability_price(400), INT_MAX);
    EXPECT_EQ(Data_Manager::ability_price(INT_MAX), INT_MAX);
}

TEST(AbilityValues, SinglePrecisionInTheWrittenOrder) {
    struct Case {
        int idx, level;
        float value;
    };
    // For several abilities level 1 equals the base value and steps begin at level 2: the bar
    // speed at level 5 is 6.5 - 4 x 0.15 = 5.9, and the meteor at level 3 is 50 + 2 x 10 = 70.
    // Others, such as the critical chance, already change at level 1, from 1 to 3.
    const Case cases[] = {
        {Ability_BarSpeed, 0, 6.5f},  {Ability_BarSpeed, 1, 6.5f}, {Ability_BarSpeed, 2, 6.35f},
        {Ability_BarSpeed, 5, 5.9f},  {Ability_IceAge, 0, 1},      {Ability_IceAge, 1, 2},
        {Ability_IceAge, 2, 2.4f},    {Ability_Meteor, 0, 50},     {Ability_Meteor, 1, 50},
        {Ability_Meteor, 3, 70},      {Ability_Totalhp, 0, 500},   {Ability_Totalhp, 2, 560},
        {Ability_Critical, 0, 1},     {Ability_Critical, 1, 3},    {Ability_MpSpeed, 0, 6},
        {Ability_MpSpeed, 1, 6},      {Ability_Gethp, 0, 20},      {Ability_Gethp, 1, 30},
        {Ability_2SpotDice, 1, 3},    {Ability_NextBonus, 1, 40},  {Ability_CutPrice, 2, 100},
        {Ability_WaveBonus, 4, 4},    {Ability_TotalAtk, 1, 10},
    };
    for (const Case& c : cases) {
        // A new record for each case keeps the levels of one case out of the next.
        Data_Manager d;
        // Despite its name, true in Ability_Lock means the ability is owned. Lock and level must
        // both be set before SetAbility, which derives the values from them.
        d.Ability_Lock[size_t(c.idx)] = c.level > 0;
        d.Ability_Level[size_t(c.idx)] = c.level;
        d.SetAbility();
        // Both sides are turned into text first, so the check is on the number as it prints.
        EXPECT_EQ(general_number(d.derived_ability(c.idx)), general_number(c.value)) << "ability " << c.idx << " level " << c.level;
    }
}

TEST(AbilityPop, TextsJoinThePartsInTheirOrder) {
    // Here v is the current value and r the step of one level. For most kinds "before" is v - r
    // and "after" is v: total hp 530 with step 30 reads 500, then +530.
    struct Case {
        int idx;
        float v, r;
        const char *before, *after;
    };
    const Case cases[] = {
        {Ability_BarSpeed, 5.9f, 0.15f, "5.9 Sec", "5.75 Sec"},  // the sweep shortens: "after" is the next level
        {Ability_2SpotDice, 3, 1, "+2%", "+3%"},
        {Ability_Totalhp, 530, 30, "500", "+530"},
        {Ability_Meteor, 50, 10, "40", "50"},
        {Ability_IceAge, 2.4f, 0.4f, "2Sec", "2.4Sec"},
        {Ability_MpSpeed, 6, 2, "+4Sec", "+6Sec"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ability_before_text(c.idx, c.v, c.r), c.before) << c.idx;
        EXPECT_EQ(ability_after_text(c.idx, c.v, c.r), c.after) << c.idx;
    }
    EXPECT_EQ(ability_pop_name(Ability_CutPrice), "Start Coin");
    EXPECT_EQ(ability_bubble_text(Ability_IceAge, 2.4f), "freezing enemies during 2.4sec");
    EXPECT_EQ(ability_bubble_text(Ability_Totalhp, 530), "total hp of castle530");
}

// A purchase has two stages. The press settles gold, level and preferences at once; the roulette
// that follows only presents the result. Index 9 in the preference keys is the meteor.
TEST(AbilityPage, TheFirstPurchaseIsAlwaysTheMeteorAndIsStoredAtThePress) {
    AbilityPage f(500);
    ASSERT_TRUE(f.pressable());
    EXPECT_EQ(f.page->Ability_Price->text, "500");
    f.press();
    // Paid and stored before the roulette shows anything.
    EXPECT_EQ(f.record().GameGold, 0);
    EXPECT_EQ(f.rt->prefs().get_int("GameGold", -1), 0);
    EXPECT_EQ(f.rt->prefs().get_int("Ability_Level9", -1), 1);
    EXPECT_TRUE(f.page->Pick);
    EXPECT_FALSE(f.pressable());
    EXPECT_TRUE(f.page->Select_Frame->active_self());

    // Long enough for the roulette to finish and the pop-up to open.
    f.run(2.1f);
    EXPECT_FALSE(f.page->Pick);
    EXPECT_FALSE(f.page->Select_Frame->active_self());
    EXPECT_TRUE(f.record().Ability_Lock[Ability_Meteor]);
    EXPECT_EQ(f.record().Ability_Level[Ability_Meteor], 1);
    EXPECT_EQ(f.record().Ability_10_Meteo, 50.f);
    EXPECT_EQ(f.record().Ability_Count, 1);
    // The count is now 1, so the next purchase costs the second price of the ladder.
    EXPECT_EQ(f.record().Ability_Price, 550);
    EXPECT_EQ(f.page->Ability_Price->text, "550");
    int sum = 0;
    for (int w : f.record().Ability_Weight) sum += w;
    // 9 x 500 + 230 + 250 + 120 = 5100; the weighted draw below rolls from 1 to this sum.
    EXPECT_EQ(sum, 5100);
    EXPECT_EQ(f.record().Ability_Weight[Ability_Meteor], 230) << "the draw's running sums never reach the record";
    // Touch is off while the roulette runs and returns only after the pop-up has been opened.
    EXPECT_EQ(f.hub->calls, (std::vector<std::string>{"touch off", "pop on", "touch on"}));
    EXPECT_EQ(f.pop->Icon_Name->text, "METEOR");
    EXPECT_EQ(f.pop->Before_Text->text, "40");
    EXPECT_EQ(f.pop->After_Text->text, "50");
    EXPECT_FALSE(f.pressable()) << "0 gold left";
}

TEST(AbilityPage, TheWeightedDrawPicksTheFirstRunningSumAtOrAboveTheRoll) {
    // Meteor owned: weights 500 x 9, 230, 250, 120; running sums ... 4500, 4730, 4980, 5100.
    struct Case {
        int roll, picked;
    };
    // The rolls sit on both sides of the limits: 500 is the last for index 0 and 501 the first for
    // index 1; 4501 to 4730 give the meteor, 4731 to 4980 index 10, and the rest up to 5100 index
    // 11.
    for (Case c : {Case{1, 0}, Case{500, 0}, Case{501, 1}, Case{4500, 8}, Case{4501, 9}, Case{4730, 9}, Case{4731, 10},
                   Case{5100, 11}}) {
        // Each roll gets a page of its own, because a purchase changes levels, price and gold. A
        // stored count of 1 sets the price at 550.
        AbilityPage f(5000, [](pk::Prefs& p) {
            p.set_bool("Ability_Lock9", true);
            p.set_int("Ability_Level9", 1);
            p.set_int("Ability_Count", 1);
        });
        // The roll must be queued before the press, since the draw takes place during it.
        f.random->push(c.roll);
        f.press();
        f.run(2.1f);
        EXPECT_EQ(f.page->RanPos, c.picked) << "roll " << c.roll;
        // The meteor begins at level 1 and rises to 2; the others are bought for the first time.
        const int expected_level = c.picked == Ability_Meteor ? 2 : 1;
        EXPECT_EQ(f.record().Ability_Level[size_t(c.picked)], expected_level) << "roll " << c.roll;
        EXPECT_EQ(f.record().GameGold, 5000 - 550);
    }
}

// The stored count of 8 gives 1070, the first ladder price that needs a separator.
TEST(AbilityPage, ThePriceLabelGroupsThousands) {
    AbilityPage f(0, [](pk::Prefs& p) { p.set_int("Ability_Count", 8); });
    EXPECT_EQ(f.record().Ability_Price, 1070);
    EXPECT_EQ(f.page->Ability_Price->text, "1,070");
}

TEST(AbilityPage, ExhaustedWeightsLeaveTheControlUnpressableAndTheGoldUntouched) {
    // Gold is plentiful, so the refusal can come only from the weights: with all twelve abilities
    // at level 25 there is nothing left to draw.
    AbilityPage f(100000, [](pk::Prefs& p) {
        for (int i = 0; i < 12; ++i) {
            p.set_bool("Ability_Lock" + std::to_string(i), true);
            p.set_int("Ability_Level" + std::to_string(i), 25);
        }
    });
    EXPECT_FALSE(f.page->CanPick());
    EXPECT_FALSE(f.pressable());
    // Called directly, past the disabled button, to show that StartRanPick itself refuses before
    // taking gold.
    f.page->StartRanPick();
    EXPECT_FALSE(f.page->Pick);
    EXPECT_EQ(f.record().GameGold, 100000);
}

TEST(AbilityPage, LeavingMidRouletteKeepsGoldAndLevelsConsistentAndGivesInputBack) {
    AbilityPage f(500);
    f.press();
    // Stops well inside the roulette, which the other tests give 2.1 seconds to finish.
    f.run(0.7f);
    // Going inactive must clear Pick and hand touch back, or the main screen would stay deaf to
    // input. Gold and level need no repair, having been stored at the press.
    f.page->object().parent()->set_active(false);  // the page goes away mid-roulette
    EXPECT_FALSE(f.page->Pick);
    EXPECT_EQ(f.hub->calls.back(), "touch on");
    EXPECT_EQ(f.rt->prefs().get_int("GameGold", -1), 0);
    EXPECT_EQ(f.rt->prefs().get_int("Ability_Level9", -1), 1);
    EXPECT_EQ(f.rt->prefs().get_int("Ability_Count", -1), 1);
}

TEST(AbilityPage, LevelsStopAtThirtyAndShowMax) {
    AbilityPage f(0, [](pk::Prefs& p) {
        p.set_bool("Ability_Lock4", true);
        p.set_int("Ability_Level4", 30);
    });
    // At level 30 a further level-up changes nothing, and the label shows "Max" in place of a
    // number.
    f.record().LevelUpAbility(4);
    EXPECT_EQ(f.record().Ability_Level[4], 30);
    EXPECT_EQ(f.page->Ability_List[4]->Level_Text->text, "Max");
}

TEST(AbilityPage, TheBubbleTogglesOnOwnedAbilitiesOnly) {
    AbilityPage f(0, [](pk::Prefs& p) {
        p.set_bool("Ability_Lock4", true);
        p.set_int("Ability_Level4", 2);
    });
    // Reads the state anew at each call, so the same check works after every selection.
    auto bubble = [&] { return f.page->Ability_Explantion->object().active_self(); };
    f.page->Select_Explantion(4);
    EXPECT_TRUE(bubble());
    // The critical chance is 3 at level 1 and one more for each further level, hence 4 at level 2.
    EXPECT_EQ(f.page->Tx_Explantion->text, "4% chance to critical attack");
    EXPECT_EQ(f.page->Ability_Explantion->object().local_position.x, 0.f);
    EXPECT_EQ(f.page->Ability_Explantion->object().local_position.y, 100.f);
    f.page->Select_Explantion(4);
    EXPECT_FALSE(bubble());
    f.page->Select_Explantion(4);
    // The bubble of ability 4 is open at this point. Choosing an ability that is not owned closes
    // it and resets Bubbleidx to -1 instead of showing another.
    f.page->Select_Explantion(7);  // not owned
    EXPECT_FALSE(bubble());
    EXPECT_EQ(f.page->Bubbleidx, -1);
}

TEST(AbilityPage, TheFirstPurchaseCompletesTheTutorialOnce) {
    // The stage stores Tutorial as true before it runs this callback, so false wins. The 2000 gold
    // covers both purchases, 500 and 550.
    AbilityPage f(2000, [](pk::Prefs& p) { p.set_bool("Tutorial", false); });
    f.press();
    f.run(2.1f);
    f.press();
    f.run(2.1f);
    int events = 0;
    // The comparison adds 1 for a match and 0 otherwise. Two purchases must leave exactly one such
    // event.
    for (const auto& c : f.hub->calls) events += c == "event Tutorial_Complete";
    EXPECT_EQ(events, 1);
    EXPECT_EQ(f.hub->calls.front(), "Tutorial_Off");
    EXPECT_TRUE(f.rt->prefs().get_bool("Tutorial", false));
}

// The second stage boots while the first still exists, and the second reading must follow the
// newer record. One level of ability 5 takes the fire attack from 100 to 200.
TEST(AbilitiesReachBattles, TotalAttackRaisesEveryDiesAttack) {
    AbilityPage fresh(0);
    EXPECT_FLOAT_EQ(shot_attack(SKILL_FIRE, 1), 100.f);
    AbilityPage strong(0, [](pk::Prefs& p) {
        p.set_bool("Ability_Lock5", true);
        p.set_int("Ability_Level5", 1);
    });
    EXPECT_FLOAT_EQ(shot_attack(SKILL_FIRE, 1), 200.f);
}

}  // namespace
