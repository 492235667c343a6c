/*
 * Turns comma-separated text into rows of typed values keyed by column name. The text passes
 * through split_text, which cuts it into lines and raw fields, and then read_text, which types
 * each field with read_field and pairs it with its header name. load_table_text supplies the text,
 * from the preloaded copy if there is one and otherwise from disk. int_at and float_at read the
 * finished rows.
 */
#include "data/table_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/table_preload.h"
#include "platform/files.h"
#include "platform/number_text.h"

namespace pk::tables {
namespace {

std::optional<int> parse_int(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::string_view digits = (s[0] == '+' || s[0] == '-') ? s.substr(1) : s;
    if (digits.empty()) return std::nullopt;
    // This also rejects a second sign: "+-5" leaves "-5" as its digits and fails on the minus.
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    // from_chars takes '-' but not '+'.
    std::string_view number = s[0] == '+' ? digits : s;
    int value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc{} || end != number.data() + number.size()) return std::nullopt;  // out of range
    return value;
}

std::optional<float> parse_float(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::string_view body = s[0] == '+' ? s.substr(1) : s;
    if (body.empty()) return std::nullopt;
    // Only plain decimal notation: digits, one point, an exponent. No "nan", "inf" or hex.
    char first = body[0] == '-' ? (body.size() > 1 ? body[1] : '\0') : body[0];
    if (!((first >= '0' && first <= '9') || first == '.')) return std::nullopt;
    float value = 0;
    if (!pk::read_real(body, value) || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

// Two equal break characters are two breaks, so "a\n\nb" gives "a", "" and "b", while "a\r\nb"
// gives just "a" and "b".
std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> out;
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        out.emplace_back(text.substr(begin, i - begin));
        // A pair of different break characters is one break, whichever comes first.
        const char other = c == '\r' ? '\n' : '\r';
        if (i + 1 < text.size() && text[i + 1] == other) ++i;
        begin = i + 1;
    }
    out.emplace_back(text.substr(begin));
    return out;
}

std::vector<std::string> split_fields(std::string_view line) {
    // A comma splits when an even number of quotes follows it to the end of the line.
    size_t quotes_after = static_cast<size_t>(std::count(line.begin(), line.end(), k_trim_char));
    std::vector<std::string> out;
    size_t begin = 0;
    // In a,"b,c",d the count starts at 2, so the first comma splits. After the opening quote it is
    // 1 and the inner comma stays; after the closing quote it is 0 and the last comma splits. The
    // quotes remain in the field.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == k_trim_char) {
            --quotes_after;
        } else if (line[i] == ',' && quotes_after % 2 == 0) {
            out.emplace_back(line.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    out.emplace_back(line.substr(begin));
    return out;
}

SplitText split_text(std::string_view text) {
    constexpr std::string_view k_bom = "\xEF\xBB\xBF";
    if (text.starts_with(k_bom)) text.remove_prefix(k_bom.size());
    SplitText out;
    std::vector<std::string> lines = split_lines(text);
    out.lines = static_cast<int>(lines.size());
    if (lines.size() <= 1) return out;
    out.header = split_fields(lines[0]);
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> fields = split_fields(lines[i]);
        const int number = static_cast<int>(i) + 1;
        // The test looks at the raw field: a first field written as "" still holds two quote
        // characters, so its row is kept.
        if (fields.empty() || fields[0].empty()) {
            // Blank lines, such as the one after a final line break, and lines of bare commas are
            // dropped without being listed.
            const bool holds_text =
                std::any_of(fields.begin(), fields.end(), [](const std::string& f) { return !f.empty(); });
            if (holds_text) out.skipped.push_back(number);
            continue;
        }
        out.rows.push_back({number, std::move(fields)});
    }
    return out;
}

TableValue read_field(std::string_view raw) {
    const char trim = k_trim_char;
    size_t first = raw.find_first_not_of(trim);
    std::string_view trimmed = first == std::string_view::npos
                                   ? std::string_view{}
                                   : raw.substr(first, raw.find_last_not_of(trim) - first + 1);
    std::string text;
    text.reserve(trimmed.size());
    for (char c : trimmed)
        if (c != '\\') text.push_back(c);
    // The order matters: "3" becomes an int and "3.0" a float. 2147483648 does not fit an int, so
    // it falls through to the float parser.
    if (auto i = parse_int(text)) return *i;
    if (auto f = parse_float(text)) return *f;
    return text;
}

Table read_text(std::string_view text) {
    SplitText split = split_text(text);
    Table table;
    table.reserve(split.rows.size());
    for (const SplitLine& line : split.rows) {
        TableRow row;
        // A short line leaves its missing columns out of the row, and surplus fields are ignored.
        // Header names are used raw, quotes included, and when a name repeats the later column
        // wins.
        for (size_t j = 0; j < split.header.size() && j < line.fields.size(); ++j)
            row.insert_or_assign(split.header[j], read_field(line.fields[j]));
        table.push_back(std::move(row));
    }
    return table;
}

std::filesystem::path table_path(const std::filesystem::path& dir, std::string_view name) {
    return dir / (std::string(name) + ".csv");
}

std::optional<std::string> load_table_text(const std::filesystem::path& dir, std::string_view name, std::string* why) {
    // Only the outer optional is tested. A preloaded file that could not be read comes back as
    // nullopt with its reason and is not tried again.
    if (auto preloaded = take_preloaded_text(dir, name, why)) return std::move(*preloaded);
    return read_text_file(table_path(dir, name), 16u << 20, why);
}

std::optional<int> int_at(const TableRow& row, std::string_view column) {
    auto it = row.find(column);
    if (it == row.end()) return std::nullopt;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<float> float_at(const TableRow& row, std::string_view column) {
    auto it = row.find(column);
    if (it == row.end()) return std::nullopt;
    // There is no conversion: a field written "3" was stored as an int, so float_at gives nullopt
    // for it and the caller has to ask int_at as well.
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return std::nullopt;
}

}  // namespace pk::tables
