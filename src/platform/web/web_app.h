#pragma once
// The page's frame loop and input (Emscripten's HTML5 API): frames on the browser's animation
// frames with the runtime's fixed step, pointer and touch events mapped to the one pointer the
// window gives (one finger; a touch is never counted again as a mouse event), the wheel, Escape
// and the page's back gesture as the back key, the battle's shortcut keys, the page hidden or
// shown as background and foreground.
#include <functional>
#include <memory>
#include <string>

#include "platform/draw.h"
#include "platform/glyph_atlas.h"
#include "platform/runtime.h"
#include "platform/texture_atlas.h"
#include "platform/viewport.h"

namespace pk::web {

class WebDrawer;

class Page {
public:
    Page(const TextureAtlas& atlas, const GlyphAtlas& glyphs);
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // The WebGL context on the page's #canvas and the event handlers; false with a message.
    bool open(std::string& error);
    // The runtime that takes the events and the frames (none yet: the page draws nothing).
    void attach(Runtime* rt) { m_rt = rt; }
    // Starts the loop on the browser's frames; returns at once.
    void start();

    // Driven: the frames run only when step() is called (a test driver's, for frames of
    // exactly 1/60 s); the page still draws on every browser frame.
    bool driven = false;
    void step(int frames);
    // Input events given to the runtime since the page opened.
    int input_events() const { return m_events; }
    // Frames run on the browser's frames and the milliseconds spent in them (update and draw).
    int frames_run() const { return m_frames_run; }
    double frame_ms() const { return m_frame_ms; }
    // Where a canvas point is on the page, in CSS pixels from the page's top left.
    Vec2 page_point(Vec2 canvas) const;
    // The back key, as the page's back gesture gives it.
    void back();

    std::function<void()> frame_shown;  // after each frame is drawn

    // For the event handlers.
    void pointer(InputKind kind, float client_x, float client_y);
    void wheel(float client_x, float client_y, float notches);
    void send(InputEvent e);
    bool m_dragging = false;
    bool m_finger_down = false;
    int m_finger = 0;

private:
    static void frame(void* self);
    void resize();

    const TextureAtlas& m_atlas;
    const GlyphAtlas& m_glyphs;
    std::unique_ptr<WebDrawer> m_drawer;
    Runtime* m_rt = nullptr;
    std::vector<DrawItem> m_items;
    Viewport m_vp;
    int m_width = 0, m_height = 0;  // the canvas's pixels
    double m_dpr = 1;
    double m_last = 0;
    int m_events = 0;
    int m_frames_run = 0;
    double m_frame_ms = 0;
};

}  // namespace pk::web
