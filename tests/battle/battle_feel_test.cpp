// What the battle shows on top of its rules, on the real battle screen: the wizard's figure and
// hit feedback, the boss banner and bar, the locked skills' hint, monsters' fade-in and frost,
// and floating numbers that never land on each other.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "attacks/ui_ingame.h"
#include "battle/battle_feel.h"
#include "battle/damage_pop.h"
#include "support/battle_fixture.h"
#include "platform/object.h"
#include "platform/ui.h"

using pk_test::BattleFixture;

namespace {

BattleFeel& feel(BattleFixture& b) { return *b.rt().find("BattleFeel")->get<BattleFeel>(); }
pk::Text& text_of(BattleFixture& b, std::string_view name) { return *b.rt().find(name)->get<pk::Text>(); }
MonsterLook& look(Monster& m) { return *m.object().get<MonsterLook>(); }

struct Box {
    pk::Vec3 at;
    pk::Vec2 half;
};
std::vector<Box> showing_numbers() {
    std::vector<Box> out;
    for (const DamagePop* p : DamagePop_Ctr::_Inst->Damage_List)
        if (p->_Use) out.push_back({p->object().world_position(), p->extent()});
    return out;
}
bool overlap(const Box& a, const Box& b) {
    return std::abs(a.at.x - b.at.x) < a.half.x + b.half.x && std::abs(a.at.y - b.at.y) < a.half.y + b.half.y;
}

}  // namespace

TEST(BattleFeel, TheWizardsFigureFollowsItsHitPointsAndAHitFlashesAndShakesTheBar) {
    auto b = BattleFixture::world(1);
    b.step();
    pk::Text& figure = text_of(b, "Tx_Hp");
    EXPECT_EQ(figure.text, "500 / 500");
    pk::Object& bar = *b.rt().find("HpBack");
    const pk::Vec3 home = bar.local_position;

    b.wizard().GetDamage(36.4f);
    b.step();
    EXPECT_EQ(figure.text, "464 / 500");  // rounded up, as the floating number is
    EXPECT_TRUE(b.visible("Hit_Vignette"));
    float swing = 0;
    for (int k = 0; k < 10; ++k) {
        b.step();
        swing = std::max(swing, std::abs(bar.local_position.x - home.x));
    }
    EXPECT_GT(swing, 0.02f);
    b.run(1);
    EXPECT_FALSE(b.visible("Hit_Vignette"));
    EXPECT_EQ(bar.local_position.x, home.x);
    EXPECT_EQ(bar.local_position.y, home.y);

    b.wizard().GetHeal(20);  // a heal only updates the figure
    b.step();
    EXPECT_EQ(figure.text, "484 / 500");
    EXPECT_FALSE(feel(b).flashing());
}

TEST(BattleFeel, ABossGetsItsBannerAndCueOnceWhenItComesOutAndItsBarWhileItLives) {
    auto b = BattleFixture::world(1);
    b.step();
    b.invulnerable_wizard();
    Monster& boss = b.spawn_at(Monster_Ctr::k_final_boss_index, {0, 11, 0});
    b.step();
    EXPECT_FALSE(b.visible("Boss_Banner"));  // still under the top bar
    EXPECT_FALSE(b.visible("Boss_Bar"));

    boss.object().local_position.y = 7;
    b.step();
    EXPECT_TRUE(b.visible("Boss_Banner"));
    EXPECT_TRUE(b.visible("Boss_Bar"));
    EXPECT_EQ(b.plays("Sound_BossWarning"), 1);
    pk::Image& fill = *b.rt().find("Boss_Bar")->find("Fill")->get<pk::Image>();
    EXPECT_FLOAT_EQ(fill.fill_amount, 1);

    boss.Damage(boss._TotalHP * 0.5f);
    b.run(BattleFeel::k_banner_seconds + 0.1f);
    EXPECT_FALSE(b.visible("Boss_Banner"));
    EXPECT_TRUE(b.visible("Boss_Bar"));
    EXPECT_NEAR(fill.fill_amount, boss._Hp / boss._TotalHP, 1e-4f);
    EXPECT_LT(fill.fill_amount, 0.51f);
    EXPECT_EQ(b.plays("Sound_BossWarning"), 1);  // announced once

    boss.Damage(boss._TotalHP);
    b.step();
    EXPECT_FALSE(b.visible("Boss_Bar"));
}

TEST(BattleFeel, ALockedSkillButtonNamesTheAbilityThatOpensIt) {
    auto b = BattleFixture::world(1);
    b.step();
    UI_Ingame& hud = *b.battle().UI_InGame->get<UI_Ingame>();
    ASSERT_TRUE(hud.FireSkill_Lock->active_self());  // a fresh record owns neither skill
    hud.FireSkill_Body->object().get<pk::Button>()->click();
    b.step();
    ASSERT_TRUE(b.visible("Lock_Hint"));
    EXPECT_NE(text_of(b, "Tx_Lock_Hint").text.find("meteo"), std::string::npos);
    hud.IceSkill_Body->object().get<pk::Button>()->click();
    b.step();
    EXPECT_NE(text_of(b, "Tx_Lock_Hint").text.find("ice age"), std::string::npos);
    b.run(BattleFeel::k_hint_seconds + 0.1f);
    EXPECT_FALSE(b.visible("Lock_Hint"));

    hud.FireSkill_Lock->set_active(false);  // owned: the button fires (or waits), no hint
    hud.FireSkill_Body->object().get<pk::Button>()->click();
    b.step();
    EXPECT_FALSE(b.visible("Lock_Hint"));
}

