// World backgrounds: small portrait gradients (135 x 240, drawn scaled up to the full screen) with
// soft scenery at the sides and a path down the middle where the monsters walk. The lower part
// sits under the board, so it stays quiet.
#include <string>

#include "art/kit.h"
#include "art/sprites.h"

namespace pk::art {

namespace {

// paint_base and paint_menu set the design width to k_bg_w, so one design unit is one pixel of
// these sprites.
constexpr int k_bg_w = 135, k_bg_h = 240;
constexpr float k_dead_line_y = 110;  // the barrier, in background pixels (canvas y 80)

struct WorldBg {
    Rgba top, bottom;
    Rgba path, path_edge;
};

// The path: narrow far away at the top, wide where it meets the barrier.
auto path_shape() {
    // Starts above the picture at y -8 and ends at 124, below the barrier, so neither end shows as
    // a cut across the ground. The width grows from 22 units at the top to 59 at the bottom.
    return polygon(smooth_closed({{57, -8}, {79, -8}, {81, 30}, {86, 70}, {93, 108}, {97, 124}, {38, 124}, {42, 108}, {49, 70}, {54, 30}},
                                 {0, 0}, 1, 6));
}

// Has to run first in a world painter: it sets the design scale and covers the whole canvas.
// `seed` picks the noise, so each world gets its own mottling.
void paint_base(Canvas& c, const WorldBg& w, uint32_t seed) {
    c.design(static_cast<float>(k_bg_w));
    c.fill(rect_xy(-1, -1, k_bg_w + 1, k_bg_h + 1), Paint::linear({0, 0}, {0, k_bg_h}, w.top, w.bottom));
    // Mottled ground so the big flat areas do not band when scaled up.
    c.fill(rect_xy(-1, -1, k_bg_w + 1, k_bg_h + 1), [seed](V2 p) {
        // Noise above 0.5 lightens, below it darkens, and darkening is the stronger: 0.7 gives
        // white at alpha 0.028, 0.3 gives black at 0.044.
        const float n = fbm(p * 0.06f, 4, seed);
        return n > 0.5f ? Rgba{1, 1, 1, (n - 0.5f) * 0.14f} : Rgba{0, 0, 0, (0.5f - n) * 0.22f};
    });
    auto path = path_shape();
    // The blurred full shape goes down first; the path colour, drawn 3 units further in, leaves it
    // showing as a rim.
    c.soft(path, w.path_edge, 1, 4, 0.8f);
    c.fill(inflate(path, -3), w.path, 0.9f);
    // Another offset and seed keep these blotches from repeating those of the ground. They only
    // darken: noise up to 0.45 adds nothing, 0.65 adds black at alpha 0.1.
    c.fill(inflate(path, -3), [seed](V2 p) {
        const float n = fbm(p * 0.15f + V2{7, 3}, 3, seed + 9);
        return Rgba{0, 0, 0, std::max(0.f, n - 0.45f) * 0.5f};
    });
}

// Under the board: a darker floor so the board panel reads, and a vignette.
void paint_floor(Canvas& c) {
    // The shade grows from nothing at y 116 to 0.35 at y 150 and stays there, because a paint
    // holds its last stop beyond the end.
    c.fill(rect_xy(-1, k_dead_line_y + 6, k_bg_w + 1, k_bg_h + 1),
           Paint::linear({0, k_dead_line_y + 6}, {0, k_dead_line_y + 40}, with_alpha(k_black, 0), with_alpha(k_black, 0.35f)));
    // Clear out to 0.6 x 150 = 90 units from (67, 80). The bottom corners lie about 173 units
    // away, past the last stop, and get the full 0.45.
    c.fill(rect_xy(-1, -1, k_bg_w + 1, k_bg_h + 1), Paint::radial({67, 80}, 150, {{0, with_alpha(k_black, 0)}, {0.6f, with_alpha(k_black, 0)},
                                                                                    {1, with_alpha(k_black, 0.45f)}}));
}

// Scenery positions left and right of the path, far (small, up) to near (large, down).
std::vector<V2> side_spots(Rng& rng, int count) {
    // Spots run roughly from top to bottom, so painting them in order puts near scenery over far.
    // With 14 spots, number 7 has y = 6 + 100 * 7 / 14 = 56, give or take 4; there the edge is
    // about 40, so the left side spans x -6 to 34 and the right side 101 to 141.
    std::vector<V2> spots;
    for (int i = 0; i < count; i++) {
        const float y = 6 + (k_dead_line_y - 10) * i / count + rng.range(-4, 4);
        const float edge = 48 - y * 0.14f;  // the path widens downwards
        const bool left = i % 2 == 0;
        const float x = left ? rng.range(-6, edge - 6) : rng.range(k_bg_w - edge + 6, k_bg_w + 6);
        spots.push_back({x, y});
    }
    return spots;
}

void paint_tree(Canvas& c, V2 base, float s, Rgba leaf) {
    // `base` is the foot of the tree and everything scales with s, so a spot from side_spots can
    // be passed in directly.
    c.fill(rect(base + V2{0, -4 * s}, V2{1.6f, 4.5f} * s, 0.8f * s), hex(0x3A2A1A));
    // All three dark discs come before any leaf disc. Outlining them one by one would draw dark
    // arcs across the crown where the discs overlap.
    for (int i = 0; i < 3; i++) {
        const V2 at = base + V2{(i - 1) * 3.5f * s, -10 * s - (i == 1 ? 3 : 0) * s};
        c.fill(circle(at, 5.5f * s + 0.8f), darken(leaf, 0.5f));
    }
    for (int i = 0; i < 3; i++) {
        const V2 at = base + V2{(i - 1) * 3.5f * s, -10 * s - (i == 1 ? 3 : 0) * s};
        c.fill(circle(at, 5.5f * s), Paint::linear(at - V2{0, 6 * s}, at + V2{0, 6 * s}, lighten(leaf, 0.25f), leaf));
    }
}

void paint_pine(Canvas& c, V2 base, float s, Rgba leaf, bool snow) {
    c.fill(rect(base + V2{0, -2 * s}, V2{1.2f, 2.5f} * s), hex(0x3A2A1A));
    for (int i = 0; i < 3; i++) {
        // The tiers start 4, 8.5 and 13 (times s) above the foot and are 7 high, so each overlaps
        // the one below by 2.5 and no gap opens between them.
        const float y = base.y - 4 * s - i * 4.5f * s, w = (6 - i * 1.5f) * s;
        auto tier = triangle({base.x - w, y}, {base.x + w, y}, {base.x, y - 7 * s});
        c.fill(inflate(tier, 0.6f), darken(leaf, 0.5f));
        c.fill(tier, leaf);
        if (snow) c.fill(intersect(tier, half_plane({base.x, y - 4.5f * s}, {0, 1})), hex(0xF4FAFF));
    }
}

void paint_dead_tree(Canvas& c, V2 base, float s, Rgba bark) {
    // Branches start on the trunk or at another branch's end, and all are filled as one shape, so
    // joints are not blended twice.
    std::vector<Segment> segs = {{base, base + V2{0, -16} * s},
                                 {base + V2{0, -9} * s, base + V2{-6, -15} * s},
                                 {base + V2{0, -12} * s, base + V2{5, -19} * s},
                                 {base + V2{-6, -15} * s, base + V2{-8, -19} * s},
                                 {base + V2{0, -16} * s, base + V2{-2, -21} * s}};
    c.fill(segments(segs, 0.9f * s), bark);
}

void paint_forest(Canvas& c) {
    const WorldBg w{hex(0x1F3B2A), hex(0x3D6B3A), hex(0x7A7448), hex(0x4A4A2A)};
    paint_base(c, w, 1);
    // The fixed seed gives the same forest each time. Every draw advances the generator, so adding
    // or removing one moves whatever is placed after it; the same goes for the other painters
    // here.
    Rng rng(101);
    for (int i = 0; i < 40; i++) {  // grass tufts
        const V2 p{rng.range(0, k_bg_w), rng.range(0, k_dead_line_y)};
        c.fill(triangle(p + V2{-1.2f, 0}, p + V2{1.2f, 0}, p + V2{0.3f, -3}), hex(0x6AAA4A), 0.6f);
    }
    const Rgba leaves[3] = {hex(0x2E6A34), hex(0x3A7A3A), hex(0x285A32)};
    // Size follows depth: a tree at y 6 gets 0.85, one at y 100 about 1.63.
    for (V2 p : side_spots(rng, 14)) paint_tree(c, p, 0.8f + p.y / 120, leaves[rng.next() % 3]);
    for (int i = 0; i < 12; i++) {  // flowers
        const V2 p{rng.range(0, k_bg_w), rng.range(10, k_dead_line_y)};
        c.fill(circle(p, 0.9f), i % 2 ? hex(0xFFE45C) : hex(0xFF8FB0), 0.9f);
    }
    paint_floor(c);
}

void paint_snow(Canvas& c) {
    const WorldBg w{hex(0x2B3C55), hex(0xDCEBFA), hex(0xD8E6F6), hex(0x8AA8C8)};
    paint_base(c, w, 2);
    Rng rng(202);
    for (V2 p : side_spots(rng, 10)) {  // drifts
        const float s = 0.8f + p.y / 100;
        auto drift = intersect(ellipse(p, 16 * s, 6 * s), half_plane(p + V2{0, 1.5f * s}, {0, 1}));
        // The shadow is the drift itself moved down and blurred; painted first, it shows only
        // where the drift does not cover it.
        c.soft(translate(drift, {0, 1.5f * s}), hex(0x5A7898), 0.5f, 2, 0.5f);
        c.fill(drift, Paint::linear(p - V2{0, 6 * s}, p + V2{0, 1.5f * s}, k_white, hex(0xC4DAF0)));
    }
    for (V2 p : side_spots(rng, 12)) paint_pine(c, p, 0.8f + p.y / 120, hex(0x2E5A5A), true);
    // Flakes are spread over the full height and painted before the floor, which then dims those
    // under the board.
    for (int i = 0; i < 60; i++) {  // falling flakes
        const V2 p{rng.range(0, k_bg_w), rng.range(0, k_bg_h)};
        c.fill(circle(p, rng.range(0.3f, 0.8f)), k_white, rng.range(0.4f, 0.9f));
    }
    paint_floor(c);
}

void paint_volcano(Canvas& c) {
    const WorldBg w{hex(0x2A1410), hex(0x7A2E1A), hex(0x3A1C14), hex(0x1E0C08)};
    paint_base(c, w, 3);
    Rng rng(303);
    for (int i = 0; i < 9; i++) {  // lava cracks
        // Odd cracks start on the right, even ones on the left, which keeps their starting points
        // off the middle of the path.
        V2 p{i % 2 ? rng.range(95, 130) : rng.range(5, 40), rng.range(8, k_dead_line_y)};
        std::vector<V2> pts{p};
        // Each step goes down by 2 to 7 units, so a crack falls 8 to 28 units in all and never
        // turns back up.
        for (int k = 0; k < 4; k++) pts.push_back(pts.back() + V2{rng.range(-6, 6), rng.range(2, 7)});
        auto crack = polyline(pts, 0.7f);
        c.glow(crack, with_alpha(hex(0xFF6A1E), 0.7f), 3);
        c.fill(crack, hex(0xFFC04A));
    }
    for (V2 p : side_spots(rng, 12)) {  // dark rocks
        const float s = 0.8f + p.y / 100;
        std::vector<V2> pts;
        // Six corners 60 degrees apart, each at 70 to 110 percent of the radius 5 * s, make an
        // uneven hexagon.
        for (int k = 0; k < 6; k++) pts.push_back(p + polar(k * k_pi / 3, 5 * s * rng.range(0.7f, 1.1f)));
        auto rock = polygon(pts);
        c.fill(rock, Paint::linear(p - V2{0, 5 * s}, p + V2{0, 5 * s}, hex(0x4A2A22), hex(0x1E0E0A)));
    }
    for (int i = 0; i < 50; i++) {  // embers
        const V2 p{rng.range(0, k_bg_w), rng.range(0, k_bg_h * 0.7f)};
        const float r = rng.range(0.3f, 0.9f);
        c.glow(circle(p, r), with_alpha(hex(0xFF8A2E), 0.7f), 1.5f);
        c.fill(circle(p, r), hex(0xFFD25A));
    }
    paint_floor(c);
}

void paint_fallen(Canvas& c) {
    const WorldBg w{hex(0x1C1A24), hex(0x4B3B5C), hex(0x4A4058), hex(0x2A2234)};
    paint_base(c, w, 4);
    Rng rng(404);
    for (V2 p : side_spots(rng, 12)) paint_dead_tree(c, p, 0.8f + p.y / 110, hex(0x17121E));
    for (V2 p : side_spots(rng, 6)) {  // graves
        const float s = 0.7f + p.y / 120;
        auto stone = unite(rect(p + V2{0, -3 * s}, V2{3, 3} * s), circle(p + V2{0, -6 * s}, 3 * s));
        c.fill(stone, hex(0x5A5470));
        c.fill(rect(p + V2{0, -6 * s}, V2{0.4f, 1.8f} * s), hex(0x2A2438));
    }
    // Fog comes after trees and graves so that it veils them, and before the wisps so that it does
    // not dim them.
    for (int i = 0; i < 9; i++) {  // purple fog
        const V2 p{rng.range(-10, k_bg_w + 10), rng.range(10, k_dead_line_y + 10)};
        c.soft(ellipse(p, rng.range(20, 35), rng.range(4, 8)), hex(0xA287D0), 2, 8, 0.22f);
    }
    for (int i = 0; i < 14; i++) {  // will-o'-wisps
        const V2 p{rng.range(0, k_bg_w), rng.range(0, k_dead_line_y)};
        c.glow(circle(p, 0.5f), with_alpha(hex(0x7CFFB0), 0.6f), 2);
    }
    paint_floor(c);
}

void paint_menu(Canvas& c) {
    // This painter skips paint_base, so it has to set the design scale itself.
    c.design(static_cast<float>(k_bg_w));
    c.fill(rect_xy(-1, -1, k_bg_w + 1, k_bg_h + 1), Paint::linear({0, 0}, {0, k_bg_h}, hex(0x141833), hex(0x2E3A72)));
    Rng rng(505);
    for (int i = 0; i < 10; i++) {  // soft lights
        const V2 p{rng.range(0, k_bg_w), rng.range(0, k_bg_h)};
        c.soft(circle(p, rng.range(4, 14)), hex(0x6F8CFF), 1, 6, 0.18f);
    }
    for (int i = 0; i < 8; i++) {  // drifting dice
        const V2 p{rng.range(10, k_bg_w - 10), rng.range(10, k_bg_h - 10)};
        const float s = rng.range(4, 8);
        c.fill(rotate(rect(p, {s, s}, s * 0.3f), p, rng.range(0, 1.5f)), hex(0x6F8CFF), 0.12f);
    }
    for (int i = 0; i < 70; i++) {  // stars
        const V2 p{rng.range(0, k_bg_w), rng.range(0, k_bg_h)};
        c.fill(circle(p, rng.range(0.25f, 0.6f)), k_white, rng.range(0.3f, 0.9f));
    }
}

// The board's backing panel, nine-sliced to the board's size.
void paint_board(Canvas& c) {
    c.design(128);
    auto outer = rect({64, 64}, {63, 63}, 26);
    c.fill(outer, hex(0x0A0C14, 0.6f));
    auto panel = rect({64, 62}, {61, 59}, 24);
    c.fill(panel, k_panel_edge);
    auto inner = inflate(panel, -4);
    c.fill(inner, Paint::linear({0, 6}, {0, 120}, hex(0x1A1E30, 0.95f), hex(0x131626, 0.95f)));
    // The panel minus a copy moved down by 4 leaves a strip along its top edge, which reads as an
    // inner shadow. The next line moves the copy up by 3 instead and so lights the bottom edge,
    // within the 4-unit rim.
    c.fill(intersect(inner, subtract(inner, translate(inner, {0, 4}))), k_black, 0.4f);
    c.fill(intersect(panel, subtract(panel, translate(panel, {0, -3}))), lighten(k_panel_edge, 0.2f), 0.7f);
}

// The zeros are the borders. paint_all may call `paint` on a worker thread while other painters
// run, so a painter must touch only its own canvas and locals.
void add(SpriteList& out, std::string name, std::function<void(Canvas&)> paint) {
    out.push_back({std::move(name), k_bg_w, k_bg_h, 0, 0, 0, 0, std::move(paint)});
}

}  // namespace

void add_backgrounds(SpriteList& out) {
    add(out, "bg_forest", paint_forest);
    add(out, "bg_snow", paint_snow);
    add(out, "bg_volcano", paint_volcano);
    add(out, "bg_fallen", paint_fallen);
    add(out, "bg_menu", paint_menu);
    // Borders of 40 leave a 48-unit middle; the rounded corners, ending 27 units in, stay inside
    // the borders.
    out.push_back({"bg_board", 128, 128, 40, 40, 40, 40, paint_board});
}

}  // namespace pk::art
