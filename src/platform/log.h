#pragma once
// Plain log lines to stderr (and to a capture buffer tests can read).
#include <string>
#include <string_view>
#include <vector>

namespace pk {

void log_line(std::string_view line);
// Tests capture instead of printing.
void log_capture(bool on);
std::vector<std::string> log_captured();
void log_clear_captured();

}  // namespace pk
