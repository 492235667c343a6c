#include "data/table_reader.h"

#include <charconv>
#include <cmath>
#include <regex>

#include "data/table_preload.h"
#include "platform/files.h"

namespace pk::tables {
namespace {

// The reader's three separators, built once on first use.
struct Separators {
    // A CR LF pair, an LF CR pair, a lone LF or a lone CR, tried in that order.
    std::regex LINE_SPLIT_RE{"\r\n|\n\r|\n|\r"};
    // A comma followed by an even number of double quotes up to the end of the line: a comma
    // outside double quotes.
    std::regex SPLIT_RE{",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))"};
    char TRIM_CHARS = '"';
};

const Separators& separators() {
    static const Separators s;
    return s;
}

// Every piece between matches, empty ones included (a trailing comma gives an empty last field).
std::vector<std::string> split(std::string_view text, const std::regex& re) {
    std::vector<std::string> out;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* pos = begin;
    for (std::cregex_iterator it(begin, end, re), last; it != last; ++it) {
        const char* match_begin = begin + it->position(0);
        out.emplace_back(pos, match_begin);
        pos = match_begin + it->length(0);
    }
    out.emplace_back(pos, end);
    return out;
}

std::optional<int> parse_int(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::string_view digits = (s[0] == '+' || s[0] == '-') ? s.substr(1) : s;
    if (digits.empty()) return std::nullopt;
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
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (ec != std::errc{} || end != body.data() + body.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

SplitText split_text(std::string_view text) {
    const auto& sep = separators();
    SplitText out;
    std::vector<std::string> lines = split(text, sep.LINE_SPLIT_RE);
    out.lines = static_cast<int>(lines.size());
    if (lines.size() <= 1) return out;
    auto fields_of = [&](size_t i) {
        if (lines[i].size() <= k_max_line_length) return split(lines[i], sep.SPLIT_RE);
        out.overlong.push_back(static_cast<int>(i) + 1);
        return std::vector<std::string>{};
    };
    out.header = fields_of(0);
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> fields = fields_of(i);
        if (fields.empty() || fields[0].empty()) continue;
        out.rows.push_back({static_cast<int>(i) + 1, std::move(fields)});
    }
    return out;
}

TableValue read_field(std::string_view raw) {
    const char trim = separators().TRIM_CHARS;
    size_t first = raw.find_first_not_of(trim);
    std::string_view trimmed = first == std::string_view::npos
                                   ? std::string_view{}
                                   : raw.substr(first, raw.find_last_not_of(trim) - first + 1);
    std::string text;
    text.reserve(trimmed.size());
    for (char c : trimmed)
        if (c != '\\') text.push_back(c);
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
        for (size_t j = 0; j < split.header.size() && j < line.fields.size(); ++j)
            row.insert_or_assign(split.header[j], read_field(line.fields[j]));
        table.push_back(std::move(row));
    }
    return table;
}

std::filesystem::path table_path(const std::filesystem::path& dir, std::string_view name) {
    return dir / (std::string(name) + ".csv");
}

std::optional<std::string> load_table_text(const std::filesystem::path& dir, std::string_view name) {
    if (auto preloaded = take_preloaded_text(dir, name)) return std::move(*preloaded);
    return read_text_file(table_path(dir, name));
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
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return std::nullopt;
}

}  // namespace pk::tables
