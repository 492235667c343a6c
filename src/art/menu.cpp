// The main screen's own pictures: the title sky in normal and hard mode, with the keep the
// wizard defends standing on its hill.
#include <string>

#include "art/kit.h"
#include "art/sprites.h"

namespace pk::art {

namespace {

// Paints one sky scene from back to front in two colour sets and registers both as sprites. Each
// entry holds a callback that passes its own colours and seed to paint_sky, which fills the
// backdrop, scatters stars and far hills, has the keep drawn and then lays the near hill over its
// foot. The order matters, since later fills cover earlier ones.
constexpr int k_sky_w = 135, k_sky_h = 240;

// Filled by position in add_menu, so reordering the fields silently swaps colours.
struct Sky {
    Rgba top, bottom, glow, hill, stars;
};

// The keep: a tower with battlements between two lower walls, lit windows.
void paint_keep(Canvas& c, Rgba body, Rgba light) {
    const float base = 200;
    AnyShape tower = unite(rect_xy(56, 118, 79, base), rect_xy(40, 150, 95, base), rect_xy(28, 166, 107, base));
    // Each battlement reaches one unit below the wall top (119 against 118), so it fuses with the
    // wall instead of leaving a seam.
    for (float x : {56.f, 63.f, 70.f, 77.f}) tower = unite(tower, rect_xy(x - 0.5f, 113, x + 3.5f, 119));
    for (float x : {40.f, 48.f, 87.f}) tower = unite(tower, rect_xy(x, 146, x + 4, 151));
    auto roof = triangle({54, 118}, {81, 118}, {67.5f, 96});
    c.fill(inflate(unite(tower, roof), 1.2f), k_ink);
    c.fill(tower, Paint::linear({0, 110}, {0, base}, lighten(body, 0.12f), darken(body, 0.25f)));
    c.fill(roof, Paint::linear({0, 96}, {0, 118}, hex(0x5A4BD6), hex(0x2E2678)));
    for (V2 w : {V2{67.5f, 130}, V2{60, 160}, V2{75, 160}, V2{46, 175}, V2{89, 175}}) {
        c.glow(rect(w, {1.6f, 2.6f}, 1), with_alpha(light, 0.7f), 3);
        c.fill(rect(w, {1.6f, 2.6f}, 1), light);
    }
    c.glow(circle({67.5f, 93}, 2.2f), with_alpha(hex(0x9EE7FF), 0.8f), 6);  // the orb on the roof
    c.fill(circle({67.5f, 93}, 1.6f), hex(0xE8FBFF));
}

void paint_sky(Canvas& c, const Sky& s, uint32_t seed) {
    c.design(static_cast<float>(k_sky_w));
    c.fill(rect_xy(-1, -1, k_sky_w + 1, k_sky_h + 1), Paint::linear({0, 0}, {0, k_sky_h}, s.top, s.bottom));
    c.soft(circle({67, 150}, 46), s.glow, 1, 40, 0.35f);
    Rng rng(seed);
    // Stars and far hills share one generator, so changing the star count or the draws per star
    // also moves the hills.
    for (int i = 0; i < 80; i++) {
        const V2 p{rng.range(0, k_sky_w), rng.range(0, 150)};
        c.fill(circle(p, rng.range(0.25f, 0.65f)), s.stars, rng.range(0.3f, 0.95f));
    }
    for (int i = 0; i < 6; i++) {  // far hills
        const float x = rng.range(-20, k_sky_w + 20);
        c.fill(ellipse({x, 212}, rng.range(30, 55), rng.range(14, 24)), darken(s.hill, 0.35f), 0.8f);
    }
    paint_keep(c, hex(0x3B4270), hex(0xFFD27A));
    // The near hill peaks at 236 - 40 = 196, above the keep's base at 200, and so hides its flat
    // bottom edge.
    c.fill(ellipse({67, 236}, 110, 40), Paint::linear({0, 196}, {0, 240}, s.hill, darken(s.hill, 0.5f)));
    c.fill(rect_xy(-1, 200, k_sky_w + 1, k_sky_h + 1),
           Paint::linear({0, 200}, {0, k_sky_h}, with_alpha(k_black, 0), with_alpha(k_black, 0.55f)));
}

}  // namespace

void add_menu(SpriteList& out) {
    out.push_back({"bg_sky_normal", k_sky_w, k_sky_h, 0, 0, 0, 0, [](Canvas& c) {
                       paint_sky(c, {hex(0x0E1230), hex(0x3A4C9A), hex(0x7F9CFF), hex(0x24365E), k_white}, 71);
                   }});
    out.push_back({"bg_sky_hard", k_sky_w, k_sky_h, 0, 0, 0, 0, [](Canvas& c) {
                       paint_sky(c, {hex(0x1A0810), hex(0x7A1E2A), hex(0xFF5A36), hex(0x3A1418), hex(0xFFC8B0)}, 72);
                   }});
}

}  // namespace pk::art
