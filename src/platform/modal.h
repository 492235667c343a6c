#pragma once
// Modal pop-ups and toasts.
//
// - A modal's root is a full-canvas input blocker (drawn as the dim backdrop) with its panel
//   as a child. While the root is active in the hierarchy the modal is open: it sits on the
//   runtime's modal stack in the order modals opened, and it and everything under it draw
//   above all content that is not modal, so a tap outside the panel lands on the blocker and
//   changes nothing underneath.
// - The back key goes to the top modal only: its on_back (its close), or nothing when it has
//   none. With no modal open the back key reaches Input::back_pressed() as before.
// - Opening a modal cancels a press held on anything outside it (on_pointer_cancel), so a drag
//   begun before it opened cannot end under it.
// - A modal may hold game time while it is open (time_hold names the reason); closing or
//   destroying it releases the hold.
// - A toast is neither modal nor a pointer target: it draws above every modal and lets every
//   tap through to what is under it.
#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ui.h"

namespace pk {

class Object;
class Runtime;

// Draw layers above ordinary canvases: modal n of the stack at k_modal_sorting + 10 n.
constexpr int k_modal_sorting = 10000;
constexpr int k_toast_sorting = 20000;
constexpr float k_backdrop_alpha = 0.6f;

class Modal : public Component, public PointerHandler {
public:
    std::function<void()> on_back;  // the back key while this is the top modal; empty: nothing
    std::string time_hold;          // held while open, with this reason; empty: time runs
    float time_hold_scale = 0;
    // Draw layer at least this high: an ad shows above even the loading cover.
    int sorting_floor = 0;

    void on_enable() override;
    void on_disable() override;
    // Position on the stack (0 the bottom), or -1 while closed.
    int depth() const;
};

class ModalStack {
public:
    bool is_modal_open() const { return !m_open.empty(); }
    Modal* top() const { return m_open.empty() ? nullptr : m_open.back(); }
    const std::vector<Modal*>& open() const { return m_open; }
    int depth_of(const Modal& m) const;
    // The back key: the top modal's on_back. True when a modal was open to take it.
    bool back();

private:
    friend class Modal;
    std::vector<Modal*> m_open;
};

// A self-hiding notice: show() plays "noadd" from its first frame on the object's animator;
// the animation's end event "EndPop" hides it (with no animator it stays until hidden).
class Toast : public Component {
public:
    Toast();
    void show();
    void EndPop();
};

// An inactive modal root under `canvas`: the blocker image covering the canvas (and a margin for
// taller screens) tinted as the 60 % black backdrop, and the Modal. Its panel goes as a child.
Object& make_modal(Runtime& rt, Object& canvas, std::string name, int backdrop_sprite);
// An inactive toast root under `canvas`; its look goes as children (no pointer targets).
Object& make_toast(Runtime& rt, Object& canvas, std::string name);
// The modal root at or above `o`, or null.
Object* modal_root_of(Object& o);

}  // namespace pk
