/*
 * Supplies the shared parts of the vector art: symbol shapes and colours for the elements,
 * smoothed outlines, repeatable noise, and finished drawings such as coins, gems, dice and magic
 * circles. The shape functions return a shape or a list of points and paint nothing. The draw
 * functions combine such shapes and lay them on a Canvas from back to front, so the order of their
 * statements decides what covers what. Positions and sizes come from the caller, with y pointing
 * down. Only Rng carries state from one call to the next, so equal arguments and seeds describe
 * equal drawings.
 */
#include "art/kit.h"

namespace pk::art {

namespace {

// The element number is the index into both tables, so a new element needs its entry at the same
// position in each.
constexpr std::array<Rgba, k_element_count> k_colors = {hex(0xFF5A36), hex(0x3FB8FF), hex(0x7CE07A), hex(0xFFD23F),
                                                         hex(0xC08A4A), hex(0xA25CFF), hex(0x9AA3AD)};
constexpr std::array<Rgba, k_element_count> k_glows = {hex(0xFFB199), hex(0xB8E8FF), hex(0xD4F7C9), hex(0xFFF1A8),
                                                        hex(0xE9C99B), hex(0xD9BDFF), hex(0xE4E8EC)};

// Points are given around the origin, roughly from -0.5 to 0.5, so that size is about the full
// height of the figure. With c = (50, 50) and size 100, the point (-0.04, -0.5) becomes (46, 0).
AnyShape scaled_poly(std::vector<V2> pts, V2 c, float size) {
    for (V2& p : pts) p = c + p * size;
    return polygon(std::move(pts));
}

AnyShape flame(V2 c, float size, bool holes) {
    auto whole = polygon(smooth_closed({{0.07f, -0.54f}, {0.17f, -0.3f}, {0.25f, -0.2f}, {0.31f, -0.34f}, {0.39f, -0.1f},
                                        {0.37f, 0.16f}, {0.23f, 0.38f}, {0, 0.46f}, {-0.23f, 0.38f}, {-0.37f, 0.16f},
                                        {-0.36f, -0.06f}, {-0.29f, -0.25f}, {-0.18f, -0.1f}, {-0.1f, -0.3f}},
                                       c, size));
    if (!holes) return whole;
    // The hollow core runs from about 0.03 size above the centre to 0.40 size below it, inside the
    // flame, which ends at 0.46. Without holes the function returns earlier with the plain
    // silhouette that draw_symbol needs for its outline.
    auto core = polygon(teardrop_points(c + V2{0.0f, 0.19f} * size, size * 0.44f, 1.8f, 0.04f));
    return subtract(whole, core);
}

AnyShape snowflake(V2 c, float size) {
    std::vector<Segment> segs;
    for (int i = 0; i < 6; i++) {
        // The first arm points straight up and the others follow every 60 degrees. Each arm adds
        // three segments, a stem and two twigs at about 46 degrees to it, so the whole flake is a
        // single shape of 18 segments without seams at the joints.
        const float a = -k_pi / 2 + i * k_pi / 3;
        const V2 tip = c + polar(a, 0.47f * size);
        segs.push_back({c, tip});
        const V2 fork = c + polar(a, 0.27f * size);
        segs.push_back({fork, fork + polar(a + 0.8f, 0.15f * size)});
        segs.push_back({fork, fork + polar(a - 0.8f, 0.15f * size)});
    }
    return segments(std::move(segs), 0.055f * size);
}

AnyShape wind(V2 c, float size) {
    const float r = 0.058f * size;
    auto at = [&](float x, float y) { return c + V2{x, y} * size; };
    // Each gust is a straight line that runs into a curl. The curl's centre lies exactly one curl
    // radius above or below the line, here -0.2 - 0.13 = -0.33, so the two join without a kink.
    // Change the height, the radius and the centre together.
    auto top = unite(capsule(at(-0.44f, -0.2f), at(0.12f, -0.2f), r),
                     arc(at(0.12f, -0.33f), 0.13f * size, -k_pi, k_pi / 2, r));
    auto mid = unite(capsule(at(-0.3f, 0.02f), at(0.3f, 0.02f), r),
                     arc(at(0.3f, 0.15f), 0.13f * size, -k_pi / 2, k_pi, r));
    auto low = unite(capsule(at(-0.46f, 0.26f), at(-0.04f, 0.26f), r),
                     arc(at(-0.04f, 0.36f), 0.1f * size, -k_pi / 2, k_pi * 0.9f, r));
    return unite(top, mid, low);
}

AnyShape bolt(V2 c, float size) {
    // The polygon is drawn at 94 percent and then grown by 0.025 size on every side. That softens
    // the corners and brings the height back to about the full size.
    return inflate(scaled_poly({{-0.04f, -0.5f}, {0.27f, -0.5f}, {0.07f, -0.1f}, {0.3f, -0.1f}, {-0.17f, 0.52f},
                                {-0.03f, 0.07f}, {-0.27f, 0.07f}},
                               c, size * 0.94f),
                   size * 0.025f);
}

AnyShape mountain(V2 c, float size, bool holes) {
    auto peak = scaled_poly({{-0.47f, 0.36f}, {-0.1f, -0.4f}, {0.28f, 0.36f}}, c, size);
    auto side = scaled_poly({{-0.02f, 0.36f}, {0.24f, -0.1f}, {0.5f, 0.36f}}, c, size);
    // Growing comes before the groove is cut. The other way round, it would narrow the groove from
    // both sides.
    auto both = inflate(unite(peak, side), size * 0.03f);
    if (!holes) return both;
    // Snow line: a zig-zag groove below the main peak.
    auto groove = polyline({c + V2{-0.27f, -0.02f} * size, c + V2{-0.18f, 0.06f} * size,
                            c + V2{-0.1f, -0.03f} * size, c + V2{-0.02f, 0.06f} * size,
                            c + V2{0.06f, -0.02f} * size},
                           size * 0.035f);
    return subtract(both, groove);
}

AnyShape droplet(V2 c, float size, bool holes) {
    auto drop = polygon(teardrop_points(c, size, 1.7f));
    if (!holes) return drop;
    const V2 sc = c + V2{0, 0.17f} * size;
    auto skull = unite(circle(sc, 0.15f * size), rect(sc + V2{0, 0.12f} * size, V2{0.08f, 0.06f} * size, 0.02f * size));
    auto eyes = unite(circle(sc + V2{-0.06f, 0.0f} * size, 0.045f * size), circle(sc + V2{0.06f, 0.0f} * size, 0.045f * size));
    // The skull is removed from the drop and the eyes are put back as islands inside the opening.
    // Subtracting the eyes as well would lose them in the hole.
    return unite(subtract(drop, skull), eyes);
}

}  // namespace

// Numbers out of range are clamped to the nearest entry, so -1 gives the first colour.
// element_symbol does not clamp: the same -1 draws its plain ring there.
Rgba element_color(int element) { return k_colors[static_cast<size_t>(std::clamp(element, 0, k_element_count - 1))]; }
Rgba element_glow(int element) { return k_glows[static_cast<size_t>(std::clamp(element, 0, k_element_count - 1))]; }

// Alpha is forced to 1, so a translucent base colour still gets a solid outline.
Rgba outline_of(Rgba base) { return with_alpha(mix(darken(base, 0.62f), k_ink, 0.4f), 1); }

AnyShape segments(std::vector<Segment> segs, float r) {
    // The box starts inside out, so the first segment replaces it completely. It has to be
    // computed before segs is moved into the closure.
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Segment& s : segs) box = box_union(box, box_union({s.a.x, s.a.y, s.a.x, s.a.y}, {s.b.x, s.b.y, s.b.x, s.b.y}));
    return make_shape(
        [segs = std::move(segs), r](V2 p) {
            // Squared distances are compared and the root is taken once at the end. With an empty
            // list the result stays enormous, so no point counts as inside.
            float best = 1e18f;
            for (const Segment& s : segs) {
                const V2 pa = p - s.a, ba = s.b - s.a;
                const float den = dot(ba, ba);
                // h is the position of the nearest point along the segment, held between its ends.
                // For a segment from (0, 0) to (10, 0) and p = (14, 3), 1.4 becomes 1, q is (4, 3)
                // and the distance is 5 before r is taken off. A segment of zero length gets h = 0
                // and acts as a dot, which avoids dividing by zero.
                const float h = den > 0 ? clamp01(dot(pa, ba) / den) : 0.f;
                const V2 q = pa - ba * h;
                best = std::min(best, dot(q, q));
            }
            return std::sqrt(best) - r;
        },
        expand(box, r));
}

