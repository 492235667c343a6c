#pragma once
// A lower priority for work that can come late (sounds at start-up), so it never takes a core
// from the frame.

namespace pk {

// Lowers the calling thread's priority by 10 niceness steps. Nothing happens where that is refused.
void lower_thread_priority();

}  // namespace pk
