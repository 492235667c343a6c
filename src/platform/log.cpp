/*
 * Sends log lines to stderr, or to a buffer in memory while capture is on. Both logging calls go
 * through write, which holds the mutex for the whole line, so text and newline from two threads do
 * not mix.
 */
#include "platform/log.h"

#include <cstdio>
#include <mutex>

namespace pk {

namespace {

// The network worker logs too, so the capture state is shared under a lock.
struct LogState {
    std::mutex mutex;
    bool capture = false;
    bool verbose = false;
    std::vector<std::string> lines;
};

LogState& state() {
    // Built on first use, so logging also works during static initialisation.
    static LogState s;
    return s;
}

void write(std::string_view line, bool chatter) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Tested before the verbose check, so quiet chatter is captured too.
    if (s.capture) {
        s.lines.emplace_back(line);
        return;
    }
    if (chatter && !s.verbose) return;
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace

void log_line(std::string_view line) { write(line, false); }
void log_chatter(std::string_view line) { write(line, true); }

void log_verbose(bool on) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.verbose = on;
}

void log_capture(bool on) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.capture = on;
}

std::vector<std::string> log_captured() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The copy is made before the lock is released.
    return s.lines;
}

void log_clear_captured() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

}  // namespace pk
