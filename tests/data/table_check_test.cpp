// The load check of the monster tables: the shipped set passes; each kind of fault is
// rejected with its file, line and column.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "battle/monster.h"
#include "battle/monster_ctr.h"
#include "data/data_manager.h"
#include "data/monster_tables.h"
#include "data/table_check.h"
#include "platform/files.h"
#include "record_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pk::TableFault;

// The check's limits are the battle's own.
static_assert(Monster_Ctr::k_per_kind == pk::tables::k_pool_per_kind);
// Checked while compiling, so changing the number of wave slots on one side alone breaks the
// build.
static_assert(Monster_Ctr::k_wave_slots == Data_Manager::k_wave_slots);

// The check adds this base to a row's HP to see whether a monster would have any hit points. With
// a base of 15, HP -14 leaves one and passes, while -15 leaves none and is a fault.
TEST(TableCheck, TheBaseHitPointsAreTheMonsters) { EXPECT_EQ(Monster()._BaseHp, float(pk::tables::k_base_hp)); }

// Line ends are dropped, and a final newline gives no extra empty entry. A file that cannot be
// opened gives an empty list, so the callers that index the header need the file to exist.
std::vector<std::string> read_lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Replaces the whole file and ends each line with a newline, the last one included.
void write_lines(const fs::path& p, const std::vector<std::string>& lines) {
    std::ofstream out(p);
    for (const auto& l : lines) out << l << '\n';
}

// Splits at every comma, with no notion of quotes. Empty fields in the middle are kept, but one
// after a final comma is lost: "1,2," gives two fields.
std::vector<std::string> split_commas(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream ss(line);
    for (std::string f; std::getline(ss, f, ',');) out.push_back(f);
    return out;
}

std::string join_commas(const std::vector<std::string>& fields) {
    std::string s;
    for (size_t i = 0; i < fields.size(); ++i) s += (i ? "," : "") + fields[i];
    return s;
}

// A copy of the shipped tables to break one piece at a time.
struct TableCopy {
    // Each TableCopy has a folder of its own, so damage done in one case reaches neither the
    // shipped tables nor the next case.
    pk_test::TempDir dir;
    TableCopy() { fs::copy(pk_test::shipped_tables(), dir.path()); }
    fs::path file(const std::string& name) const { return dir / (name + ".csv"); }

    // Sets the field under `column` on 1-based `line` of the table.
    void set(const std::string& name, int line, const std::string& column, const std::string& value) {
        auto lines = read_lines(file(name));
        auto header = split_commas(lines[0]);
        auto fields = split_commas(lines[line - 1]);
        // The column is looked up by its header name, so a case does not depend on column order.
        // An unknown name gives an index one past the header, and at() then throws for a row of
        // the header's width instead of changing another field.
        size_t j = std::find(header.begin(), header.end(), column) - header.begin();
        fields.at(j) = value;
        lines[line - 1] = join_commas(fields);
        write_lines(file(name), lines);
    }
    // Gives the field as text. Cases use it to shift a shipped count by a known amount, such as
    // Total plus one, without repeating the shipped number.
    std::string get(const std::string& name, int line, const std::string& column) const {
        auto lines = read_lines(file(name));
        auto header = split_commas(lines[0]);
        size_t j = std::find(header.begin(), header.end(), column) - header.begin();
        return split_commas(lines[line - 1]).at(j);
    }
    void drop_last_line(const std::string& name) {
        // The header counts as a line too: a table of 30 waves has 31 lines and is left with 29
        // data rows.
        auto lines = read_lines(file(name));
        lines.pop_back();
        write_lines(file(name), lines);
    }
};

TEST(TableCheck, ShippedTablesPass) {
    // The set is checked twice: through the fault list, where each fault becomes its own test
    // failure, and through the command, whose status and text are compared. The 24 tables are one
    // wave table and five stat tables for each of four worlds.
    std::vector<TableFault> faults = pk::check_tables(pk_test::shipped_tables());
    for (const auto& f : faults) ADD_FAILURE() << pk::to_string(f);
    std::ostringstream out;
    EXPECT_EQ(pk::run_check_tables(pk_test::shipped_tables(), out), 0);
    EXPECT_EQ(out.str(), "ok: 24 tables\n");
}

