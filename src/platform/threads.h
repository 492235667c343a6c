#pragma once
// A lower priority for work that can come late (sounds at start-up), so it never takes a core
// from the frame.

namespace pk {

// The browser build runs on one thread: work meant for a worker runs in turn on the caller.
#if defined(__EMSCRIPTEN__)
inline constexpr bool k_worker_threads = false;
#else
inline constexpr bool k_worker_threads = true;
#endif

// Lowers the calling thread's priority by 10 niceness steps. Nothing happens where that is refused.
void lower_thread_priority();

}  // namespace pk
