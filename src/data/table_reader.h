#pragma once
// The comma-separated table reader: lenient by design. It never fails; a file with at most one
// line is an empty table, and each field is typed by its own text (int, then float, then text).
// The load check in table_check.h sits on top of it and reports what the reader lets through.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using TableValue = std::variant<int, float, std::string>;
using TableRow = std::map<std::string, TableValue, std::less<>>;
using Table = std::vector<TableRow>;

namespace pk::tables {

// One data line the reader keeps: its 1-based line number in the file and its raw fields.
struct SplitLine {
    int number = 0;
    std::vector<std::string> fields;
};

// The text cut the way the reader cuts it, before fields are typed. `lines` is the number of
// lines the whole text split into; `rows` holds only the data lines the reader keeps (a line
// with no field or an empty first field is skipped).
struct SplitText {
    int lines = 0;
    std::vector<std::string> header;
    std::vector<SplitLine> rows;
    std::vector<int> overlong;  // line numbers of lines too long to split (they yield no field)
};

// Table lines are short; a longer line is not split at all, because the field separator's
// look-ahead recurses once per character and would exhaust the stack on a huge line.
constexpr size_t k_max_line_length = 4096;

SplitText split_text(std::string_view text);

// A raw field as stored: quotes trimmed from both ends, backslashes removed, then typed.
TableValue read_field(std::string_view raw);

// The whole reader: header names from line 0, one row per kept data line, field j under
// column j while both exist.
Table read_text(std::string_view text);

// Where a named table lives: `dir`/<name>.csv (the wave tables' names contain a space).
std::filesystem::path table_path(const std::filesystem::path& dir, std::string_view name);

// The whole file as text, or nullopt when it cannot be read.
std::optional<std::string> load_table_text(const std::filesystem::path& dir, std::string_view name);

// Typed lookups; nullopt for a missing column or a value of another type.
std::optional<int> int_at(const TableRow& row, std::string_view column);
std::optional<float> float_at(const TableRow& row, std::string_view column);

}  // namespace pk::tables
