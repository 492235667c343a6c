/*
 * Writes a live session's input and frames as script lines, stamped with the runtime's time before
 * the frame runs. open() comes first, then begin() for the header; after that a frame's events
 * must reach input() before frame() is called for it, because the replay acts on steps in file
 * order. Write errors are not reported until close().
 */
#include "platform/script_recorder.h"

#include <chrono>

namespace pk {

namespace {

UtcTime system_now() { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); }

}  // namespace

bool ScriptRecorder::open(const std::string& path, std::string& error) {
    m_path = path;
    m_out.open(path, std::ios::out | std::ios::trunc);
    if (!m_out) {
        error = "cannot write the recording " + path;
        return false;
    }
    return true;
}

void ScriptRecorder::begin(Runtime& rt, const Script& start) {
    UtcTime now = system_now();
    // The runtime gets the same second that the header states, so the session and its replay start
    // alike.
    rt.clock().set(now);
    m_out << "# pipkeep recording: replay with pipkeep --headless --play FILE --data-dir DIR\n";
    if (start.seed) m_out << "seed " << *start.seed << "\n";
    m_out << "clock " << format_utc(now) << "\n";
    if (!start.screen.empty()) m_out << "screen " << start.screen << "\n";
    if (start.battle) m_out << "battle " << start.battle << "\n";
    if (start.hard) m_out << "hard\n";
    if (!start.ads.empty()) m_out << "ads " << start.ads << "\n";
}

void ScriptRecorder::write(const Step& s) { m_out << format_step(s) << "\n"; }

void ScriptRecorder::input(const Runtime& rt, const InputEvent& e) {
    Step s;
    s.at = rt.time().unscaled_time;
    s.from = e.canvas;
    switch (e.kind) {
        case InputKind::PointerDown: s.kind = StepKind::Down; break;
        case InputKind::PointerDrag: s.kind = StepKind::Move; break;
        case InputKind::PointerUp: s.kind = StepKind::Up; break;
        case InputKind::Back: s.kind = StepKind::Back; break;
        case InputKind::Background: s.kind = StepKind::Background; break;
        case InputKind::Foreground: s.kind = StepKind::Foreground; break;
        case InputKind::Key: s.kind = StepKind::Key; s.name = script_key_name(e.key); break;
        case InputKind::Wheel: s.kind = StepKind::Wheel; s.seconds = e.notches; break;
    }
    write(s);
}

void ScriptRecorder::frame(Runtime& rt, float real_dt) {
    Step s;
    s.at = rt.time().unscaled_time;
    // The clock step is written ahead of the frame step, so the replay moves its clock before
    // running that frame. A runtime clock at 12:00:00 with the system at 12:00:02 gives a step of
    // 2; a system clock set back gives a negative one.
    auto moved = system_now() - rt.clock().now();
    if (moved.count() != 0) {
        rt.clock().advance(moved);
        s.kind = StepKind::Clock;
        s.seconds = double(moved.count());
        write(s);
    }
    s.kind = StepKind::Frame;
    s.seconds = real_dt;
    write(s);
}

bool ScriptRecorder::close(std::string& error) {
    if (!m_out.is_open()) return true;
    m_out.flush();
    // A stream stays in its failed state, so this one test also catches a write that failed
    // earlier.
    bool ok = bool(m_out);
    m_out.close();
    if (!ok) error = "cannot write the recording " + m_path;
    return ok;
}

}  // namespace pk
