/*
 * Implements the UI elements and routes input events to them. For a press or a wheel event the
 * drawn items are collected and hit-tested, and the parent chain of the hit graphic is climbed to
 * find handlers. The press target and drag owner are held as handles in Runtime between events, so
 * down, drag and up must arrive in that order for a click or a scroll to work. Buttons turn a
 * press and release into a click, while scroll views move their content's local y between a
 * remembered top and the travel below it.
 */
#include "platform/ui.h"

#include <algorithm>

#include "platform/animator.h"
#include "platform/draw.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sprites.h"

namespace pk {

Object& make_canvas(Runtime& rt, std::string name, int sorting_order, Object* parent) {
    Object& o = rt.create(std::move(name), parent);
    o.local_scale = {k_canvas_to_world, k_canvas_to_world, 1};
    o.add<Canvas>([&](Canvas& c) { c.sorting_order = sorting_order; });
    return o;
}

// Looked up once here: an Animator added to the object later is not picked up.
void Graphic::awake() { m_animator = object().get<Animator>(); }

// The pivot is the local origin as a fraction of the size: size 100 by 100 with pivot (0.5, 0)
// gives x from -50 to 50 and y from 0 to 100.
Rect Graphic::local_rect() const {
    return {-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x, (1 - pivot.y) * size.y};
}

// Testing in local space lets one axis-aligned rect serve however the object and its parents are
// moved, scaled or rotated.
bool Graphic::contains_world(Vec3 world) const {
    Vec3 local = object().world_matrix().inverse().apply(world);
    return local_rect().contains(local.xy());
}

void Image::set_sprite(std::string_view name) { sprite = sprite_id(name); }

Image& add_image(Object& o, std::string_view sprite, Vec2 size, Color color) {
    return o.add<Image>([&](Image& i) {
        i.set_sprite(sprite);
        i.size = size;
        i.color = color;
    });
}

// ---------------------------------------------------------------- Button

void Button::click() {
    if (!interactable || !is_active_and_enabled()) return;
    if (on_any_click) on_any_click(*this);
    // Listeners may add listeners: only those present at the click run.
    for (size_t i = 0, n = on_click.size(); i < n; ++i) on_click[i]();
}

// A press that starts while the button is not interactable never becomes a click, even if it is
// enabled before the release.
void Button::on_pointer_down(const PointerEvent&) { m_pressed = interactable; }

void Button::on_pointer_up(const PointerEvent& e) {
    bool was = m_pressed;
    // Cleared before any listener runs, so the button no longer reads as pressed during its own
    // click.
    m_pressed = false;
    if (!was) return;
    // Released over the button (or one of its children): a click.
    std::vector<const Graphic*> mine;
    object().get_all_in_children(mine, false);
    for (const Graphic* g : mine)
        if (g->raycast_target && g->contains_world(e.world)) { click(); return; }
}

// ---------------------------------------------------------------- ScrollView

float ScrollView::normalized_position() const {
    if (!content || content_height <= viewport_height) return 1;
    float travel = content_height - viewport_height;
    float offset = content->local_position.y - (m_top_known ? m_top_y : content->local_position.y);
    return std::clamp(1 - offset / travel, 0.f, 1.f);
}

void ScrollView::set_normalized_position(float v) {
    if (!content) return;
    // The first use takes the content's current y as the top, so the content must still be at its
    // top then.
    if (!m_top_known) { m_top_y = content->local_position.y; m_top_known = true; }
    float travel = std::max(0.f, content_height - viewport_height);
    content->local_position.y = m_top_y + (1 - std::clamp(v, 0.f, 1.f)) * travel;
}

void ScrollView::on_pointer_down(const PointerEvent& e) {
    if (content && !m_top_known) { m_top_y = content->local_position.y; m_top_known = true; }
    m_last_y = e.canvas.y;
}

void ScrollView::on_begin_drag(const PointerEvent& e) {
    PointerEvent press = e;
    press.canvas = rt().input().press_canvas();  // the list moves by the whole drag, threshold included
    // The press may have gone to a button inside the list, so this view may not have seen it; this
    // call sets the top and the starting y that on_drag relies on.
    on_pointer_down(press);
}

void ScrollView::on_drag(const PointerEvent& e) {
    if (!content || !scrolling) return;
    float travel = std::max(0.f, content_height - viewport_height);
    float y = content->local_position.y + (e.canvas.y - m_last_y);
    content->local_position.y = std::clamp(y, m_top_y, m_top_y + travel);
    // Updated even when the content was clamped, so reversing direction at either end moves the
    // list at once.
    m_last_y = e.canvas.y;
}

bool ScrollView::on_wheel(float notches) {
    // Returning false passes the wheel on to the parents. At either end of a scrollable list it
    // still counts as used.
    if (!content || !scrolling || content_height <= viewport_height) return false;
    if (!m_top_known) { m_top_y = content->local_position.y; m_top_known = true; }
    float travel = content_height - viewport_height;
    content->local_position.y = std::clamp(content->local_position.y - notches * k_wheel_step, m_top_y, m_top_y + travel);
    return true;
}

// ---------------------------------------------------------------- pointer dispatch

namespace {
Object* handler_owner(Object* o) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<PointerHandler*>(c.get()) && c->is_active_and_enabled()) return o;
    return nullptr;
}

