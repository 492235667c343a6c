// Battle HUD: upgrade purchases, prices and texts, skill gauges.
#include <gtest/gtest.h>

#include "attack_fixture.h"

namespace {

// A purchase raises the stored level by two, 1 to 3 to 5, and the label shows that level less one.
// The price climbs by 300 each time, from 400 to 700 to 1000.
TEST(UpgradeButtons, PricesAndTextsRiseWithEachPurchase) {
    AttackFixture f(true);
    UI_Ingame& hud = *f.battle->hud;
    f.data->InGameMoney = 100000;
    struct Row {
        const char* level;
        const char* price;
        int upgrade_level;
    };
    const Row rows[] = {{"LV.0", "400", 1}, {"LV.2", "700", 3}, {"LV.4", "1000", 5}};
    for (const Row& r : rows) {
        EXPECT_EQ(hud.Level_Text[SKILL_FIRE]->text, r.level);
        EXPECT_EQ(hud.Price_Text[SKILL_FIRE]->text, r.price);
        EXPECT_EQ(f.data->InFireUpgrade_Level, r.upgrade_level);
        hud.Upgrade[SKILL_FIRE]->click();
    }
    EXPECT_EQ(hud.Level_Text[SKILL_WATER]->text, "LV.0");
}

TEST(UpgradeButtons, EnabledExactlyWhenAffordable) {
    AttackFixture f(true);
    UI_Ingame& hud = *f.battle->hud;
    // 699 covers the first price of 400 but not the second: the purchase leaves 299 against a
    // price of 700, so the button and its effect go off.
    f.data->InGameMoney = 699;
    hud.CheckPrice();
    EXPECT_TRUE(hud.Upgrade[SKILL_FIRE]->interactable);
    EXPECT_TRUE(f.scene.effects->Possible_Effect[SKILL_FIRE]->is_emitting());

    hud.Upgrade[SKILL_FIRE]->click();
    EXPECT_EQ(f.data->InGameMoney, 299);
    EXPECT_EQ(hud.Level_Text[SKILL_FIRE]->text, "LV.2");
    EXPECT_EQ(hud.Price_Text[SKILL_FIRE]->text, "700");
    EXPECT_FALSE(hud.Upgrade[SKILL_FIRE]->interactable);
    EXPECT_FALSE(f.scene.effects->Possible_Effect[SKILL_FIRE]->is_emitting());

    f.data->InGameMoney = 400;  // exactly the price
    // Setting InGameMoney directly does not refresh the buttons, so CheckPrice is called by hand.
    // A purchase does this itself through InPassive_LevelUp.
    hud.CheckPrice();
    hud.Upgrade[SKILL_LAND]->click();
    EXPECT_EQ(f.data->InGameMoney, 0);
    EXPECT_EQ(f.data->InLandUpgrade_Level, 3);
}

TEST(SkillGauges, LockedSkillsNeverFill) {
    AttackFixture f(true);
    UI_Ingame& hud = *f.battle->hud;
    hud.Upgrade_On();
    EXPECT_TRUE(hud.FireSkill_Lock->active_self());
    EXPECT_FALSE(hud.FireSkill_Gage->active_self());
    f.rt.run_for(31.f, 0.1f);
    EXPECT_EQ(hud.FireTimer, 0.f);
    hud.Skill_Meteo();
    EXPECT_EQ(f.plays("Sound_Skill_Start"), 0);
    hud.FullGage_Skill();  // a continue leaves a locked skill locked
    EXPECT_FALSE(hud.IceSkill);
}

TEST(SkillGauges, FillWhileFightingFireWhenFullAndRestThreeSeconds) {
    AttackFixture f(true);
    UI_Ingame& hud = *f.battle->hud;
    // Despite its name, true in Ability_Lock means the skill is open. Both flags are set before
    // Upgrade_On, after which the fill time is 25 s and the lock is hidden.
    f.data->Ability_Lock[UI_Ingame::k_meteo_ability] = true;
    f.data->Special_MeteoRune = true;
    hud.Upgrade_On();
    EXPECT_FLOAT_EQ(hud.FireFillTime, 25.f);
    EXPECT_FALSE(hud.FireSkill_Lock->active_self());

    f.battle->started = false;  // between waves
    f.rt.run_for(5.f, 0.1f);
    EXPECT_EQ(hud.FireTimer, 0.f);
    f.battle->started = true;
    // Filling needs 25 s of fighting: at 12 s the skill refuses to fire, and another 14 s makes 26
    // s and a full gauge.
    f.rt.run_for(12.f, 0.1f);
    hud.Skill_Meteo();  // not full yet
    EXPECT_EQ(f.plays("Sound_Skill_Start"), 0);
    f.rt.run_for(14.f, 0.1f);
    EXPECT_TRUE(hud.FireSkill);
    EXPECT_TRUE(hud.FireSkill_Bloom->active_self());
    EXPECT_NEAR(hud.FireSkill_Fill->fill_amount, 1.f, 1e-4f);

    hud.Skill_Meteo();
    EXPECT_EQ(f.plays("Sound_Skill_Start"), 1);
    EXPECT_EQ(hud.FireTimer, 0.f);
    EXPECT_EQ(f.rt.time_scale(), 0.f);  // the Meteor circle opens
    // The circle stops game time, so the test steps until the scale is back at 1 before it
    // measures the rest. 2.9 s is then still inside the 3 s and 3.2 s is past it; FireSkill stays
    // true meanwhile and holds the timer at 0.
    f.rt.run_until([&] { return f.rt.time_scale() == 1.f; }, 300);
    f.rt.run_for(2.9f, 0.1f);
    EXPECT_TRUE(hud.FireSkill);  // 3 s of game time: the circle's stopped time does not count
    EXPECT_EQ(hud.FireTimer, 0.f);
    f.rt.run_for(0.3f, 0.1f);
    EXPECT_FALSE(hud.FireSkill);
    f.rt.run_for(1.f, 0.1f);
    EXPECT_GT(hud.FireTimer, 0.f);
}

}  // namespace
