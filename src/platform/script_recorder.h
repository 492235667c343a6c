#pragma once
// Writes a windowed session as a script (platform/script.h) that the headless player repeats
// exactly: the seed and start, the UTC clock at start, every input event, and each frame's real
// length. The session's UTC clock is held fixed and moved in whole seconds, each move a recorded
// `clock` step, so timers see the same times on replay.
#include <fstream>
#include <string>

#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/script.h"

namespace pk {

class ScriptRecorder {
public:
    // Opens (truncates) the file; false with a message.
    bool open(const std::string& path, std::string& error);
    // Before the first screen is built: writes the header (the start's seed, screen, battle and
    // mode from `start`, the clock from now) and fixes the runtime's clock there.
    void begin(Runtime& rt, const Script& start);
    // An input event handed to the runtime before the coming frame.
    void input(const Runtime& rt, const InputEvent& e);
    // Just before the runtime runs a frame of `real_dt`.
    void frame(Runtime& rt, float real_dt);
    // Flushes and closes; false with a message when the file could not be written.
    bool close(std::string& error);

private:
    void write(const Step& s);

    std::ofstream m_out;
    std::string m_path;
};

}  // namespace pk
