/*
 * Assembles widgets from platform objects: each builder creates a child, places it relative to its
 * parent, attaches components and returns it for further changes. Buttons and toasts reuse the
 * text and image builders, while pop-ups and toasts start from a platform root that already
 * carries its own behaviour. Animated pop-ups and toasts finish through events placed at the end
 * of an animator state, so state names, event names and durations have to stay in step with
 * whoever plays or receives them.
 */
#include "scenes/widgets.h"

#include "platform/animator.h"
#include "platform/modal.h"
#include "platform/object.h"
#include "platform/sprites.h"
#include "shell/pop_up.h"

namespace scenes {

pk::Object& make_button(pk::Runtime& rt, pk::Object& parent, std::string name, std::string label, pk::Vec2 at,
                        pk::Vec2 size, bool primary, std::function<void()> on_click) {
    pk::Object& o = rt.create(std::move(name), &parent);
    o.local_position = {at.x, at.y, 0};
    // The setup lambdas here capture parameters by reference and some move from them, so they rely
    // on running once, before add() returns.
    o.add<pk::Image>([&](pk::Image& i) {
        i.set_sprite(primary ? "ui_button_primary" : "ui_button_secondary");
        i.size = size;
        i.raycast_target = true;
    });
    o.add<pk::Button>([&](pk::Button& b) { b.add_listener(std::move(on_click)); });
    // An empty label creates no "Text" child, so code looking for one must allow for that. The
    // font follows the height: a button 64 high gets about 23, with 12 units kept free at each
    // side.
    if (!label.empty()) make_text(rt, o, "Text", std::move(label), {0, 0}, size.y * 0.36f, {size.x - 24, size.y});
    return o;
}

pk::Object& make_text(pk::Runtime& rt, pk::Object& parent, std::string name, std::string text, pk::Vec2 at,
                      float font_size, pk::Vec2 size, pk::Color color) {
    pk::Object& o = rt.create(std::move(name), &parent);
    o.local_position = {at.x, at.y, 0};
    o.add<pk::Text>([&](pk::Text& t) {
        t.text = std::move(text);
        t.font_size = font_size;
        t.size = size;
        t.color = color;
    });
    return o;
}

pk::Object& make_image(pk::Runtime& rt, pk::Object& parent, std::string name, std::string sprite, pk::Vec2 at,
                       pk::Vec2 size, pk::Color color) {
    pk::Object& o = rt.create(std::move(name), &parent);
    o.local_position = {at.x, at.y, 0};
    pk::add_image(o, sprite, size, color);
    return o;
}

namespace {
constexpr float k_pop_on = 0.25f, k_pop_off = 0.15f;
constexpr float k_toast_seconds = 1.6f;
}  // namespace

Popup make_popup(pk::Runtime& rt, pk::Object& canvas, PopupLayout layout) {
    pk::Object& root = pk::make_modal(rt, canvas, layout.name, pk::sprite_id("ui_white"));
    auto* modal = root.get<pk::Modal>();
    // Only the two fields that are not read again are moved out of the layout; its size, title and
    // closing event are still needed below.
    modal->on_back = std::move(layout.on_back);
    modal->time_hold = std::move(layout.time_hold);
    pk::Object& panel = rt.create("Panel", &root);
    panel.add<pk::Image>([&](pk::Image& i) {
        i.set_sprite("ui_panel");
        i.size = layout.size;
        // The panel takes the pointer itself, so a press on it does not count as a press on what
        // lies behind.
        i.raycast_target = true;
    });
    if (layout.animated) {
        panel.add<pk::Animator>([&](pk::Animator& a) {
            a.unscaled = true;  // pop-ups show while the battle is frozen
            a.add_state("Pop_On", k_pop_on);
            // The event sits at the state's full length, 0.15 seconds, so it fires when the
            // closing animation is done. Both uses share one constant; an event placed later than
            // the state's end would not be reached.
            a.add_state("Pop_Off", k_pop_off).events.push_back({k_pop_off, layout.closing_event});
        });
        panel.add<Pop_Up>();
    }
    // The title's centre lies 90 below the panel's top edge: at the default height of 620 that is
    // y = 220.
    if (!layout.title.empty())
        make_text(rt, panel, "Title", layout.title, {0, layout.size.y * 0.5f - 90}, 84, {layout.size.x - 60, 110});
    return {root, panel};
}

pk::Object& make_toast(pk::Runtime& rt, pk::Object& canvas, std::string name, std::string text, pk::Vec2 at) {
    pk::Object& root = pk::make_toast(rt, canvas, std::move(name));
    root.local_position = {at.x, at.y, 0};
    make_image(rt, root, "Panel", "ui_panel", {0, 0}, {820, 150}, pk::Color::rgb(0x1E2233, 0.92f));
    make_text(rt, root, "Text", std::move(text), {0, 0}, 52, {780, 120});
    root.add<pk::Animator>([](pk::Animator& a) {
        a.unscaled = true;
        auto& s = a.add_state("noadd", k_toast_seconds);
        // "EndPop" is placed at 1.6 seconds, the whole length of "noadd", so the notice stays up
        // for the full state before the event ends it.
        s.events.push_back({k_toast_seconds, "EndPop"});
    });
    return root;
}

}  // namespace scenes
