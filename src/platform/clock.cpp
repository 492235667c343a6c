/*
 * Gives UTC time in whole seconds, from the system clock or a fixed value, and converts it to and
 * from a 19-character text. Parsing checks the layout first, then the digits, then the ranges, and
 * each check relies on the one before it.
 */
#include "platform/clock.h"

#include <cstdio>

namespace pk {

UtcTime UtcClock::now() const {
    if (m_fixed) return *m_fixed;
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

std::string format_utc(UtcTime t) {
    using namespace std::chrono;
    // Floor rather than truncation keeps the time of day positive before 1970: one second before
    // the epoch is the previous day at 23:59:59.
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss time{t - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

namespace {

// Exactly `count` ASCII digits at `at`; no sign, no spaces.
bool digits(std::string_view text, size_t at, size_t count, int& out) {
    out = 0;
    // The caller must make sure that at + count lies within the text; parse_utc does so by its
    // length check.
    for (size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::optional<UtcTime> parse_utc(std::string_view text) {
    using namespace std::chrono;
    // yyyy-MM-dd HH:mm:ss, nothing before or after.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!digits(text, 0, 4, y) || !digits(text, 5, 2, mo) || !digits(text, 8, 2, d) || !digits(text, 11, 2, h) ||
        !digits(text, 14, 2, mi) || !digits(text, 17, 2, s)) {
        return std::nullopt;
    }
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() rejects month 13, day 0 and days past the month's end (Feb 30, Feb 29 off leap years).
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    // A second of 60 does not get this far, so leap seconds are refused.
    return sys_days{ymd} + hours{h} + minutes{mi} + seconds{s};
}

}  // namespace pk
