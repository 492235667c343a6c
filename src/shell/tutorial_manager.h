#pragma once
// The main screen's tutorial overlays as a player meets them: each overlay, when the hub shows
// it, tells Tutorial_Manager which step it is; the manager locks the bottom bar so that only
// what the overlay points at can be pressed, and unlocks it when the overlays go.
//
// - The hub decides which overlay is due (SetTutorial / Tutorial_Off); Tutorial_Step on each
//   overlay is the signal that reaches the manager, so the two never disagree.
// - Step 3 keeps the ability tile (position 3 of Bottom_List) pressable; steps 0 and below set
//   the hub's Tutorial_Touch.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace pk {
class Button;
class Object;
}  // namespace pk

class Tutorial_Manager : public pk::Component {
public:
    static inline Tutorial_Manager* _Inst = nullptr;

    std::vector<pk::Object*> Tutorial_List;  // the overlays, by step
    std::vector<pk::Button*> Bottom_List;    // shop, rune, title, ability, settings
    pk::Object* PauseBttn = nullptr;         // kept as scene data; no step uses it
    pk::Object* Skip = nullptr;              // the skip button: up with every step
    // Controls off the tutorial's path, switched off while a step shows: the bonus stage would
    // run its battle under the tutorial's rules (scripted dice, tutorial sweeps). Their own
    // pressable state is left alone.
    std::vector<pk::Button*> Lock_List;

    void awake() override;
    void on_destroy() override;

    void Tutorial_On(int idx);
    void Tutorial_Off();

private:
    void lock_off_path(bool on);
    bool m_hiding = false;  // Tutorial_Off hides overlays, whose steps call it again
    bool m_locked = false;  // Lock_List is switched off and dimmed
};

// On a main-screen overlay: shown, it runs its steps on the manager; hidden, it ends them.
class Tutorial_Step : public pk::Component {
public:
    std::vector<int> Steps;  // Tutorial_On indexes, in order

    void on_enable() override;
    void on_disable() override;
};

// What an overlay points at: the name of the one object the player should press (or, for the
// merge, the die to tap or drag). Scene data; the scripted walks and tests press it.
class Tutorial_Hint : public pk::Component {
public:
    std::string Target;
};

// Moves its object from From to To and back to From, again and again, on real time: the hand
// that shows a drag.
class Tutorial_Drag_Hint : public pk::Component {
public:
    pk::Vec3 From, To;
    float Seconds = 1.2f;  // one move; a short rest at each end

    void on_enable() override { m_t = 0; }
    void update() override;

private:
    float m_t = 0;
};