std::vector<V2> teardrop_points(V2 c, float size, float exponent, float bend, float wobble) {
    constexpr int k_steps = 36;
    std::vector<V2> right, left;
    for (int i = 0; i <= k_steps; i++) {
        const float t = static_cast<float>(i) / k_steps;
        const float y = -0.5f + 0.97f * t;
        // The exponent decides where the drop is widest: where t to that power is 0.5. At 1.7 that
        // is t = 0.665, or y = 0.145, below the middle. Rounding can push the sine slightly below
        // zero at the end, and max keeps the square root from returning NaN.
        const float w = 0.34f * std::sqrt(std::max(0.f, std::sin(k_pi * std::pow(t, exponent))));
        // The bend moves the tip sideways by its full amount and fades to nothing at the bottom.
        // The wobble affects the right edge only.
        const float xc = bend * (1 - t) * (1 - t);
        right.push_back(c + V2{xc + w * (1 + wobble * std::sin(t * 11)), y} * size);
        left.push_back(c + V2{xc - w, y} * size);
    }
    std::vector<V2> pts = right;
    // Walks back up the left side to close the outline. Both end rows are skipped, as the width
    // there is practically zero and the right side already holds those points: 37 + 35 = 72 in
    // all.
    for (int i = k_steps - 1; i >= 1; i--) pts.push_back(left[static_cast<size_t>(i)]);
    return pts;
}

