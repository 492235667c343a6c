// Monster stats, states, poison, bosses and the end of the final wave.
#include <gtest/gtest.h>

#include <string>

#include "platform/animator.h"
#include "platform/object.h"
#include "support/battle_fixture.h"

using pk_test::BattleFixture;

namespace {

// Counts the named operations sent to the object it sits on (animation events).
class OpSpy : public pk::Component {
public:
    explicit OpSpy() {
        for (const char* name : {"Skill_ChangeAllBoard", "Skill_LockOneDice", "Skill_LockOneLine", "Skill_Decrease_Dice",
                                 "Skill_Slice_Bar", "ReturnMove"})
            op(name, [this, name] { log += std::string(name) + ";"; });
    }
    std::string log;
};

}  // namespace

TEST(MonsterStats, HardModeMultipliesHitPointsByNineAndDoublesTheAttack) {
    struct Case {
        bool hard;
        float hp, att;
    };
    for (const Case c : {Case{false, 100, 10}, Case{true, 900, 20}}) {
        auto b = BattleFixture::world(1, c.hard);
        b.set_stat_row(0, 0, 85, 10, 1.0f);
        b.step();
        Monster& m = b.spawn_at(0, {0, 8, 0});
        EXPECT_FLOAT_EQ(m._Hp, c.hp);
        EXPECT_FLOAT_EQ(m._ExpectHp, c.hp);
        EXPECT_FLOAT_EQ(m._Att, c.att);
        EXPECT_EQ(m._State, State_Move);
    }
}

TEST(MonsterStates, AFrozenMonsterStaysFrozenWhenHitButLosesHitPoints) {
    auto b = BattleFixture::world(1);
    b.step();
    Monster& m = b.spawn_at(0, {0, 8, 0});
    const float hp = m._Hp;
    m.DamageAndStun(50);
    EXPECT_EQ(m._State, State_Freeze);
    m.SetMonsterState(State_Hit);
    m.Damage(1);
    EXPECT_EQ(m._State, State_Freeze);
    EXPECT_FLOAT_EQ(m._Hp, hp - 1);  // the Ice Age value itself is only shown
    // Frozen for 2 x Stun_Time, then "break", then walking again a second later.
    b.run(1.9f);
    EXPECT_EQ(m._State, State_Freeze);
    b.run(1.2f);
    EXPECT_EQ(m._State, State_Move);
}

TEST(MonsterStates, DeathPaysOnceFadesAndReturnsToThePool) {
    auto b = BattleFixture::world(1);
    b.step();
    Monster& m = b.spawn_at(0, {0, 8, 0});
    const int gold = b.record().InGameMoney;
    const int remaining = b.record().TotalWaveCount;
    m.Damage(m._Hp + 5);
    m.Damage(10);  // a shot arriving after death changes nothing
    EXPECT_TRUE(m._Death);
    EXPECT_EQ(m._State, State_Dead);
    EXPECT_EQ(b.record().InGameMoney, gold + 25);
    EXPECT_EQ(b.plays("Sound_Monster_Die"), 1);
    EXPECT_TRUE(m._Use);  // still in use while it fades

    ASSERT_TRUE(b.run_until([&] { return !m._Use; }, 3));
    EXPECT_FALSE(m.object().active_self());
    EXPECT_EQ(b.record().TotalWaveCount, remaining - 1);
    EXPECT_EQ(b.record().InGameMoney, gold + 25);
}

TEST(MonsterStates, AMonsterAtTheDeadLineAttacksTheWizardOnItsHitFrame) {
    auto b = BattleFixture::world(1);
    b.set_stat_row(0, 0, 85, 7, 1.0f);
    b.step();
    Monster& m = b.spawn_at(0, {0, 1.6f, 0});
    const float hp = b.wizard()._Hp;
    ASSERT_TRUE(b.run_until([&] { return m._State == State_Att; }, 3));
    EXPECT_TRUE(m._Arrival);
    ASSERT_TRUE(b.run_until([&] { return b.wizard()._Hp < hp; }, 2));
    EXPECT_FLOAT_EQ(b.wizard()._Hp, hp - 7);
}

