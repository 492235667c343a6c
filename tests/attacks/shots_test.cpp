// Shots: attack values, pools, aiming with booked damage, contacts and critical rolls.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/mine_look.h"

namespace {

// Upgrade level 1 is the state before any purchase; rune and total_att are 0 where a case leaves
// those bonuses out.
struct AttackCase {
    int element, level, upgrade_level;
    float rune, total_att;
    float expected;
};

TEST(ShotAttack, FollowsTheWrittenOrderInSinglePrecision) {
    AttackFixture f;
    const AttackCase cases[] = {
        {SKILL_FIRE, 2, 1, 0, 0, 240.f},            // (10 × 2 + 4 × 1) × 10
        {SKILL_FIRE, 2, 3, 0, 0, 345.6f},           // one purchase: 24 × 1.44 × 10
        {SKILL_WATER, 1, 1, 0, 0, 80.f},
        {SKILL_LAND, 3, 1, 0, 0, 480.f},            // (12 × 3 + 6 × 2) × 10
        {SKILL_WIND, 6, 1, 0.17f, 0, (24.f + 10.f) * 1.17f * 10.f},
        {SKILL_LIGHTNING, 1, 1, 0, 5, 160.f},       // the total-attack ability adds before the factor
        {SKILL_POSION, 1, 2, 0, 5, 17.f * 1.2f * 10.f},
    };
    // Each upgrade level above 1 multiplies the attack by 1.2, so level 3 gives 1.44 and level 2
    // gives 1.2. The poison case is therefore (12 + 5) × 1.2 × 10 = 204. The rune and ability
    // fields are overwritten by every case, but the upgrade level belongs to one element, so the
    // loop puts it back to 1 at its end.
    for (const AttackCase& c : cases) {
        *upgrade_level(*f.data, c.element) = c.upgrade_level;
        f.data->Rune_Wind_Value = c.rune;
        f.data->Ability_6_TotalAtt = c.total_att;
        EXPECT_FLOAT_EQ(shot_attack(c.element, c.level), c.expected) << "element " << c.element << " level " << c.level;
        *upgrade_level(*f.data, c.element) = 1;
    }
}

TEST(ShotAttack, IsFixedAtLaunch) {
    AttackFixture f;
    f.scene.shots->ShotSkill(1, 2, SKILL_FIRE);
    FireBall* first = f.scene.shots->FireBall_List[10];  // first level-2 entry
    ASSERT_TRUE(first->_Use);
    EXPECT_FLOAT_EQ(first->_Att, 240.f);

    // One purchase: the controller's step and the dispatcher's each add one level.
    f.data->InFireUpgrade_Level += 1;
    // This adds the second of the two levels, taking fire from 1 to 3. The shot already launched
    // must keep 240, because its attack is worked out at launch and stored in _Att.
    f.scene.shots->SetIngamePassive(SKILL_FIRE);
    f.rt.run_for(0.3f);
    EXPECT_FLOAT_EQ(first->_Att, 240.f);

    // The first shot still occupies entry 10 after 0.3 seconds, so this launch takes the next
    // entry of level 2, index 11, and gets 24 × 1.44 × 10.
    f.scene.shots->ShotSkill(1, 2, SKILL_FIRE);
    EXPECT_FLOAT_EQ(f.scene.shots->FireBall_List[11]->_Att, 345.6f);
}

TEST(ShotPools, HoldTenPerLevelAndLoseTheShotWhenExhausted) {
    AttackFixture f;
    Skill_Ctr& s = *f.scene.shots;
    // Six levels share each list. Fire has 10 entries a level, while land has 15, which makes 90;
    // its level 2 therefore starts at index 15.
    EXPECT_EQ(s.FireBall_List.size(), 60u);
    EXPECT_EQ(s.LandBall_List.size(), 90u);
    EXPECT_EQ(s.BaseBall_List.size(), 60u);
    // Entries are sorted by level, so level n of fire starts at (n - 1) × 10: index 29 is the last
    // of level 3 and index 30 the first of level 4.
    EXPECT_EQ(s.FireBall_List[29]->Level, 3);
    EXPECT_EQ(s.FireBall_List[30]->Level, 4);

    // No time passes between these launches, so no entry can come back to the pool while it is
    // being emptied.
    for (int i = 0; i < 10; ++i) s.ShotSkill(1, 3, SKILL_FIRE);
    EXPECT_EQ(AttackFixture::in_use(s.FireBall_List, 3), 10);
    s.ShotSkill(1, 3, SKILL_FIRE);  // the eleventh is lost
    EXPECT_EQ(AttackFixture::in_use(s.FireBall_List, 3), 10);
    s.ShotSkill(1, 2, SKILL_FIRE);
    EXPECT_EQ(AttackFixture::in_use(s.FireBall_List, 2), 1);
    s.ShotSkill(1, 3, 7);  // not an element
    // Ten of level 3 plus one of level 2: the unknown element took nothing, and the exhausted
    // level did not borrow from another.
    EXPECT_EQ(AttackFixture::in_use(s.FireBall_List), 11);
}

TEST(ShotFlight, StrikesItsTargetAndExplodes) {
    AttackFixture f;
    FakeMonster& m = f.add_monster({0, 3, 0});
    // The last value is the critical roll. At 50 it gives a plain hit, so the damage below is
    // exactly the launch attack.
    f.script({0.5, -1.0, /*r*/ 50});
    f.scene.shots->ShotSkill(1, 2, SKILL_FIRE);
    FireBall* shot = f.scene.shots->FireBall_List[10];
    f.rt.run_for(0.62f);  // the ready move
    EXPECT_TRUE(shot->_Shot);
    EXPECT_EQ(shot->Target.get(), &m);
    // Damage is booked against the target when the shot is released, before it lands: 1000 - 240 =
    // 760. Later shots aim by this booked value.
    EXPECT_FLOAT_EQ(m.expect_hp, 1000.f - 240.f);
    EXPECT_EQ(f.plays("Sound_Shoot_Fire"), 1);

    // This has to be an ASSERT, since the next line reads the first hit and would index an empty
    // list if the shot never arrived.
    ASSERT_TRUE(f.rt.run_until([&] { return !m.hits.empty(); }, 300));
    EXPECT_FLOAT_EQ(m.hits[0], 240.f);
    ASSERT_EQ(f.battle->pops.size(), 1u);
    EXPECT_EQ(f.battle->pops[0].kind, k_pop_normal);
    EXPECT_EQ(m.states, std::vector<int>{k_state_hit});
    EXPECT_FALSE(shot->_Use);
    EXPECT_FALSE(shot->object().active_self());
    // The explosion comes from a pool of its own, and its entry has the level of the shot that
    // burst.
    EXPECT_EQ(AttackFixture::in_use(f.scene.effects->FireballEffect_List, 2), 1);
}

TEST(ShotAiming, ADoomedTargetIsPassedOverByTheNextShot) {
    AttackFixture f;
    // One level-2 fire shot does 240, more than these 200 hit points, so the first booking alone
    // leaves -40. The second shot then picks the farther monster although the near one has not
    // been hit yet.
    FakeMonster& near = f.add_monster({0, 2, 0}, 200);
    FakeMonster& far = f.add_monster({2, 5, 0}, 1000);
    f.scene.shots->ShotSkill(1, 2, SKILL_FIRE);
    f.scene.shots->ShotSkill(1, 2, SKILL_FIRE);
    f.rt.run_for(0.62f);
    EXPECT_EQ(f.scene.shots->FireBall_List[10]->Target.get(), &near);
    EXPECT_EQ(f.scene.shots->FireBall_List[11]->Target.get(), &far);
    EXPECT_LE(near.expect_hp, 0.f);
}

TEST(ShotAiming, WithoutAMonsterFliesToAZoneAndEndsOnNonTarget) {
    AttackFixture f;
    f.scene.shots->ShotSkill(1, 1, SKILL_WATER);
    f.rt.run_for(0.62f);
    IceBall* shot = f.scene.shots->IceBall_List[0];
    EXPECT_TRUE(shot->_Shot);
    // An index of -1 with an empty Target marks a shot that flies without a monster; it still
    // counts as released.
    EXPECT_EQ(shot->TargetIndex, -1);
    EXPECT_FALSE(shot->Target);

    pk::Object& edge = f.rt.create("Zone", f.field);
    edge.tag = "NonTarget";
    // The area is laid right on the shot's current position, so contact does not depend on which
    // zone was picked. wake_pending then brings the new object to life before time moves on.
    edge.set_world_position(shot->object().world_position());
    edge.add<pk::TriggerArea>();
    f.rt.wake_pending();
    f.rt.run_for(0.05f);
    EXPECT_FALSE(shot->_Use);
}

TEST(ShotFlight, EndsWithoutEffectWhenTheTargetDiesInFlight) {
    AttackFixture f;
    FakeMonster& m = f.add_monster({0, 8, 0});
    f.scene.shots->ShotSkill(1, 1, SKILL_LIGHTNING);
    f.rt.run_for(0.62f);
    // The monster stands far enough away that the shot is still flying at this point. One step is
    // enough for the shot to notice the death and end, with no hit and no lightning chain.
    m.dead = true;
    f.rt.step();
    EXPECT_FALSE(f.scene.shots->Lightning_List[0]->_Use);
    EXPECT_TRUE(m.hits.empty());
    EXPECT_TRUE(f.battle->chains.empty());
}

// Strikes `m` directly with a homing projectile of the pool, with the roll scripted.
template <class T>
void strike(AttackFixture& f, T& shot, FakeMonster& m, double r) {
    // Sets by hand what launch and aiming would have set, so the contact can be tested without any
    // flight. Setting the flags again on each call lets one pool entry strike repeatedly.
    shot.object().set_active(true);
    shot._Use = shot._Shot = true;
    shot._Att = 100;
    shot.Target = m.template handle_as<MonsterHooks>();
    shot.TargetPos = m.object().handle();
    shot.TargetIndex = m.index;
    // The roll must be queued before the contact, because the contact handler is what draws it.
    f.script({r});
    shot.on_trigger_enter(*m.object().template get<pk::TriggerArea>());
}

// Counts the critical hits over the rolls from `from` up to but not including `to`, so 1 and 101
// cover 1 to 100. Clearing the pops before each strike makes pops[0] belong to that strike.
template <class T>
int criticals(AttackFixture& f, T& shot, FakeMonster& m, int from, int to) {
    int n = 0;
    for (int r = from; r < to; ++r) {
        f.battle->pops.clear();
        strike(f, shot, m, r);
        n += !f.battle->pops.empty() && f.battle->pops[0].kind == k_pop_critical;
    }
    return n;
}

TEST(ShotCritical, OddsPerElementFromScriptedRolls) {
    AttackFixture f;
    // The huge hit points keep the monster far from death: 600 strikes of at most 150 add up to
    // only 90,000.
    FakeMonster& m = f.add_monster({0, 3, 0}, 1e9f);
    Skill_Ctr& s = *f.scene.shots;
    // Over every value of each element's roll range, at Ability_5_Critical = 1.
    EXPECT_EQ(criticals(f, *s.IceBall_List[0], m, 0, 100), 2);  // r = 0 or 1
    // The other elements roll from 1 to 100, so a chance of 1 gives one critical value, where ice,
    // rolling from 0 to 99, has two.
    EXPECT_EQ(criticals(f, *s.FireBall_List[0], m, 1, 101), 1);
    EXPECT_EQ(criticals(f, *s.StormBall_List[0], m, 1, 101), 1);
    EXPECT_EQ(criticals(f, *s.Lightning_List[0], m, 1, 101), 1);
    EXPECT_EQ(criticals(f, *s.Poison_List[0], m, 1, 101), 1);
    EXPECT_EQ(criticals(f, *s.BaseBall_List[0], m, 1, 101), 0);

    // Only ice can roll 0: with no critical chance at all it still hits critically there.
    f.data->Ability_5_Critical = 0;
    EXPECT_EQ(criticals(f, *s.IceBall_List[0], m, 0, 1), 1);
    // The same scripted 0 gives fire no critical hit.
    EXPECT_EQ(criticals(f, *s.FireBall_List[0], m, 0, 1), 0);
}

TEST(ShotContact, ElementSideEffects) {
    AttackFixture f;
    FakeMonster& m = f.add_monster({0, 3, 0}, 1e9f);
    Skill_Ctr& s = *f.scene.shots;

    strike(f, *s.FireBall_List[0], m, 1);  // critical
    // A critical hit multiplies the attack by 1.5, and strike() sets that attack to 100.
    EXPECT_FLOAT_EQ(m.hits.back(), 150.f);
    EXPECT_EQ(f.battle->pops.back().kind, k_pop_critical);

    strike(f, *s.IceBall_List[0], m, 50);
    EXPECT_EQ(m.states.back(), k_state_stun);
    EXPECT_EQ(f.plays("Sound_Explosion_Ice"), 1);

    strike(f, *s.Poison_List[0], m, 50);
    EXPECT_FLOAT_EQ(m.poison, 7.f);

    strike(f, *s.Lightning_List[0], m, 50);
    ASSERT_EQ(f.battle->chains.size(), 1u);
    EXPECT_EQ(f.battle->chains[0].first, m.index);
    EXPECT_FLOAT_EQ(f.battle->chains[0].second, 30.f);

    // The earlier strikes already left states on this monster, so the check compares counts
    // instead of expecting an empty list.
    size_t states = m.states.size();
    // strike() sets _Att to 100 and the roll of 1 would be critical for fire, yet the base shot
    // still deals its own 10.
    strike(f, *s.BaseBall_List[0], m, 1);
    EXPECT_FLOAT_EQ(m.hits.back(), 10.f);  // fixed attack, never critical
    EXPECT_EQ(f.battle->pops.back().kind, k_pop_normal);
    EXPECT_EQ(m.states.size(), states);  // no state change
}

TEST(ShotContact, FliesThroughOtherMonsters) {
    AttackFixture f;
    FakeMonster& target = f.add_monster({0, 3, 0});
    FakeMonster& other = f.add_monster({3, 3, 0});
    FireBall& shot = *f.scene.shots->FireBall_List[0];
    strike(f, shot, target, 50);
    // The first strike ended the shot, so it is put back in flight at the same target before it
    // touches the other monster.
    shot.object().set_active(true);
    shot._Use = shot._Shot = true;
    shot.Target = target.handle_as<MonsterHooks>();
    shot.on_trigger_enter(*other.object().get<pk::TriggerArea>());
    EXPECT_TRUE(other.hits.empty());
    EXPECT_TRUE(shot._Use);
}

TEST(WindBurst, FiresFourShotsOverThreeTenthsWithTheRune) {
    AttackFixture f;
    f.data->WindBall_Count = 4;
    f.scene.shots->ShotSkill(1, 1, SKILL_WIND);
    EXPECT_EQ(AttackFixture::in_use(f.scene.shots->StormBall_List), 1);
    // The first shot leaves at once and the rest follow 0.1 seconds apart. At 0.25 seconds those
    // of 0, 0.1 and 0.2 are out; the one due at 0.3 is seen at 0.35. Both checks fall between
    // launches, so frame rounding cannot shift the counts.
    f.rt.run_for(0.25f);
    EXPECT_EQ(AttackFixture::in_use(f.scene.shots->StormBall_List), 3);
    f.rt.run_for(0.1f);
    EXPECT_EQ(AttackFixture::in_use(f.scene.shots->StormBall_List), 4);
}

TEST(LandMine, ArmsSensesAndDetonatesThroughItsExplosion) {
    // The explosion's critical roll, scripted: 50 a plain hit, 1 a critical one.
    for (auto [roll, factor] : {std::pair{50, 1.f}, std::pair{1, 1.5f}}) {
        SCOPED_TRACE(roll);
        AttackFixture f;
        f.scene.shots->ShotSkill(1, 1, SKILL_LAND);
        Land& mine = *f.scene.shots->LandBall_List[0];
        pk::Vec3 at = mine.object().world_position();
        EXPECT_GE(at.x, -3.8f);
        EXPECT_LE(at.x, 3.9f);
        EXPECT_GE(at.y, 1.f);
        EXPECT_LE(at.y, 7.3f);
        EXPECT_FLOAT_EQ(at.z, 1.f);
        EXPECT_EQ(f.plays("Sound_Magic_Ready"), 1);
        f.rt.run_for(0.6f);
        EXPECT_TRUE(mine._Shot);

        // The monster arrives only after the mine is armed. Sensing it sets _Ready and lights the
        // fuse, but deals no damage yet.
        FakeMonster& m = f.add_monster(at);
        f.rt.run_for(0.1f);
        EXPECT_TRUE(mine._Ready);
        EXPECT_TRUE(m.hits.empty());
        // Scripted only now, so that the mine's random placement cannot use up the value meant for
        // the explosion.
        f.script({double(roll)});
        f.rt.run_for(1.f);
        EXPECT_TRUE(mine._Explotion);
        EXPECT_FALSE(mine._Use);
        ASSERT_FALSE(m.hits.empty());
        EXPECT_FLOAT_EQ(m.hits[0], shot_attack(SKILL_LAND, 1) * factor);
        EXPECT_EQ(f.plays("Sound_Explosion_Land"), 1);
    }
}

TEST(LandMine, LooksSmallerAndFainterWhileItWaitsAndFreshWhenLaidAgain) {
    AttackFixture f;
    f.scene.shots->ShotSkill(1, 1, SKILL_LAND);
    Land& mine = *f.scene.shots->LandBall_List[0];
    pk::Image& picture = *mine.object().get<pk::Image>();
    const pk::Vec2 laid = picture.size;
    const float alpha = picture.color.a;
    f.rt.run_for(0.5f + 10.f);  // armed, then half aged
    EXPECT_NEAR(picture.size.x, laid.x * 0.8f, 0.01f);
    // Half aged after 10 seconds means fully aged after 20, so 25 seconds in all is well past the
    // end.
    f.rt.run_for(15.f);  // fully aged: it keeps that look
    EXPECT_FLOAT_EQ(picture.size.x, laid.x * Mine_Look::k_least_size);
    EXPECT_FLOAT_EQ(picture.color.a, alpha * Mine_Look::k_least_alpha);

    // The reset frees the first entry and the next launch takes it again, so `mine` and `picture`
    // still refer to the mine being watched.
    f.scene.shots->Initalize();
    f.scene.shots->ShotSkill(1, 1, SKILL_LAND);
    ASSERT_TRUE(mine._Use);
    EXPECT_EQ(picture.size, laid);
    f.rt.run_for(0.5f + 10.f);  // and it ages again
    EXPECT_NEAR(picture.size.x, laid.x * 0.8f, 0.01f);
}

TEST(LandMine, BonusStageLaysEveryMineOnTheTarget) {
    AttackFixture f;
    // This flag is static and outlives the fixture; left on, it would change the tests that
    // follow. The checks below are EXPECTs, so a failure still reaches the line that clears it.
    DataSaver::BonusStage = true;
    f.scene.shots->ShotSkill(1, 2, SKILL_LAND);
    f.scene.shots->ShotSkill(1, 2, SKILL_LAND);
    for (int i = 15; i < 17; ++i) EXPECT_EQ(f.scene.shots->LandBall_List[size_t(i)]->object().world_position(), (pk::Vec3{0, 5.5f, 1}));
    DataSaver::BonusStage = false;
}

TEST(PoolReset, RemovesWaitingMinesAndShotsInFlight) {
    AttackFixture f;
    f.scene.shots->ShotSkill(1, 1, SKILL_LAND);
    f.scene.shots->ShotSkill(1, 1, SKILL_FIRE);
    Land& mine = *f.scene.shots->LandBall_List[0];
    f.rt.run_for(0.6f);
    FakeMonster& m = f.add_monster(mine.object().world_position());
    f.rt.run_for(0.1f);
    ASSERT_TRUE(mine._Ready);

    f.scene.shots->Initalize();
    EXPECT_FALSE(mine._Use);
    EXPECT_FALSE(mine.object().active_self());
    EXPECT_FALSE(f.scene.shots->FireBall_List[0]->_Use);
    EXPECT_EQ(f.scene.shots->FireBall_List[0]->TargetIndex, -1);
    // The landmine test sees a lit fuse go off within 1 second, so 1.5 seconds would be enough for
    // it to fire.
    f.rt.run_for(1.5f);  // the fuse that was burning does not go off after the reset
    EXPECT_TRUE(m.hits.empty());
    EXPECT_FALSE(mine._Explotion);
}

}  // namespace
