/*
 * Checks the monster tables world by world and gathers the faults in one list instead of stopping
 * at the first. A world's wave table goes first, because its row count is the least number of rows
 * its stat tables may have. Each table is split into a header and rows, its required columns are
 * located by name, and the fields are read through typed helpers that report a bad field and
 * return nothing. FileCheck ties a file name to the shared list, so faults come out in table
 * order. The entry points at the end load the texts and present the result.
 */
#include "data/table_check.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "data/table_reader.h"

namespace pk {
namespace {

using tables::SplitText;

std::string file_name(int index) { return std::string(tables::k_table_names[index]) + ".csv"; }

// A field as a message shows it: at most k_shown_bytes, with control characters (NUL too) and
// bytes that are not UTF-8 written as \xNN, so a fault stays one short, printable line.
constexpr size_t k_shown_bytes = 200;

// Takes the length from the high bits of the lead byte, then wants 10 as the top bits of each
// following byte. Returns 0 when the lead byte fits no pattern or the sequence is cut short. For
// 0xC3, b >> 5 is 6, so two bytes are expected.
size_t utf8_length(std::string_view s, size_t at) {
    const auto b = static_cast<unsigned char>(s[at]);
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || at + n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 0;
    return n;
}

std::string shown(std::string_view s) {
    static constexpr char k_hex[] = "0123456789abcdef";
    std::string out;
    size_t at = 0;
    // The limit counts input bytes, not output: 200 control bytes become 800 characters. A
    // multi-byte character is copied whole, so one of four bytes starting at offset 199 still goes
    // in and the loop ends at 203.
    while (at < s.size() && at < k_shown_bytes) {
        const auto b = static_cast<unsigned char>(s[at]);
        const size_t n = utf8_length(s, at);
        if (n > 1) {
            out.append(s.substr(at, n));
            at += n;
            continue;
        }
        // Anything else is escaped one byte at a time, so decoding resumes at the very next byte
        // after a broken sequence. A line feed comes out as \x0a.
        if (n == 1 && b >= 0x20 && b != 0x7F) {
            out.push_back(static_cast<char>(b));
        } else {
            out += "\\x";
            out.push_back(k_hex[b >> 4]);
            out.push_back(k_hex[b & 0xF]);
        }
        ++at;
    }
    // Input left over means the text was cut; the number given is the size of the whole field, not
    // of the rest.
    if (at < s.size()) out += "... (" + std::to_string(s.size()) + " bytes)";
    return out;
}

std::string in_quotes(std::string_view s) { return "\"" + shown(s) + "\""; }

// Collects the faults of one file.
struct FileCheck {
    std::string file;
    // A reference to the caller's list, which must outlive this object; successive files append to
    // the same vector.
    std::vector<TableFault>& out;

