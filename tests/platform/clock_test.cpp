/*
 * Checks the conversion between UTC instants and their nineteen-character text, and a clock that
 * can be pinned to a chosen time. The text tests go both ways through format_utc and parse_utc,
 * then feed the parser near misses that must give nullopt. The clock test sets a time, advances it
 * by hand and finally returns to the system's time.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

using namespace std::chrono;
using pk::UtcTime;

UtcTime at(year_month_day day, hours h = {}, minutes m = {}, seconds s = {}) { return sys_days{day} + h + m + s; }

TEST(UtcText, FormatsAndParsesBackTheSameInstant) {
    struct Case {
        UtcTime time;
        const char* text;
    };
    for (const Case& c : {Case{UtcTime{}, "1970-01-01 00:00:00"},
                          Case{at(2024y / 2 / 29, 23h, 59min, 59s), "2024-02-29 23:59:59"},
                          Case{at(2000y / 12 / 31, 0h, 0min, 1s), "2000-12-31 00:00:01"},
                          Case{at(1969y / 7 / 20, 20h, 17min), "1969-07-20 20:17:00"}}) {
        EXPECT_EQ(pk::format_utc(c.time), c.text);
        EXPECT_EQ(pk::parse_utc(c.text), c.time) << c.text;
    }
}

TEST(UtcText, RejectsAnythingButTheExactForm) {
    // Beyond wrong punctuation and widths, the list holds well-shaped texts for moments the
    // calendar lacks, such as 29 February 2023. Hour 24 and second 60 are refused too.
    for (const char* text : {"", "2024-01-01", "2024-01-01 00:00:00Z", " 2024-01-01 00:00:00", "2024-01-01 00:00:00 ",
                             "2024-01-01T00:00:00", "2024/01/01 00:00:00", "2024-1-01 00:00:00", "24-01-01 00:00:00",
                             "+024-01-01 00:00:00", "2024-01-01 0-:00:00", "2024-01-01 00:00:0x", "2024-13-01 00:00:00",
                             "2024-00-10 00:00:00", "2024-01-00 00:00:00", "2024-02-30 00:00:00", "2023-02-29 00:00:00",
                             "2024-04-31 12:00:00", "2024-01-01 24:00:00", "2024-01-01 23:60:00", "2024-01-01 23:59:60"}) {
        EXPECT_EQ(pk::parse_utc(text), std::nullopt) << '"' << text << '"';
    }
    // The explicit length of 20 keeps the trailing NUL in the view. Built from a plain C string,
    // the view would end after 19 characters and be valid.
    EXPECT_EQ(pk::parse_utc(std::string_view("2024-01-01 00:00:00\0", 20)), std::nullopt);
}

TEST(UtcClock, FixedTimeAdvancesByHandAndClearReturnsToSystemTime) {
    pk::UtcClock clock;
    const UtcTime fixed = at(2030y / 5 / 6, 7h);
    clock.set(fixed);
    EXPECT_EQ(clock.now(), fixed);
    clock.advance(90s);
    EXPECT_EQ(pk::format_utc(clock.now()), "2030-05-06 07:01:30");
    clock.clear();
    const auto system = floor<seconds>(system_clock::now());
    EXPECT_LE(abs(clock.now() - system), 2s);
}

}  // namespace
