/*
 * Checks timed motion: shakes that must return to their rest position, and flights along Bezier
 * curves that must reach their end point in time. Each flight or shake runs on a component added
 * to an object in a bare pk::Runtime and woken with wake_pending before it is started; the test
 * then steps the clock and reads the object's position. Scripted random draws fix the inner curve
 * points and the flight time where exact values are compared. The curve formulas are also checked
 * directly, without a runtime.
 */
#include <gtest/gtest.h>

#include <memory>

#include "attacks/beziercurve.h"
#include "attacks/beziertest.h"
#include "attacks/camera_effect.h"
#include "audio/sound_managers.h"
#include "board/shake_object.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "support/sound_plays.h"

namespace {

TEST(Shake, EndsExactlyAtRestAfterItsDurationOfFixedSteps) {
    struct Case {
        bool camera;
        float amount;
        int steps;
    };
    for (const Case& c : {Case{true, 0.2f, 25}, Case{false, 20.f, 15}}) {
        pk::Runtime rt;
        pk::Object& o = rt.create("Shaken");
        // The rest position is away from the origin and set before the component wakes, so a shake
        // that ended at zero instead of at rest would fail.
        o.local_position = {1.5f, -3.25f, 0};
        ShakeMotion* shake = nullptr;
        if (c.camera) {
            auto& cam = o.add<Camera_Effect>();
            rt.wake_pending();
            cam.SmallShake();
            shake = &cam;
        } else {
            auto& panel = o.add<Shake_Object>();
            rt.wake_pending();
            panel.SmallShake();
            shake = &panel;
        }
        int moved_steps = 0;
        // The cap of 100 steps ends the loop even if shakeDuration never runs out; the step count
        // check below then fails.
        while (shake->shakeDuration > 0 && moved_steps < 100) {
            EXPECT_LE(pk::distance(o.local_position, {1.5f, -3.25f, 0}), c.amount * 1.0001f);
            rt.step(pk::Time::fixed_step);
            ++moved_steps;
        }
        // One step of tolerance allows for rounding as the duration is counted down in floats.
        EXPECT_NEAR(moved_steps, c.steps, 1);
        rt.step(pk::Time::fixed_step, 2);
        EXPECT_EQ(o.local_position, (pk::Vec3{1.5f, -3.25f, 0}));
        EXPECT_EQ(shake->shakeDuration, 0.f);
    }
}

TEST(Shake, ARestartWhileShakingEndsWithinTheNewDuration) {
    pk::Runtime rt;
    pk::Object& o = rt.create("Camera");
    auto& cam = o.add<Camera_Effect>();
    rt.wake_pending();
    cam.SmallShake();
    rt.run_for(0.15f);
    // The object is off its rest position when the second shake starts. Taking that displaced
    // position as the new rest would leave the camera shifted for good, which the exact comparison
    // with zero catches.
    cam.SmallShake();
    rt.run_for(0.5f);
    EXPECT_EQ(o.local_position, (pk::Vec3{}));
    EXPECT_EQ(cam.shakeDuration, 0.f);
}

TEST(Beziercurve, InnerPointsFromTheBoundsWithTheHalvedUpperEnd) {
    pk::Runtime rt;
    // Lowest, then highest draws: the bounds themselves.
    for (double pick : {-1e9, 1e9}) {
        // The first four draws go to the x and y of the two inner points, the fifth to MoveTime.
        // From (0, 0) to (4, 6), x ranges from 0 - 2 = -2 to 4 + 2 = 6 and y from 0 to 6; the
        // first point's upper ends are half of these, 3 and 3.
        rt.set_random(std::make_unique<pk::ScriptedRandom>(std::initializer_list<double>{pick, pick, pick, pick, 0.7}));
        pk::Object& icon = rt.create("Coin");
        auto& b = icon.add<Beziercurve>();
        rt.wake_pending();
        b.StartPos = {0, 0, 0};
        b.EndPos = {4, 6, 0};
        b.ViaPos_1.z = b.ViaPos_2.z = -2;
        b.SetRandomVia();
        const bool low = pick < 0;
        EXPECT_EQ(b.ViaPos_1.x, low ? -2.f : 3.f);
        EXPECT_EQ(b.ViaPos_1.y, low ? 0.f : 3.f);
        EXPECT_EQ(b.ViaPos_2.x, low ? -2.f : 6.f);
        EXPECT_EQ(b.ViaPos_2.y, low ? 0.f : 6.f);
        EXPECT_EQ(b.ViaPos_1.z, -2.f);  // the template's depth is kept
        EXPECT_EQ(b.MoveTime, 0.7f);
    }
}

TEST(Beziercurve, FlightArrivesInItsTimeThenRemovesTheIconWithTheCoinCue) {
    pk::Runtime rt;
    ensure_sound_managers(rt);
    rt.set_random(std::make_unique<pk::ScriptedRandom>(std::initializer_list<double>{1, 1, 2, 2, 0.7}));
    pk::Object& icon = rt.create("Coin");
    auto& b = icon.add<Beziercurve>([&](Beziercurve& c) { c.ArrivalCue = true; });
    rt.wake_pending();
    rt.step();  // a frame in, so the first step of the flight has a frame time
    b.SetPoint({0, 0, 0}, {4, 6, 0});
    // The flight destroys the icon on arrival, so the loop watches a handle, which turns false
    // then, instead of using the icon reference.
    pk::Handle<pk::Object> alive = icon.handle();
    int frames = 1;
    pk::Vec3 last;
    while (alive && frames < 100) {
        // Read before the step, so after the loop it holds the last position the icon had while it
        // still existed.
        last = alive->world_position();
        rt.step();
        ++frames;
    }
    // The scripted flight time is 0.7 s, which at 60 frames a second is 42 frames; rounding may
    // add one.
    EXPECT_TRUE(frames == 42 || frames == 43) << frames;
    EXPECT_LT(pk::distance(last, {4, 6, 0}), 0.35f);  // one frame short of the end
    EXPECT_EQ(pk_test::cue_plays(rt, "Sound_GetCoin"), 1);
}

TEST(Beziercurve, CurvesPassThroughTheirEnds) {
    const pk::Vec3 p0{1, 2, 0}, p1{5, -3, 1}, p2{-4, 7, 2}, p3{9, 9, 3};
    EXPECT_EQ(Beziercurve::CalculateCubicBezier_Three_Point(0, p0, p1, p2, p3), p0);
    EXPECT_EQ(Beziercurve::CalculateCubicBezier_Three_Point(1, p0, p1, p2, p3), p3);
    const pk::Vec3 mid = Beziercurve::CalculateCubicBezier_Three_Point(0.5f, p0, p1, p2, p3);
    // At t = 0.5 the cubic weights are 1, 3, 3, 1 over 8, giving 13 / 8 = 1.625. The quadratic
    // ones below are 1, 2, 1 over 4, giving 5 / 4 = 1.25.
    EXPECT_FLOAT_EQ(mid.x, (1 + 3 * 5 + 3 * -4 + 9) / 8.f);
    const pk::Vec3 q = Beziercurve::CalculateCubicBezier_Two_Point(0.5f, p0, p1, p3);
    EXPECT_FLOAT_EQ(q.y, (2 + 2 * -3 + 9) / 4.f);
}

TEST(BezierTest, QuadraticTestFlightEndsAtTheEndPointAndKeepsTheObject) {
    pk::Runtime rt;
    pk::Object& o = rt.create("Probe");
    auto& t = o.add<BezierTest>([](BezierTest& b) {
        b.StartPos = {0, 0, 0};
        b.EndPos = {2, 4, 0};
    });
    rt.wake_pending();
    rt.step();
    t.MoveStart();
    // No draws are scripted here, so the inner point is checked against the range between start
    // and end, not against one value.
    EXPECT_GE(t.ViaPos_1.x, 0.f);
    EXPECT_LE(t.ViaPos_1.x, 2.f);
    EXPECT_LE(t.ViaPos_1.y, 4.f);
    rt.run_for(0.6f);
    EXPECT_FALSE(o.destroyed());
    EXPECT_LT(pk::distance(o.world_position(), {2, 4, 0}), 0.35f);
}

}  // namespace
