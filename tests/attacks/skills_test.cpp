// Meteor and Ice Age: time stands still during the circles; the rain and the freeze.
#include <gtest/gtest.h>

#include "attack_fixture.h"

namespace {

// Both conditions matter: the circle must be hidden and the clock back at full speed, or the timed
// runs that follow would measure nothing.
bool circle_done(AttackFixture& f, pk::Object* circle) { return !circle->active_self() && f.rt.time_scale() == 1; }

TEST(Meteor, TimeStandsStillDuringTheCircleThenThirteenMeteorsRain) {
    AttackFixture f;
    Meteo_Contorl& meteor = *f.scene.meteor;
    ASSERT_EQ(meteor.Meteo_List.size(), 13u);
    f.scene.shots->ShotSkill(1, 1, SKILL_FIRE);
    // A shot already launched serves as the witness: its position must not change while the scale
    // is 0, though run_for itself keeps advancing.
    pk::Vec3 shot_at = f.scene.shots->FireBall_List[0]->object().world_position();

    meteor.StartMagicCircle();
    f.rt.run_for(0.5f);
    EXPECT_EQ(f.rt.time_scale(), 0.f);
    EXPECT_EQ(f.scene.shots->FireBall_List[0]->object().world_position(), shot_at);  // the battle stands still
    EXPECT_EQ(f.plays("Sound_Skill_Mid"), 1);

    ASSERT_TRUE(f.rt.run_until([&] { return circle_done(f, meteor.MagicCircle); }, 200));
    // By now all thirteen start sounds have played while some meteors are still visible; two
    // seconds later none may be left.
    f.rt.run_for(1.9f);
    int shown = 0;
    for (Meteo* m : meteor.Meteo_List) shown += m->object().active_self();
    EXPECT_GT(shown, 0);
    EXPECT_EQ(f.plays("Sound_Meteo_Start"), 13);
    f.rt.run_for(2.f);
    for (Meteo* m : meteor.Meteo_List) EXPECT_FALSE(m->object().active_self());
}

TEST(Meteor, ThirteenMeteorsDealUpTo650ToOneMonster) {
    AttackFixture f;
    Meteo_Contorl& meteor = *f.scene.meteor;
    // Every meteor starts at the zone's centre and falls through the same monster.
    pk::Vec3 centre = meteor.Meteo_zone->world_position();
    FakeMonster& m = f.add_monster(centre + pk::Vec3{7.5f, -5, 0}, 1e6f, 0.8f);
    std::vector<double> zeros(13 * 3 + 30, 0.0);
    // The runtime takes ownership of the generator, so the pointer for filling it is fetched back
    // afterwards. The zeros must be queued before the launch draws them.
    f.rt.set_random(std::make_unique<pk::ScriptedRandom>());
    auto* scripted = static_cast<pk::ScriptedRandom*>(&f.rt.random());
    for (double z : zeros) scripted->push(z);

    // Called directly, without the magic circle, so time runs normally from the start.
    meteor.ShotMeteo();
    f.rt.run_for(4.f);
    EXPECT_EQ(m.hits.size(), 13u);
    // Thirteen hits of 50 make 650, and the booked hit points must fall by the same sum, with
    // nothing booked twice.
    EXPECT_FLOAT_EQ(m.total(), 650.f);
    EXPECT_FLOAT_EQ(m.expect_hp, 1e6f - 650.f);
}

TEST(IceAge, FreezesOnceAfterTheStillCircleWithTheAbilityValue) {
    AttackFixture f;
    f.data->Ability_11_IceAge = 2.4f;
    IceAge& ice = *f.scene.ice_age;
    ice.StartIceAge();
    f.rt.run_for(0.5f);
    EXPECT_EQ(f.rt.time_scale(), 0.f);
    EXPECT_TRUE(f.battle->freezes.empty());

    ASSERT_TRUE(f.rt.run_until([&] { return circle_done(f, ice.MagicCircle); }, 200));
    EXPECT_TRUE(ice.IceAge_Frame->active_self());
    EXPECT_EQ(f.plays("Sound_IceAge_Start"), 1);
    f.rt.run_for(2.f);
    // Comparing the whole list proves a single freeze as well as its duration.
    EXPECT_EQ(f.battle->freezes, std::vector<float>{2.4f});
    EXPECT_FALSE(ice.IceAge_Frame->active_self());
    EXPECT_FALSE(ice.IceAge_Skill->active_self());
}

}  // namespace
