#pragma once
// Reading server JSON defensively: a body nested deeper than 32 levels is refused before the
// parser sees it (copying or printing a deep value recurses once per level), and every key
// that is missing, of another type or out of range reads as missing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace publisher {

constexpr int k_max_json_depth = 32;
// Values in a body (at most): a parsed value takes some 50 bytes or more, so this holds a body
// to a few megabytes in memory (4 MiB of "{}," once took 275 MB and a third of a second).
constexpr size_t k_max_json_elements = 100'000;

// Deepest nesting of arrays and objects in a JSON text (strings skipped).
int json_depth(std::string_view text);
// Roughly how many values the text holds: one more than its separators and openings (strings
// skipped); never fewer than there are.
size_t json_elements(std::string_view text);
// The body as a JSON object, or nullopt (invalid, not an object, too deep, too many values).
std::optional<nlohmann::json> parse_json_object(std::string_view body);
// Bodies parse_json_object read on the calling thread so far: server bodies belong on the
// network thread, and tests check that they stay there.
uint64_t json_parses_on_this_thread();

// A number truncated towards zero when it fits 32 bits.
std::optional<int32_t> json_int(const nlohmann::json& object, std::string_view key);
std::optional<std::string> json_string(const nlohmann::json& object, std::string_view key);
const nlohmann::json* json_array(const nlohmann::json& object, std::string_view key);
const nlohmann::json* json_object(const nlohmann::json& object, std::string_view key);

}  // namespace publisher
