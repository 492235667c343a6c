#pragma once
// Scheduling of start-up work: how many cores this process may use, and a lower priority for
// work that can come late, so it never takes a core from the frame.

namespace pk {

// The CPUs this process may run on (at least 1).
int usable_cpu_count();

// Lowers the calling thread's priority by 10 niceness steps. Nothing happens where that is refused.
void lower_thread_priority();

}  // namespace pk
