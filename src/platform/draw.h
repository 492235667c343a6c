#pragma once
// What a frame shows, in draw order: every visible Graphic with its world transform, plus
// live particles. Both the window backend and hit testing read this one list, so what the
// player sees is what the pointer hits.
#include <cstdint>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace pk {

class ParticleSystem;

struct DrawItem {
    const Graphic* graphic = nullptr;        // null for particles
    const ParticleSystem* particles = nullptr;
    Affine world;                            // the object's world matrix (pulse applied)
    Color tint{1, 1, 1, 1};                  // animator tint and fade, multiplied with the colour
    int sprite = -1;                         // resolved sprite (animator frame or the image's)
    int sort = 0;
    uint32_t sequence = 0;                   // hierarchy order
    bool clipped = false;
    Rect clip;                               // world units, when clipped
    bool click_through = false;              // a toast's: never a pointer target
};

// Fills `out` (cleared first) with the visible items, sorted for drawing. An open modal and all
// under it draw at its stack layer (k_modal_sorting + 10 n), above every canvas and sorting
// override outside it; a toast draws above every modal.
void collect_draw_items(const std::vector<Object*>& roots, std::vector<DrawItem>& out);

// What a horizontal or vertical fill shows of an image: the part of its local rect and the
// fractions of its sprite (v from the top). Other fills show it whole. Every backend draws it so.
struct FillCrop {
    Rect rect;
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
};
FillCrop fill_crop(const Image& image, Rect local);

// A radial fill's edge: the point of the unit square's outline at fraction t of a turn,
// clockwise from the top (x right, y up, each in [-1, 1]).
Vec2 radial_edge(float t);

// Topmost raycast target under a world point, or null.
const DrawItem* hit_test(const std::vector<DrawItem>& items, Vec3 world);

}  // namespace pk
