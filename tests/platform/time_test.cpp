// Time scale, fixed steps, delayed calls and sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime.h"

namespace {

// last_dt starts at -1, a value no frame here gives, so reading 0 later proves that update() ran
// with a frozen clock.
struct Counter : pk::Component {
    int fixed = 0, updates = 0;
    float last_dt = -1;
    void fixed_update() override { ++fixed; }
    void update() override { ++updates; last_dt = dt(); }
};

// Coroutine lambdas must not capture: their captures die with the lambda, not the frame.
pk::Seq bump_after(pk::SeqWait wait, int* n) {
    // The wait and the pointer are parameters, so the coroutine frame keeps its own copies; the
    // int behind n must outlive the sequence.
    co_await wait;
    ++*n;
}

// Counts before it waits, so n is already 1 when start_sequence returns.
pk::Seq tick_forever(double every, int* n) {
    for (;;) {
        ++*n;
        co_await pk::wait_seconds(every);
    }
}

// Counts once at the start and once for each frame it is resumed in.
pk::Seq each_frame(int* n) {
    for (;;) {
        ++*n;
        co_await pk::next_frame();
    }
}

pk::Seq fixed_then_end(std::vector<std::string>* order) {
    co_await pk::next_fixed_step();
    order->push_back("fixed");
    co_await pk::end_of_frame();
    order->push_back("end");
}

// rt is declared first because obj and counter are built from it. SetUp wakes the component before
// the test body steps time.
struct TimeTest : ::testing::Test {
    pk::Runtime rt;
    pk::Object& obj = rt.create("o");
    Counter& counter = obj.add<Counter>();
    void SetUp() override { rt.wake_pending(); }
};

TEST_F(TimeTest, FiftyFixedStepsPerSecondOfSixtyFrames) {
    // Sixty frames of 1/60 s make one second, which holds 50 fixed steps of 0.02 s.
    rt.step(1.f / 60.f, 60);
    EXPECT_EQ(counter.fixed, 50);
    EXPECT_EQ(counter.updates, 60);
}

TEST_F(TimeTest, FixedStepsAreCappedAfterAStall) {
    // One frame of a whole second is owed 50 steps of 0.02 s; the count has to stop at the cap.
    rt.step(1.0f);
    EXPECT_EQ(counter.fixed, pk::Time::max_fixed_steps);
}

TEST_F(TimeTest, TimeScaleZeroFreezesScaledTimeButUpdateAndUnscaledWaitsRun) {
    int scaled_calls = 0, real_steps = 0, scaled_steps = 0;
    counter.op("Scaled", [&] { ++scaled_calls; });
    counter.invoke("Scaled", 0.1f);
    counter.start_sequence(bump_after(pk::wait_real_seconds(0.1), &real_steps));
    counter.start_sequence(bump_after(pk::wait_seconds(0.1), &scaled_steps));
    rt.time_holds().hold("test");
    // Thirty frames are half a second of real time, five times the 0.1 s each wait asks for, so
    // only the scaled ones can still be pending.
    rt.step(1.f / 60.f, 30);
    EXPECT_EQ(counter.fixed, 0);
    EXPECT_EQ(counter.updates, 30);
    EXPECT_EQ(counter.last_dt, 0.f);
    EXPECT_EQ(scaled_calls, 0);
    EXPECT_EQ(scaled_steps, 0);
    EXPECT_EQ(real_steps, 1);
    rt.time_holds().release("test");
    // Ten frames are about 0.17 s, enough for the scaled waits to run out once the hold is gone.
    rt.step(1.f / 60.f, 10);
    EXPECT_EQ(scaled_calls, 1);
    EXPECT_EQ(scaled_steps, 1);
}

TEST_F(TimeTest, DelayedCallSurvivesDeactivationWhileASequenceStopsWithIt) {
    int unlocked = 0, ticks = 0;
    counter.op("Unlock", [&] { ++unlocked; });
    counter.invoke("Unlock", 0.5f);
    counter.start_sequence(tick_forever(0.1, &ticks));
    EXPECT_EQ(ticks, 1);  // the first step runs at once
    obj.set_active(false);
    // One second passes while the object is inactive, beyond the 0.5 s of the call and ten ticks
    // of the sequence.
    rt.step(1.f / 60.f, 60);
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(ticks, 1);
    obj.set_active(true);
    rt.step(1.f / 60.f, 60);
    EXPECT_EQ(ticks, 1);  // a stopped sequence never resumes
}

TEST_F(TimeTest, CancelInvokeAndIsInvoking) {
    int calls = 0;
    counter.op("StartWave", [&] { ++calls; });
    counter.invoke("StartWave", 3.f);
    EXPECT_TRUE(counter.is_invoking("StartWave"));
    counter.cancel_invoke("StartWave");
    EXPECT_FALSE(counter.is_invoking("StartWave"));
    // Runs past the 3 s delay, so a call that was still queued would show.
    rt.run_for(4.f);
    EXPECT_EQ(calls, 0);
}

TEST_F(TimeTest, DelayedCallFiresOnTheFrameItsTimeIsReached) {
    int at_frame = -1;
    counter.op("Go", [&] { at_frame = int(rt.time().frame); });
    counter.invoke("Go", 3.f);
    rt.run_for(3.5f);
    EXPECT_EQ(at_frame, 180);  // asked before frame 1: 180 frames of 1/60 s later
}

TEST_F(TimeTest, SequenceWaitsForFixedStepsAndEndOfFrame) {
    std::vector<std::string> order;
    struct Marker : pk::Component {
        std::vector<std::string>* order;
        void update() override { order->push_back("update"); }
    };
    obj.add<Marker>([&](Marker& m) { m.order = &order; });
    counter.start_sequence(fixed_then_end(&order));
    // A frame of 0.02 s holds one fixed step, so a single frame shows all three phases in order.
    rt.step(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "update", "end"}));
}

TEST_F(TimeTest, StoppedSequenceByIdDoesNotResume) {
    int steps = 0;
    pk::SeqId id = counter.start_sequence(each_frame(&steps));
    rt.step();
    counter.stop_sequence(id);
    rt.step(1.f / 60.f, 5);
    // One count comes from the start and one from the first frame; the five frames after the stop
    // add none.
    EXPECT_EQ(steps, 2);
}

}  // namespace