TEST(Poison, TicksFiveTimesASecondApartAndASecondDoseResetsTheCount) {
    auto b = BattleFixture::world(1);
    b.step();
    b.invulnerable_wizard();
    Monster& m = b.spawn_at(0, {0, 9, 0});
    m._Hp = m._TotalHP = m._ExpectHp = 1000;

    m.PoisonDamage(5);  // the first tick comes at once
    EXPECT_FLOAT_EQ(m._Hp, 995);
    EXPECT_TRUE(m._Poison);
    b.run(0.9f);
    EXPECT_FLOAT_EQ(m._Hp, 995);
    b.run(0.2f);
    EXPECT_FLOAT_EQ(m._Hp, 990);
    b.run(5);
    EXPECT_FLOAT_EQ(m._Hp, 975);  // five ticks in all
    EXPECT_FALSE(m._Poison);
    EXPECT_EQ(m._PoisonCnt, 5);

    // A second dose during the ticks: count back to 5, and two sequences share it.
    m.PoisonDamage(5);          // t = 0: tick (count 4)
    b.run(2.5f);                // ticks at 1, 2 (count 2)
    EXPECT_FLOAT_EQ(m._Hp, 960);
    m.PoisonDamage(5);          // count 5, second sequence ticks at once (count 4)
    EXPECT_FLOAT_EQ(m._Hp, 955);
    EXPECT_EQ(m._PoisonCnt, 4);
    b.run(2.1f);                // both tick in turn, at 3, 3.5, 4 and 4.5, until the count is spent
    EXPECT_FLOAT_EQ(m._Hp, 935);
    EXPECT_EQ(m._PoisonCnt, 0);
    EXPECT_FLOAT_EQ(m._ExpectHp, m._Hp);
}

TEST(FinalBoss, AHitFromEightyFiveToThirtyFivePercentMarksThreeSkillsAndPlaysOnlyTheLast) {
    auto b = BattleFixture::world(4);
    b.step();
    Monster& boss = b.spawn_at(Monster_Ctr::k_final_boss_index, {0, 8, 0});
    auto& spy = boss.BodyObj->add<OpSpy>();
    boss._Hp = boss._TotalHP * 0.85f;

    boss.Damage(boss._TotalHP * 0.5f);
    EXPECT_TRUE(boss.UseSkill[0]);
    EXPECT_TRUE(boss.UseSkill[1]);
    EXPECT_TRUE(boss.UseSkill[2]);
    EXPECT_FALSE(boss.UseSkill[3]);
    // World 4: 80 % and 60 % use skill 1, 40 % skill 2, which is what plays.
    EXPECT_EQ(boss._State, State_Skill_2);
    EXPECT_EQ(boss.BodyObj->get<pk::Animator>()->current_name(), "skill_2");

    b.run(1.3f);
    EXPECT_EQ(spy.log, "Skill_Slice_Bar;ReturnMove;");
    EXPECT_EQ(boss._State, State_Move);

    boss.Damage(boss._TotalHP * 0.2f);  // below 20 %
    EXPECT_TRUE(boss.UseSkill[3]);
    EXPECT_EQ(boss._State, State_Skill_2);
}

TEST(FinalBoss, IgnoresStunsHitsAndKnockBacks) {
    auto b = BattleFixture::world(1);
    b.step();
    Monster& boss = b.spawn_at(Monster_Ctr::k_final_boss_index, {0, 8, 0});
    EXPECT_FLOAT_EQ(boss._TotalHP, 150000);
    EXPECT_FLOAT_EQ(boss._Att, 30);
    for (MONSTER_STATE s : {State_Stun, State_Hit, State_KnockBack}) {
        boss.SetMonsterState(s);
        EXPECT_EQ(boss._State, State_Move);
    }
}

TEST(FinalWave, TheLastRemovalWinsTheBattleThreeSecondsLater) {
    auto b = BattleFixture::world(1);
    b.step();
    b.battle().cancel_invoke("StartWave");
    b.spawner().LastWave = true;
    Monster& a = b.spawn_at(0, {0, 8, 0});
    Monster& c = b.spawn_at(1, {1, 8, 0});
    a.InactivosMonster();
    b.run(3.5f);
    EXPECT_FALSE(b.visible("Win_Pop"));  // another monster is still in use

    c.InactivosMonster();
    b.run(2.9f);
    EXPECT_FALSE(b.visible("Win_Pop"));
    b.run(0.15f);
    EXPECT_TRUE(b.visible("Win_Pop"));
    EXPECT_EQ(b.rt().time_scale(), 0.f);
    EXPECT_EQ(b.plays("Sound_Win_Pop"), 1);
}
