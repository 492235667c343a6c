#pragma once
// Shared look for every sprite family: the palette, the element symbols, the glossy cartoon body
// (dark outline, top light, bottom core shadow, rim and shine), noise, and small props (coins,
// gems, dice faces, sparkles) that several families draw.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "art/canvas.h"

namespace pk::art {

// Element order of the battle (fire, water, wind, lightning, land, poison, base).
inline constexpr int k_element_count = 7;
inline constexpr std::array<std::string_view, k_element_count> k_element_names = {
    "fire", "water", "wind", "lightning", "land", "poison", "base"};
enum Element : int { k_fire, k_water, k_wind, k_lightning, k_land, k_poison, k_base };

Rgba element_color(int element);
Rgba element_glow(int element);

inline constexpr Rgba k_gold = hex(0xFFC83D);
inline constexpr Rgba k_diamond = hex(0x5FE3FF);
inline constexpr Rgba k_key = hex(0xFF9F43);
inline constexpr Rgba k_panel = hex(0x1E2233);
inline constexpr Rgba k_panel_edge = hex(0x3A4160);
inline constexpr Rgba k_primary = hex(0x2E6BFF);
inline constexpr Rgba k_secondary = hex(0x3A4160);
inline constexpr Rgba k_disabled = hex(0x4A4F63);
inline constexpr Rgba k_ink = hex(0x171326);  // the cartoon outline colour everything leans to
inline constexpr std::array<Rgba, 5> k_grade_colors = {hex(0xFFFFFF), hex(0xAFEBFF), hex(0xFF9BFC), hex(0xECC839),
                                                       hex(0x88FF88)};

// The dark outline that goes with a fill colour: its own hue, darkened towards the ink.
Rgba outline_of(Rgba base);

struct Gloss {
    float outline = 2.5f;          // design units; 0 draws none
    Rgba outline_color = k_clear;  // clear: derived from the base colour
    float top_light = 0.3f;        // gradient: lighter at the top ...
    float bottom_dark = 0.28f;     // ... darker at the bottom
    float rim = 0.45f;             // bright crescent along the top edge
    float core_shadow = 0.35f;     // dark crescent along the bottom edge
    float shine = 0.6f;            // soft specular blob, upper left
    float rim_offset = 0;          // crescent thickness; 0 means 6 % of the shape's height
};

// Paints a shape as a glossy cartoon body.
template <class S>
void glossy(Canvas& c, const S& shape, Rgba base, const Gloss& g = {}) {
    const Box b = shape.box;
    const float w = b.x1 - b.x0, h = b.y1 - b.y0;
    const float off = g.rim_offset > 0 ? g.rim_offset : std::max(h * 0.06f, 1.f);
    const auto s = c.bake(shape, g.outline + off * 1.6f + 3 / c.scale());
    if (g.outline > 0) c.fill(inflate(s, g.outline), g.outline_color.a > 0 ? g.outline_color : outline_of(base));
    c.fill(s, Paint::linear({0, b.y0}, {0, b.y1},
                            {{0, lighten(base, g.top_light)}, {0.55f, base}, {1, darken(base, g.bottom_dark)}}));
    if (g.core_shadow > 0) c.fill(subtract(s, translate(s, {0, -off * 1.5f})), darken(base, 0.45f), g.core_shadow);
    if (g.rim > 0) c.fill(subtract(s, translate(s, {0, off})), lighten(base, 0.65f), g.rim);
    if (g.shine > 0) {
        const V2 sc{b.x0 + w * 0.32f, b.y0 + h * 0.25f};
        c.soft(intersect(rotate(ellipse(sc, w * 0.15f, h * 0.09f), sc, -0.5f), inflate(s, -off * 0.5f)), k_white,
               w * 0.02f, w * 0.05f, g.shine);
    }
}

// Element symbols, centred on c, about `size` units across. `holes` keeps the cut-outs (inner
// flame, skull, snow line) see-through; without them the silhouette is solid.
AnyShape element_symbol(int element, V2 c, float size, bool holes = true);

struct SymbolStyle {
    Rgba fill = k_white;
    Rgba hole_fill = k_clear;  // colour shown through the cut-outs; clear leaves them open
    Rgba outline = k_clear;
    float outline_width = 0;
    Rgba shadow = k_clear;
    V2 shadow_offset{0, 1.5f};
    bool gloss = false;  // glossy body in `fill` instead of a flat fill
};
void draw_symbol(Canvas& c, int element, V2 centre, float size, const SymbolStyle& style);

// Several thick segments as one shape (snowflakes, cracks, rays).
struct Segment {
    V2 a, b;
};
AnyShape segments(std::vector<Segment> segs, float r);
// Outline points of a drop with its tip up: exponent shapes the shoulders, bend tilts the tip.
std::vector<V2> teardrop_points(V2 c, float size, float exponent, float bend = 0, float wobble = 0);

// Everything on the side of the line through `point` that `normal` points away from.
inline auto half_plane(V2 point, V2 normal) {
    const V2 n = normal / length(normal);
    return make_shape([point, n](V2 p) { return dot(p - point, n); }, Box{-1e4f, -1e4f, 1e4f, 1e4f});
}
// A curved tapering spike (horns, claws, icicles): from a wide base to a point, bending sideways.
std::vector<V2> horn_points(V2 base, V2 tip, float base_width, float bend);

// A closed Catmull-Rom curve through the control points, as polygon points.
std::vector<V2> smooth_closed(const std::vector<V2>& control, V2 offset, float scale, int steps = 8);

// Deterministic noise in [0, 1].
float hash01(int x, int y, uint32_t seed);
float value_noise(V2 p, uint32_t seed);
float fbm(V2 p, int octaves, uint32_t seed);

class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t next();
    float uniform() { return (next() >> 8) * (1.f / 16777216.f); }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t m_state;
};

// Shared props.
void draw_sparkle(Canvas& c, V2 centre, float radius, Rgba color, float thin = 0.22f, float rot = 0);
// |squeeze| < 1 turns the coin edge-on; a negative squeeze shows the edge on the other side.
void draw_coin(Canvas& c, V2 centre, float radius, float squeeze = 1);
void draw_gem(Canvas& c, V2 centre, float radius, Rgba color);
// A small die: rounded square in `color` with `pips` white pips (0 = none).
void draw_mini_die(Canvas& c, V2 centre, float half, Rgba color, int pips, float angle = 0);
// Pip centres of a die face for 1..6, in units of the face half-size.
std::vector<V2> pip_layout(int pips);
// A runic magic circle: rings, a star of `points` points, glyphs around the rim, everything glowing.
struct MagicCircle {
    Rgba line = k_white;
    Rgba glow = k_white;
    int points = 6;
    uint32_t seed = 1;
    int symbol = -1;  // element symbol in the middle, -1 for none
    float glow_radius = 3;
    float detail = 1;  // 0..1: fewer rings and glyphs for small or humble circles
};
void draw_magic_circle(Canvas& c, V2 centre, float r, const MagicCircle& m);

void draw_plus_badge(Canvas& c, V2 centre, float radius, Rgba color);
void draw_clock_badge(Canvas& c, V2 centre, float radius, Rgba color);

}  // namespace pk::art
