/*
 * Feeds format_grouped a table of doubles and compares the exact text: rounding to a whole number,
 * comma groups, a kept minus sign, and "0" for NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/number_format.h"

TEST(GroupedNumbers, ThousandsSeparatedRoundedAndNeverEmpty) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},          {0.4, "0"},           {999, "999"},         {1234, "1,234"},
        {950.5, "951"},    {1000000, "1,000,000"}, {1234567, "1,234,567"}, {-1234, "-1,234"},
        {12345.6, "12,346"}, {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(format_grouped(value), text) << value;
}
