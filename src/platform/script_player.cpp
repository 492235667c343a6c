/*
 * Plays a script's steps in order as frames, input events and checks on a runtime. For each step
 * run() has run_until() tick until the step is due, then play() queues its input, prints or
 * compares what is shown, and the first code other than k_play_ok ends the run. Queued input takes
 * effect in a later tick, so run() tracks whether some is still waiting and adds a last frame for
 * it. Pressing and listing buttons share press_point(), so a listed button is one that a press
 * accepts.
 */
#include "platform/script_player.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/draw.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace pk {

namespace {

constexpr float k_frame = 1.f / 60.f;
// A wait plays a minute frame by frame, enough for anything a step set going to finish; the
// rest is idle and runs in the longest frames the window runs (it caps a stalled frame there).
constexpr double k_ticked_wait = 60;
constexpr float k_idle_frame = 0.25f;
constexpr double k_due_slack = 1e-9;  // a recorded T is exact; this only absorbs rounding

// The object whose pointer handlers a hit on `o` reaches (as the runtime dispatches it).
const Object* handler_owner(const Object* o) {
    // Climbs from the hit object and stops at the nearest one with an active, enabled pointer
    // handler; a disabled handler is passed over, so a parent can get the hit.
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<const PointerHandler*>(c.get()) && c->is_active_and_enabled()) return o;
    return nullptr;
}

template <class F>
void each_object(const std::vector<Object*>& objects, F&& f) {
    for (const Object* o : objects) {
        f(*o);
        each_object(o->children(), f);
    }
}

bool on_canvas(Vec2 c) { return std::abs(c.x) <= k_canvas_width / 2 && std::abs(c.y) <= k_canvas_height / 2; }

// Where a finger would press the button: the centre of one of its hit areas that nothing else
// covers and that lies on the canvas.
bool press_point(const Button& b, const std::vector<DrawItem>& items, Vec2& canvas) {
    if (!b.interactable || !b.is_active_and_enabled()) return false;
    std::vector<const Graphic*> areas;
    b.object().get_all_in_children(areas, false);
    // One graphic that is covered or off the canvas does not rule the button out: the next one is
    // tried.
    for (const Graphic* g : areas) {
        if (!g->raycast_target || !g->enabled()) continue;
        Rect r = g->local_rect();
        Vec3 world = g->object().world_matrix().apply({(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2, 0});
        Vec2 c = world_to_canvas(world);
        if (!on_canvas(c)) continue;
        const DrawItem* hit = hit_test(items, world);
        // The item hit may be a label inside the button, so the owners are compared and not the
        // graphics. A pop-up in front leads to another owner, or to none, and fails here.
        if (hit && handler_owner(&hit->graphic->object()) == &b.object()) {
            canvas = c;
            return true;
        }
    }
    return false;
}

const Text* visible_text(const std::vector<Object*>& roots, const std::string& name) {
    const Text* found = nullptr;
    each_object(roots, [&](const Object& o) {
        if (found || o.name != name || !o.active_in_hierarchy()) return;
        std::vector<const Text*> texts;
        o.get_all_in_children(texts, false);
        for (const Text* t : texts)
            if (t->enabled()) { found = t; return; }
    });
    return found;
}

std::string joined(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s.empty() ? "none" : s;
}

bool gives_input(StepKind k) {
    switch (k) {
        case StepKind::Press: case StepKind::Tap: case StepKind::Drag: case StepKind::Back: case StepKind::Down:
        case StepKind::Move: case StepKind::Up: case StepKind::Background: case StepKind::Foreground:
        case StepKind::Key: case StepKind::Wheel: return true;
        default: return false;
    }
}

}  // namespace

std::vector<std::string> pressable_buttons(const Runtime& rt) {
    std::vector<DrawItem> items;
    collect_draw_items(rt.roots(), items);
    std::vector<std::string> names;
    each_object(rt.roots(), [&](const Object& o) {
        const Button* b = o.get<Button>();
        Vec2 at;
        if (b && press_point(*b, items, at) && std::find(names.begin(), names.end(), o.name) == names.end())
            names.push_back(o.name);
    });
    return names;
}

bool press_point_of(const Runtime& rt, std::string_view name, Vec2& canvas) {
    std::vector<DrawItem> items;
    collect_draw_items(rt.roots(), items);
    bool found = false;
    each_object(rt.roots(), [&](const Object& o) {
        // A same-named object that is not pressable leaves found false, so the walk goes on to the
        // next of that name.
        const Button* b = !found && o.name == name ? o.get<Button>() : nullptr;
        if (b) found = press_point(*b, items, canvas);
    });
    return found;
}

// Keeps references to the runtime and the script, so both must outlive the player.
ScriptPlayer::ScriptPlayer(Runtime& rt, const Script& script, PlayHooks hooks)
    : m_rt(rt), m_script(script), m_hooks(std::move(hooks)) {}

void ScriptPlayer::prepare() { m_rt.clock().set(m_script.clock ? *m_script.clock : m_rt.clock().now()); }