// Lines and columns count from 1. A 0 column means the fault concerns the whole line or has no
// single field, and a 0 line as well means the whole file. `says` needs to be only a part of the
// message.
struct Expected {
    int line;
    int column;
    std::string says;
};

struct FaultCase {
    const char* what;
    std::function<void(TableCopy&)> damage;
    // One name serves every fault of the case, so the damage has to stay such that all its faults
    // fall in a single table.
    std::string file;
    std::vector<Expected> faults;  // every fault of the set, in the order the check finds them
};

void insert_line(TableCopy& t, const std::string& name, int before_line, const std::string& text) {
    auto lines = read_lines(t.file(name));
    lines.insert(lines.begin() + (before_line - 1), text);
    write_lines(t.file(name), lines);
}

// Wave tables: Wave, Total, Normal, Fast, Slow, Bomb, Group, WaveGold, WaveDia.
// Stat tables: Wave, HP, Att, Speed. Line 1 is the header, so wave w is on line w + 1.
// World 1: wave 4 is 13 = 12 + 1 fast; wave 15 (line 16) the mid boss; wave 30 the final boss.
TEST(TableCheck, EachFaultNamesFileLineAndColumn) {
    // Table names are kept without the extension, which file() adds. Faults carry the full file
    // name, so the expected names add ".csv" themselves.
    const std::string wave1 = "Wr1_MonsterType Count";
    const std::string normal1 = "Wr1_NormalMonsterStat";
    auto speed = [&](const char* value) { return [=](TableCopy& t) { t.set(normal1, 2, "Speed", value); }; };
    const FaultCase cases[] = {
        {"missing table", [](TableCopy& t) { fs::remove(t.file("Wr2_FastMonsterStat")); },
         "Wr2_FastMonsterStat.csv", {{0, 0, "missing"}}},
        {"header without a required column",
         [](TableCopy& t) {
             auto lines = read_lines(t.file("Wr1_NormalMonsterStat"));
             lines[0] = "Wave,HP,Att,Spd";
             write_lines(t.file("Wr1_NormalMonsterStat"), lines);
         },
         "Wr1_NormalMonsterStat.csv", {{1, 0, "\"Speed\""}}},
        {"a column named twice",
         [](TableCopy& t) {
             auto lines = read_lines(t.file("Wr2_NormalMonsterStat"));
             // The fault points at the second "HP", column 5, and names the first, column 2. Data
             // rows still have four fields, and that must not count as a further fault.
             lines[0] = "Wave,HP,Att,Speed,HP";
             write_lines(t.file("Wr2_NormalMonsterStat"), lines);
         },
         "Wr2_NormalMonsterStat.csv", {{1, 5, "\"HP\" is named twice (also column 2)"}}},
        {"integer Speed", [](TableCopy& t) { t.set("Wr3_SlowMonsterStat", 5, "Speed", "1"); },
         "Wr3_SlowMonsterStat.csv", {{5, 4, "integer"}}},
        {"Speed 0", speed("0.0"), normal1 + ".csv", {{2, 4, "above 0"}}},
        {"negative Speed", speed("-0.5"), normal1 + ".csv", {{2, 4, "above 0"}}},
        {"infinite Speed", speed("inf"), normal1 + ".csv", {{2, 4, "not a finite number"}}},
        {"Speed beyond a float", speed("1e39"), normal1 + ".csv", {{2, 4, "not a finite number"}}},
        {"NaN Speed", speed("nan"), normal1 + ".csv", {{2, 4, "not a finite number"}}},
        // A battle never ended: the monster stepped over the barrier's trigger.
        {"Speed too fast to meet the barrier", speed("1e38"), normal1 + ".csv", {{2, 4, "from 0.1 to 4.0"}}},
        {"Speed just too fast", speed("4.01"), normal1 + ".csv", {{2, 4, "from 0.1 to 4.0"}}},
        {"Speed too slow for a battle to end", speed("0.01"), normal1 + ".csv", {{2, 4, "from 0.1 to 4.0"}}},
        {"HP hard mode would overflow", [&](TableCopy& t) { t.set(normal1, 7, "HP", "2000000000"); },
         normal1 + ".csv", {{7, 2, "at most 100000000"}}},
        {"Att beyond its range", [](TableCopy& t) { t.set("Wr4_FastMonsterStat", 9, "Att", "1000001"); },
         "Wr4_FastMonsterStat.csv", {{9, 3, "at most 1000000"}}},
        {"HP leaving no hit points", [&](TableCopy& t) { t.set(normal1, 7, "HP", "-15"); },
         normal1 + ".csv", {{7, 2, "no hit points"}}},
        {"negative Att", [](TableCopy& t) { t.set("Wr4_FastMonsterStat", 9, "Att", "-1"); },
         "Wr4_FastMonsterStat.csv", {{9, 3, "cannot be negative"}}},
        {"real HP", [](TableCopy& t) { t.set("Wr1_BombMonsterStat", 3, "HP", "12.5"); },
         "Wr1_BombMonsterStat.csv", {{3, 2, "whole number"}}},
        {"text Att", [](TableCopy& t) { t.set("Wr4_GroupMonsterStat", 30, "Att", "lots"); },
         "Wr4_GroupMonsterStat.csv", {{30, 3, "not a number"}}},
        {"counts not adding up to Total",
         [&](TableCopy& t) { t.set(wave1, 5, "Total", std::to_string(std::stoi(t.get(wave1, 5, "Total")) + 1)); },
         wave1 + ".csv", {{5, 2, "Total"}}},
        {"counts whose sum passes the top of int",
         [&](TableCopy& t) {
             // The sum is 2147483647 + 1 = 2147483648, one more than an int holds. It has to be
             // added in a wider type, or the message could not show this number. Normal also
             // breaks the limit of 20 per kind, and that fault comes first.
             t.set(wave1, 5, "Normal", "2147483647");
             for (const char* kind : {"Slow", "Bomb", "Group"}) t.set(wave1, 5, kind, "0");
             t.set(wave1, 5, "Fast", "1");
             t.set(wave1, 5, "Total", "2147483647");
         },
         wave1 + ".csv",
         {{5, 3, "more than the 20 monsters"}, {5, 2, "Normal + Fast + Slow + Bomb + Group = 2147483648"}}},
        {"an ordinary wave of no monsters",
         [&](TableCopy& t) {
             // Both fields become 0 so that the counts still add up to Total, leaving the empty
             // wave as the only fault.
             t.set(wave1, 3, "Normal", "0");
             t.set(wave1, 3, "Total", "0");
         },
         wave1 + ".csv", {{3, 2, "never ends"}}},
        {"more of one kind than the pool holds",
         [&](TableCopy& t) {
             // Wave 29 as 46 = 21 + 10 + 5 + 4 + 6: one normal monster more than the pool.
             t.set(wave1, 30, "Normal", "21");
             t.set(wave1, 30, "Fast", "10");
             t.set(wave1, 30, "Slow", "5");
             t.set(wave1, 30, "Bomb", "4");
             t.set(wave1, 30, "Group", "6");
             t.set(wave1, 30, "Total", "46");
         },
         wave1 + ".csv", {{30, 3, "\"Normal\" is 21, more than the 20"}}},
        {"Group not a multiple of 3",
         [&](TableCopy& t) {
             // Wave 20 has groups; one more group monster and one more in Total keeps the sum.
             t.set(wave1, 21, "Group", std::to_string(std::stoi(t.get(wave1, 21, "Group")) + 1));
             t.set(wave1, 21, "Total", std::to_string(std::stoi(t.get(wave1, 21, "Total")) + 1));
         },
         wave1 + ".csv", {{21, 7, "multiple of 3"}}},
        {"negative count",
         [&](TableCopy& t) {
             const std::string w2 = "Wr2_MonsterType Count";
             // Lowering Total by the same 2 keeps the sum right only because this wave ships with
             // no fast monsters: 0 becomes -2.
             t.set(w2, 3, "Fast", "-2");
             t.set(w2, 3, "Total", std::to_string(std::stoi(t.get(w2, 3, "Total")) - 2));  // sum still adds up
         },
         "Wr2_MonsterType Count.csv", {{3, 4, "negative"}}},
        {"a payout hard mode cannot double", [&](TableCopy& t) { t.set(wave1, 8, "WaveGold", "1073741824"); },
         wave1 + ".csv", {{8, 8, "too large to double in hard mode"}}},
        {"a mid-boss row with monsters besides the boss",
         [&](TableCopy& t) {
             // Normal -1 marks the mid boss and stands for one monster, so with two fast ones a
             // Total of 3 looks consistent. The row is still refused twice, once for Total and
             // once for Fast, in column order.
             t.set(wave1, 16, "Fast", "2");
             t.set(wave1, 16, "Total", "3");
         },
         wave1 + ".csv", {{16, 2, "\"Total\" 1: the boss alone"}, {16, 4, "every other count 0"}}},
        {"a final-boss row with a normal monster", [&](TableCopy& t) { t.set(wave1, 31, "Normal", "1"); },
         wave1 + ".csv", {{31, 3, "every other count 0"}}},
        {"a second mid-boss row",
         [&](TableCopy& t) {
             for (auto [column, value] : {std::pair{"Total", "1"}, {"Normal", "-1"}, {"Fast", "0"}, {"Slow", "0"},
                                          {"Bomb", "0"}, {"Group", "0"}})
                 t.set(wave1, 11, column, value);
         },
         wave1 + ".csv", {{16, 3, "line 11 is already one"}}},
        {"world without its final-boss row",
         [&](TableCopy& t) {
             // Total stays 1, so the last row turns into a correct ordinary wave of one normal
             // monster. What remains wrong is that no row has Group -1, the mark of the final
             // boss.
             t.set("Wr4_MonsterType Count", 31, "Group", "0");
             t.set("Wr4_MonsterType Count", 31, "Normal", "1");
         },
         "Wr4_MonsterType Count.csv", {{31, 7, "final-boss"}}},
        {"final-boss row before the last row",
         [&](TableCopy& t) {
             // Wave 10 gets everything a final-boss row needs, and the shipped one on the last row
             // stays. Only the position of the new row is at fault.
             t.set("Wr3_MonsterType Count", 11, "Group", "-1");
             t.set("Wr3_MonsterType Count", 11, "Normal", "0");
             t.set("Wr3_MonsterType Count", 11, "Total", "1");
             for (const char* column : {"Fast", "Slow", "Bomb"}) t.set("Wr3_MonsterType Count", 11, column, "0");
         },
         "Wr3_MonsterType Count.csv", {{11, 7, "last row"}}},
        {"a world of 29 waves",
         [&](TableCopy& t) {
             auto lines = read_lines(t.file(wave1));
             lines.erase(lines.begin() + 9);
             write_lines(t.file(wave1), lines);
         },
         wave1 + ".csv", {{30, 0, "has 29 waves; every world has 30"}}},
        {"a wave whose first field was left empty, so it would vanish",
         [&](TableCopy& t) { t.set(wave1, 7, "Wave", ""); },
         wave1 + ".csv", {{7, 1, "first field is empty"}, {31, 0, "has 29 waves"}}},
        {"stat table shorter than the waves", [](TableCopy& t) { t.drop_last_line("Wr2_SlowMonsterStat"); },
         "Wr2_SlowMonsterStat.csv", {{30, 0, "every wave needs a stat row"}}},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps the damage from adding up.
        TableCopy tables;
        c.damage(tables);
        std::vector<TableFault> faults = pk::check_tables(tables.dir.path());
        // This has to stop the test when it fails, because the loop below reads both lists by the
        // same index. The message handles an empty fault list separately.
        ASSERT_EQ(faults.size(), c.faults.size()) << (faults.empty() ? "no fault" : pk::describe_table_faults(faults));
        for (size_t i = 0; i < faults.size(); ++i) {
            EXPECT_EQ(faults[i].file, c.file);
            EXPECT_EQ(faults[i].line, c.faults[i].line) << faults[i].message;
            EXPECT_EQ(faults[i].column, c.faults[i].column) << faults[i].message;
            EXPECT_NE(faults[i].message.find(c.faults[i].says), std::string::npos) << faults[i].message;
        }
    }
}

