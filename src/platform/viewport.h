#pragma once
// Where the 9:16 game sits in a target of any size, and how a pixel of the target maps to the
// canvas: shared by every backend, so a click lands where the picture is.
#include "platform/math.h"
#include "platform/ui.h"

namespace pk {

struct Viewport {
    int x = 0, y = 0, w = 1080, h = 1920;  // pixels of the 9:16 area inside the target
};

// The largest 9:16 area centred in a target of the given size (letterboxed).
inline Viewport fit_portrait(int target_w, int target_h) {
    Viewport v;
    if (target_w * 16 > target_h * 9) {  // wider than 9:16: bars left and right
        v.h = target_h;
        v.w = target_h * 9 / 16;
    } else {
        v.w = target_w;
        v.h = target_w * 16 / 9;
    }
    v.x = (target_w - v.w) / 2;
    v.y = (target_h - v.h) / 2;
    return v;
}

// Canvas units (origin at the centre, y up) of a target pixel (origin top left, y down).
inline Vec2 canvas_at_pixel(const Viewport& vp, float x, float y) {
    return {((x - float(vp.x)) / float(vp.w) - 0.5f) * k_canvas_width, (0.5f - (y - float(vp.y)) / float(vp.h)) * k_canvas_height};
}

}  // namespace pk
