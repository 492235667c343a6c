// The lenient table reader: lines, separators, skipped lines and field typing.
#include <gtest/gtest.h>

#include <pthread.h>

#include <fstream>
#include <regex>

#include "data/data_manager.h"
#include "data/table_reader.h"
#include "support/temp_dir.h"

namespace {

using pk::tables::read_field;
using pk::tables::read_text;

// Six lines go in and two rows come out: the empty line and the one whose first field is empty
// give no row, so the quoted x lands at index 1 and not 3.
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

// A third value has no column to go to and is dropped. A short row keeps its place in the table
// but lacks the key for the absent column, so code using such rows must test contains() before
// at().
TEST(TableReader, ExtraFieldsAreDroppedAndMissingOnesLeaveTheColumnOut) {
    Table t = read_text("A,B\n1,2,3\n4\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].size(), 2u);
    EXPECT_EQ(t[0].at("B"), TableValue(2));
    EXPECT_EQ(t[1].size(), 1u);
    EXPECT_FALSE(t[1].contains("B"));
}

TEST(TableReader, EveryLineBreakKindSplitsLines) {
    // Blank lines are dropped, so a pair such as \r\n taken as two breaks would give this same
    // table. The exact pieces are pinned down by the splitter test below.
    for (const char* text : {"A\r\n1\r\n2", "A\n\r1\n\r2", "A\n1\n2", "A\r1\r2", "A\r\n\r\n1\n\n2\r"}) {
        Table t = read_text(text);
        ASSERT_EQ(t.size(), 2u) << text;
        EXPECT_EQ(t[0].at("A"), TableValue(1)) << text;
        EXPECT_EQ(t[1].at("A"), TableValue(2)) << text;
    }
}

// The separators as written, run by the regular-expression engine: what the loops must equal.
std::vector<std::string> regex_split(std::string_view text, std::string_view pattern) {
    const std::regex re{std::string(pattern)};
    std::vector<std::string> out;
    const char* begin = text.data();
    const char* pos = begin;
    // The explicit end pointer keeps bytes after an embedded NUL in the search. Positions count
    // from the start of the whole text, not from the last match: for "a,b" the match is at 1 with
    // length 1, so "a" is stored and pos moves to offset 2.
    for (std::cregex_iterator it(begin, begin + text.size(), re), last; it != last; ++it) {
        out.emplace_back(pos, begin + it->position(0));
        pos = begin + it->position(0) + it->length(0);
    }
    // The tail is stored even when empty, so n separators give n + 1 pieces and an empty text
    // gives one empty piece.
    out.emplace_back(pos, begin + text.size());
    return out;
}

TEST(TableReader, SplittersGiveExactlyTheSplitsOfTheWrittenSeparators) {
    const std::vector<std::string> lines = {
        "", ",", ",,", "a", "a,b", "a,b,", ",a", "\"", "\"\"", "a,\"b,c\",d", "a,\"b,c", "\"a,b\"\",c\"",
        "\"\"\",\"\"\"", "a\",\"b", "a,\"\",b", "\"a\",\"b\",\"c\"", "x,\"y\"z\",w,\"", ",\",\",\",\",",
        "1,2.5,\"x\",-3", "\\\",\\\"", "a, b ,\"c \" ,d", std::string("a\0,b", 4), "\xEF\xBB\xBF" "a,b",
        "\xC3\xA9,\"\xE2\x82\xAC,\",\xFF", "\"\"\"\"\"\",", "a,,\"\",,\"", std::string(300, ','),
        std::string(150, '"') + "," + std::string(151, '"') + ",x",
    };
    // Whole lists are compared, so empty pieces and their order count too. The lines include
    // unbalanced quotes, where a comma's standing depends on the quotes around it.
    for (const std::string& line : lines)
        EXPECT_EQ(pk::tables::split_fields(line), regex_split(line, pk::tables::k_split_re)) << '[' << line << ']';

    // Mixed runs such as "\n\r\n" can be paired in more than one way; the regular expression
    // decides which pairing the loop must follow.
    const std::vector<std::string> texts = {
        "", "a", "\n", "\r", "\r\n", "\n\r", "\n\n", "\r\r", "\r\n\r\n", "\n\r\n", "\r\n\r", "\n\r\r\n",
        "a\nb\rc\r\nd\n\re", "a\r\r\nb", "a\n\n\rb", "\r\n\n\r\r\n",
    };
    for (const std::string& text : texts)
        EXPECT_EQ(pk::tables::split_lines(text), regex_split(text, pk::tables::k_line_split_re));
}

// A splitter that recursed per character would overflow this 256 KiB stack on the first line.
TEST(TableReader, AHugeLineIsReadOnASmallStack) {
    std::string huge = "\"" + std::string(1'000'000, 'x') + "\"";
    // Starting at 2 and stopping before the last character leaves both outer quotes in place, so
    // none of these commas may split the field.
    for (size_t i = 2; i + 1 < huge.size(); i += 7) huge[i] = ',';
    const std::string text = "A,B\n" + huge + ",2\n1,2\n";
    struct Job {
        // Borrowed, not copied: the text and this job live on the test's own stack, so the thread
        // must be joined before the test returns.
        const std::string* text;
        Table table;
    } job{&text, {}};
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer that pthread_create takes;
    // its data travels through the void pointer.
    auto run = [](void* arg) -> void* {
        auto* j = static_cast<Job*>(arg);
        j->table = read_text(*j->text);
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, &job), 0);
    // The join also makes the thread's writes to the table visible here, so nothing may read
    // job.table before it.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    ASSERT_EQ(job.table.size(), 2u);
    EXPECT_EQ(std::get<std::string>(job.table[0].at("A")).size(), 1'000'000u);  // one quoted field, quotes trimmed
    EXPECT_EQ(job.table[0].at("B"), TableValue(2));
    EXPECT_EQ(job.table[1].at("A"), TableValue(1));
}

TEST(TableReader, AByteOrderMarkIsNotPartOfTheFirstColumn) {
    // The literal is split because a hex escape takes every hex digit that follows: joined up, the
    // A would be read as part of \xBF.
    Table t = read_text("\xEF\xBB\xBF" "A,B\n1,2\n");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].at("A"), TableValue(1));
}

