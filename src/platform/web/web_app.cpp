/*
 * Connects the browser to the game: HTML5 events become input events for the runtime, and each
 * browser frame ticks the runtime, unless the page is driven, and draws what it holds. The
 * handlers get the Page as their user pointer, and whatever they pass on ends in send. pointer and
 * page_point are inverse maps built on the viewport and pixel ratio that resize keeps current.
 * open has to succeed before start, because frame draws through the drawer that open makes. The
 * handlers and the loop keep the Page's address, so it has to outlive them.
 */
#include "platform/web/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/draw.h"
#include "platform/log.h"
#include "platform/web/web_drawer.h"

// The canvas's place on the page, in CSS pixels.
EM_JS(double, pk_canvas_left, (), { return Module.canvas.getBoundingClientRect().left; });
EM_JS(double, pk_canvas_top, (), { return Module.canvas.getBoundingClientRect().top; });

namespace pk::web {

namespace {

// Driven frames all have this length; frames run by the browser pass the measured time instead.
constexpr float k_frame = 1.f / 60.f;

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& page = *static_cast<Page*>(self);
    // Only the left button counts. Moves skip the test, as no button changes in them and the drag
    // flag decides instead.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            // One pointer at a time: a press is ignored while a finger is down, just as on_touch
            // ignores a finger during a mouse drag.
            if (page.m_finger_down) return EM_FALSE;
            page.m_dragging = true;
            page.pointer(InputKind::PointerDown, float(e->clientX), float(e->clientY));
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (!page.m_dragging) return EM_FALSE;
            page.pointer(InputKind::PointerDrag, float(e->clientX), float(e->clientY));
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!page.m_dragging) return EM_FALSE;
            page.m_dragging = false;
            page.pointer(InputKind::PointerUp, float(e->clientX), float(e->clientY));
            return EM_TRUE;
        default: return EM_FALSE;
    }
}

// One finger: further fingers are ignored. Handled touches are not passed on, so the browser
// makes no mouse events of them.
EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& page = *static_cast<Page*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not cause this event, so unchanged ones are
        // skipped.
        if (!t.isChanged) continue;
        const float x = float(t.clientX), y = float(t.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (page.m_finger_down || page.m_dragging) continue;
            page.m_finger_down = true;
            page.m_finger = t.identifier;
            page.pointer(InputKind::PointerDown, x, y);
        } else if (page.m_finger_down && t.identifier == page.m_finger) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                page.pointer(InputKind::PointerDrag, x, y);
            } else {
                // Both touchend and touchcancel arrive here, so a touch the browser takes away
                // still releases the pointer.
                page.m_finger_down = false;
                page.pointer(InputKind::PointerUp, x, y);
            }
        }
    }
    return EM_TRUE;
}

// Escape is the back key; space, 1 to 6 and P are the battle's shortcuts, as in the window.
EM_BOOL on_key(int, const EmscriptenKeyboardEvent* e, void* self) {
    auto& page = *static_cast<Page*>(self);
    const std::string_view key(e->key);
    // A held key counts once, and combinations such as Ctrl+P stay with the browser.
    if (e->repeat || e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
    if (key == "Escape") {
        page.back();
        return EM_TRUE;
    }
    char shortcut = 0;
    if (key == " ") shortcut = ' ';
    else if (key == "p" || key == "P") shortcut = 'p';
    else if (key.size() == 1 && key[0] >= '1' && key[0] <= '6') shortcut = key[0];
    if (!shortcut) return EM_FALSE;
    page.send({InputKind::Key, {}, shortcut});
    return EM_TRUE;
}

// A wheel notch is about 100 pixels of the page's scroll; away from the player is positive.
EM_BOOL on_wheel(int, const EmscriptenWheelEvent* e, void* self) {
    auto& page = *static_cast<Page*>(self);
    // The result is in notches: 100 pixels, 3 lines or 1 page make one. A deltaY of -100 pixels
    // gives -1 here and is sent as +1.
    const double pixels = e->deltaMode == DOM_DELTA_PIXEL ? e->deltaY / 100.0 : e->deltaMode == DOM_DELTA_LINE ? e->deltaY / 3.0 : e->deltaY;
    if (pixels == 0) return EM_FALSE;
    page.wheel(float(e->mouse.clientX), float(e->mouse.clientY), float(-pixels));
    return EM_TRUE;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto& page = *static_cast<Page*>(self);
    if (!page.driven) page.send({e->hidden ? InputKind::Background : InputKind::Foreground, {}});
    return EM_FALSE;
}

// A driven page's focus follows the driver's tab juggling, not a player: only its script
// sends the game to the background.
EM_BOOL on_focus(int type, const EmscriptenFocusEvent*, void* self) {
    auto& page = *static_cast<Page*>(self);
    if (!page.driven) page.send({type == EMSCRIPTEN_EVENT_BLUR ? InputKind::Background : InputKind::Foreground, {}});
    return EM_FALSE;
}

}  // namespace

Page::Page(const TextureAtlas& atlas, const GlyphAtlas& glyphs) : m_atlas(atlas), m_glyphs(glyphs) { m_items.reserve(2048); }

