// Effects: the fire splash and its window, land-mine hits, chain bolts, pool limits.
#include <gtest/gtest.h>

#include "attack_fixture.h"

namespace {

// The splash radius is 3 without the fire rune. struck stands at the centre and is spared because
// its pointer is passed in; beside is 1.5 away and is hit. early moves to 1 unit from the centre
// at 0.2 s, inside the 0.3 s window, while late arrives at 0.35 s and takes nothing.
TEST(FireExplosion, SparesTheStruckMonsterAndClosesAfterThreeTenths) {
    AttackFixture f;
    FakeMonster& struck = f.add_monster({0, 3, 0});
    FakeMonster& beside = f.add_monster({1.5f, 3, 0});
    FakeMonster& early = f.add_monster({20, 3, 0});
    FakeMonster& late = f.add_monster({-20, 3, 0});
    f.scene.effects->FireballEffectPlay({0, 3, 0}, &struck, 1, 35);
    f.rt.run_for(0.2f);
    early.object().set_world_position({0, 4, 0});
    f.rt.run_for(0.15f);  // 0.35 s after the start
    late.object().set_world_position({0, 2, 0});
    f.rt.run_for(0.1f);

    EXPECT_TRUE(struck.hits.empty());
    EXPECT_EQ(beside.hits, std::vector<float>{35});
    // The splash lowers the expected hit points as well as the real ones; target choice skips
    // monsters whose expected hit points have run out.
    EXPECT_FLOAT_EQ(beside.expect_hp, 1000.f - 35.f);
    EXPECT_EQ(early.hits, std::vector<float>{35});
    EXPECT_TRUE(late.hits.empty());
    EXPECT_EQ(f.plays("Sound_Explosion_Fire"), 1);
}

TEST(FireExplosion, RadiusGrowsWithTheFireRune) {
    for (bool rune : {false, true}) {
        AttackFixture f;
        f.data->Special_FireRune = rune;
        f.scene.effects->FireballEffectPlay({0, 3, 0}, nullptr, 1, 35);
        // The first effect played in a fresh fixture takes entry 0 of the pool.
        auto* area = f.scene.effects->FireballEffect_List[0]->object().get<pk::TriggerArea>();
        EXPECT_FLOAT_EQ(area->radius, rune ? 4.f : 3.f);
    }
}

TEST(FireExplosion, TheSixthOfALevelPlaysNothing) {
    AttackFixture f;
    for (int i = 0; i < 5; ++i) f.scene.effects->FireballEffectPlay({0, 3, 0}, nullptr, 1, 35);
    // The monster stands 10 units from the five running splashes, far beyond their radius of 3, so
    // a hit could come from the sixth alone.
    FakeMonster& m = f.add_monster({10, 3, 0});
    f.rt.step();
    f.scene.effects->FireballEffectPlay({10, 3, 0}, nullptr, 1, 35);
    f.rt.run_for(0.1f);
    EXPECT_TRUE(m.hits.empty());
    EXPECT_EQ(AttackFixture::in_use(f.scene.effects->FireballEffect_List, 1), 5);
}

TEST(LandExplosion, ACriticalHitShowsOneAndAHalfTimesAsANormalNumber) {
    struct Case {
        double r;
        float shown;
    };
    // The scripted draw decides the case: 1 is critical and turns 100 into 150, 2 leaves it at
    // 100. Both are shown with the normal kind of number.
    for (Case c : {Case{1, 150}, Case{2, 100}}) {
        AttackFixture f;
        FakeMonster& m = f.add_monster({0, 3, 0});
        f.script({c.r});
        f.scene.effects->LandEffectPlay({0, 3, 0}, 1, 100);
        f.rt.run_for(0.1f);
        ASSERT_EQ(f.battle->pops.size(), 1u);
        EXPECT_FLOAT_EQ(f.battle->pops[0].value, c.shown);
        EXPECT_EQ(f.battle->pops[0].kind, k_pop_normal);
        EXPECT_EQ(m.hits, std::vector<float>{c.shown});
        EXPECT_EQ(m.states, std::vector<int>{k_state_hit});
    }
}

TEST(LandExplosion, TheLandRunePaysTenGoldPerMonsterHit) {
    AttackFixture f;
    f.data->Special_LandRune = true;
    int gold = f.data->GameGold;
    // Four monsters at x = 0, 0.3, 0.6 and 0.9 are all caught by one explosion, so the rune pays 4
    // * 10 = 40.
    for (int i = 0; i < 4; ++i) f.add_monster({0.3f * float(i), 3, 0});
    f.scene.effects->LandEffectPlay({0, 3, 0}, 1, 100);
    f.rt.run_for(0.1f);
    EXPECT_EQ(f.data->GameGold, gold + 40);
}

TEST(ChainLightning, HitsEveryMonsterOfTheChainAlongAVisibleBolt) {
    AttackFixture f;
    FakeMonster& struck = f.add_monster({0, 3, 0});
    FakeMonster& other = f.add_monster({2, 4, 0});
    // A chain of 3 links with one other monster on screen holds the struck one and the other.
    f.scene.effects->ChainLightOn({struck.index, other.index}, 30);
    // The hits and bolt points are checked without advancing time, so ChainLightOn has to deal its
    // damage and lay the bolt before it returns.
    ChainLightning& bolt = *f.scene.effects->Chainlightning_List[0];
    EXPECT_TRUE(bolt._Use);
    EXPECT_EQ(struck.hits, std::vector<float>{30});
    EXPECT_EQ(other.hits, std::vector<float>{30});
    ASSERT_EQ(bolt.bolt()->points.size(), 2u);
    EXPECT_EQ(bolt.bolt()->points[1], other.object().world_position());
    EXPECT_EQ(AttackFixture::in_use(f.scene.effects->Lightning_List, 1), 2);

    f.rt.run_for(0.52f);
    EXPECT_FALSE(bolt._Use);
    EXPECT_TRUE(bolt.bolt()->points.empty());
}

TEST(HitEffects, FreeThemselvesWhenTheirParticlesEnd) {
    AttackFixture f;
    f.scene.effects->IceballEffectPlay({0, 3, 0}, 2);
    // Entry 5 is the first of level 2 when each level owns five entries in a row, level 1 holding
    // 0 to 4.
    ParicleEffect& e = *f.scene.effects->IceballEffect_List[5];
    EXPECT_TRUE(e._Use);
    EXPECT_EQ(e.object().world_position(), (pk::Vec3{0, 3, 0}));
    ASSERT_TRUE(f.rt.run_until([&] { return !e._Use; }, 120));
    EXPECT_FALSE(e.object().active_self());
}

}  // namespace
