/*
 * Converts between a UTC time and its fixed-width text by calendar arithmetic, with no time zone
 * involved.
 */
#include "data/save_time.h"

#include <cstdio>

namespace pk {

std::string format_save_time(UtcTime t) {
    using namespace std::chrono;
    // floor rounds down for times before 1970 too, so the time of day left over is never negative.
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> hms{t - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02u/%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

std::optional<UtcTime> parse_save_time(std::string_view text) {
    using namespace std::chrono;
    // A 'd' stands for one digit, any other character for itself. With the whole text matched
    // first, number() needs no checks of its own, and its at most four digits cannot overflow.
    constexpr std::string_view pattern = "dddd/dd/dd dd:dd:dd";
    if (text.size() != pattern.size()) return std::nullopt;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return std::nullopt;
    }
    auto number = [&](size_t at, size_t len) {
        int v = 0;
        for (size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const year_month_day ymd{year{number(0, 4)}, month{static_cast<unsigned>(number(5, 2))},
                             day{static_cast<unsigned>(number(8, 2))}};
    const int h = number(11, 2), m = number(14, 2), s = number(17, 2);
    // ok() refuses dates such as 2023/02/29. The parts are built from digits alone, so only upper
    // limits are tested.
    if (!ymd.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
    return sys_days{ymd} + hours{h} + minutes{m} + seconds{s};
}

}  // namespace pk
