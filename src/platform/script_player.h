#pragma once
// Plays a script (platform/script.h) on a running runtime, headless.
//
// - Steps at T act before the frame that starts at T: a press at 5 is delivered by the first
//   frame run after it, so check its effect at a later T.
// - Without `frame` steps the player runs frames of 1/60 s until each step is due (past a minute
//   of waiting, frames of 0.25 s, the window's longest); a recording's
//   `frame` steps run exactly the frames the window ran, so the session repeats exactly.
// - A drag runs its own frames (one move a frame) and ends with the pointer up.
// - `press` goes through the real pointer path at the centre of the named button, so a pop-up
//   or anything else over it stops the press as it would stop a finger.
// - The game quitting ends the run, as it closes the window: no later step is played.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime.h"
#include "platform/script.h"

namespace pk {

// Exit codes of a played script.
constexpr int k_play_ok = 0;
constexpr int k_play_failed = 1;          // a step could not be carried out (a screenshot not written)
constexpr int k_play_not_pressable = 3;   // press: no such button visible and pressable
constexpr int k_play_unexpected = 4;      // expect-screen, expect-text: something else was shown

struct PlayHooks {
    // Writes the current frame as PNG; false with a message.
    std::function<bool(const std::string& path, std::string& error)> screenshot;
};

// Names of the buttons visible and pressable now, in hierarchy order, each once.
std::vector<std::string> pressable_buttons(const Runtime& rt);

// The centre of the visible, pressable button named `name` as a finger would press it (what a
// `press` step taps); false when there is none.
bool press_point_of(const Runtime& rt, std::string_view name, Vec2& canvas);

class ScriptPlayer {
public:
    ScriptPlayer(Runtime& rt, const Script& script, PlayHooks hooks = {});

    // Before the first screen is built: fixes the UTC clock (the script's, or now).
    void prepare();
    // Runs every step; returns an exit code, with what went wrong in `message`.
    int run(std::ostream& out, std::string& message);
    // The script line of the step after which the game quit; 0 while it has not.
    int quit_line() const { return m_quit_line; }

    // For a driver that gives input its own way (the browser's, as real pointer events): runs
    // the frames and the steps that give none up to the next step that does (or a screenshot,
    // without a hook for it) and hands that step back, due now and not acted on; the caller
    // runs a drag's frames itself. At the end, runs the last input's frame.
    enum class Next { Step, End, Failed };
    Next advance(std::ostream& out, std::string& message, int& code, const Step*& step);

private:
    int play(const Step& s, std::ostream& out, std::string& message);
    void run_until(double t);
    void drag(const Step& s);
    bool handed_out(const Step& s) const;

    bool quit() const { return m_rt.device().quit_requested; }

    Runtime& m_rt;
    const Script& m_script;
    PlayHooks m_hooks;
    size_t m_next = 0;
    bool m_input_waiting = false;  // given since the last frame ran
    int m_quit_line = 0;
    int m_last_line = 0;  // of the step played (or handed out) last
};

}  // namespace pk
