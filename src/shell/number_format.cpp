/*
 * Formats an amount as rounded whole digits with commas, and gives "0" for infinities and NaN.
 */
#include "shell/number_format.h"

#include <cmath>

std::string format_grouped(double value) {
    if (!std::isfinite(value)) return "0";
    const long long n = std::llround(value);
    if (n == 0) return "0";
    // The magnitude as unsigned, so the most negative amount still has one.
    const unsigned long long magnitude = n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    const size_t len = digits.size();
    for (size_t i = 0; i < len; ++i) {
        // A comma goes in where a multiple of three digits remains: 1234567 has 7 digits, so
        // before i = 1 and i = 4, giving "1,234,567".
        if (i > 0 && (len - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}