// Edits at the edge of what a battle takes, each still a valid set.
TEST(TableCheck, EditsWithinTheLimitsPass) {
    const std::string wave1 = "Wr1_MonsterType Count";
    const std::pair<const char*, std::function<void(TableCopy&)>> cases[] = {
        {"a byte-order mark before the header",
         [](TableCopy& t) {
             const fs::path file = t.file("Wr2_BombMonsterStat");
             const std::string text = pk::read_text_file(file).value();
             // The text is read before this line because opening the file for writing empties it.
             // Unless the three bytes are skipped on reading, they become part of the first
             // column's name.
             std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF" << text;
         }},
        {"HP leaving one hit point", [](TableCopy& t) { t.set("Wr1_NormalMonsterStat", 4, "HP", "-14"); }},
        {"the largest HP, Att and Speed, and the smallest Speed",
         [](TableCopy& t) {
             // HP, Att and the top Speed share one row. The lowest Speed needs the next row, since
             // a row has one Speed. The neighbours 1000001, 4.01 and 0.01 are refused in the fault
             // cases.
             t.set("Wr1_NormalMonsterStat", 4, "HP", "100000000");
             t.set("Wr1_NormalMonsterStat", 4, "Att", "1000000");
             t.set("Wr1_NormalMonsterStat", 4, "Speed", "4.0");
             t.set("Wr1_NormalMonsterStat", 5, "Speed", "0.1");
         }},
        {"Att 0", [](TableCopy& t) { t.set("Wr1_NormalMonsterStat", 4, "Att", "0"); }},
        {"the largest payout hard mode can double", [&](TableCopy& t) { t.set(wave1, 8, "WaveDia", "1073741823"); }},
        {"twenty of one kind",
         [&](TableCopy& t) {
             // 20 + 10 + 5 + 4 + 6 = 45. The limit of 20 holds for each kind, not for the wave's
             // total.
             t.set(wave1, 30, "Normal", "20");
             t.set(wave1, 30, "Fast", "10");
             t.set(wave1, 30, "Slow", "5");
             t.set(wave1, 30, "Bomb", "4");
             t.set(wave1, 30, "Group", "6");
             t.set(wave1, 30, "Total", "45");
         }},
        {"a line of empty fields between rows", [&](TableCopy& t) { insert_line(t, wave1, 10, ",,,,,,,,"); }},
        {"an extra stat row with a 100 000-character note",
         [](TableCopy& t) {
             auto lines = read_lines(t.file("Wr3_FastMonsterStat"));
             // A stat table may have more rows than there are waves and columns the check does not
             // ask for, here wave 31 and Note. The size of such a field must not matter either.
             lines[0] += ",Note";
             lines.push_back("31,400,20,1.5," + std::string(100000, 'x'));
             write_lines(t.file("Wr3_FastMonsterStat"), lines);
         }},
    };
    for (const auto& [what, edit] : cases) {
        SCOPED_TRACE(what);
        TableCopy tables;
        edit(tables);
        std::vector<TableFault> faults = pk::check_tables(tables.dir.path());
        EXPECT_TRUE(faults.empty()) << pk::describe_table_faults(faults);
    }
}

