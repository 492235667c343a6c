// Interface pieces, mostly nine-slice: panels, buttons, gauges, tabs, the wave banner and the
// timing bars. Sizes are in pixels (design units = pixels) so corner radii and outlines match
// the visual language exactly.
#include <string>

#include "art/kit.h"
#include "art/sprites.h"

namespace pk::art {

namespace {

// Panel: #1E2233 with a 4 px #3A4160 outline and 24 px corners.
void paint_panel(Canvas& c) {
    // The panel fills the canvas edge to edge. Its nine-slice insets of 28 in add_ui exceed the
    // corner radius of 24, so stretching the middle leaves the corners undistorted.
    c.design(80);
    auto outer = rect({40, 40}, {40, 40}, 24);
    c.fill(outer, k_panel_edge);
    // A negative inflate pulls the edge in by 4 and the corner radius down from 24 to 20, which
    // keeps the outline equally wide round the corners.
    auto inner = inflate(outer, -4);
    c.fill(inner, k_panel);
    // A shape minus a copy of itself moved 2 down leaves a sliver along the top, here y 4 to 6,
    // which thins out as the corners turn vertical.
    c.fill(intersect(inner, subtract(inner, translate(inner, {0, 2}))), lighten(k_panel, 0.08f));
}

// The parts are painted opaque on a separate layer and blended once at the end. Applying opacity
// to each fill instead would let the ink and lip show through the face at 0.5.
void paint_button(Canvas& c, Rgba color, float opacity) {
    c.design(80);
    Canvas layer(c.width(), c.height());
    layer.design(80);
    // The body spans 2 to 78, so its 2 unit ink outline ends exactly at the sprite's edge.
    auto body = rect({40, 40}, {38, 38}, 24);
    layer.fill(inflate(body, 2), k_ink);
    layer.fill(body, darken(color, 0.35f));  // the lip under the face
    // The face spans y 2 to 72 while the body reaches 78, which leaves 6 units of lip showing at
    // the bottom.
    auto face = rect({40, 37}, {38, 35}, 23);
    layer.fill(face, Paint::linear({0, 2}, {0, 72}, lighten(color, 0.22f), darken(color, 0.05f)));
    layer.fill(intersect(face, rect({40, 20}, {38, 18})), with_alpha(k_white, 0.08f));
    layer.fill(subtract(face, translate(face, {0, 3})), lighten(color, 0.55f), 0.85f);
    c.draw(layer, opacity);
}

void paint_toast(Canvas& c) {
    c.design(96);
    auto body = rect({48, 32}, {47, 31}, 20);
    c.fill(body, hex(0x0C0E16, 0.85f));
    // The band is centred 1 unit inside the edge and 1.5 wide, so it runs from 0.25 to 1.75 inside
    // and stays on the body.
    c.fill(stroke(inflate(body, -1), 1.5f), with_alpha(k_white, 0.12f));
}

void paint_gauge_bg(Canvas& c) {
    c.design(64);
    // Shrunk by 3, the trough becomes x 4 to 60 and y 4 to 28. That is exactly the bar in
    // paint_gauge_fill, so the two must change together.
    auto trough = rect({32, 16}, {31, 15}, 15);
    c.fill(trough, k_panel_edge);
    c.fill(inflate(trough, -3), hex(0x0B0D16));
    c.fill(intersect(inflate(trough, -3), subtract(inflate(trough, -3), translate(inflate(trough, -3), {0, 3}))), k_black, 0.5f);
}

void paint_gauge_fill(Canvas& c) {
    c.design(64);
    auto bar = rect({32, 16}, {28, 12}, 12);
    c.fill(bar, Paint::linear({0, 4}, {0, 28}, k_white, hex(0xB4B9C8)));
    c.fill(intersect(bar, rect({32, 10}, {24, 3}, 3)), k_white, 0.9f);
}

void paint_white(Canvas& c) {
    c.design(4);
    // The rectangle overshoots the 4 unit canvas by 1 on each side, so its soft edge falls outside
    // and the border pixels stay solid.
    c.fill(rect_xy(-1, -1, 5, 5), k_white);
}

void paint_circle(Canvas& c) {
    c.design(64);
    c.fill(circle({32, 32}, 31.5f), k_white);
}

void paint_ring(Canvas& c) {
    c.design(64);
    // The band covers radii 25.5 to 31.5, the same outer radius as paint_circle.
    c.fill(stroke(circle({32, 32}, 28.5f), 6), k_white);
}

// Tabs sit on a panel: rounded top corners, open at the bottom.
void paint_tab(Canvas& c, bool active) {
    c.design(96);
    // The rectangle runs down to y 86 and its lower corners begin to round at 66. Clipping at 64
    // therefore cuts it while the sides are still straight.
    auto tab = rect({48, 44}, {46, 42}, 20);
    auto clipped = intersect(tab, rect_xy(0, 0, 96, 64));
    const Rgba color = active ? k_primary : k_secondary;
    // The outline reaches 2 units past the clip line, off the sprite, and the fill below covers it
    // down to 64, so the bottom stays open.
    c.fill(inflate(clipped, 2), active ? darken(k_primary, 0.5f) : k_panel_edge);
    c.fill(clipped, Paint::linear({0, 2}, {0, 64}, lighten(color, 0.18f), active ? color : darken(color, 0.25f)));
    c.fill(intersect(clipped, subtract(tab, translate(tab, {0, 3}))), lighten(color, 0.5f), 0.8f);
    // The strip is 6 units high and fits within the bottom inset of 8, so it keeps its height when
    // the tab stretches.
    if (active) c.fill(rect_xy(4, 58, 92, 64), lighten(k_primary, 0.35f));
}

// The wave banner: a crimson ribbon with gold edges and folded tails; the middle stretches.
void paint_banner(Canvas& c) {
    c.design(256);
    const Rgba red = hex(0xD8394F), dark = hex(0x8A1E30);
    // Tails come first so that the band, starting at x 30, covers their inner ends. They reach x
    // 46 and its mirror 210, both inside the 64 unit insets, so only the band between them
    // stretches.
    for (int side = 0; side < 2; side++) {
        // Mirror x for the right tail.
        auto mx = [side](float x) { return side ? 256 - x : x; };
        // Mirroring reverses the winding of the points, which is harmless because polygon uses an
        // even-odd test.
        auto tail = polygon({{mx(0), 24}, {mx(46), 24}, {mx(46), 72}, {mx(0), 72}, {mx(14), 48}});
        c.fill(inflate(tail, 2.5f), k_ink);
        c.fill(tail, Paint::linear({0, 24}, {0, 72}, lighten(dark, 0.1f), darken(dark, 0.2f)));
        c.fill(polygon({{mx(30), 66}, {mx(46), 66}, {mx(46), 74}}), darken(dark, 0.45f));
    }
    auto band = rect_xy(30, 8, 226, 66, 6);
    c.fill(inflate(band, 2.5f), k_ink);
    c.fill(band, Paint::linear({0, 8}, {0, 66}, lighten(red, 0.2f), darken(red, 0.15f)));
    c.fill(rect_xy(30, 12, 226, 15), k_gold);
    c.fill(rect_xy(30, 59, 226, 62), k_gold);
    c.fill(rect_xy(30, 17, 226, 22), with_alpha(k_white, 0.18f));
}

void paint_marker(Canvas& c) {
    c.design(32);
    // Inflating the sharp triangle by 2 rounds its corners, giving y 6 to 28, the range of the
    // gradient below.
    auto tri = inflate(polygon({{6, 8}, {26, 8}, {16, 26}}), 2);
    c.fill(inflate(tri, 2), k_ink);
    c.fill(tri, Paint::linear({0, 6}, {0, 28}, k_white, hex(0xC8CCD8)));
}

// The tutorial's pointing hand, finger up, white with the ink outline: it points at what to press.
void paint_pointer(Canvas& c) {
    c.design(96);
    auto finger = capsule({44, 14}, {44, 50}, 9);
    auto palm = rect_xy(30, 42, 76, 88, 16);
    auto knuckles = unite(capsule({56, 44}, {56, 52}, 8), capsule({67, 47}, {67, 55}, 8));
    auto thumb = capsule({31, 58}, {20, 48}, 7);
    // Joining the parts before inflating gives one ink line around the silhouette, with none
    // between the fingers. The thumb alone is blended, which softens the crease where it meets the
    // palm.
    auto hand = smooth_unite(unite(finger, palm, knuckles), thumb, 3);
    c.fill(inflate(hand, 4), k_ink);
    c.fill(hand, Paint::linear({0, 8}, {0, 90}, k_white, hex(0xD8DCE8)));
    // rect limits the radius of 6 to the half height of 4, so the cuff gets fully round ends.
    c.fill(rect_xy(32, 80, 74, 88, 6), hex(0x2E6BFF));  // a cuff in the primary colour
}

// Timing bars: a bright core with a soft glow, white for tinting. They stretch along their length.
void paint_bar(Canvas& c, bool vertical) {
    // The design size is the sprite's width, 32 or 128, so one unit is one pixel in both
    // directions of the bar.
    c.design(vertical ? 32 : 128);
    const float len = vertical ? c.units_high() : 128.f;
    // The core stops 6 units short of both ends, for example 6 to 122 of 128, inside the 16 unit
    // insets that keep the ends unstretched.
    auto core = vertical ? rect({16, len / 2}, {3, len / 2 - 6}, 3) : rect({len / 2, 16}, {len / 2 - 6, 3}, 3);
    c.glow(core, with_alpha(k_white, 0.6f), 10);
    c.fill(inflate(core, 1), k_white);
}

// Sword-slash crescents, white for tinting: where a boss cut the timing bar.
std::vector<V2> crescent(V2 centre, float r, float a0, float a1, float width) {
    constexpr int k_steps = 20;
    std::vector<V2> outer, inner;
    for (int i = 0; i <= k_steps; i++) {
        const float t = static_cast<float>(i) / k_steps, a = a0 + (a1 - a0) * t;
        outer.push_back(centre + polar(a, r));
        // The sine makes the thickness 0 at both tips and the full width halfway along.
        inner.push_back(centre + polar(a, r - width * std::sin(k_pi * t)));
    }
    // The inner arc is appended backwards so the outline runs round without crossing itself. Its
    // two end points coincide with the outer tips and are skipped, giving 21 + 19 = 40 points.
    outer.insert(outer.end(), inner.rbegin() + 1, inner.rend() - 1);
    return outer;
}

void paint_slice_mark(Canvas& c) {
    c.design(64);
    // The second slash has radius 32 instead of 40, width 6 instead of 9 and a centre moved 6 down
    // and right, so it nests inside the first.
    for (float k : {0.f, 1.f}) {
        auto slash = polygon(crescent({46 + k * 6, 46 + k * 6}, 40 - k * 8, -k_pi * 0.98f, -k_pi * 0.52f, 9 - k * 3));
        c.glow(slash, with_alpha(k_white, 0.6f), 4);
        c.fill(slash, k_white);
    }
}

// Speech bubbles for the ability explanations, the tail under the left, middle or right.
void paint_bubble(Canvas& c, float tail_x) {
    c.design(160);
    // The tail starts at y 84, 4 units inside the body, so no seam shows. At 160 units across 128
    // pixels a unit is 0.8 pixels here, and the outlined tip at 109 fits the height of 112.5.
    auto body = unite(rect({80, 46}, {76, 42}, 22), polygon({{tail_x - 12, 84}, {tail_x + 12, 84}, {tail_x, 106}}));
    c.fill(inflate(body, 3), k_panel_edge);
    c.fill(body, hex(0xF4F6FF));
    c.fill(intersect(body, half_plane({80, 80}, {0, -1})), hex(0xDCE0EE));
}

void paint_select_frame(Canvas& c) {
    c.design(112);
    auto ring = stroke(rect({56, 56}, {50, 50}, 18), 6);
    c.glow(ring, with_alpha(k_gold, 0.7f), 5);
    glossy(c, ring, k_gold, {.outline = 1.5f, .outline_color = hex(0x6A3A08), .shine = 0});
}

void paint_badge(Canvas& c) {
    c.design(32);
    glossy(c, circle({16, 16}, 12), hex(0xFF3D4E), {.outline = 2.5f, .outline_color = k_white});
}

// The insets go left, right, top, bottom, matching the member order of SpriteJob, which is filled
// by position.
void add(SpriteList& out, std::string name, int w, int h, int l, int r, int t, int b, std::function<void(Canvas&)> paint) {
    out.push_back({std::move(name), w, h, l, r, t, b, std::move(paint)});
}

}  // namespace

// Nothing is painted here: the painters are stored in the list and run later, so the lambdas
// capture nothing and carry their colours and flags as constants.
void add_ui(SpriteList& out) {
    add(out, "ui_panel", 80, 80, 28, 28, 28, 28, paint_panel);
    add(out, "ui_button_primary", 80, 80, 28, 28, 28, 28, [](Canvas& c) { paint_button(c, k_primary, 1); });
    add(out, "ui_button_secondary", 80, 80, 28, 28, 28, 28, [](Canvas& c) { paint_button(c, k_secondary, 1); });
    add(out, "ui_button_disabled", 80, 80, 28, 28, 28, 28, [](Canvas& c) { paint_button(c, k_disabled, 0.5f); });
    add(out, "ui_button_gold", 80, 80, 28, 28, 28, 28, [](Canvas& c) { paint_button(c, k_gold, 1); });
    add(out, "ui_toast", 96, 64, 24, 24, 24, 24, paint_toast);
    add(out, "ui_gauge_bg", 64, 32, 16, 16, 0, 0, paint_gauge_bg);
    add(out, "ui_gauge_fill", 64, 32, 16, 16, 0, 0, paint_gauge_fill);
    add(out, "ui_white", 4, 4, 0, 0, 0, 0, paint_white);
    add(out, "ui_circle", 64, 64, 0, 0, 0, 0, paint_circle);
    add(out, "ui_ring", 64, 64, 0, 0, 0, 0, paint_ring);
    add(out, "ui_tab", 96, 64, 28, 28, 28, 8, [](Canvas& c) { paint_tab(c, false); });
    add(out, "ui_tab_active", 96, 64, 28, 28, 28, 8, [](Canvas& c) { paint_tab(c, true); });
    add(out, "ui_banner", 256, 80, 64, 64, 0, 0, paint_banner);
    add(out, "ui_marker", 32, 32, 0, 0, 0, 0, paint_marker);
    add(out, "ui_pointer", 96, 96, 0, 0, 0, 0, paint_pointer);
    add(out, "ui_bar_vertical", 32, 128, 0, 0, 16, 16, [](Canvas& c) { paint_bar(c, true); });
    add(out, "ui_bar_horizontal", 128, 32, 16, 16, 0, 0, [](Canvas& c) { paint_bar(c, false); });
    add(out, "ui_slice_mark", 64, 64, 0, 0, 0, 0, paint_slice_mark);
    add(out, "ui_bubble_left", 128, 90, 0, 0, 0, 0, [](Canvas& c) { paint_bubble(c, 36); });
    add(out, "ui_bubble_middle", 128, 90, 0, 0, 0, 0, [](Canvas& c) { paint_bubble(c, 80); });
    add(out, "ui_bubble_right", 128, 90, 0, 0, 0, 0, [](Canvas& c) { paint_bubble(c, 124); });
    add(out, "ui_select_frame", 112, 112, 0, 0, 0, 0, paint_select_frame);
    add(out, "ui_badge", 32, 32, 0, 0, 0, 0, paint_badge);
}

}  // namespace pk::art
