#pragma once
// The UI element model. UI elements live under a canvas object whose scale maps 1920 canvas
// units onto the camera's 20 world units, so UI and world objects share one space (and one
// trigger pass). The same Image serves world sprites (sizes in world units) and UI images
// (sizes in canvas units): only the transforms above them differ.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/image.h"
#include "platform/math.h"

namespace pk {

class Animator;
class Object;

constexpr float k_canvas_width = 1080;
constexpr float k_canvas_height = 1920;
constexpr float k_camera_height = 20;  // world units shown top to bottom
constexpr float k_canvas_to_world = k_camera_height / k_canvas_height;

inline Vec3 canvas_to_world(Vec2 c) { return {c.x * k_canvas_to_world, c.y * k_canvas_to_world, 0}; }
inline Vec2 world_to_canvas(Vec3 w) { return {w.x / k_canvas_to_world, w.y / k_canvas_to_world}; }

// Marks the root of a UI tree and orders it among other canvases and world sprites.
class Canvas : public Component {
public:
    int sorting_order = 100;
};
// An object with a Canvas and the canvas scale (world-space canvas at the camera centre).
Object& make_canvas(class Runtime& rt, std::string name, int sorting_order, Object* parent = nullptr);

struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// Anything drawn: a size and pivot in local units, a colour, an optional sorting override.
class Graphic : public Component {
public:
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    Color color{1, 1, 1, 1};
    bool raycast_target = false;  // receives the pointer
    bool override_sorting = false;
    int sorting_order = 0;        // with override_sorting: drawn above lower orders

    void awake() override;
    Rect local_rect() const;
    // Local point (the object's space) to test against local_rect.
    bool contains_world(Vec3 world) const;
    Animator* animator() const { return m_animator; }

private:
    Animator* m_animator = nullptr;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Graphic {
public:
    int sprite = -1;
    FillMethod fill_method = FillMethod::None;
    float fill_amount = 1;  // 0..1
    bool fill_from_end = false;  // horizontal: from the right; vertical: from the top
    bool flip_x = false;
    // A picture made at run time (a downloaded promotion); drawn instead of the sprite when set.
    std::shared_ptr<const Bitmap> texture;
    void set_sprite(std::string_view name);
};

// An Image with its sprite, size and colour: what every scene builder adds most.
Image& add_image(Object& o, std::string_view sprite, Vec2 size, Color color = {});

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
public:
    std::string text;
    float font_size = 48;  // canvas units (or world units on world objects)
    bool bold = true;
    TextAlign align = TextAlign::Center;
    Color outline{0, 0, 0, 0};  // alpha 0: no outline
    float outline_width = 0;    // outline thickness as a fraction of the font size; 0: a thin default
    bool free_layout = false;   // flies over the field (damage numbers): held to no box by the layout check
};

// A polyline (the chain bolt), width in world units.
class LineRenderer : public Graphic {
public:
    std::vector<Vec3> points;  // world space
    float width = 0.15f;
    int sprite = -1;
};

struct PointerEvent {
    Vec2 canvas;
    Vec3 world;
};

// Components that want the pointer implement these; the object (or an ancestor) needs a
// Graphic with raycast_target to be hit.
//
// - Down and up go to the press target: the nearest handler at or above the graphic hit.
// - Drags go to the nearest handler at or above the press target that takes drags (a scroll
//   view, the page row), once the pointer has moved k_drag_threshold canvas units; the press
//   target then hears on_drag_taken (a button drops its press, so a swipe never clicks). With
//   no such handler the press target gets every drag at once.
class PointerHandler {
public:
    static constexpr float k_drag_threshold = 12;
    virtual ~PointerHandler() = default;
    virtual void on_pointer_down(const PointerEvent&) {}
    virtual void on_drag(const PointerEvent&) {}
    virtual void on_pointer_up(const PointerEvent&) {}
    virtual bool takes_drag() const { return false; }
    virtual void on_begin_drag(const PointerEvent&) {}
    virtual void on_end_drag(const PointerEvent&) {}
    virtual void on_drag_taken() {}
    // The press ends without a release here: a modal opened while the finger was down on this.
    virtual void on_pointer_cancel() {}
    // The mouse wheel over this (or a child): true when it was used, else it goes to the parents.
    virtual bool on_wheel(float /*notches*/) { return false; }
};

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    std::vector<std::function<void()>> on_click;
    // Every click on any button (the shell plays its click feedback here).
    static inline std::function<void(Button&)> on_any_click;

    void add_listener(std::function<void()> fn) { on_click.push_back(std::move(fn)); }
    void click();  // as if pressed and released over it (when interactable)
    bool pressed() const { return m_pressed; }

    void on_pointer_down(const PointerEvent&) override;
    void on_pointer_up(const PointerEvent&) override;
    void on_drag_taken() override { m_pressed = false; }
    void on_pointer_cancel() override { m_pressed = false; }
    void on_disable() override { m_pressed = false; }

private:
    bool m_pressed = false;
};

// A vertical scroll view: content moves inside the viewport; 1 = top, 0 = bottom.
class ScrollView : public Component, public PointerHandler {
public:
    Object* content = nullptr;
    float viewport_height = 1000;
    float content_height = 1000;

    float normalized_position() const;
    void set_normalized_position(float v);

    void on_pointer_down(const PointerEvent&) override;
    void on_drag(const PointerEvent&) override;
    bool takes_drag() const override { return scrolling; }
    void on_begin_drag(const PointerEvent& e) override;
    bool on_wheel(float notches) override;
    // Off while another handler owns the drag (a horizontal swipe over the list).
    bool scrolling = true;
    static constexpr float k_wheel_step = 160;  // canvas units a notch: about one list row

private:
    float m_top_y = 0;  // content y when at the top
    bool m_top_known = false;
    float m_last_y = 0;
};

// A keyboard shortcut for the Button on the same object: the key clicks it exactly when a tap
// on the button's centre would (shown, interactable, not covered by a pop-up or a cover).
class KeyShortcut : public Component {
public:
    char key = 0;
};

// Children are drawn clipped to this object's Graphic rect.
class RectMask : public Component {};

// Multiplies the colour of everything drawn in this object's subtree: fades and tints a whole
// figure without touching the colours its own components set.
class TintGroup : public Component {
public:
    Color color{1, 1, 1, 1};
};

}  // namespace pk