// Defined here because the header only declares WebDrawer, and unique_ptr needs the full type to
// delete it.
Page::~Page() = default;

bool Page::open(std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_TRUE;  // a screenshot between frames shows the last one
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attrs);
    if (context <= 0) {
        error = "this browser gives no WebGL";
        return false;
    }
    // The drawer makes its textures in its constructor, so the context has to be current by then.
    emscripten_webgl_make_context_current(context);
    m_drawer = std::make_unique<WebDrawer>(m_atlas, m_glyphs);
    if (!m_drawer->ready()) {
        error = "WebGL would not draw";
        return false;
    }
    // Handlers are set only once the drawer is ready, so a failed open leaves none behind.
    emscripten_set_mousedown_callback("#canvas", this, EM_TRUE, on_mouse);
    // Moves and the release are taken from the whole window, so a drag that leaves the canvas ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, on_mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, on_mouse);
    emscripten_set_touchstart_callback("#canvas", this, EM_TRUE, on_touch);
    emscripten_set_touchmove_callback("#canvas", this, EM_TRUE, on_touch);
    emscripten_set_touchend_callback("#canvas", this, EM_TRUE, on_touch);
    emscripten_set_touchcancel_callback("#canvas", this, EM_TRUE, on_touch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, on_key);
    emscripten_set_wheel_callback("#canvas", this, EM_TRUE, on_wheel);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, on_visibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, on_focus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, on_focus);
    resize();
    return true;
}

void Page::start() {
    // Gives the first frame a start time, so that it does not count from zero.
    m_last = emscripten_get_now();
    emscripten_set_main_loop_arg(&Page::frame, this, 0, EM_FALSE);
}

void Page::resize() {
    double css_w = 0, css_h = 0;
    emscripten_get_element_css_size("#canvas", &css_w, &css_h);
    m_dpr = std::max(0.25, emscripten_get_device_pixel_ratio());
    // Rounded to the nearest pixel and at least 1: 400.3 CSS pixels at a ratio of 1.5 are 600.45,
    // so 600.
    const int w = std::max(1, int(css_w * m_dpr + 0.5)), h = std::max(1, int(css_h * m_dpr + 0.5));
    // Setting a canvas's size clears it, even to the same value, so it is done only on a change.
    if (w != m_width || h != m_height) {
        emscripten_set_canvas_element_size("#canvas", w, h);
        m_width = w;
        m_height = h;
    }
    m_vp = fit_portrait(m_width, m_height);
}

void Page::send(InputEvent e) {
    // Events before attach are dropped and not counted.
    if (!m_rt) return;
    m_rt->input().push(e);
    ++m_events;
}

void Page::pointer(InputKind kind, float client_x, float client_y) {
    // From CSS pixels on the page to canvas pixels: with the canvas's left edge at 100 and a ratio
    // of 2, clientX 150 becomes 100.
    const float x = (client_x - float(pk_canvas_left())) * float(m_dpr), y = (client_y - float(pk_canvas_top())) * float(m_dpr);
    send({kind, canvas_at_pixel(m_vp, x, y)});
}

void Page::back() { send({InputKind::Back, {}}); }

void Page::wheel(float client_x, float client_y, float notches) {
    const float x = (client_x - float(pk_canvas_left())) * float(m_dpr), y = (client_y - float(pk_canvas_top())) * float(m_dpr);
    send({InputKind::Wheel, canvas_at_pixel(m_vp, x, y), 0, notches});
}

Vec2 Page::page_point(Vec2 canvas) const {
    // Canvas points have their origin at the centre and y upwards, so (0, 0) lands in the middle
    // of the viewport and y is flipped.
    const float x = float(m_vp.x) + (canvas.x / k_canvas_width + 0.5f) * float(m_vp.w);
    const float y = float(m_vp.y) + (0.5f - canvas.y / k_canvas_height) * float(m_vp.h);
    return {float(pk_canvas_left()) + x / float(m_dpr), float(pk_canvas_top()) + y / float(m_dpr)};
}

void Page::step(int frames) {
    if (!m_rt) return;
    // Ticks without drawing; the next browser frame shows the result. step(60) moves the game on
    // by one second.
    for (int i = 0; i < frames; ++i) m_rt->tick(k_frame);
}

void Page::frame(void* self) {
    auto& page = *static_cast<Page*>(self);
    const double now = emscripten_get_now();
    // A tab that slept for ten seconds moves the game on by a quarter second, not by ten.
    const float real_dt = std::min(float((now - page.m_last) / 1000.0), 0.25f);
    page.m_last = now;
    page.resize();
    if (!page.m_rt) return;
    if (!page.driven) page.m_rt->tick(real_dt);
    collect_draw_items(page.m_rt->roots(), page.m_items);
    page.m_drawer->draw(page.m_items, page.m_vp, page.m_width, page.m_height);
    if (page.frame_shown) page.frame_shown();
    if (!page.driven) {
        ++page.m_frames_run;
        page.m_frame_ms += emscripten_get_now() - now;
    }
}

}  // namespace pk::web
