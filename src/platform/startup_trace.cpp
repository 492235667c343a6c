#include "platform/startup_trace.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace pk {

bool startup_tracing() {
    static const bool on = std::getenv("PIPKEEP_TRACE_STARTUP") != nullptr;
    return on;
}

void startup_mark(std::string_view what) {
    if (!startup_tracing()) return;
    const double ms = seconds_since_process_start() * 1000;
    std::printf("startup mark %.*s %.1f\n", int(what.size()), what.data(), ms);
    std::fflush(stdout);
}

double seconds_since_process_start() {
    // Field 22 of /proc/self/stat: the start time in clock ticks after boot, which is what
    // CLOCK_BOOTTIME counts. Read once: later calls add the time passed since.
    static const double started = [] {
        std::ifstream in("/proc/self/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) return -1.0;
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        for (int i = 3; i <= 22 && fields >> field; ++i) {}
        return std::strtod(field.c_str(), nullptr) / double(sysconf(_SC_CLK_TCK));
    }();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double at = double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    return started < 0 ? 0 : std::max(0.0, at - started);
}

}  // namespace pk
