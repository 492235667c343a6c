#pragma once
// Paces the window loop to a deadline where vsync is refused: each frame is due one period
// after the previous deadline (not after the previous frame ended), so sleeps that overshoot by
// a fraction of a millisecond do not add up and the rate is the target, not a whole-millisecond
// approximation of it. A frame that falls a little behind is made up by starting the next ones
// at once; one that falls far behind starts a new schedule instead of a burst of frames.
#include <chrono>

namespace pk {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // The deadline of the next frame after one that ended at `now`.
    Clock::time_point next_deadline(Clock::time_point now, int frames_per_second);
    // Sleeps until the next deadline.
    void wait(int frames_per_second);

private:
    Clock::time_point m_deadline{};
    bool m_started = false;
};

}  // namespace pk
