#pragma once
// Input as the frame loop sees it: one pointer (mouse and touch merged by the backend), the
// back key, the application-to-background notice, the keyboard's shortcut keys and the mouse
// wheel. Positions are canvas units (1080 x 1920, origin at the centre, y up).
#include <vector>

#include "platform/math.h"

namespace pk {

enum class InputKind { PointerDown, PointerDrag, PointerUp, Back, Background, Foreground, Key, Wheel };

struct InputEvent {
    InputKind kind;
    Vec2 canvas;         // pointer and wheel events
    char key = 0;        // Key: ' ', '1' to '6' or 'p' (the shortcuts a KeyShortcut can carry)
    float notches = 0;   // Wheel: positive away from the player (scrolls towards the top)
};

class Input {
public:
    void push(InputEvent e) { m_queue.push_back(e); }
    void pointer_down(Vec2 canvas) { push({InputKind::PointerDown, canvas}); }
    void pointer_drag(Vec2 canvas) { push({InputKind::PointerDrag, canvas}); }
    void pointer_up(Vec2 canvas) { push({InputKind::PointerUp, canvas}); }
    void back() { push({InputKind::Back, {}}); }
    void background() { push({InputKind::Background, {}}); }
    void key(char k) { push({InputKind::Key, {}, k}); }
    void wheel(Vec2 canvas, float notches) { push({InputKind::Wheel, canvas, 0, notches}); }

    // True during the frame in which the back key was pressed.
    bool back_pressed() const { return m_back; }
    bool pointer_held() const { return m_held; }
    Vec2 pointer_canvas() const { return m_pointer; }
    // Where the current (or last) press went down.
    Vec2 press_canvas() const { return m_press; }

private:
    friend class Runtime;
    std::vector<InputEvent> m_queue;
    std::vector<InputEvent> m_delivering;
    bool m_back = false;
    bool m_held = false;
    Vec2 m_pointer;
    Vec2 m_press;
};

}  // namespace pk
