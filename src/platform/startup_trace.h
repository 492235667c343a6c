#pragma once
// Start-up marks for finding where a launch spends its time. With PIPKEEP_TRACE_STARTUP set,
// each mark prints "startup mark NAME MS" on stdout (ms since the process started) as it is
// passed; otherwise a mark costs one branch. Marks may come from any thread.
#include <string_view>

namespace pk {

bool startup_tracing();
void startup_mark(std::string_view what);

// Seconds since the process started (its start time as the kernel recorded it, to a clock tick).
double seconds_since_process_start();

}  // namespace pk
