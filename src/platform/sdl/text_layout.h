#pragma once
// Where a Text's lines land in pixels. The drawer draws them there and the layout check reads
// the same rectangles, so what the check measures is what the player sees.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"
#include "platform/viewport.h"

namespace pk::sdl {

using pk::Viewport;

struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    float right() const { return x + w; }
    float bottom() const { return y + h; }
};

// World units to the pixels of a viewport.
struct ViewMap {
    Viewport vp;
    float ppu = 96;  // pixels per world unit
    explicit ViewMap(Viewport v);
    float px(float world_x) const;
    float py(float world_y) const;
};

struct TextLine {
    std::string_view text;
    PixelRect rect;         // where the line's picture is drawn (after any shrink)
    float natural_w = 0;    // its width before shrinking
    float shrink = 1;       // 1: drawn at its size; less: squeezed into the box's width
};

struct PlacedText {
    int size_px = 0;     // 0: too small or empty, nothing drawn
    int outline_px = 0;
    PixelRect box;       // the Text's own rect
    std::vector<TextLine> lines;  // empty lines are left out
};

// The path of a DejaVu font file (PIPKEEP_FONT_DIR first, then the system's folders); empty if none.
std::string find_font(const char* file);

// Pixel width and height of one line at a pixel size; false when it cannot be drawn.
using MeasureLine = std::function<bool(std::string_view line, int size_px, bool bold, int& w, int& h)>;

// Lines one under the other, centred on the rect's height, each aligned in its width and
// shrunk when wider than the rect (as a best-fit label would). Fills `out` (reusing its memory).
void place_text(const Affine& world, const Text& text, const ViewMap& view, const MeasureLine& measure, PlacedText& out);

}  // namespace pk::sdl