void ScriptPlayer::run_until(double t) {
    // Counted from this call, so each wait has its own minute of short frames. A wait from 0 to
    // 100 s runs about 3600 frames of 1/60 s, then about 160 of 0.25 s.
    const double ticked_until = m_rt.time().unscaled_time + k_ticked_wait;
    // A time already reached runs no frame, which keeps a recording, whose frame steps bring the
    // time to the next T, from gaining extra ones.
    while (!quit() && m_rt.time().unscaled_time + k_due_slack < t) {
        const double now = m_rt.time().unscaled_time;
        // Idle frames are cut to the time left so as to end at t; a 1/60 s frame is run whole and
        // may pass t by less than its length.
        m_rt.tick(now < ticked_until ? k_frame : float(std::min<double>(k_idle_frame, t - now)));
    }
}

void ScriptPlayer::drag(const Step& s) {
    m_rt.input().pointer_down(s.from);
    // A length of 0 still runs one frame; 0.5 s gives 30.
    int frames = std::max(1, int(std::lround(s.seconds / k_frame)));
    for (int i = 1; i <= frames; ++i) {
        // The tick comes before the move, so the first frame delivers the press alone. The last
        // move, at k = 1, and the release are still waiting when the drag returns.
        m_rt.tick(k_frame);
        float k = float(i) / float(frames);
        m_rt.input().pointer_drag(s.from + (s.to - s.from) * k);
    }
    m_rt.input().pointer_up(s.to);
}

int ScriptPlayer::run(std::ostream& out, std::string& message) {
    bool input_waiting = false;  // given since the last frame ran
    int last_line = 0;           // of the step played last
    for (const Step& s : m_script.steps) {
        uint64_t frame = m_rt.time().frame;
        run_until(s.at);
        if (quit()) break;
        if (s.kind == StepKind::Frame) m_rt.tick(float(s.seconds));
        if (m_rt.time().frame != frame) input_waiting = false;
        // Frame steps leave last_line alone, so the quit line names the last step that did more
        // than run a frame.
        if (s.kind == StepKind::Frame) continue;
        int code = play(s, out, message);
        if (code != k_play_ok) {
            message = "line " + std::to_string(s.line) + " (at " + format_script_number(s.at) + "): " + message;
            return code;
        }
        // A drag counts although it ran frames of its own, because its release came after the last
        // of them.
        input_waiting = input_waiting || gives_input(s.kind);
        last_line = s.line;
    }
    if (input_waiting && !quit()) m_rt.tick(k_frame);  // the last step's input still reaches the game
    // Tested after the extra frame, since the game can quit in that one too.
    if (quit()) m_quit_line = last_line;
    return k_play_ok;
}

int ScriptPlayer::play(const Step& s, std::ostream& out, std::string& message) {
    Input& input = m_rt.input();
    switch (s.kind) {
        case StepKind::Press: {
            Vec2 at;
            if (!press_point_of(m_rt, s.name, at)) {
                message = "no button named " + s.name + " is visible and pressable (pressable now: " +
                          joined(pressable_buttons(m_rt)) + ")";
                return k_play_not_pressable;
            }
            input.pointer_down(at);
            input.pointer_up(at);
            return k_play_ok;
        }
        case StepKind::Tap:
            input.pointer_down(s.from);
            input.pointer_up(s.from);
            return k_play_ok;
        case StepKind::Drag: drag(s); return k_play_ok;
        case StepKind::Back: input.back(); return k_play_ok;
        case StepKind::Down: input.pointer_down(s.from); return k_play_ok;
        case StepKind::Move: input.pointer_drag(s.from); return k_play_ok;
        case StepKind::Up: input.pointer_up(s.from); return k_play_ok;
        case StepKind::Background: input.background(); return k_play_ok;
        case StepKind::Foreground: input.push({InputKind::Foreground, {}}); return k_play_ok;
        case StepKind::Key: input.key(script_key_char(s.name)); return k_play_ok;
        case StepKind::Wheel: input.wheel(s.from, float(s.seconds)); return k_play_ok;
        // Rounded to whole seconds, so +1.5 moves the UTC clock by 2; no frame runs and unscaled
        // time stands still.
        case StepKind::Clock: m_rt.clock().advance(std::chrono::seconds(std::llround(s.seconds))); return k_play_ok;
        case StepKind::Buttons:
            for (const auto& name : pressable_buttons(m_rt)) out << name << "\n";
            out.flush();
            return k_play_ok;
        case StepKind::Screenshot:
            if (!m_hooks.screenshot) { message = "screenshots are not available here"; return k_play_failed; }
            if (!m_hooks.screenshot(s.name, message)) { message = "screenshot failed: " + message; return k_play_failed; }
            return k_play_ok;
        case StepKind::ExpectScreen:
            if (m_rt.current_screen() == s.screen) return k_play_ok;
            message = "expected screen " + std::to_string(s.screen) + ", shown screen " + std::to_string(m_rt.current_screen());
            return k_play_unexpected;
        case StepKind::ExpectText: {
            const Text* t = visible_text(m_rt.roots(), s.name);
            // The text must match exactly, case and spaces included. A wrong text and a missing
            // one differ in message but not in code.
            if (t && t->text == s.text) return k_play_ok;
            message = t ? "expected " + s.name + " to show \"" + s.text + "\", shown \"" + t->text + "\""
                        : "expected " + s.name + " to show \"" + s.text + "\", but no text named " + s.name + " is visible";
            return k_play_unexpected;
        }
        case StepKind::Frame: return k_play_ok;  // run() runs frames
    }
    return k_play_ok;
}

}  // namespace pk