// The nearest object at or above `o` with an active handler that takes drags.
Object* drag_owner(Object* o) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->is_active_and_enabled() && h->takes_drag())
                return o;
    return nullptr;
}

template <class F>
void each_handler(Object& o, F&& f) {
    // Walks by index and reads the size anew each time, because a handler may add components to
    // this object while it runs.
    for (size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (!c->is_active_and_enabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c)) f(*h);
    }
}
}  // namespace

void Runtime::cancel_pointer_outside(const Object& keep) {
    auto outside = [&](const Object* o) {
        for (; o; o = o->parent())
            if (o == &keep) return false;
        return true;
    };
    Object* target = m_pointer_target.get();
    Object* owner = m_drag_target.get();
    if (target && outside(target)) {
        // The handle is dropped before the handlers run, so they find the press already ended.
        m_pointer_target.reset();
        each_handler(*target, [](PointerHandler& h) { h.on_pointer_cancel(); });
    }
    // A drag handed to another object (the page row) ends there too.
    if (owner && outside(owner)) {
        m_drag_target.reset();
        m_drag_started = false;
        // When one object is both press target and drag owner it has already been told above, and
        // hears the cancel only once.
        if (owner != target) each_handler(*owner, [](PointerHandler& h) { h.on_pointer_cancel(); });
    }
}

void Runtime::dispatch_wheel(const InputEvent& e) {
    static std::vector<DrawItem> items;
    collect_draw_items(m_roots, items);
    const DrawItem* hit = hit_test(items, canvas_to_world(e.canvas));
    for (Object* o = hit ? &hit->graphic->object() : nullptr; o; o = o->parent()) {
        bool used = false;
        // Once one handler uses the wheel, the object's remaining handlers are not asked.
        each_handler(*o, [&](PointerHandler& h) { used = used || h.on_wheel(e.notches); });
        if (used) return;
    }
}

void Runtime::dispatch_key(char key) {
    static std::vector<DrawItem> items;
    collect_draw_items(m_roots, items);
    // Rare: a walk over every component is fine here.
    for (size_t i = 0, n = m_components.size(); i < n; ++i) {
        auto* shortcut = dynamic_cast<KeyShortcut*>(m_components[i]);
        if (!shortcut || shortcut->key != key || !shortcut->is_active_and_enabled()) continue;
        Object& o = shortcut->object();
        Button* button = o.get<Button>();
        if (!button || !button->interactable) continue;
        const DrawItem* hit = hit_test(items, o.world_position());
        // The topmost graphic there must lead to this very object: a label inside the button
        // passes, a pop-up over it does not. A covered button is skipped and the walk goes on, so
        // several buttons can share a key.
        if (!hit || handler_owner(&hit->graphic->object()) != &o) continue;
        button->click();
        return;
    }
}

void Runtime::dispatch_pointer(const InputEvent& e) {
    PointerEvent pe{e.canvas, canvas_to_world(e.canvas)};
    m_input.m_pointer = e.canvas;
    if (e.kind == InputKind::PointerDown) {
        m_input.m_held = true;
        static std::vector<DrawItem> items;  // reused: pointer presses are rare but frequent enough
        collect_draw_items(m_roots, items);
        const DrawItem* hit = hit_test(items, pe.world);
        Object* target = hit ? handler_owner(&hit->graphic->object()) : nullptr;
        m_pointer_target = target ? target->handle() : Handle<Object>{};
        m_drag_target.reset();
        m_drag_started = false;
        m_input.m_press = e.canvas;
        if (target) each_handler(*target, [&](PointerHandler& h) { h.on_pointer_down(pe); });
        return;
    }
    Object* target = m_pointer_target.get();
    if (e.kind == InputKind::PointerDrag) {
        if (!m_drag_started) {
            Object* taker = drag_owner(target);
            Object* owner = taker ? taker : target;
            if (!owner) return;
            // Only a drag that a handler takes waits for the threshold: 10 units from the press
            // does nothing yet, 13 starts it. Without a taker the press target gets even the
            // smallest move.
            if (taker && (e.canvas - m_input.m_press).length() < PointerHandler::k_drag_threshold) return;
            m_drag_started = true;
            m_drag_target = owner->handle();
            // The press target gives up its press before the new owner begins, so the later
            // release cannot click it.
            if (target && owner != target) each_handler(*target, [&](PointerHandler& h) { h.on_drag_taken(); });
            if (taker) each_handler(*owner, [&](PointerHandler& h) { h.on_begin_drag(pe); });
        }
        // The event that starts the drag also lands here, right after on_begin_drag, so its
        // movement is not lost.
        if (Object* owner = m_drag_target.get()) each_handler(*owner, [&](PointerHandler& h) { h.on_drag(pe); });
        return;
    }
    // Pointer up.
    m_input.m_held = false;
    Object* owner = m_drag_started ? m_drag_target.get() : nullptr;
    // State is cleared before the handlers run: a click that calls cancel_pointer_outside finds no
    // press left to cancel. The target hears the release even when another object took the drag,
    // and before that owner's on_end_drag.
    m_pointer_target.reset();
    m_drag_target.reset();
    m_drag_started = false;
    if (target) each_handler(*target, [&](PointerHandler& h) { h.on_pointer_up(pe); });
    if (owner) each_handler(*owner, [&](PointerHandler& h) { h.on_end_drag(pe); });
}

}  // namespace pk
