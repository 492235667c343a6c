/*
 * Plays short text scripts against a small runtime scene and checks exit codes, messages, clicks
 * and timing. Board builds the scene, and its play() takes a script from text through parse_script
 * and ScriptPlayer to a code, a printed output and a message. Clicks and pointer events land in
 * Board's own counters and log, which the tests read after the run. The last test goes the other
 * way round: it records a live session to a file, parses that file and plays it on a second Board,
 * which must end in the same state.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/script.h"
#include "platform/script_player.h"
#include "platform/script_recorder.h"
#include "platform/ui.h"
#include "support/temp_dir.h"

namespace {

// Writes what the pointer does to it.
struct PointerSpy : pk::Component, pk::PointerHandler {
    std::vector<std::string>* log = nullptr;
    void on_pointer_down(const pk::PointerEvent& e) override { note("down", e); }
    void on_drag(const pk::PointerEvent& e) override { note("move", e); }
    void on_pointer_up(const pk::PointerEvent& e) override { note("up", e); }
    void note(const char* what, const pk::PointerEvent& e) {
        // The int casts drop the fraction, so a drag at 123.456, 701.5 is logged as "move 123
        // 701".
        log->push_back(std::string(what) + " " + std::to_string(int(e.canvas.x)) + " " + std::to_string(int(e.canvas.y)));
    }
};

// Makes a child with an image that takes raycasts, so the pointer can hit it and it can block what
// lies beneath. Returns the object so that callers can add a Button or a spy to it in the same
// expression.
pk::Object& area(pk::Runtime& rt, pk::Object& parent, const char* name, pk::Vec2 at, pk::Vec2 size) {
    pk::Object& o = rt.create(name, &parent);
    o.local_position = {at.x, at.y, 0};
    o.add<pk::Image>([&](pk::Image& i) {
        i.size = size;
        i.raycast_target = true;
    });
    return o;
}

// A screen with buttons in every state a press must tell apart.
struct Board {
    // The screen builder keeps this Board's address, and the listeners and the spy keep the
    // addresses of its members, so a Board must stay where it was built.
    pk::Runtime rt;
    int ok_clicks = 0, covered_clicks = 0;
    std::vector<std::string> pointer;

    Board() {
        rt.register_screen(0, [this](pk::Runtime& r) {
            pk::Object& canvas = pk::make_canvas(r, "Canvas", 100);
            auto button = [&](const char* name, pk::Vec2 at, int* clicks) -> pk::Button& {
                auto& b = area(r, canvas, name, at, {200, 100}).add<pk::Button>();
                // The listener copies the pointer, not a reference to the parameter, because it
                // runs long after this lambda has returned.
                if (clicks) b.add_listener([clicks] { ++*clicks; });
                return b;
            };
            button("Ok", {0, 0}, &ok_clicks);
            button("Dim", {0, 300}, nullptr).interactable = false;
            button("Far", {2000, 0}, nullptr);
            button("Hidden", {0, 450}, nullptr).object().set_active(false);
            button("Covered", {0, -300}, &covered_clicks);
            // Made after Covered, at the same place and larger (400x200 over 200x100), so it takes
            // the pointer first.
            area(r, canvas, "Cover", {0, -300}, {400, 200});
            // Has a text but no button: expect-text finds it, while press must refuse it just like
            // an unknown name.
            r.create("Label", &canvas).add<pk::Text>([](pk::Text& t) { t.text = "hello"; });
            area(r, canvas, "Pad", {0, 700}, {1000, 300}).add<PointerSpy>([this](PointerSpy& s) { s.log = &pointer; });
        });
        // Comes after register_screen, since booting screen 0 needs its builder.
        rt.boot(0);
    }

    // Returns 2 when the text doesn't parse, and then leaves out untouched. Otherwise it returns
    // the player's code; the tests expect 0 for success, 3 for a press that can't be made and 4
    // for a failed expectation.
    int play(const std::string& text, std::string& out, std::string& message) {
        pk::Script script;
        if (!pk::parse_script(text, script, message)) return 2;
        pk::ScriptPlayer player(rt, script);
        std::ostringstream printed;
        int code = player.run(printed, message);
        out = printed.str();
        return code;
    }
};

TEST(ScriptPlayer, PressesOnlyWhatAFingerCouldPress) {
    struct Case {
        const char* name;
        int code;
    };
    for (const Case& c : {Case{"Ok", 0}, Case{"Dim", 3}, Case{"Far", 3}, Case{"Hidden", 3}, Case{"Covered", 3},
                          Case{"Nobody", 3}, Case{"Label", 3}}) {
        // A fresh Board for each name keeps the click counts at 0 or 1 and the clock at its start.
        Board b;
        std::string out, message;
        EXPECT_EQ(b.play(std::string("at 1 press ") + c.name + "\n", out, message), c.code) << c.name << ": " << message;
        EXPECT_EQ(b.ok_clicks, c.code == 0 ? 1 : 0) << c.name;
        EXPECT_EQ(b.covered_clicks, 0) << c.name;
        if (c.code == 3) {
            EXPECT_NE(message.find(std::string("no button named ") + c.name + " is visible and pressable"), std::string::npos) << message;
            EXPECT_NE(message.find("(pressable now: Ok)"), std::string::npos) << message;
            // rfind from position 0 matches only at the start, so this checks that the message
            // opens with the script line and time.
            EXPECT_EQ(message.rfind("line 1 (at 1): ", 0), 0u) << message;
        }
    }
}

TEST(ScriptPlayer, ListsPressableButtonsAndChecksTextAndScreen) {
    Board b;
    std::string out, message;
    EXPECT_EQ(b.play("at 0 buttons\nat 0.5 expect-text Label hello\nat 0.5 expect-screen 0\n", out, message), 0) << message;
    // Checked before the next play(), which overwrites out. Only Ok is listed: the other buttons
    // are disabled, off the screen, inactive or covered.
    EXPECT_EQ(out, "Ok\n");

    EXPECT_EQ(b.play("at 1 expect-text Label goodbye\n", out, message), 4);
    EXPECT_NE(message.find("expected Label to show \"goodbye\", shown \"hello\""), std::string::npos) << message;
    EXPECT_EQ(b.play("at 1 expect-text Nothing x\n", out, message), 4);
    EXPECT_NE(message.find("no text named Nothing is visible"), std::string::npos) << message;
    EXPECT_EQ(b.play("at 1 expect-screen 3\n", out, message), 4);
    EXPECT_NE(message.find("expected screen 3, shown screen 0"), std::string::npos) << message;
}

TEST(ScriptPlayer, StepsActBeforeTheFrameAtTheirTime) {
    Board b;
    std::string out, message;
    // The press is delivered by the first frame after 1 s: no frame has run it at 1 s itself.
    ASSERT_EQ(b.play("at 1 press Ok\n", out, message), 0);
    EXPECT_EQ(b.ok_clicks, 1);  // the last step's input still arrives
    // 60 frames lead up to 1 s and one more delivers the press, so the clock ends at 61/60 s.
    EXPECT_NEAR(b.rt.time().unscaled_time, 1 + 1.0 / 60, 1e-6);
}

TEST(ScriptPlayer, ALongWaitPlaysAMinuteOfFramesThenIdlesInLongFrames) {
    Board b;
    std::string out, message;
    // Frame by frame a day was 5.2 M frames (the longest wait a script may ask for).
    ASSERT_EQ(b.play("at 30 buttons\nat 86400 press Ok\n", out, message), 0) << message;
    EXPECT_EQ(b.ok_clicks, 1);
    EXPECT_GE(b.rt.time().unscaled_time, 86400);
    // The bound adds 1800 frames up to the step at 30 s, 3600 for the minute played in full, then
    // four frames a second for the whole day (345600) and 10 to spare: 351010.
    EXPECT_LT(b.rt.time().frame, 30 * 60 + 60 * 60 + 86400 * 4 + 10u);
    // Within the minute nothing changes: a step 59 s on still comes after 1/60 s frames.
    Board near;
    ASSERT_EQ(near.play("at 59 press Ok\n", out, message), 0);
    // 59 s at 60 frames a second is 3540 frames, plus the one that delivers the press.
    EXPECT_EQ(near.rt.time().frame, 59u * 60 + 1);
}

TEST(ScriptPlayer, DragsThroughFramesAndClocksMove) {
    Board b;
    std::string message;
    pk::Script script;
    ASSERT_TRUE(pk::parse_script("clock 2026-12-24 12:00:00\nat 0 drag -300 700 300 700 0.05\nat 1 clock +21600\n"
                                 "at 2 clock -60\n",
                                 script, message));
    pk::ScriptPlayer player(b.rt, script);
    // Called before run() here and in the replay below, where the script has header lines such as
    // clock or seed; play() goes without it.
    player.prepare();
    std::ostringstream printed;
    ASSERT_EQ(player.run(printed, message), 0) << message;
    // 0.05 s is three frames of 1/60 s, so 600 units split into moves of 200: -100, 100 and 300.
    // The up follows at the end point.
    EXPECT_EQ(b.pointer, (std::vector<std::string>{"down -300 700", "move -100 700", "move 100 700", "move 300 700", "up 300 700"}));
    // 12:00:00 plus 21600 s is 18:00:00, less 60 s is 17:59:00. The two seconds of play don't
    // show: the clock stands where the script put it.
    EXPECT_EQ(pk::format_utc(b.rt.clock().now()), "2026-12-24 17:59:00");
}

// What the window does, in miniature: odd frame lengths and input between frames.
TEST(ScriptRecorder, ARecordedSessionReplaysExactly) {
    pk_test::TempDir dir;
    std::string file = (dir / "session.txt").string(), message;
    Board live;
    pk::ScriptRecorder recorder;
    ASSERT_TRUE(recorder.open(file, message)) << message;
    pk::Script start;
    start.seed = 9;
    recorder.begin(live.rt, start);
    // Hands one event to both the recorder and the game, so that the file holds just what the live
    // run received.
    auto send = [&](pk::InputEvent e) {
        recorder.input(live.rt, e);
        live.rt.input().push(e);
    };
    // Uneven on purpose: 0.25 is a long stall and 0.0003 nearly no time. The five add up to 0.3002
    // s, so 40 frames last about 2.4 s.
    const float lengths[] = {0.0161f, 0.0172f, 0.25f, 0.0003f, 0.0166f};
    for (int i = 0; i < 40; ++i) {
        if (i == 5) send({pk::InputKind::PointerDown, {0, 0}});
        if (i == 6) send({pk::InputKind::PointerUp, {0, 0}});
        if (i == 10) send({pk::InputKind::PointerDown, {-200, 700}});
        if (i == 11) send({pk::InputKind::PointerDrag, {123.456f, 701.5f}});
        if (i == 12) send({pk::InputKind::PointerUp, {123.456f, 701.5f}});
        float dt = lengths[i % 5];
        // Recorded before the tick and after this frame's input, the order in which the replay
        // must act.
        recorder.frame(live.rt, dt);
        live.rt.tick(dt);
    }
    // Closed before the file is read back, so that the text is complete.
    ASSERT_TRUE(recorder.close(message)) << message;

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    pk::Script script;
    ASSERT_TRUE(pk::parse_script(text.str(), script, message)) << message;
    EXPECT_EQ(script.seed, 9u);
    Board replay;
    pk::ScriptPlayer player(replay.rt, script);
    player.prepare();
    std::ostringstream printed;
    ASSERT_EQ(player.run(printed, message), 0) << message;
    EXPECT_EQ(replay.ok_clicks, 1);
    EXPECT_EQ(replay.pointer, live.pointer);
    EXPECT_EQ(replay.rt.time().frame, live.rt.time().frame);
    // Compared exactly, not with a tolerance: a frame length that lost a digit in the file would
    // add up to a different time.
    EXPECT_EQ(replay.rt.time().unscaled_time, live.rt.time().unscaled_time);
    EXPECT_EQ(replay.rt.time().fixed_steps, live.rt.time().fixed_steps);
    EXPECT_EQ(replay.rt.clock().now(), live.rt.clock().now());
}

}  // namespace
