// The window's pacing schedule: deadlines a period apart whatever the frames cost, lateness of a
// frame or two made up, a stall starting a new schedule.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/frame_pacer.h"

namespace {

using Clock = pk::FramePacer::Clock;
using std::chrono::microseconds;

double ms_between(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

TEST(FramePacer, DeadlinesStayAPeriodApartMakeUpSmallLatenessAndRestartAfterAStall) {
    pk::FramePacer pacer;
    const Clock::time_point t0{};
    const Clock::time_point first = pacer.next_deadline(t0, 60);
    EXPECT_NEAR(ms_between(t0, first), 1000.0 / 60, 1e-3);
    // Frames ending anywhere before their deadline, or a sleep overshooting it by 0.9 ms: the
    // schedule does not drift, 60 deadlines span exactly one second.
    Clock::time_point deadline = first;
    for (int i = 1; i < 60; ++i) deadline = pacer.next_deadline(deadline + microseconds(i % 2 ? 900 : 0), 60);
    EXPECT_NEAR(ms_between(first, deadline), 59 * 1000.0 / 60, 1e-2);
    // A frame 25 ms late: the next deadline is already due (no sleep), the one after is on the
    // old schedule again.
    const Clock::time_point late = deadline + microseconds(25000);
    const Clock::time_point catch_up = pacer.next_deadline(late, 60);
    EXPECT_LT(catch_up, late);
    EXPECT_NEAR(ms_between(deadline, catch_up), 1000.0 / 60, 1e-2);
    // A stall of half a second starts over from the frame that ends it.
    const Clock::time_point stalled = catch_up + microseconds(500000);
    EXPECT_NEAR(ms_between(stalled, pacer.next_deadline(stalled, 60)), 1000.0 / 60, 1e-3);
    // The rate can change between frames (a screen asks for 30).
    const Clock::time_point now = stalled + microseconds(16000);
    const Clock::time_point slow = pacer.next_deadline(now, 30);
    EXPECT_GT(ms_between(now, slow), 1.0);
}

}  // namespace