TEST(BattleFeel, MonstersFadeInFromUnderTheTopBarAndFrostWhileFrozen) {
    auto b = BattleFixture::world(1);
    b.step();
    b.invulnerable_wizard();
    b.start_first_wave();
    Monster& m = b.spawn_at(0, {0, 11, 0});
    b.step();
    const float hidden = look(m).whole->color.a;
    m.object().local_position.y = 4;
    b.step();
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(look(m).whole->color.a, 1);

    m._InScreen = true;  // moved by hand past the start line
    b.spawner().AllDemageStun(1);
    b.run(0.3f);
    EXPECT_EQ(m._State, State_Freeze);
    EXPECT_FLOAT_EQ(look(m).frost(), 1);
    EXPECT_LT(look(m).body->color.r, 0.7f);  // ice blue
    EXPECT_TRUE(m.Freaze->active_in_hierarchy());
    b.run_until([&] { return m._State != State_Freeze; }, 10);
    b.step();
    EXPECT_EQ(look(m).frost(), 0);
    EXPECT_EQ(look(m).body->color.r, 1);
}

TEST(DamageNumbers, NumbersAskedForAtOnePointNeverLandOnEachOther) {
    auto b = BattleFixture::world(1);
    b.step();
    const pk::Vec3 target{0.5f, 4, 0};
    for (int i = 0; i < 12; ++i) {
        DamagePop_Ctr::Show(float(100 + 37 * i), target, i % 4 == 3 ? 1 : 0);
        b.step();  // one a frame: hits of one frame at one spot would add up into one number
    }
    // Three hits on the wizard at once: its numbers share the narrow room between the skill
    // buttons (two that land side by side show as one).
    for (int i = 0; i < 3; ++i) b.wizard().GetDamage(5);
    const std::vector<Box> boxes = showing_numbers();
    ASSERT_GE(boxes.size(), 13u);
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(overlap(boxes[i], boxes[j])) << i << " " << j;
}

TEST(DamageNumbers, UnderLoadHitsOfOneFrameAddUpAndNoMoreThanTheCapShow) {
    auto b = BattleFixture::world(1);
    b.step();
    const pk::Vec3 target{0.5f, 4, 0};
    DamagePop_Ctr::Show(100, target, 0);
    DamagePop_Ctr::Show(40.2f, target + pk::Vec3{0.1f, 0.1f, 0}, 0);  // a splash beside it, same frame
    DamagePop_Ctr::Show(300, target, 1);                              // a critical stays apart
    DamagePop_Ctr::Show(7, {-3, 1, 0}, 0);                             // far away: its own number
    std::vector<std::string> texts;
    for (const DamagePop* p : DamagePop_Ctr::_Inst->Damage_List)
        if (p->_Use) texts.push_back(p->Label->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"141", "300", "7"}));
    b.step();
    DamagePop_Ctr::Show(5, target, 0);  // the next frame: a number of its own
    EXPECT_EQ(showing_numbers().size(), 4u);

    for (int i = 0; i < 40; ++i) {
        DamagePop_Ctr::Show(float(i + 1), {float(i % 7) - 3, 2 + float(i % 5), 0}, 0);
        b.step();
        ASSERT_LE(showing_numbers().size(), size_t(DamagePop_Ctr::k_max_showing)) << i;
    }
    // The newest always shows: the cap gives up the most faded instead.
    bool newest = false;
    for (const DamagePop* p : DamagePop_Ctr::_Inst->Damage_List) newest |= p->_Use && p->Label->text == "40";
    EXPECT_TRUE(newest);
}

TEST(DamageNumbers, StartsStayOnTheFieldBetweenTheTopBarAndTheUpgradeRow) {
    auto b = BattleFixture::world(1);
    b.step();
    const DamagePop_Ctr& pool = *DamagePop_Ctr::_Inst;
    DamagePop_Ctr::Show(250, {0, 11.5f, 0}, 0);        // a monster still under the top bar
    DamagePop_Ctr::Show(250, {6.5f, 4, 0}, 0);         // past the right edge
    const std::vector<Box> boxes = showing_numbers();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_LE(boxes[1].at.x + boxes[1].half.x, pool.area_right + 1e-4f);
    // The one asked for under the bar rises its whole life below it.
    const DamagePop* high = nullptr;
    for (const DamagePop* p : pool.Damage_List)
        if (p->_Use && (!high || p->object().world_position().y > high->object().world_position().y)) high = p;
    ASSERT_NE(high, nullptr);
    float top = 0;
    while (high->_Use) {
        top = std::max(top, high->object().world_position().y + high->extent().y);
        b.step();
    }
    EXPECT_LE(top, pool.area_top + 0.05f);

    // The wizard's numbers fall: they start whole between the board and the upgrade row.
    for (float asked : {-8.2f, -5.f}) {
        const pk::Vec3 spot = pool.free_spot({0, asked, 0}, 2, 3);
        EXPECT_GT(spot.y, pool.area_bottom) << asked;
        EXPECT_LT(spot.y, pool.fall_top) << asked;
    }
    const pk::Vec3 wide = pool.free_spot({-4, -7, 0}, 2, 3);  // never under the buttons beside the wizard
    EXPECT_GE(wide.x, -pool.fall_half_width);
}
