/*
 * Turns stored values into members of one JSON object, testing each before it goes in, because one
 * bad text would otherwise make the final serialisation throw.
 */
#include "data/prefs_json.h"

#include <cmath>
#include <variant>

namespace pk {

namespace {

// Serialises the text alone: nlohmann's default error handler throws type_error on invalid UTF-8,
// and that is the verdict.
bool is_utf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

// Why JSON cannot show a value the store reads, or empty when it can.
std::string unshowable(const std::string& key, const PrefValue& value) {
    if (!is_utf8(key)) return "the key is not valid UTF-8";
    if (const std::string* text = std::get_if<std::string>(&value); text && !is_utf8(*text))
        return "the text " + quoted_bytes(*text) + " is not valid UTF-8";
    // The library would write NaN or infinity as null without an error, so the loss has to be
    // caught here.
    if (const float* real = std::get_if<float>(&value); real && !std::isfinite(*real))
        return "the real " + std::to_string(*real) + " is not a JSON number";
    return {};
}

}  // namespace

void add_dump_row(nlohmann::json& dump, const std::string& key, const PrefValue& value, std::vector<std::string>& left_out) {
    if (std::string why = unshowable(key, value); !why.empty()) {
        left_out.push_back(quoted_bytes(key) + ": " + why);
        return;
    }
    // The generic lambda keeps the stored type, so a boolean does not turn into a number.
    std::visit([&](const auto& v) { dump[key] = v; }, value);
}

std::string dump_json(const std::map<std::string, PrefValue>& values, std::vector<std::string>& left_out) {
    nlohmann::json dump = nlohmann::json::object();
    for (const auto& [key, value] : values) add_dump_row(dump, key, value, left_out);
    return dump.dump();
}

}  // namespace pk
