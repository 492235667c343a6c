/*
 * Parses a server body only after scans of the raw text have bounded its nesting and its number of
 * values, then reads single members with a type check. The two scans share one walker that skips
 * strings. The array and object readers return pointers into the caller's value, which must
 * outlive them.
 */
#include "publisher/json_read.h"

#include <algorithm>
#include <cmath>

namespace publisher {

namespace {

// Calls f(c) for every character outside strings.
template <class F>
void outside_strings(std::string_view text, F&& f) {
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        else f(c);
    }
}

}  // namespace

int json_depth(std::string_view text) {
    int depth = 0, deepest = 0;
    outside_strings(text, [&](char c) {
        if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}') --depth;
    });
    return deepest;
}

// {"a":1,"b":2} counts 5: the starting one, the brace, two colons and a comma. It really holds 3
// values, the object and two numbers.
size_t json_elements(std::string_view text) {
    size_t count = 1;
    outside_strings(text, [&](char c) { count += c == '[' || c == '{' || c == ',' || c == ':'; });
    return count;
}

namespace {
thread_local uint64_t t_parses = 0;
}  // namespace

uint64_t json_parses_on_this_thread() { return t_parses; }

std::optional<nlohmann::json> parse_json_object(std::string_view body) {
    ++t_parses;
    if (json_depth(body) > k_max_json_depth || json_elements(body) > k_max_json_elements) return std::nullopt;
    // The last argument turns exceptions off, so invalid text comes back as a discarded value.
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

namespace {
const nlohmann::json* member(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}
}  // namespace

std::optional<int32_t> json_int(const nlohmann::json& object, std::string_view key) {
    const auto* v = member(object, key);
    if (!v || !v->is_number()) return std::nullopt;
    const double d = v->get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    // Truncated before the range test, so 2147483647.9 reads as 2147483647 while 2147483648 is
    // refused. The test must precede the cast, which is undefined for a double outside the
    // integer's range.
    const double t = std::trunc(d);
    if (t < static_cast<double>(INT32_MIN) || t > static_cast<double>(INT32_MAX)) return std::nullopt;
    return static_cast<int32_t>(t);
}

std::optional<std::string> json_string(const nlohmann::json& object, std::string_view key) {
    const auto* v = member(object, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

const nlohmann::json* json_array(const nlohmann::json& object, std::string_view key) {
    const auto* v = member(object, key);
    return v && v->is_array() ? v : nullptr;
}

const nlohmann::json* json_object(const nlohmann::json& object, std::string_view key) {
    const auto* v = member(object, key);
    return v && v->is_object() ? v : nullptr;
}

}  // namespace publisher
