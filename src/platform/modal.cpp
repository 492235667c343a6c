/*
 * Keeps the runtime's stack of open modals in step with component enabling, and builds the modal
 * and toast roots. Enabling a Modal pushes it and starts its time hold; disabling undoes both. The
 * back key goes to the last entry of that stack.
 */
#include "platform/modal.h"

#include <algorithm>

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace pk {

namespace {
constexpr float k_backdrop_margin = 1.5f;  // covers a screen taller or wider than 9:16
}

void Modal::on_enable() {
    auto& open = rt().modals().m_open;
    if (std::find(open.begin(), open.end(), this) == open.end()) open.push_back(this);
    // A drag begun under it before it opened must not end under it (a die dropped onto a twin).
    rt().cancel_pointer_outside(object());
    // Hold and release are matched by reason and object id, so time_hold must not change while the
    // modal is open.
    if (!time_hold.empty()) rt().time_holds().hold(time_hold, time_hold_scale, object().id());
}

void Modal::on_disable() {
    std::erase(rt().modals().m_open, this);
    if (!time_hold.empty()) rt().time_holds().release(time_hold, object().id());
}

int Modal::depth() const { return rt().modals().depth_of(*this); }

int ModalStack::depth_of(const Modal& m) const {
    for (size_t i = 0; i < m_open.size(); ++i)
        if (m_open[i] == &m) return int(i);
    return -1;
}

bool ModalStack::back() {
    Modal* m = top();
    if (!m) return false;
    if (m->on_back) {
        auto close = m->on_back;  // the close may destroy the modal and its function with it
        close();
    }
    // A modal without on_back still consumes the key.
    return true;
}

Toast::Toast() {
    // Registers the method under its name, so an operation sent as text can reach it.
    op("EndPop", [this] { EndPop(); });
}

void Toast::show() {
    object().set_active(true);
    // Activation comes first; calling show() on a visible toast restarts the animation.
    if (auto* a = object().get<Animator>()) a->play_from_start("noadd");
}

void Toast::EndPop() { object().set_active(false); }

Object& make_modal(Runtime& rt, Object& canvas, std::string name, int backdrop_sprite) {
    Object& root = rt.create(std::move(name), &canvas, false);
    root.add<Image>([&](Image& i) {
        i.sprite = backdrop_sprite;
        // On a 1080 x 1920 canvas this gives 1620 x 2880.
        i.size = {k_canvas_width * k_backdrop_margin, k_canvas_height * k_backdrop_margin};
        i.color = {0, 0, 0, k_backdrop_alpha};
        i.raycast_target = true;
    });
    root.add<Modal>();
    return root;
}

Object& make_toast(Runtime& rt, Object& canvas, std::string name) {
    Object& root = rt.create(std::move(name), &canvas, false);
    root.add<Toast>();
    return root;
}

Object* modal_root_of(Object& o) {
    for (Object* p = &o; p; p = p->parent())
        if (p->get<Modal>()) return p;
    return nullptr;
}

}  // namespace pk
