// The load check of the monster tables: the shipped set passes; each kind of fault is
// rejected with its file, line and column.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "data/data_manager.h"
#include "data/monster_tables.h"
#include "data/table_check.h"
#include "record_fixture.h"
#include "../platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pk::TableFault;

std::vector<std::string> read_lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void write_lines(const fs::path& p, const std::vector<std::string>& lines) {
    std::ofstream out(p);
    for (const auto& l : lines) out << l << '\n';
}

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
    pk_test::TempDir dir;
    TableCopy() { fs::copy(pk_test::shipped_tables(), dir.path()); }
    fs::path file(const std::string& name) const { return dir / (name + ".csv"); }

    // Sets the field under `column` on 1-based `line` of the table.
    void set(const std::string& name, int line, const std::string& column, const std::string& value) {
        auto lines = read_lines(file(name));
        auto header = split_commas(lines[0]);
        auto fields = split_commas(lines[line - 1]);
        size_t j = std::find(header.begin(), header.end(), column) - header.begin();
        fields.at(j) = value;
        lines[line - 1] = join_commas(fields);
        write_lines(file(name), lines);
    }
    std::string get(const std::string& name, int line, const std::string& column) const {
        auto lines = read_lines(file(name));
        auto header = split_commas(lines[0]);
        size_t j = std::find(header.begin(), header.end(), column) - header.begin();
        return split_commas(lines[line - 1]).at(j);
    }
    void drop_last_line(const std::string& name) {
        auto lines = read_lines(file(name));
        lines.pop_back();
        write_lines(file(name), lines);
    }
};

TEST(TableCheck, ShippedTablesPass) {
    std::vector<TableFault> faults = pk::check_tables(pk_test::shipped_tables());
    for (const auto& f : faults) ADD_FAILURE() << pk::to_string(f);
    std::ostringstream out;
    EXPECT_EQ(pk::run_check_tables(pk_test::shipped_tables(), out), 0);
    EXPECT_EQ(out.str(), "ok: 24 tables\n");
}

struct FaultCase {
    const char* what;
    std::function<void(TableCopy&)> damage;
    std::string file;
    int line;
    int column;
    std::string says;
};

// Wave tables: Wave, Total, Normal, Fast, Slow, Bomb, Group, WaveGold, WaveDia.
// Stat tables: Wave, HP, Att, Speed. Line 1 is the header, so wave w is on line w + 1.
TEST(TableCheck, EachFaultNamesFileLineAndColumn) {
    const std::string wave1 = "Wr1_MonsterType Count";
    const FaultCase cases[] = {
        {"missing table", [](TableCopy& t) { fs::remove(t.file("Wr2_FastMonsterStat")); },
         "Wr2_FastMonsterStat.csv", 0, 0, "missing"},
        {"header without a required column",
         [](TableCopy& t) {
             auto lines = read_lines(t.file("Wr1_NormalMonsterStat"));
             lines[0] = "Wave,HP,Att,Spd";
             write_lines(t.file("Wr1_NormalMonsterStat"), lines);
         },
         "Wr1_NormalMonsterStat.csv", 1, 0, "\"Speed\""},
        {"integer Speed", [](TableCopy& t) { t.set("Wr3_SlowMonsterStat", 5, "Speed", "1"); },
         "Wr3_SlowMonsterStat.csv", 5, 4, "integer"},
        {"real HP", [](TableCopy& t) { t.set("Wr1_BombMonsterStat", 3, "HP", "12.5"); },
         "Wr1_BombMonsterStat.csv", 3, 2, "whole number"},
        {"text Att", [](TableCopy& t) { t.set("Wr4_GroupMonsterStat", 30, "Att", "lots"); },
         "Wr4_GroupMonsterStat.csv", 30, 3, "not a number"},
        {"counts not adding up to Total",
         [&](TableCopy& t) { t.set(wave1, 5, "Total", std::to_string(std::stoi(t.get(wave1, 5, "Total")) + 1)); },
         wave1 + ".csv", 5, 2, "Total"},
        {"Group not a multiple of 3",
         [&](TableCopy& t) {
             // Wave 20 has groups; one more group monster and one more in Total keeps the sum.
             t.set(wave1, 21, "Group", std::to_string(std::stoi(t.get(wave1, 21, "Group")) + 1));
             t.set(wave1, 21, "Total", std::to_string(std::stoi(t.get(wave1, 21, "Total")) + 1));
         },
         wave1 + ".csv", 21, 7, "multiple of 3"},
        {"negative count",
         [&](TableCopy& t) {
             const std::string w2 = "Wr2_MonsterType Count";
             t.set(w2, 3, "Fast", "-2");
             t.set(w2, 3, "Normal", std::to_string(std::stoi(t.get(w2, 3, "Normal")) + 2));  // sum still adds up
         },
         "Wr2_MonsterType Count.csv", 3, 4, "negative"},
        {"world without its final-boss row", [](TableCopy& t) { t.drop_last_line("Wr4_MonsterType Count"); },
         "Wr4_MonsterType Count.csv", 30, 7, "final-boss"},
        {"final-boss row before the last row",
         [&](TableCopy& t) {
             t.set("Wr3_MonsterType Count", 11, "Group", "-1");
             t.set("Wr3_MonsterType Count", 11, "Normal", "0");
         },
         "Wr3_MonsterType Count.csv", 11, 7, "last row"},
        {"line too long to read",
         [](TableCopy& t) {
             auto lines = read_lines(t.file("Wr1_GroupMonsterStat"));
             lines.push_back("31," + std::string(5000, '9') + ",1,1.0");
             write_lines(t.file("Wr1_GroupMonsterStat"), lines);
         },
         "Wr1_GroupMonsterStat.csv", 32, 0, "longer than 4096"},
        {"stat table shorter than the waves", [](TableCopy& t) { t.drop_last_line("Wr2_SlowMonsterStat"); },
         "Wr2_SlowMonsterStat.csv", 30, 0, "every wave needs a stat row"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        TableCopy tables;
        c.damage(tables);
        std::vector<TableFault> faults = pk::check_tables(tables.dir.path());
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : pk::describe_table_faults(faults));
        EXPECT_EQ(faults[0].file, c.file);
        EXPECT_EQ(faults[0].line, c.line);
        EXPECT_EQ(faults[0].column, c.column);
        EXPECT_NE(faults[0].message.find(c.says), std::string::npos) << faults[0].message;
    }
}

