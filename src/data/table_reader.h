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
// with no field or an empty first field is skipped). `skipped` lists the lines dropped for an
// empty first field although another field holds text: a row that silently vanishes.
struct SplitText {
    int lines = 0;
    std::vector<std::string> header;
    std::vector<SplitLine> rows;
    std::vector<int> skipped;
};

// The separators as written. The reader cuts with plain loops that give exactly the splits
// these expressions give (tests compare them); a regular-expression engine recurses once per
// character on the field separator's look-ahead and exhausts the stack on a long line.
// Lines: a CR LF pair, an LF CR pair, a lone LF or a lone CR, tried in that order.
constexpr std::string_view k_line_split_re = "\r\n|\n\r|\n|\r";
// Fields: a comma followed by an even number of double quotes up to the end of the line, that
// is, a comma outside double quotes.
constexpr std::string_view k_split_re = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";
constexpr char k_trim_char = '"';

// Every piece between separators, empty ones included (a trailing comma gives an empty last field).
std::vector<std::string> split_lines(std::string_view text);
std::vector<std::string> split_fields(std::string_view line);

// A UTF-8 byte-order mark at the start of the text is not part of the first column's name.
SplitText split_text(std::string_view text);

// A raw field as stored: quotes trimmed from both ends, backslashes removed, then typed.
TableValue read_field(std::string_view raw);

// The whole reader: header names from line 0, one row per kept data line, field j under
// column j while both exist.
Table read_text(std::string_view text);

// Where a named table lives: `dir`/<name>.csv (the wave tables' names contain a space).
std::filesystem::path table_path(const std::filesystem::path& dir, std::string_view name);

// The whole file as text, or nullopt when it cannot be read, with the reason in `why`.
std::optional<std::string> load_table_text(const std::filesystem::path& dir, std::string_view name,
                                           std::string* why = nullptr);

// Typed lookups; nullopt for a missing column or a value of another type.
std::optional<int> int_at(const TableRow& row, std::string_view column);
std::optional<float> float_at(const TableRow& row, std::string_view column);

}  // namespace pk::tables