TEST(TableCheck, CommandLineListsEachFaultAndFails) {
    TableCopy tables;
    // The two faults are in different worlds, to show that the check goes on after the first
    // faulty table and lists them in table order.
    tables.set("Wr1_BombMonsterStat", 3, "HP", "12.5");
    tables.set("Wr3_SlowMonsterStat", 5, "Speed", "1");
    std::ostringstream out;
    EXPECT_NE(pk::run_check_tables(tables.dir.path(), out), 0);
    EXPECT_EQ(out.str(),
              "Wr1_BombMonsterStat.csv:3:2: \"HP\" is \"12.5\", a real number; write a whole number\n"
              "Wr3_SlowMonsterStat.csv:5:4: \"Speed\" is \"1\", which reads as an integer; write it with a "
              "decimal point, such as \"1.0\"\n");
}

// A file that is there but cannot be read says why, and nothing blocks on a pipe.
TEST(TableCheck, AnUnreadableTableSaysWhy) {
    // Each function damages the file and returns the text the fault must then carry. The shipped
    // file is removed first where another kind of entry takes its name. No one writes to the pipe
    // and /dev/zero has no end, so a check that simply opened and read them would hang.
    const std::pair<const char*, std::function<std::string(const fs::path&)>> cases[] = {
        {"missing", [](const fs::path& f) { fs::remove(f); return std::string("missing: every one of the 24 tables is required"); }},
        {"a folder", [](const fs::path& f) { fs::remove(f); fs::create_directory(f); return std::string("cannot be read: a folder, not a file"); }},
        {"a pipe", [](const fs::path& f) { fs::remove(f); ::mkfifo(f.c_str(), 0600); return std::string("cannot be read: a pipe, not a regular file"); }},
        {"the endless device", [](const fs::path& f) { fs::remove(f); fs::create_symlink("/dev/zero", f); return std::string("cannot be read: a device, not a regular file"); }},
        {"a loop of links", [](const fs::path& f) { fs::remove(f); fs::create_symlink(f, f); return std::string("cannot be read: a loop of symbolic links"); }},
        {"over the size limit",
         [](const fs::path& f) {
             // The limit is 16 x 1048576 = 16777216 bytes. Adding one byte more than that passes
             // it whatever the table's own size.
             std::ofstream(f, std::ios::binary | std::ios::app) << std::string((16u << 20) + 1, '\n');
             return std::string("cannot be read: larger than the limit of 16777216 bytes");
         }},
    };
    for (const auto& [what, damage] : cases) {
        SCOPED_TRACE(what);
        TableCopy tables;
        const std::string says = damage(tables.file("Wr2_FastMonsterStat"));
        std::vector<TableFault> faults = pk::check_tables(tables.dir.path());
        ASSERT_EQ(faults.size(), 1u) << pk::describe_table_faults(faults);
        // A fault with line and column 0 prints only the file name and the message. The "missing"
        // text already says that all 24 tables are required, so the ending is added just for the
        // texts that do not start with it.
        EXPECT_EQ(pk::to_string(faults[0]), "Wr2_FastMonsterStat.csv: " + says + (says.rfind("missing", 0) == 0 ? "" : "; every one of the 24 tables is required"));
    }
}