TEST(TableCheck, CommandLineListsEachFaultAndFails) {
    TableCopy tables;
    tables.set("Wr1_BombMonsterStat", 3, "HP", "12.5");
    tables.set("Wr3_SlowMonsterStat", 5, "Speed", "1");
    std::ostringstream out;
    EXPECT_NE(pk::run_check_tables(tables.dir.path(), out), 0);
    EXPECT_EQ(out.str(),
              "Wr1_BombMonsterStat.csv:3:2: \"HP\" is \"12.5\", a real number; write a whole number\n"
              "Wr3_SlowMonsterStat.csv:5:4: \"Speed\" is \"1\", which reads as an integer; write it with a "
              "decimal point, such as \"1.0\"\n");
}

TEST(TableCheck, EmptyOrHeaderOnlyTableIsAFault) {
    TableCopy tables;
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
    dm.bind(prefs, clock);
    dm.table_dir = pk_test::shipped_tables();
    dm.ReadMonsterType();
    int previous_world_first_hp = 0;
    for (int world = 1; world <= 4; ++world) {
        SCOPED_TRACE("world " + std::to_string(world));
        const Table& waves = *dm.wave_table(world);
        ASSERT_EQ(waves.size(), 30u);
        EXPECT_EQ(pk::tables::int_at(waves[14], "Normal"), -1);
        EXPECT_EQ(pk::tables::int_at(waves[29], "Group"), -1);
        int gold = 0;
        for (int r = 0; r < 29; ++r) {
            if (r == 14) continue;
            const int g = *pk::tables::int_at(waves[r], "WaveGold");
            EXPECT_GE(g, gold) << "wave " << r + 1;
            gold = g;
        }
        EXPECT_GT(*pk::tables::int_at(waves[29], "WaveGold"), gold);
        int hp = 0;
        for (int r = 0; r < 30; ++r) {
            const int h = dm.monster_stats(0, r, world)->HP;
            EXPECT_GT(h, hp) << "wave " << r + 1;
            hp = h;
        }
        const int first_hp = dm.monster_stats(0, 0, world)->HP;
        EXPECT_GT(first_hp, previous_world_first_hp);
        previous_world_first_hp = first_hp;
    }
}

}  // namespace