std::vector<V2> horn_points(V2 base, V2 tip, float base_width, float bend) {
    constexpr int k_steps = 14;
    const V2 axis = tip - base;
    // base and tip must differ, because the axis length is the divisor. side has length 1, so bend
    // is measured in the caller's units and not as a share of the horn's length.
    const V2 side = V2{-axis.y, axis.x} / length(axis);
    std::vector<V2> left, right;
    for (int i = 0; i <= k_steps; i++) {
        const float t = static_cast<float>(i) / k_steps;
        // The sine stops at 0.9 pi instead of pi, so the curve does not return to the axis. The
        // horn ends about 0.31 * bend to the side of tip.
        const V2 spine = base + axis * t + side * (bend * std::sin(t * k_pi * 0.9f));
        // The width falls faster than a straight taper: halfway along it is 0.5 * 0.85 = 0.425 of
        // the base width, and at the end it is zero.
        const float half = base_width * 0.5f * (1 - t) * (1 - 0.3f * t);
        left.push_back(spine + side * half);
        right.push_back(spine - side * half);
    }
    std::vector<V2> pts = left;
    for (int i = k_steps - 1; i >= 0; i--) pts.push_back(right[static_cast<size_t>(i)]);
    return pts;
}

std::vector<V2> smooth_closed(const std::vector<V2>& control, V2 offset, float scale, int steps) {
    std::vector<V2> out;
    const size_t n = control.size();
    for (size_t i = 0; i < n; i++) {
        // Neighbours wrap around, which closes the curve. Adding n before subtracting 1 keeps the
        // unsigned index from underflowing at i = 0.
        const V2 p0 = control[(i + n - 1) % n], p1 = control[i], p2 = control[(i + 1) % n], p3 = control[(i + 2) % n];
        // A Catmull-Rom curve: at t = 0 it passes exactly through p1. t never reaches 1, since
        // that point is the first one of the next span, so the result has n * steps points with no
        // duplicates.
        for (int s = 0; s < steps; s++) {
            const float t = static_cast<float>(s) / steps, t2 = t * t, t3 = t2 * t;
            const V2 p = (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
            // Scaling comes before the offset. Callers with unit coordinates pass a centre and a
            // size; callers whose points are already in place pass {0, 0} and 1.
            out.push_back(offset + p * scale);
        }
    }
    return out;
}

AnyShape element_symbol(int element, V2 c, float size, bool holes) {
    switch (element) {
    case k_fire: return flame(c, size, holes);
    case k_water: return snowflake(c, size);
    case k_wind: return wind(c, size);
    case k_lightning: return bolt(c, size);
    case k_land: return mountain(c, size, holes);
    case k_poison: return droplet(c, size, holes);
    // Any other number, the remaining element included, becomes a ring. Only fire, land and poison
    // have cut-outs; the other shapes ignore holes.
    default: return stroke(circle(c, 0.33f * size), 0.14f * size);
    }
}

// Paints from back to front: shadow, outline, hole colour, then the symbol with its openings. The
// first three use the solid silhouette, so no outline runs around the inside of a hole.
void draw_symbol(Canvas& c, int element, V2 centre, float size, const SymbolStyle& style) {
    const AnyShape shape = element_symbol(element, centre, size, true);
    if (style.shadow.a > 0) {
        const AnyShape solid = element_symbol(element, centre, size, false);
        c.fill(translate(inflate(solid, style.outline_width), style.shadow_offset), style.shadow);
    }
    if (style.outline_width > 0) {
        const AnyShape solid = element_symbol(element, centre, size, false);
        c.fill(inflate(solid, style.outline_width), style.outline);
    }
    // This covers the whole silhouette, and the fill painted next hides it everywhere but in the
    // holes. If it is left transparent, the holes show the outline colour instead.
    if (style.hole_fill.a > 0) c.fill(element_symbol(element, centre, size, false), style.hole_fill);
    if (style.gloss) {
        glossy(c, shape, style.fill, {.outline = 0, .rim = 0.3f, .core_shadow = 0.25f, .shine = 0.35f});
    } else {
        c.fill(shape, style.fill);
    }
}

float hash01(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps around by definition, so negative cells work too. Nothing is
    // stored: the same cell and seed give the same value.
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    // Keeps 24 bits, which a float holds exactly, and divides by the largest 24-bit number, so the
    // result covers 0 to 1 with both ends included.
    return (h & 0xFFFFFF) / 16777215.f;
}

float value_noise(V2 p, uint32_t seed) {
    // floor, not a plain cast, so that -0.3 falls into cell -1 at 0.7. A cast would give cell 0
    // and break the pattern at the axes.
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = p.x - fx, ty = p.y - fy;
    // Eases the blend so that its slope is zero at the cell borders, which would otherwise show as
    // creases. For example, 0.25 becomes 0.156.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

float fbm(V2 p, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    // Each octave has half the weight of the one before and finer detail. The factor 2.03 keeps
    // the grid lines of the octaves from lining up. Dividing by the sum of weights, 0.875 for
    // three octaves, keeps the result within 0 to 1, so octaves must be at least 1.
    for (int i = 0; i < octaves; i++) {
        sum += amp * value_noise(p, seed + static_cast<uint32_t>(i) * 101u);
        norm += amp;
        amp *= 0.5f;
        p = p * 2.03f;
    }
    return sum / norm;
}

uint32_t Rng::next() {
    // This is SplitMix64: the state moves on by a fixed step and a mixed copy of it is returned.
    // Every call shifts what later calls get, so an extra draw in a seeded drawing changes
    // everything after it.
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}

void draw_sparkle(Canvas& c, V2 centre, float radius, Rgba color, float thin, float rot) {
    c.glow(circle(centre, radius * 0.12f), with_alpha(color, color.a * 0.6f), radius * 0.6f);
    c.fill(star(centre, radius, radius * thin, 4, rot - k_pi / 2), color);
}

void draw_coin(Canvas& c, V2 centre, float radius, float squeeze) {
    // The sign of squeeze tells which way the coin is turned, its size how wide it looks. With
    // radius 30 and -0.6, the half width is 18 and the edge band shows 1.7 units to the left.
    const float rx = radius * std::abs(squeeze);
    const float side = squeeze < 0 ? -1.f : 1.f;
    squeeze = std::abs(squeeze);
    const Rgba rim = hex(0xE09A1F);
    // Edge thickness shows as a darker band on one side when the coin is turned.
    if (squeeze < 0.95f) c.fill(ellipse(centre + V2{side * radius * 0.14f * (1 - squeeze), 0}, rx, radius), outline_of(rim));
    glossy(c, ellipse(centre, rx, radius), k_gold, {.outline = radius * 0.1f, .outline_color = hex(0x8A4B0C)});
    c.fill(stroke(ellipse(centre, rx * 0.72f, radius * 0.72f), radius * 0.09f), rim, 0.8f);
    // On a coin turned to half its width or less the star is left out. The second fill keeps only
    // a sliver along the star's lower edges, by subtracting a copy moved up.
    if (squeeze > 0.5f) {
        c.fill(scale(star(centre, radius * 0.42f, radius * 0.19f, 5), centre, squeeze, 1), hex(0xFFF0B0));
        c.fill(scale(subtract(star(centre, radius * 0.42f, radius * 0.19f, 5),
                              translate(star(centre, radius * 0.42f, radius * 0.19f, 5), {0, -radius * 0.06f})),
                     centre, squeeze, 1),
               rim, 0.8f);
    }
    c.soft(ellipse(centre + V2{-rx * 0.35f, -radius * 0.45f}, rx * 0.22f, radius * 0.12f), k_white, 0.5f,
           radius * 0.08f, 0.7f);
}

void draw_gem(Canvas& c, V2 centre, float r, Rgba color) {
    // Brilliant cut seen from the side: flat table, crown facets, pointed pavilion.
    const V2 tl = centre + V2{-0.62f, -0.45f} * r, tr = centre + V2{0.62f, -0.45f} * r;
    const V2 l = centre + V2{-1.0f, -0.08f} * r, rr = centre + V2{1.0f, -0.08f} * r;
    const V2 bottom = centre + V2{0, 0.95f} * r;
    auto outer = polygon({tl, tr, rr, bottom, l});
    c.fill(inflate(outer, r * 0.1f), outline_of(color));
    c.fill(outer, Paint::linear(tl, bottom, lighten(color, 0.35f), darken(color, 0.15f)));
    // ml and mr are shared by the neighbouring facets, so the six polygons cover the outline
    // without gaps. The left facets are lightened and the right ones darkened, as if lit from the
    // left.
    const V2 ml = centre + V2{-0.3f, -0.08f} * r, mr = centre + V2{0.3f, -0.08f} * r;
    c.fill(polygon({tl, tr, mr, ml}), lighten(color, 0.55f));               // table
    c.fill(polygon({tl, ml, l}), lighten(color, 0.3f));                      // crown left
    c.fill(polygon({tr, rr, mr}), darken(color, 0.05f));                     // crown right
    c.fill(polygon({l, ml, bottom}), lighten(color, 0.15f));                 // pavilion left
    c.fill(polygon({ml, mr, bottom}), color);                                // pavilion centre
    c.fill(polygon({mr, rr, bottom}), darken(color, 0.25f));                 // pavilion right
    c.fill(stroke(outer, r * 0.04f), lighten(color, 0.7f), 0.5f);
    draw_sparkle(c, centre + V2{-0.35f, -0.3f} * r, r * 0.38f, with_alpha(k_white, 0.9f));
}

std::vector<V2> pip_layout(int pips) {
    constexpr float k = 0.5f;
    // Positions are fractions of half the die's width. Any count outside 1 to 6 gives an empty
    // list, so the die stays blank.
    switch (pips) {
    case 1: return {{0, 0}};
    case 2: return {{-k, -k}, {k, k}};
    case 3: return {{-k, -k}, {0, 0}, {k, k}};
    case 4: return {{-k, -k}, {k, -k}, {-k, k}, {k, k}};
    case 5: return {{-k, -k}, {k, -k}, {0, 0}, {-k, k}, {k, k}};
    case 6: return {{-k, -k}, {k, -k}, {-k, 0}, {k, 0}, {-k, k}, {k, k}};
    default: return {};
    }
}

void draw_mini_die(Canvas& c, V2 centre, float half, Rgba color, int pips, float angle) {
    auto body = rotate(rect(centre, {half, half}, half * 0.32f), centre, angle);
    c.fill(inflate(body, half * 0.12f), outline_of(color));
    c.fill(translate(body, {0, half * 0.1f}), darken(color, 0.3f));
    // The bright face is cut short at the bottom while the dark copy hangs lower, which reads as
    // thickness. For half = 30 the face ends at 27 and the dark copy at 33, just inside the
    // outline at 33.6.
    c.fill(intersect(body, translate(body, {0, -half * 0.1f})),
           Paint::linear(centre - V2{0, half}, centre + V2{0, half}, lighten(color, 0.3f), color));
    c.fill(subtract(body, translate(body, {0, half * 0.08f})), lighten(color, 0.6f), 0.6f);
    // Pips are white, or blue on a light die.
    const bool light = color.r * 0.3f + color.g * 0.59f + color.b * 0.11f > 0.75f;
    for (V2 p : pip_layout(pips)) {
        // Pips turn with the body, but their shadow is always moved straight down, so the light
        // keeps its direction on a tilted die.
        const V2 at = centre + rotated(p * half * 1.05f, angle);
        c.fill(circle(at + V2{0, half * 0.05f}, half * 0.17f), darken(color, 0.4f), 0.5f);
        c.fill(circle(at, half * 0.17f), light ? hex(0x2E6BFF) : k_white);
    }
}

void draw_magic_circle(Canvas& c, V2 centre, float r, const MagicCircle& m) {
    const float w = r * 0.022f;
    Rng rng(m.seed);
    std::vector<Segment> glyph_segs;
    // Glyphs between the two outer rings, standing on the ring like letters.
    const int glyph_count = m.detail > 0.5f ? 24 : 12;
    const float g_mid = r * 0.885f, g_size = r * 0.06f;
    for (int i = 0; i < glyph_count; i++) {
        const float a = 2 * k_pi * (i + 0.5f) / glyph_count;
        const V2 up = polar(a, 1), side{-up.y, up.x};
        const V2 o = centre + up * g_mid;
        // Glyph coordinates: u runs along the ring and v outwards, in units of g_size.
        auto at = [&](float u, float v) { return o + side * (u * g_size) + up * (v * g_size); };
        // One random number per glyph picks one of five signs, so m.seed alone fixes the sequence.
        switch (rng.next() % 5) {
        case 0: glyph_segs.push_back({at(0, -1), at(0, 1)}), glyph_segs.push_back({at(-0.6f, 0.2f), at(0.6f, 0.2f)}); break;
        case 1: glyph_segs.push_back({at(-0.6f, -1), at(0.6f, 1)}), glyph_segs.push_back({at(0.6f, -1), at(0, 0)}); break;
        case 2: glyph_segs.push_back({at(-0.6f, -1), at(0, 1)}), glyph_segs.push_back({at(0, 1), at(0.6f, -1)}); break;
        case 3: glyph_segs.push_back({at(0, -1), at(0, 1)}), glyph_segs.push_back({at(0, 1), at(0.7f, 0.4f)}); break;
        default: glyph_segs.push_back({at(-0.6f, -0.6f), at(0.6f, -0.6f)}), glyph_segs.push_back({at(0, -0.6f), at(0, 1)}); break;
        }
    }
    const int n = m.points;
    const float rs = r * 0.7f;
    // The glyphs all lie in a thin annulus: outside it its distance is a cheap lower bound.
    const float band = g_size * 1.3f + w;
    const AnyShape glyph_lines = segments(std::move(glyph_segs), w * 0.7f);
    auto glyphs = make_shape(
        [glyph_lines, centre, g_mid, band](V2 p) {
            const float ring = std::abs(length(p - centre) - g_mid) - band;
            return ring > 0 ? ring : glyph_lines(p);
        },
        glyph_lines.box);
    std::vector<Segment> segs;
    constexpr int stride = 2;  // every second vertex: a pentagram or a hexagram
    for (int i = 0; i < n; i++) {
        // Indices past n need no wrapping, since the angle simply goes round again. An odd n of 5
        // or more gives one continuous star; an even n gives two separate polygons.
        segs.push_back({centre + polar(-k_pi / 2 + 2 * k_pi * i / n, rs), centre + polar(-k_pi / 2 + 2 * k_pi * (i + stride) / n, rs)});
    }
    if (m.detail > 0.5f) {
        for (int i = 0; i < n; i++) {
            const V2 d = polar(-k_pi / 2 + 2 * k_pi * (i + 0.5f) / n, 1);
            segs.push_back({centre + d * (r * 0.3f), centre + d * (r * 0.42f)});
        }
    }
    auto lines = unite(segments(std::move(segs), w * 0.7f), glyphs);
    auto rings = unite(stroke(circle(centre, r * 0.97f), w * 1.6f), stroke(circle(centre, r * 0.8f), w),
                       stroke(circle(centre, rs), w * 1.1f), stroke(circle(centre, r * 0.28f), w));
    // The same shape serves the glow and the line fill, so the margin given to bake follows
    // glow_radius.
    auto all = c.bake(unite(lines, rings), m.glow_radius + 1);
    c.glow(all, with_alpha(m.glow, 0.75f), m.glow_radius);
    c.fill(circle(centre, r * 0.27f), with_alpha(m.glow, 0.18f));
    c.fill(all, m.line);
    for (int i = 0; i < n; i++) {
        // Uses the same angles as the star lines, so the dots land on its corners. They come after
        // the lines to cover the joints.
        const V2 p = centre + polar(-k_pi / 2 + 2 * k_pi * i / n, rs);
        c.glow(circle(p, w * 2.2f), with_alpha(m.glow, 0.8f), m.glow_radius);
        c.fill(circle(p, w * 2.2f), m.line);
    }
    // A negative symbol leaves the centre empty. Zero is a real element number.
    if (m.symbol >= 0) {
        const AnyShape sym = element_symbol(m.symbol, centre, r * 0.36f);
        c.glow(sym, with_alpha(m.glow, 0.8f), m.glow_radius);
        c.fill(sym, m.line);
    }
}

void draw_plus_badge(Canvas& c, V2 centre, float r, Rgba color) {
    glossy(c, circle(centre, r), color, {.outline = r * 0.14f, .outline_color = outline_of(color)});
    auto plus = unite(rect(centre, {r * 0.55f, r * 0.17f}, r * 0.08f), rect(centre, {r * 0.17f, r * 0.55f}, r * 0.08f));
    c.fill(translate(plus, {0, r * 0.08f}), outline_of(color), 0.6f);
    c.fill(plus, k_white);
}

void draw_clock_badge(Canvas& c, V2 centre, float r, Rgba color) {
    glossy(c, circle(centre, r), color, {.outline = r * 0.14f, .outline_color = outline_of(color)});
    c.fill(circle(centre, r * 0.72f), hex(0xF4F6FF));
    // Marks only the quarters, at 0, 90, 180 and 270 degrees.
    for (int i = 0; i < 12; i += 3) {
        const V2 d = polar(i * k_pi / 6, r * 0.56f);
        c.fill(circle(centre + d, r * 0.06f), outline_of(color));
    }
    c.fill(capsule(centre, centre + V2{0, -r * 0.5f}, r * 0.07f), k_ink);
    c.fill(capsule(centre, centre + V2{r * 0.36f, r * 0.1f}, r * 0.07f), k_ink);
    // Backwards arrow: the badge means "less time".
    c.fill(arc(centre, r * 0.86f, -k_pi * 0.95f, -k_pi * 0.3f, r * 0.07f), k_white);
    // The arrowhead sits on the left end of the arc and points down, which makes the arc read as
    // turning anticlockwise.
    c.fill(triangle(centre + polar(-k_pi * 0.95f, r * 0.86f) + V2{-r * 0.16f, 0},
                    centre + polar(-k_pi * 0.95f, r * 0.86f) + V2{r * 0.16f, 0},
                    centre + polar(-k_pi * 0.95f, r * 0.86f) + V2{0, r * 0.2f}),
           k_white);
}

}  // namespace pk::art
