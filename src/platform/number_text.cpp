/*
 * Converts reals to and from text with charconv where the library supports it, and with strtod,
 * strtof and snprintf elsewhere. Both read_real overloads share one read template, which succeeds
 * only if the number uses up the whole text.
 */
#include "platform/number_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace pk {

namespace {

#if defined(__cpp_lib_to_chars)
template <class T>
bool read(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // For "1.5x" from_chars reports no error but stops at the x, so the end must be checked too.
    return ec == std::errc() && end == text.data() + text.size();
}
#else
// strtod also takes blanks, '+' and hexadecimal: those are refused first, as from_chars would.
bool plain(std::string_view text) {
    if (text.empty() || text.front() == '+' || text.front() == ' ' || text.front() == '\t' || text.front() == '\n') return false;
    for (char c : text)
        if (c == 'x' || c == 'X' || c == 'p' || c == 'P') return false;
    return true;
}

template <class T>
bool read(std::string_view text, T& out) {
    if (!plain(text)) return false;
    const std::string copy(text);  // strtod needs the terminating zero
    char* end = nullptr;
    // A float goes straight through strtof, because rounding to double first could change its last
    // bit.
    const T v = sizeof(T) == sizeof(float) ? T(std::strtof(copy.c_str(), &end)) : T(std::strtod(copy.c_str(), &end));
    if (end != copy.c_str() + copy.size()) return false;
    out = v;
    return true;
}
#endif

}  // namespace

bool read_real(std::string_view text, double& out) { return read(text, out); }
bool read_real(std::string_view text, float& out) { return read(text, out); }

std::string shortest_real(double v) {
    char buf[64];
#if defined(__cpp_lib_to_chars)
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : "0";
#else
    // Tries growing precision until the text reads back equal: 0.1 stops at one digit, and 17
    // digits are enough for any finite double.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
#endif
}

}  // namespace pk
