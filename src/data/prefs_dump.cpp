/*
 * Turns the stored rows of the save store into one JSON object. Each row is either set in the
 * object or put, with a reason, on a list printed after it. Nothing is written to `out` until the
 * read has succeeded and the rows are sorted this way.
 */
#include "data/prefs_dump.h"

#include <cmath>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/prefs.h"

namespace pk {
namespace {

// Serialising is the test: dump() in its default strict mode throws type_error on invalid UTF-8,
// so the library that writes the object also decides what it can hold.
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
    // dump() does not throw on a NaN or an infinity, it writes null, so reals need a test of their
    // own.
    if (const float* real = std::get_if<float>(&value); real && !std::isfinite(*real))
        return "the real " + std::to_string(*real) + " is not a JSON number";
    return {};
}

}  // namespace

int run_save_dump(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    const StoredRows stored = read_sqlite_prefs(file);
    if (!stored.error.empty()) {
        err << "pipkeep save: " << stored.error << "\n";
        return 1;
    }
    nlohmann::json dump = nlohmann::json::object();
    std::vector<std::string> left_out;
    for (const StoredRow& row : stored.rows) {
        // A row without a value gets a non-empty reason here, which keeps the dereference of
        // row.value below valid.
        std::string why = row.value ? unshowable(row.key, *row.value) : "the game skips this " + row.problem;
        if (!why.empty()) {
            left_out.push_back(quoted_bytes(row.key) + ": " + why);
            continue;
        }
        std::visit([&](const auto& v) { dump[row.key] = v; }, *row.value);
    }
    out << dump.dump() << "\n";
    if (left_out.empty()) return 0;
    err << "pipkeep save: " << left_out.size() << (left_out.size() == 1 ? " stored row is" : " stored rows are")
        << " not in the dump:\n";
    for (const std::string& line : left_out) err << "  " << line << "\n";
    return 1;
}

}  // namespace pk
