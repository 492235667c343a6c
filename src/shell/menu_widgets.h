#pragma once
// Two small menu widgets: a button's pressed look and a spinning wait indicator.
#include "platform/component.h"
#include "platform/ui.h"

namespace pk {
class Animator;
}

// Plays "Pressed" on pointer down and "Disable" on pointer up on the button's animator.
class Button_Ani : public pk::Component, public pk::PointerHandler {
public:
    pk::Animator* _Ani = nullptr;

    Button_Ani();
    void on_pointer_down(const pk::PointerEvent&) override;
    void on_pointer_up(const pk::PointerEvent&) override;
    void TimerPine();
};

// Turns its object clockwise by 200 degrees per second of frame time.
class Loding_Circle : public pk::Component {
public:
    static constexpr float k_degrees_per_second = 200;
    void update() override;
};
