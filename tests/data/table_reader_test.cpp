// The lenient table reader: lines, separators, skipped lines and field typing.
#include <gtest/gtest.h>

#include <fstream>

#include "data/data_manager.h"
#include "data/table_reader.h"
#include "../platform/temp_dir.h"

namespace {

using pk::tables::read_field;
using pk::tables::read_text;

TEST(TableReader, SkipsBlankAndCommaLedLinesAndTypesEachField) {
    Table t = read_text("A,B\n1,2.5\n\n,7\n\"x\",3\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].at("A"), TableValue(1));
    EXPECT_EQ(t[0].at("B"), TableValue(2.5f));
    EXPECT_EQ(t[1].at("A"), TableValue(std::string("x")));
    EXPECT_EQ(t[1].at("B"), TableValue(3));
}

TEST(TableReader, CommaInsideQuotesDoesNotSplit) {
    Table t = read_text("A,B\n\"a,b\",2\n");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].at("A"), TableValue(std::string("a,b")));
    EXPECT_EQ(t[0].at("B"), TableValue(2));
}

TEST(TableReader, ExtraFieldsAreDroppedAndMissingOnesLeaveTheColumnOut) {
    Table t = read_text("A,B\n1,2,3\n4\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].size(), 2u);
    EXPECT_EQ(t[0].at("B"), TableValue(2));
    EXPECT_EQ(t[1].size(), 1u);
    EXPECT_FALSE(t[1].contains("B"));
}

TEST(TableReader, EveryLineBreakKindSplitsLines) {
    for (const char* text : {"A\r\n1\r\n2", "A\n\r1\n\r2", "A\n1\n2", "A\r1\r2", "A\r\n\r\n1\n\n2\r"}) {
        Table t = read_text(text);
        ASSERT_EQ(t.size(), 2u) << text;
        EXPECT_EQ(t[0].at("A"), TableValue(1)) << text;
        EXPECT_EQ(t[1].at("A"), TableValue(2)) << text;
    }
}

TEST(TableReader, AHugeLineYieldsNoFieldInsteadOfExhaustingTheStack) {
    std::string huge(200000, 'x');
    for (size_t i = 1; i < huge.size(); i += 7) huge[i] = ',';
    Table t = read_text("A,B\n" + huge + "\n1,2\n");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].at("A"), TableValue(1));
    EXPECT_EQ(pk::tables::split_text("A\n" + huge).overlong, (std::vector<int>{2}));
}

TEST(TableReader, AtMostOneLineIsAnEmptyTable) {
    EXPECT_TRUE(read_text("").empty());
    EXPECT_TRUE(read_text("A,B").empty());
    EXPECT_TRUE(read_text("A,B\n").empty());
}

TEST(TableReader, HeaderNamesAreTakenAsWritten) {
    Table t = read_text("\"A\",B\n1,2\n");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_TRUE(t[0].contains("\"A\""));
    EXPECT_FALSE(t[0].contains("A"));
}

struct FieldCase {
    const char* raw;
    TableValue expected;
};

TEST(TableReader, FieldTyping) {
    const FieldCase cases[] = {
        {"1", 1},
        {"-3", -3},
        {"+4", 4},
        {"2147483647", 2147483647},
        {"2147483648", 2147483648.f},  // beyond int: a real
        {"2.5", 2.5f},
        {"1.0", 1.0f},                 // a real even though it is whole
        {"-0.25", -0.25f},
        {"1e3", 1000.f},
        {"\"7\"", 7},                  // quotes trimmed first
        {"\"\"x\"\"", std::string("x")},
        {"1\\0", 10},                  // backslashes removed before typing
        {"x", std::string("x")},
        {" 1", std::string(" 1")},     // no whitespace allowed around a number
        {"nan", std::string("nan")},
        {"inf", std::string("inf")},
        {"", std::string("")},
    };
    for (const FieldCase& c : cases) EXPECT_EQ(read_field(c.raw), c.expected) << '[' << c.raw << ']';
}

TEST(TableReader, ReadsANamedResourceAndAMissingOneIsEmpty) {
    pk_test::TempDir dir;
    std::ofstream(dir / "Wr1_MonsterType Count.csv") << "Total,Group\n3,3\n";
    Table t = Data_Manager::Read("Wr1_MonsterType Count", dir.path());
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].at("Group"), TableValue(3));
    EXPECT_TRUE(Data_Manager::Read("Wr2_MonsterType Count", dir.path()).empty());
}

}  // namespace
