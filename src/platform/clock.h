#pragma once
// UTC wall clock for timers that must survive restarts (free boxes, bonus stage). Gameplay time
// never comes from here; tests set the time by hand.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace pk {

using UtcTime = std::chrono::sys_seconds;

class UtcClock {
public:
    UtcTime now() const;
    // Tests (and a --clock flag) fix the time; clear() returns to the system clock.
    void set(UtcTime t) { m_fixed = t; }
    void advance(std::chrono::seconds s) { if (m_fixed) *m_fixed += s; }
    void clear() { m_fixed.reset(); }

private:
    std::optional<UtcTime> m_fixed;
};

// "yyyy-MM-dd HH:mm:ss" (UTC). parse returns nullopt for anything else.
std::string format_utc(UtcTime t);
std::optional<UtcTime> parse_utc(std::string_view text);

}  // namespace pk
