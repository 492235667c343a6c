/*
 * Checks the script text format from both sides: what parse_script_line and parse_script accept or
 * refuse, and that format_step writes lines which read back to the same values. Single lines are
 * tested through tables of input and expected result. Rules that span lines, such as time order
 * and repeated headers, go through parse_script, whose errors mostly name the line.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/script.h"

namespace {

using pk::Script;
using pk::Step;
using pk::StepKind;

// Parses one line into a fresh Script. EXPECT_TRUE lets the test go on after a failure, so an
// empty list gives a default Step instead of calling front() on nothing.
Step one_step(const std::string& line) {
    Script s;
    std::string error;
    EXPECT_TRUE(pk::parse_script_line(line, s, error)) << line << ": " << error;
    return s.steps.empty() ? Step{} : s.steps.front();
}

TEST(ScriptLine, ReadsEveryStep) {
    struct Case {
        const char* line;
        StepKind kind;
        double at;
        // What name holds depends on the step: a button, a text object, a key or the screenshot's
        // path. "key back" has a kind of its own and leaves name empty.
        std::string name, text;
        pk::Vec2 from, to;
        // Shared by several kinds: a drag's duration, a frame's length, the signed shift of a
        // clock step and the notches of a wheel step.
        double seconds;
        int screen;
    };
    // Fields a step doesn't use must keep their defaults, so each row spells them out. For
    // expect-text, blanks at the end are cut ("world 1  " gives "world 1") unless quotes hold them
    // (" padded "), and both "" and a missing text mean an empty one.
    const Case cases[] = {
        {"at 1.5 press Play_Bttn", StepKind::Press, 1.5, "Play_Bttn", "", {}, {}, 0, 0},
        {"  at   2   press   Ad_Bttn  ", StepKind::Press, 2, "Ad_Bttn", "", {}, {}, 0, 0},
        {"at 0 tap -120.5 300", StepKind::Tap, 0, "", "", {-120.5f, 300}, {}, 0, 0},
        {"at 3 drag 0 -100 200 -100 0.5", StepKind::Drag, 3, "", "", {0, -100}, {200, -100}, 0.5, 0},
        {"at 4 key back", StepKind::Back, 4, "", "", {}, {}, 0, 0},
        {"at 5 screenshot out/main.png", StepKind::Screenshot, 5, "out/main.png", "", {}, {}, 0, 0},
        {"at 6 expect-screen 2", StepKind::ExpectScreen, 6, "", "", {}, {}, 0, 2},
        {"at 7 expect-text Tx_GameGold 1,000", StepKind::ExpectText, 7, "Tx_GameGold", "1,000", {}, {}, 0, 0},
        {"at 7 expect-text Title world 1  ", StepKind::ExpectText, 7, "Title", "world 1", {}, {}, 0, 0},
        {"at 7 expect-text Title \" padded \"", StepKind::ExpectText, 7, "Title", " padded ", {}, {}, 0, 0},
        {"at 7 expect-text Title \"\"", StepKind::ExpectText, 7, "Title", "", {}, {}, 0, 0},
        {"at 7 expect-text Title", StepKind::ExpectText, 7, "Title", "", {}, {}, 0, 0},
        {"at 8 buttons", StepKind::Buttons, 8, "", "", {}, {}, 0, 0},
        {"at 9 clock +21600", StepKind::Clock, 9, "", "", {}, {}, 21600, 0},
        {"at 9 clock -3600", StepKind::Clock, 9, "", "", {}, {}, -3600, 0},
        {"at 0.25 down 1 2", StepKind::Down, 0.25, "", "", {1, 2}, {}, 0, 0},
        {"at 0.25 move 3 4", StepKind::Move, 0.25, "", "", {3, 4}, {}, 0, 0},
        {"at 0.25 up 5 6", StepKind::Up, 0.25, "", "", {5, 6}, {}, 0, 0},
        {"at 1 background", StepKind::Background, 1, "", "", {}, {}, 0, 0},
        {"at 1 foreground", StepKind::Foreground, 1, "", "", {}, {}, 0, 0},
        {"at 0.016666668 frame 0.016666668", StepKind::Frame, 0.016666668, "", "", {}, {}, 0.016666668, 0},
        {"at 1e1 press X", StepKind::Press, 10, "X", "", {}, {}, 0, 0},
        {"at 2 key space", StepKind::Key, 2, "space", "", {}, {}, 0, 0},
        {"at 2 key 6", StepKind::Key, 2, "6", "", {}, {}, 0, 0},
        {"at 2 key p", StepKind::Key, 2, "p", "", {}, {}, 0, 0},
        {"at 2 wheel 10 -20 -1.5", StepKind::Wheel, 2, "", "", {10, -20}, {}, -1.5, 0},
    };
    for (const Case& c : cases) {
        // Adds the script line to failures below, which otherwise would show only the two values.
        SCOPED_TRACE(c.line);
        Step s = one_step(c.line);
        EXPECT_EQ(s.kind, c.kind);
        // Exact comparison of doubles: the parser must give the same value as the compiler does
        // for the same digits, as in 0.016666668.
        EXPECT_EQ(s.at, c.at);
        EXPECT_EQ(s.name, c.name);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.from, c.from);
        EXPECT_EQ(s.to, c.to);
        EXPECT_EQ(s.seconds, c.seconds);
        EXPECT_EQ(s.screen, c.screen);
    }
}

TEST(ScriptLine, RefusesMalformedLinesWithAMessage) {
    struct Case {
        const char* line;
        const char* message;  // part of the error
    };
    // Rows sit on both sides of a rule where they can: 86400.5 is just past the longest time, key
    // 7 just past key 6. 1e308 is a number but out of range, while nan and inf aren't accepted as
    // numbers at all, so their messages differ. The last rows are header lines, which the same
    // function reads.
    const Case cases[] = {
        {"at", "at T WHAT"},
        {"at 1", "at T WHAT"},
        {"at -1 buttons", "from 0 to 86400"},
        {"at 1e308 buttons", "from 0 to 86400"},
        {"at 86400.5 buttons", "from 0 to 86400"},
        {"at nan buttons", "seconds"},
        {"at inf buttons", "seconds"},
        {"at 1s buttons", "seconds"},
        {"at 1 press", "press NAME"},
        {"at 1 press A B", "press NAME"},
        {"at 1 tap 1", "tap X Y"},
        {"at 1 tap 1 2 3", "tap X Y"},
        {"at 1 tap 1 nan", "not a number"},
        {"at 1 tap inf 2", "not a number"},
        {"at 1 tap 0x10 2", "not a number"},
        // Finite, but infinite once held as a float point (a fuzzer's find).
        {"at 1 tap 1e300 2", "from -1000000 to 1000000"},
        {"at 1 drag -1 2 3.4 -1e39 0.25", "from -1000000 to 1000000"},
        {"at 1 drag 0 0 1 1", "drag X1 Y1 X2 Y2 SECONDS"},
        {"at 1 drag 0 0 1 1 -1", "0 to 60"},
        {"at 1 key home", "back, space, 1 to 6 and p"},
        {"at 1 key 7", "back, space, 1 to 6 and p"},
        {"at 1 key", "key NAME"},
        {"at 1 key back now", "key NAME"},
        {"at 1 wheel 0 0", "wheel X Y NOTCHES"},
        {"at 1 wheel 0 0 1000", "-100 to 100"},
        {"at 1 screenshot", "screenshot FILE.png"},
        {"at 1 screenshot a.png b.png", "screenshot FILE.png"},
        {"at 1 expect-screen", "expect-screen N"},
        {"at 1 expect-screen one", "screen number"},
        {"at 1 expect-screen -1", "screen number"},
        {"at 1 expect-screen 1.5", "screen number"},
        {"at 1 expect-text", "NAME TEXT"},
        {"at 1 buttons all", "buttons"},
        {"at 1 clock 60", "+SECONDS"},
        {"at 1 clock +1.5", "whole seconds"},
        {"at 1 clock +", "+SECONDS"},
        // A second sign read as part of the number turned "--N" into +N, past the bound (a fuzzer's find).
        {"at 1 clock --60", "+SECONDS"},
        {"at 1 clock +-60", "+SECONDS"},
        {"at 1 clock --000135446159990", "+SECONDS"},
        {"at 1 clock +60 +60", "+SECONDS"},
        {"at 1 frame 2", "0 to 1"},
        {"at 1 frame nan", "0 to 1"},
        {"at 1 jump", "unknown step"},
        {"press Play_Bttn", "unknown line"},
        {"seed", "whole number"},
        {"seed -1", "whole number"},
        {"seed 1 2", "whole number"},
        {"clock 2026-13-01 00:00:00", "UTC time"},
        {"screen", "one name"},
        {"battle 5", "1 to 4"},
        {"hard mode", "nothing after"},
    };
    for (const Case& c : cases) {
        Script s;
        std::string error;
        EXPECT_FALSE(pk::parse_script_line(c.line, s, error)) << c.line;
        // Looks for a part of the message, so the wording around it may change without touching
        // the table.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.line << " -> " << error;
        // A refused line must leave no half-filled step behind, even when the fault is in its last
        // word, as in "drag 0 0 1 1 -1".
        EXPECT_TRUE(s.steps.empty()) << c.line;
    }
}

TEST(Script, ReadsHeaderAndStepsAndNamesTheBadLine) {
    Script s;
    std::string error;
    // Mixes what editors leave in a file: a UTF-8 byte order mark, one CRLF ending, a blank line
    // and an indented comment. The hex escape \xBF ends at the "#"; a hex digit typed right after
    // it would be read as part of the escape.
    ASSERT_TRUE(pk::parse_script("\xEF\xBB\xBF# walk\nseed 42\r\nclock 2026-12-24 12:00:00\nscreen battle\n\n"
                                 "at 1 press CreateDice\n  # comment\nat 1 buttons\n",
                                 s, error))
        << error;
    EXPECT_EQ(s.seed, 42u);
    // The dereference relies on the clock line in the text above.
    EXPECT_EQ(pk::format_utc(*s.clock), "2026-12-24 12:00:00");
    EXPECT_EQ(s.screen, "battle");
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_EQ(s.steps[0].line, 6);
    EXPECT_EQ(s.steps[1].line, 8);

    struct Case {
        const char* text;
        const char* message;
    };
    // These lines are mostly fine alone and wrong only together, which parse_script_line's table
    // can't show. The last two errors concern the script as a whole, so they begin without a line
    // number.
    for (const Case& c : {Case{"at 2 buttons\nat 1 buttons\n", "line 2: the time 1 is earlier"},
                          Case{"at 1 buttons\nseed 3\n", "line 2: \"seed\" must come before the first step"},
                          Case{"seed 1\nseed 2\n", "line 2: \"seed\" is given twice"},
                          Case{"\n\nat 1 press\n", "line 3: "},
                          Case{"hard\nat 1 buttons\n", "\"hard\" goes with"},
                          Case{"screen battle\nbattle 2\n", "a script starts on a screen or in a battle"}}) {
        // New for each case, so that a seed or step from one text can't make the next one fail.
        Script bad;
        EXPECT_FALSE(pk::parse_script(c.text, bad, error));
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST(Script, WrittenStepsReadBackToTheSameValues) {
    Step frame;
    frame.kind = StepKind::Frame;
    // The sum is 0.30000000000000004 as a double; written as 0.3 it would read back as a different
    // value.
    frame.at = 0.1 + 0.2;  // not short in decimal
    frame.seconds = double(1.f / 60.f);
    Step down;
    down.kind = StepKind::Down;
    down.at = frame.at;
    // Neither coordinate is a short decimal, so too few digits in the text would change the float.
    down.from = {1.f / 3.f, -959.99994f};
    Step clock;
    clock.kind = StepKind::Clock;
    clock.at = 12345.678901234567;
    // A clock shift needs its sign in the text: the parser refuses a bare number such as "clock
    // 60".
    clock.seconds = -7;
    Step text;
    text.kind = StepKind::ExpectText;
    text.at = 13000;
    text.name = "Tx_GameGold";
    // The outer blanks survive only if format_step puts the text in quotes.
    text.text = " 1,234 ";
    Step key;
    key.kind = StepKind::Key;
    // A blank separates words in a script line, so the space key has to be written by name.
    key.name = pk::script_key_name(' ');
    Step wheel;
    wheel.kind = StepKind::Wheel;
    wheel.from = {-1.25f, 7};
    wheel.seconds = -0.5;
    for (const Step& in : {frame, down, clock, text, key, wheel}) {
        std::string line = pk::format_step(in);
        // Each line is parsed alone, so the order of the times doesn't matter here; key and wheel
        // simply keep the default time.
        Step out = one_step(line);
        EXPECT_EQ(out.kind, in.kind) << line;
        EXPECT_EQ(out.at, in.at) << line;
        // Compared as floats, unlike the time above: a frame length starts as a float, so 1/60 may
        // be written as the short 0.016666668 though its double has more digits.
        EXPECT_EQ(float(out.seconds), float(in.seconds)) << line;
        EXPECT_EQ(out.from, in.from) << line;
        EXPECT_EQ(out.text, in.text) << line;
        EXPECT_EQ(out.name, in.name) << line;
    }
}

}  // namespace
