#pragma once
// The scripted player's text format, shared by hand-written scripts and window recordings.
//
// - Header lines come first: `seed S`, `clock YYYY-MM-DD HH:MM:SS` (the UTC clock at start),
//   `screen NAME`, `battle W`, `hard`, `ads SETTINGS`.
// - Then one step a line, `at T WHAT ...`, with T in seconds of unscaled time since start (at
//   most a day) and never earlier than the step before. `#` starts a comment line; blank lines are skipped.
// - Steps for people: press, tap, drag, key back, screenshot, expect-screen, expect-text,
//   buttons, clock, key space|1-6|p, wheel X Y NOTCHES. Steps a recording adds: down, move, up (pointer), background, foreground
//   and `frame DT`, the real length of each frame the window ran.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/math.h"

namespace pk {

enum class StepKind {
    Press,         // press NAME
    Tap,           // tap X Y
    Drag,          // drag X1 Y1 X2 Y2 SECONDS
    Back,          // key back
    Screenshot,    // screenshot FILE.png
    ExpectScreen,  // expect-screen N
    ExpectText,    // expect-text NAME TEXT
    Buttons,       // buttons
    Clock,         // clock +SECONDS (or -SECONDS)
    Down,          // down X Y
    Move,          // move X Y
    Up,            // up X Y
    Background,    // background
    Foreground,    // foreground
    Frame,         // frame DT
    Key,           // key space, key 1 ... key 6, key p (name: the key's name)
    Wheel,         // wheel X Y NOTCHES (seconds: the notches)
};

struct Step {
    double at = 0;
    StepKind kind = StepKind::Buttons;
    std::string name;   // press and expect-text: the object; screenshot: the file
    std::string text;   // expect-text
    Vec2 from, to;      // canvas units; tap, down, move and up use `from`
    double seconds = 0; // drag length, frame length, clock change
    int screen = 0;     // expect-screen
    int line = 0;       // in the script file, for messages
};

struct Script {
    std::optional<uint64_t> seed;
    std::optional<UtcTime> clock;
    std::string screen;
    int battle = 0;  // 1..4, or 0
    bool hard = false;
    std::string ads;  // the simulated ad network's settings, as --ads takes them; empty: the defaults
    std::vector<Step> steps;
};

// Reads a whole script; false with "line N: what is wrong" in `error`.
bool parse_script(std::string_view text, Script& out, std::string& error);

// Reads one line into `out` (a header or a step); false with a message. Blank lines and
// comments are accepted and change nothing.
bool parse_script_line(std::string_view line, Script& out, std::string& error);

// The step as a script line, numbers written so that reading them back gives the same values.
std::string format_step(const Step& step);
std::string format_script_number(double v);
// A shortcut key's name in scripts ("space", "1" ... "6", "p") and back; 0 for a name that is none.
char script_key_char(std::string_view name);
std::string script_key_name(char key);

}  // namespace pk
