#pragma once
// Plain log lines to stderr (and to a capture buffer tests can read).
//
// - log_line: something the player may need to act on (a damaged save moved aside, a broken
//   data file, no sound). Always printed.
// - log_chatter: what the services and debug hooks say as they go (SDK start-up, ad loads, the
//   publisher's requests). Printed only with --verbose; captured like any line, so tests still
//   read it.
#include <string>
#include <string_view>
#include <vector>

namespace pk {

void log_line(std::string_view line);
void log_chatter(std::string_view line);
void log_verbose(bool on);
// Tests capture instead of printing.
void log_capture(bool on);
std::vector<std::string> log_captured();
void log_clear_captured();

}  // namespace pk