// A fault quotes a short, printable piece of a field however long or binary it is, and a
// header of any width is checked in one pass (100 000 columns took 5.6 s).
TEST(TableCheck, FaultsQuoteAShortPrintablePieceOfAField) {
    TableCopy tables;
    // The length 7 is given because the text contains a zero byte, where a plain literal would
    // end. 7 + 10 x 1048576 = 10485767, the size the message must state. The zero, \x01 and \xff
    // bytes are shown escaped, while \xc3\xa9 is one valid UTF-8 character and stays as it is.
    tables.set("Wr1_BombMonsterStat", 3, "HP", std::string("12\0\x01\xff\xc3\xa9", 7) + std::string(10u << 20, 'x'));
    auto lines = read_lines(tables.file("Wr2_BombMonsterStat"));
    // The header has four columns, so c0 is column 5 and c7 is column 12. After 200000 added names
    // the repeated c7 is column 4 + 200000 + 1 = 200005.
    for (int c = 0; c < 200000; ++c) lines[0] += ",c" + std::to_string(c);
    lines[0] += ",c7";
    write_lines(tables.file("Wr2_BombMonsterStat"), lines);
    std::ostringstream out;
    EXPECT_NE(pk::run_check_tables(tables.dir.path(), out), 0);
    const std::string text = out.str();
    // The bound covers both faults together, though one field alone is over 10 MB.
    EXPECT_LT(text.size(), 600u);
    EXPECT_NE(text.find("Wr1_BombMonsterStat.csv:3:2: \"HP\" is \"12\\x00\\x01\\xff\xc3\xa9xxx"), std::string::npos) << text;
    EXPECT_NE(text.find("... (10485767 bytes)\", not a number"), std::string::npos) << text;
    EXPECT_NE(text.find("Wr2_BombMonsterStat.csv:1:200005: column \"c7\" is named twice (also column 12)"), std::string::npos) << text;
}

