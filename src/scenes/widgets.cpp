#include "scenes/widgets.h"

namespace scenes {

pk::Object& make_button(pk::Runtime& rt, pk::Object& parent, std::string name, std::string label, pk::Vec2 at,
                        pk::Vec2 size, bool primary, std::function<void()> on_click) {
    pk::Object& o = rt.create(std::move(name), &parent);
    o.local_position = {at.x, at.y, 0};
    o.add<pk::Image>([&](pk::Image& i) {
        i.set_sprite(primary ? "ui_button_primary" : "ui_button_secondary");
        i.size = size;
        i.raycast_target = true;
    });
    o.add<pk::Button>([&](pk::Button& b) { b.add_listener(std::move(on_click)); });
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

}  // namespace scenes