TEST(TableReader, ALineOfEmptyFieldsIsBlankButAnEmptyFirstFieldBeforeTextIsReported) {
    pk::tables::SplitText split = pk::tables::split_text("A,B\n1,2\n,,\n,7\n\n3,4\n");
    ASSERT_EQ(split.rows.size(), 2u);
    EXPECT_EQ(split.rows[1].number, 6);
    EXPECT_EQ(split.skipped, (std::vector<int>{4}));
}

TEST(TableReader, AtMostOneLineIsAnEmptyTable) {
    EXPECT_TRUE(read_text("").empty());
    EXPECT_TRUE(read_text("A,B").empty());
    EXPECT_TRUE(read_text("A,B\n").empty());
}

// Quotes are trimmed from fields but not from header names, so a lookup must spell the column with
// its quotes.
TEST(TableReader, HeaderNamesAreTakenAsWritten) {
    Table t = read_text("\"A\",B\n1,2\n");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_TRUE(t[0].contains("\"A\""));
    EXPECT_FALSE(t[0].contains("A"));
}

// The literal's type picks the kind of value expected: 1 is an int and 1.0f a float, and the two
// do not compare equal.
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
    // The temporary stream closes at the end of this statement, so the data is on disk before the
    // read. The reader is given the name without its .csv ending.
    std::ofstream(dir / "Wr1_MonsterType Count.csv") << "Total,Group\n3,3\n";
    Table t = Data_Manager::Read("Wr1_MonsterType Count", dir.path());
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].at("Group"), TableValue(3));
    EXPECT_TRUE(Data_Manager::Read("Wr2_MonsterType Count", dir.path()).empty());
}

}  // namespace