TEST(TableCheck, EmptyOrHeaderOnlyTableIsAFault) {
    TableCopy tables;
    // With only a header there is one fault for the whole file, without line or column, and no
    // second one about waves lacking a stat row.
    write_lines(tables.file("Wr1_FastMonsterStat"), {"Wave,HP,Att,Speed"});
    std::vector<TableFault> faults = pk::check_tables(tables.dir.path());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(pk::to_string(faults[0]), "Wr1_FastMonsterStat.csv: has no data rows");
}

// The shipped curve keeps the shape the README promises: per world 30 waves with the mid boss
// at 15 and the final boss last, normal monsters tougher every wave and every world, payouts
// that never shrink with the wave, and the win paying most.
TEST(TableCheck, ShippedCurveRisesAcrossWavesAndWorlds) {
    pk_test::RecordingPrefs prefs;
    pk::UtcClock clock;
    Data_Manager dm;
    // No runtime is used here, so the record gets its store and clock by hand. Both are declared
    // before it and so outlive it. The folder must be set before ReadMonsterType() reads from it.
    dm.bind(prefs, clock);
    dm.table_dir = pk_test::shipped_tables();
    dm.ReadMonsterType();
    int previous_world_first_hp = 0;
    for (int world = 1; world <= 4; ++world) {
        SCOPED_TRACE("world " + std::to_string(world));
        const Table& waves = *dm.wave_table(world);
        // Stops the test on a wrong size, since rows 14 and 29 are indexed next. Worlds count from
        // 1 but rows from 0, so these are waves 15 and 30.
        ASSERT_EQ(waves.size(), 30u);
        // -1 under Normal marks the mid boss and -1 under Group the final boss. A field without an
        // integer gives an empty result, which does not equal -1 and fails too.
        EXPECT_EQ(pk::tables::int_at(waves[14], "Normal"), -1);
        EXPECT_EQ(pk::tables::int_at(waves[29], "Group"), -1);
        int gold = 0;
        for (int r = 0; r < 29; ++r) {
            // The mid boss's payout is left out, so wave 16 is compared with wave 14. Equal
            // payouts are allowed up to wave 29; the final wave must then pay strictly more.
            if (r == 14) continue;
            const int g = *pk::tables::int_at(waves[r], "WaveGold");
            EXPECT_GE(g, gold) << "wave " << r + 1;
            gold = g;
        }
        EXPECT_GT(*pk::tables::int_at(waves[29], "WaveGold"), gold);
        int hp = 0;
        // Unlike the payouts, hit points are compared over all 30 rows, boss waves included, and
        // must rise each time. Starting from 0 also requires wave 1 to be positive.
        for (int r = 0; r < 30; ++r) {
            const int h = dm.monster_stats(0, r, world)->HP;
            EXPECT_GT(h, hp) << "wave " << r + 1;
            hp = h;
        }
        const int first_hp = dm.monster_stats(0, 0, world)->HP;
        // Only the first waves of two worlds are compared, so a new world may start below the last
        // wave of the one before.
        EXPECT_GT(first_hp, previous_world_first_hp);
        previous_world_first_hp = first_hp;
    }
}

}  // namespace