    void fault(int line, int column, std::string message) {
        out.push_back({file, line, column, std::move(message)});
    }
};

// Header position of each required column, -1 where the header lacks it (and says so).
template <size_t N>
std::array<int, N> find_columns(FileCheck& check, const SplitText& split,
                                const std::array<std::string_view, N>& names) {
    // Positions are 0-based here and become 1-based only in messages. A missing column is reported
    // once, on the header line, and its -1 then keeps field_at quiet on the rows.
    std::array<int, N> at{};
    for (size_t c = 0; c < N; ++c) {
        auto it = std::find(split.header.begin(), split.header.end(), names[c]);
        at[c] = it == split.header.end() ? -1 : static_cast<int>(it - split.header.begin());
        if (at[c] < 0) check.fault(1, 0, "header has no column " + in_quotes(names[c]));
    }
    return at;
}

// The check reads a column's first position and the reader its last: a name twice is refused.
// One pass with a map, so a header of any width is checked in time linear in it.
void check_header(FileCheck& check, const SplitText& split) {
    const auto& header = split.header;
    // The keys are views into split.header, so the header must not change while the map is in use.
    std::unordered_map<std::string_view, size_t> first;
    first.reserve(header.size());
    for (size_t j = 0; j < header.size(); ++j) {
        // try_emplace leaves an existing entry alone, so later repeats all refer to the first
        // position. With "HP" at indexes 0 and 2, the fault is at column 3 and names column 1.
        const auto [seen, fresh] = first.try_emplace(header[j], j);
        if (!fresh)
            check.fault(1, static_cast<int>(j) + 1,
                        "column " + in_quotes(header[j]) + " is named twice (also column " +
                            std::to_string(seen->second + 1) + ")");
    }
}

// The raw field of a kept line under header position j, or a fault when the line is too short.
const std::string* field_at(FileCheck& check, const tables::SplitLine& line, int j, std::string_view name) {
    // The header check has already reported this column; a fault here would repeat it for every
    // row.
    if (j < 0) return nullptr;
    if (static_cast<size_t>(j) >= line.fields.size()) {
        check.fault(line.number, j + 1, "no value for column " + in_quotes(name));
        return nullptr;
    }
    // Points into the line, so it is valid only as long as the split text is.
    return &line.fields[j];
}

// Accepts a field only when read_field yields an int, without converting, so a real is refused
// even if its value is whole. An empty result means the fault is already reported or the column is
// missing from the header.
std::optional<int> expect_int(FileCheck& check, const tables::SplitLine& line, int j, std::string_view name) {
    const std::string* raw = field_at(check, line, j, name);
    if (!raw) return std::nullopt;
    TableValue v = tables::read_field(*raw);
    if (const int* i = std::get_if<int>(&v)) return *i;
    if (std::holds_alternative<float>(v))
        check.fault(line.number, j + 1, in_quotes(name) + " is " + in_quotes(*raw) + ", a real number; write a whole number");
    else
        check.fault(line.number, j + 1, in_quotes(name) + " is " + in_quotes(*raw) + ", not a number");
    return std::nullopt;
}

// The mirror of expect_int: the type that read_field picks decides, not the value. "2" is refused
// although a float could hold it, while "2.0" passes.
std::optional<float> expect_real(FileCheck& check, const tables::SplitLine& line, int j, std::string_view name) {
    const std::string* raw = field_at(check, line, j, name);
    if (!raw) return std::nullopt;
    TableValue v = tables::read_field(*raw);
    if (const float* f = std::get_if<float>(&v)) return *f;
    if (std::holds_alternative<int>(v))
        check.fault(line.number, j + 1,
                    in_quotes(name) + " is " + in_quotes(*raw) + ", which reads as an integer; write it with a decimal point, such as \"1.0\"");
    else
        check.fault(line.number, j + 1, in_quotes(name) + " is " + in_quotes(*raw) + ", not a finite number");
    return std::nullopt;
}

// Splits a present file; reports a missing, unreadable or empty one. nullopt when nothing more
// can be checked.
std::optional<SplitText> open_file(FileCheck& check, const std::optional<std::string>& text, const std::string& why) {
    // No text means no line to point at, so these faults carry line and column 0 and show the file
    // name alone.
    if (!text) {
        if (why.empty() || why == "missing")
            check.fault(0, 0, "missing: every one of the 24 tables is required");
        else
            check.fault(0, 0, "cannot be read: " + why + "; every one of the 24 tables is required");
        return std::nullopt;
    }
    SplitText split = tables::split_text(*text);
    // Header faults and skipped lines are reported before the test for rows, so a table without
    // data still gets them.
    check_header(check, split);
    for (int line : split.skipped)
        check.fault(line, 1, "the first field is empty, so the reader would skip this line; fill it in or delete the line");
    // Callers use rows.back() without testing, so a returned split must have at least one row.
    if (split.rows.empty()) {
        check.fault(0, 0, "has no data rows");
        return std::nullopt;
    }
    return split;
}

// The order must match k_wave_columns, because these values index the names, the positions and the
// row values alike: Bomb is 4 and k_wave_columns[4] is "Bomb". Fast comes before Slow here, unlike
// in the stat-kind order, so the two numberings cannot be mixed.
enum WaveColumn { Total, Normal, Fast, Slow, Bomb, Group, WaveGold, WaveDia };
constexpr std::array<WaveColumn, 5> k_kinds = {Normal, Fast, Slow, Bomb, Group};

// A boss row spawns its boss alone: "Total" 1 and every other count 0 besides its marker.
void check_boss_row(FileCheck& check, const tables::SplitLine& line, const std::array<int, 8>& at,
                    const std::array<int, 8>& v, bool final_boss) {
    const auto& names = tables::k_wave_columns;
    // The caller passes only rows with exactly one marker, so the other boss column is judged as a
    // plain count. With "Total" 1, "Normal" -1 and "Group" 3, the one fault is on "Group".
    const WaveColumn marker = final_boss ? Group : Normal;
    const std::string form = final_boss ? "a final-boss row (\"Group\" -1)" : "a mid-boss row (\"Normal\" -1)";
    if (v[Total] != 1)
        check.fault(line.number, at[Total] + 1,
                    "\"Total\" is " + std::to_string(v[Total]) + " but " + form + " has \"Total\" 1: the boss alone");
    for (WaveColumn c : k_kinds) {
        if (c == marker || v[c] == 0) continue;
        check.fault(line.number, at[c] + 1,
                    in_quotes(names[c]) + " is " + std::to_string(v[c]) + " but " + form + " has every other count 0");
    }
}

// An ordinary wave: counts within the pool, groups in threes, a sum (in 64 bits) equal to "Total".
void check_ordinary_row(FileCheck& check, const tables::SplitLine& line, const std::array<int, 8>& at,
                        const std::array<int, 8>& v) {
    const auto& names = tables::k_wave_columns;
    // Exactly 20 passes and 21 does not. The limit holds for each kind separately, not for the
    // wave's sum.
    for (WaveColumn c : k_kinds)
        if (v[c] > tables::k_pool_per_kind)
            check.fault(line.number, at[c] + 1,
                        in_quotes(names[c]) + " is " + std::to_string(v[c]) + ", more than the " +
                            std::to_string(tables::k_pool_per_kind) + " monsters of one kind a battle holds");
    if (v[Group] % 3 != 0)
        check.fault(line.number, at[Group] + 1, "\"Group\" is " + std::to_string(v[Group]) + ", not a multiple of 3 (groups arrive in threes)");
    // Counts over the pool limit are reported but still added up, and five large ints could
    // overflow an int.
    int64_t sum = 0;
    for (WaveColumn c : k_kinds) sum += v[c];
    // A zero total is tested first and gets only its own message, even when the counts disagree
    // with it. Total 12 with Normal 6, Fast 3 and Group 3 passes.
    if (v[Total] == 0)
        check.fault(line.number, at[Total] + 1, "\"Total\" is 0: a wave without monsters never ends");
    else if (sum != v[Total])
        check.fault(line.number, at[Total] + 1, "\"Total\" is " + std::to_string(v[Total]) +
                                                     " but Normal + Fast + Slow + Bomb + Group = " + std::to_string(sum));
}

// Checks a wave table; returns its number of rows (waves), 0 when it could not be read.
int check_wave_table(FileCheck& check, int world, const std::optional<std::string>& text, const std::string& why) {
    std::optional<SplitText> split = open_file(check, text, why);
    if (!split) return 0;
    const auto& names = tables::k_wave_columns;
    auto at = find_columns(check, *split, names);

    const int rows = static_cast<int>(split->rows.size());
    // A wrong count does not end the check: the rows present are still examined, and their real
    // number, not 30, is what the stat tables are later compared with.
    if (rows != tables::k_waves_per_world)
        check.fault(split->rows.back().number, 0,
                    "has " + std::to_string(rows) + " waves; every world has " + std::to_string(tables::k_waves_per_world));
    // Points into split->rows, which must not be altered during the loop.
    const tables::SplitLine* mid_boss_line = nullptr;
    for (int r = 0; r < rows; ++r) {
        const tables::SplitLine& line = split->rows[r];
        std::array<int, names.size()> v{};
        bool complete = true;
        // All eight fields are read before the row is given up, so three bad fields give three
        // faults at once. The 0 put in for a bad value is only filler.
        for (size_t c = 0; c < names.size(); ++c) {
            std::optional<int> value = expect_int(check, line, at[c], names[c]);
            complete = complete && value.has_value();
            v[c] = value.value_or(0);
        }
        // The rules below compare columns with each other, and filler zeros would raise false
        // faults. Past this point every at[c] is a valid position.
        if (!complete) continue;

        // Only -1 counts as a marker; -2 in the same column falls through to the negative check.
        const bool mid_boss = v[Normal] == tables::k_boss_marker;
        const bool final_boss = v[Group] == tables::k_boss_marker;
        auto col = [&](int c) { return at[c] + 1; };
        if (mid_boss && final_boss)
            check.fault(line.number, col(Group), "a row cannot be both the mid-boss row (\"Normal\" -1) and the final-boss row (\"Group\" -1)");
        for (int c : {Total, Normal, Fast, Slow, Bomb, Group, WaveGold, WaveDia}) {
            const bool marker = (c == Normal && mid_boss) || (c == Group && final_boss);
            if (v[c] < 0 && !marker)
                check.fault(line.number, col(c), in_quotes(names[c]) + " is " + std::to_string(v[c]) +
                                                     "; it cannot be negative (only \"Normal\" and \"Group\" take -1, as boss markers)");
        }
        // Compares with half of INT_MAX, 1073741823, instead of doubling the value, since the
        // doubling itself could overflow.
        for (int c : {WaveGold, WaveDia})
            if (v[c] > INT_MAX / tables::k_hard_reward_factor)
                check.fault(line.number, col(c), in_quotes(names[c]) + " is " + std::to_string(v[c]) +
                                                     ", too large to double in hard mode (at most " +
                                                     std::to_string(INT_MAX / tables::k_hard_reward_factor) + ")");
        // "Last" means the last kept row: lines skipped for an empty first field do not count.
        if (final_boss && r != rows - 1)
            check.fault(line.number, col(Group), "the final-boss row (\"Group\" -1) must be the last row");
        if (mid_boss && !final_boss) {
            // The pool holds one mid boss; boss waves keep their slot, so a second row would restart it.
            if (mid_boss_line)
                check.fault(line.number, col(Normal), "a world has one mid-boss row; line " +
                                                          std::to_string(mid_boss_line->number) + " is already one");
            // Moves on to the newest mid-boss row, so a third one names the second, not the first.
            mid_boss_line = &line;
        }
        // Exactly one marker makes a boss row and none an ordinary one. A row with both has been
        // reported above and fits neither form, so it gets no further check.
        if (mid_boss != final_boss)
            check_boss_row(check, line, at, v, final_boss);
        else if (!mid_boss)
            check_ordinary_row(check, line, at, v);
    }

    // Looks at the last row again on its own, because the loop drops incomplete rows: a missing
    // final boss is still reported when, say, "WaveGold" is bad there. A "Group" that is absent or
    // not an integer has its fault already and adds none here.
    const tables::SplitLine& last = split->rows.back();
    if (at[Group] >= 0 && static_cast<size_t>(at[Group]) < last.fields.size()) {
        TableValue group = tables::read_field(last.fields[at[Group]]);
        const int* g = std::get_if<int>(&group);
        if (g && *g != tables::k_boss_marker)
            check.fault(last.number, at[Group] + 1, "world " + std::to_string(world) +
                                                        " has no final-boss row: the last row must have \"Group\" -1");
    }
    return rows;
}

// Rows are judged one by one, and a bad field does not stop the other two from being checked.
// `waves` is 0 when the wave table could not be read; the row-count test then cannot fail, so that
// one fault does not spread to five more files.
void check_stat_table(FileCheck& check, int waves, const std::optional<std::string>& text, const std::string& why) {
    std::optional<SplitText> split = open_file(check, text, why);
    if (!split) return;
    const auto& int_names = tables::k_stat_int_columns;
    // at[0] and at[1] follow the order of k_stat_int_columns, "HP" then "Att"; reordering that
    // array would swap the two checks below.
    auto at = find_columns(check, *split, int_names);
    const std::array<std::string_view, 1> real_names = {tables::k_stat_real_column};
    auto real_at = find_columns(check, *split, real_names);

    for (const tables::SplitLine& line : split->rows) {
        // Adds in 64 bits, since a value near INT_MAX plus the base would overflow an int. -15
        // gives 0 and is refused, while -14 leaves one hit point and passes.
        if (std::optional<int> hp = expect_int(check, line, at[0], "HP");
            hp && int64_t(tables::k_base_hp) + *hp <= 0)
            check.fault(line.number, at[0] + 1,
                        "\"HP\" is " + std::to_string(*hp) + ": with the base of " + std::to_string(tables::k_base_hp) +
                            " the monster would have no hit points (write more than " + std::to_string(-tables::k_base_hp) + ")");
        else if (hp && *hp > tables::k_max_hp)
            check.fault(line.number, at[0] + 1,
                        "\"HP\" is " + std::to_string(*hp) + "; at most " + std::to_string(tables::k_max_hp) +
                            " (hard mode multiplies it by 9)");
        // 0 is allowed: such a monster does no damage but breaks nothing here.
        if (std::optional<int> att = expect_int(check, line, at[1], "Att"); att && *att < 0)
            check.fault(line.number, at[1] + 1, "\"Att\" is " + std::to_string(*att) + "; an attack cannot be negative (it would heal the wizard)");
        else if (att && *att > tables::k_max_att)
            check.fault(line.number, at[1] + 1,
                        "\"Att\" is " + std::to_string(*att) + "; at most " + std::to_string(tables::k_max_att) +
                            " (hard mode doubles it)");
        // Zero and below get their own message; a small positive value such as 0.05 goes on to the
        // range test. The messages show the field as written rather than the parsed float.
        // Indexing it is valid because speed has a value only after field_at found the field.
        if (std::optional<float> speed = expect_real(check, line, real_at[0], real_names[0]); speed && !(*speed > 0))
            check.fault(line.number, real_at[0] + 1,
                        "\"Speed\" is " + shown(line.fields[real_at[0]]) + "; it must be above 0, or the monster never arrives");
        else if (speed && (*speed < tables::k_min_speed || *speed > tables::k_max_speed))
            check.fault(line.number, real_at[0] + 1,
                        "\"Speed\" is " + shown(line.fields[real_at[0]]) + "; it must be from 0.1 to 4.0: slower and a "
                        "battle drags on for hours, faster and the monster steps over the barrier and walks on for ever");
    }
    const int rows = static_cast<int>(split->rows.size());
    // Extra rows are accepted: 31 rows for 30 waves pass, 29 do not.
    if (rows < waves)
        check.fault(split->rows.back().number, 0,
                    "has " + std::to_string(rows) + " rows but its world has " + std::to_string(waves) +
                        " waves; every wave needs a stat row");
}

}  // namespace

// A column is shown only together with a line, giving forms such as "Wr1_BombMonsterStat.csv:5:2:
// ..." or just the name and message.
std::string to_string(const TableFault& fault) {
    std::string s = fault.file;
    if (fault.line > 0) s += ":" + std::to_string(fault.line);
    if (fault.line > 0 && fault.column > 0) s += ":" + std::to_string(fault.column);
    return s + ": " + fault.message;
}

std::vector<TableFault> check_table_texts(
    const std::array<std::optional<std::string>, tables::k_table_count>& texts,
    const std::array<std::string, tables::k_table_count>& why) {
    std::vector<TableFault> faults;
    for (int world = 1; world <= tables::k_world_count; ++world) {
        // World 2 has its wave table at index 6 and its stat tables at 7 to 11; texts, reasons and
        // file names share that index.
        const int wave_index = tables::wave_table_index(world);
        FileCheck wave_check{file_name(wave_index), faults};
        const int waves = check_wave_table(wave_check, world, texts[wave_index], why[wave_index]);
        for (int kind = 0; kind < tables::k_stat_kinds; ++kind) {
            const int index = tables::stat_table_index(world, kind);
            FileCheck stat_check{file_name(index), faults};
            check_stat_table(stat_check, waves, texts[index], why[index]);
        }
    }
    return faults;
}

std::vector<TableFault> check_tables(const std::filesystem::path& dir) {
    std::array<std::optional<std::string>, tables::k_table_count> texts;
    std::array<std::string, tables::k_table_count> why;
    // Each text and its reason go into the same slot, in k_table_names order, which
    // check_table_texts relies on to match them to files.
    for (int i = 0; i < tables::k_table_count; ++i) texts[i] = tables::load_table_text(dir, tables::k_table_names[i], &why[i]);
    return check_table_texts(texts, why);
}

// Meant for a list that is not empty, since the first line says the game cannot start whatever the
// count. Each fault brings its own leading line break, so the message ends without one.
std::string describe_table_faults(const std::vector<TableFault>& faults) {
    std::string s = "The monster tables have " + std::to_string(faults.size()) +
                    (faults.size() == 1 ? " fault" : " faults") + "; the game cannot start:";
    for (const TableFault& f : faults) s += "\n  " + to_string(f);
    return s;
}

// Faults go to the same stream as the success line, so a caller should tell the outcomes apart by
// the result.
int run_check_tables(const std::filesystem::path& dir, std::ostream& out) {
    std::vector<TableFault> faults = check_tables(dir);
    if (faults.empty()) {
        out << "ok: " << tables::k_table_count << " tables\n";
        return 0;
    }
    for (const TableFault& f : faults) out << to_string(f) << '\n';
    return 1;
}

}  // namespace pk
