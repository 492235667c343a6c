// Tweens, easings, the follow move and animators.
#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/runtime.h"

namespace {

// The ends are compared exactly, because a curve returning 0.9999 at 1 would stop short of its end
// value.
TEST(Easing, EndPointsAreExact) {
    for (pk::Ease e : {pk::Ease::Linear, pk::Ease::InCubic, pk::Ease::OutCubic, pk::Ease::OutBack, pk::Ease::OutExpo}) {
        EXPECT_EQ(pk::ease(e, 0.f), 0.f);
        EXPECT_EQ(pk::ease(e, 1.f), 1.f);
    }
    EXPECT_GT(pk::ease(pk::Ease::OutBack, 0.8f), 1.f);  // overshoots before settling
    // InCubic is the cube of its input: 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_NEAR(pk::ease(pk::Ease::InCubic, 0.5f), 0.125f, 1e-6);
}

TEST(Tweens, FinishAtExactTargetAndCallCompletionOnce) {
    pk::Runtime rt;
    pk::Object& o = rt.create("o");
    int done = 0;
    for (pk::Ease e : {pk::Ease::Linear, pk::Ease::OutBack, pk::Ease::OutExpo}) {
        // Back to the start each round, otherwise the second and third moves would begin on their
        // target and pass without moving.
        o.local_position = {0, 0, 0};
        auto id = rt.tweens().move_to(o, {1.234567f, -9.87654f, 0}, 0.37f, e);
        rt.tweens().on_complete(id, [&] { ++done; });
        rt.run_for(0.5f);
        EXPECT_EQ(o.local_position, (pk::Vec3{1.234567f, -9.87654f, 0}));
    }
    rt.tweens().scale_to(o, {0.95f, 0.95f, 1}, 0.1f);
    rt.run_for(0.2f);
    EXPECT_EQ(o.local_scale, (pk::Vec3{0.95f, 0.95f, 1}));
    // One call per move: each run lasts 0.5 s, past the 0.37 s end, so a callback repeated on
    // later frames would push this over 3.
    EXPECT_EQ(done, 3);
}

TEST(Tweens, UnscaledRunsAtTimeScaleZeroAndStopAllStops) {
    pk::Runtime rt;
    pk::Object& a = rt.create("a");
    pk::Object& b = rt.create("b");
    rt.time_holds().hold("test");
    rt.tweens().move_to(a, {0, 5, 0}, 0.25f, pk::Ease::OutBack, /*unscaled=*/true);
    rt.tweens().move_to(b, {0, 5, 0}, 0.25f);
    rt.run_for(0.5f);
    EXPECT_EQ(a.local_position.y, 5.f);
    EXPECT_EQ(b.local_position.y, 0.f);
    // The zero time scale has kept this tween at its start. Left in place, it would finish its
    // 0.25 s in the run after the release and reach 5.
    rt.tweens().stop_all(b);
    rt.time_holds().release("test");
    rt.run_for(0.5f);
    EXPECT_EQ(b.local_position.y, 0.f);
}

TEST(Tweens, FollowMoveClosesOnAMovingTargetWithoutOvershoot) {
    pk::Vec3 p{0, 0, 0}, target{10, 0, 0};
    pk::Vec3 next = pk::follow_step(p, target, 1.f, 1.f / 60.f);
    EXPECT_GT(next.x, 0.f);
    EXPECT_LT(next.x, 10.f);
    // 120 steps of 1/60 s make two seconds; the two checks below then put p between 9.999 and 10.
    for (int i = 0; i < 120; ++i) p = pk::follow_step(p, target, 1.f, 1.f / 60.f);
    EXPECT_NEAR(p.x, 10.f, 1e-3);
    EXPECT_LE(p.x, 10.f);
}

struct EventCounter : pk::Component {
    int hits = 0, returns = 0;
    // These names must match the event strings of the animator states below.
    EventCounter() {
        op("AttPlayer", [this] { ++hits; });
        op("ReturnMove", [this] { ++returns; });
    }
};

struct AnimatorTest : ::testing::Test {
    pk::Runtime rt;
    // Members initialise in declaration order: the object needs the runtime, and both components
    // need the object.
    pk::Object& o = rt.create("monster");
    EventCounter& events = o.add<EventCounter>();
    pk::Animator& anim = o.add<pk::Animator>([](pk::Animator& a) {
        a.add_state("walk", 1.0f, true);
        auto& att = a.add_state("att", 0.6f, false);
        // Event times are seconds from the start of the state, not fractions of its length.
        att.events.push_back({0.3f, "AttPlayer"});
        auto& skill = a.add_state("skill_1", 1.0f, false);
        skill.events.push_back({1.0f, "ReturnMove"});
    });
    void SetUp() override { rt.wake_pending(); }
};

TEST_F(AnimatorTest, PlayOfTheCurrentStateDoesNotRestartIt) {
    anim.play("att");
    // A play that rewound the state would keep it short of its event at 0.3 s and of its end.
    for (int i = 0; i < 40; ++i) {  // asked to attack at every frame
        anim.play("att");
        rt.step();
    }
    EXPECT_EQ(events.hits, 1);
    EXPECT_TRUE(anim.finished());
}

TEST_F(AnimatorTest, PlayFromStartRestarts) {
    anim.play("att");
    rt.run_for(0.25f);
    anim.play_from_start("att");
    // Without the rewind this would reach 0.5 s and fire the event; with it the state is at 0.25
    // s, and the next 0.1 s crosses 0.3.
    rt.run_for(0.25f);
    EXPECT_EQ(events.hits, 0);
    rt.run_for(0.1f);
    EXPECT_EQ(events.hits, 1);
}

TEST_F(AnimatorTest, EventInsideOneLongAdvanceFiresOnce) {
    anim.play("skill_1");
    rt.step(0.5f);
    // The event sits exactly at the state's 1 s end, so the advance that finishes the state must
    // include its end point.
    rt.step(3.0f);
    EXPECT_EQ(events.returns, 1);
}

TEST_F(AnimatorTest, StandsStillOnAnInactiveObjectAndAtTimeScaleZero) {
    anim.play("att");
    rt.time_holds().hold("test");
    rt.run_for(1.f);
    EXPECT_EQ(events.hits, 0);
    rt.time_holds().release("test");
    // The hold is released first, so only the inactive object can stop the animator here. The
    // single hit at the end shows that the state resumed without another play.
    o.set_active(false);
    rt.run_for(1.f);
    EXPECT_EQ(events.hits, 0);
    o.set_active(true);
    rt.run_for(1.f);
    EXPECT_EQ(events.hits, 1);
}

TEST(Particles, StopLetsLiveParticlesFinish) {
    pk::Runtime rt;
    pk::Object& o = rt.create("fx");
    auto& ps = o.add<pk::ParticleSystem>([](pk::ParticleSystem& p) { p.config.burst = 10; p.config.lifetime = 0.5f; });
    rt.wake_pending();
    ps.play();
    // No step runs between play and stop, so the burst must count as alive from play itself.
    ps.stop();
    EXPECT_TRUE(ps.is_alive());
    rt.run_for(0.6f);
    EXPECT_FALSE(ps.is_alive());
}

TEST(Particles, UndrawnEffectsLiveAndDieExactlyAsDrawnOnesDo) {
    // Side by side, one runtime drawn and one never drawn: the same particle counts every frame.
    pk::Runtime drawn, undrawn;
    undrawn.set_undrawn(true);
    auto effect = [](pk::Runtime& rt) -> pk::ParticleSystem& {
        pk::Object& o = rt.create("fx");
        o.local_position = {1, 2, 0};
        auto& fx = o.add<pk::ParticleSystem>([](pk::ParticleSystem& p) {
            p.config.burst = 7;
            p.config.rate = 45;
            p.config.duration = 0.4f;
            p.config.lifetime = 0.3f;
            p.config.gravity = -3;
        });
        rt.wake_pending();
        return fx;
    };
    pk::ParticleSystem& a = effect(drawn);
    pk::ParticleSystem& b = effect(undrawn);
    for (int round = 0; round < 2; ++round) {
        a.play();
        b.play();
        for (int frame = 0; frame < 60; ++frame) {
            // Every third frame is twice as long, so the counts must agree under uneven steps. The
            // 60 frames add up to about 1.33 s, well past the 0.7 s (duration plus lifetime) after
            // which the last particle is gone.
            const float dt = frame % 3 ? 1.f / 60 : 1.f / 30;
            drawn.step(dt);
            undrawn.step(dt);
            ASSERT_EQ(a.live_count(), b.live_count()) << "round " << round << " frame " << frame;
            ASSERT_EQ(a.is_alive(), b.is_alive()) << "round " << round << " frame " << frame;
        }
        EXPECT_FALSE(b.is_alive());
    }
    EXPECT_NE(a.particles()[0].pos.x, 0.f);  // the drawn one moved its particles
}

}  // namespace
