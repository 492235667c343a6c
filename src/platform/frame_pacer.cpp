#include "platform/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace pk {

namespace {
constexpr int k_catch_up_frames = 2;
}  // namespace

FramePacer::Clock::time_point FramePacer::next_deadline(Clock::time_point now, int frames_per_second) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(1, frames_per_second)));
    // A frame or two behind, the next ones start at once until the schedule is met again; further
    // behind (a stall, a debugger), the schedule starts over from now.
    if (!m_started || now > m_deadline + k_catch_up_frames * period) {
        m_started = true;
        m_deadline = now;
    }
    m_deadline += period;
    return m_deadline;
}

void FramePacer::wait(int frames_per_second) {
    const Clock::time_point deadline = next_deadline(Clock::now(), frames_per_second);
    std::this_thread::sleep_until(deadline);  // an absolute sleep: its overshoot is not carried on
}

}  // namespace pk
