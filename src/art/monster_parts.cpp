/*
 * Draws the parts that monster painters share: a palette per world, a pose per frame, faces, and
 * head decorations. A painter fetches its palette and pose first, then calls the face and
 * decoration functions with positions and a line width, and these draw straight onto the canvas.
 * Nothing is kept between calls, so the result depends on the arguments and on the transform
 * already set on the canvas. Later fills cover earlier ones, which is why each part goes from glow
 * or ink outline to colour to highlights.
 */
#include "art/monster_parts.h"

namespace pk::art::mon {

// The rows must stay in the order of the World enum, because the world number is used directly as
// the index. The table is static, so the returned reference stays valid after the call.
const Look& look_of(int world) {
    static const std::array<Look, 4> looks = {{
        {k_forest, hex(0x6CCB4E), hex(0x8D9A82), hex(0xB9DA4A), hex(0x2A3A2E), hex(0x92E06A), hex(0x3E9440),
         hex(0x2F7A4A), hex(0x1E2A18), hex(0xFFE45C), hex(0x5BC44A), hex(0xF0E2C0), hex(0x7A3A22)},
        {k_snow, hex(0xBFE6FF), hex(0x8FD0F5), hex(0xE4F3FF), hex(0x223052), hex(0xD4EEFF), hex(0xEEF3FA),
         hex(0x6FA4E0), hex(0x1C2A4A), hex(0x7DF0FF), hex(0xFFFFFF), hex(0xCFE9FF), hex(0x2C4C8C)},
        {k_volcano, hex(0xFF7A3C), hex(0x54393A), hex(0xFFB038), hex(0x2E1E1C), hex(0xFF9A52), hex(0xC63A22),
         hex(0x8A2418), hex(0x2A0E08), hex(0xFFE066), hex(0xFFB52E), hex(0x3A2A28), hex(0x3A0E0A)},
        {k_fallen, hex(0xA287D0), hex(0x6E6A82), hex(0xC9A8FF), hex(0x251C36), hex(0xB99AE6), hex(0x66449A),
         hex(0x402A62), hex(0x1A1028), hex(0x7CFFB0), hex(0x7CFFB0), hex(0xCFC6DA), hex(0x1E1430)},
    }};
    // There is no range check here: world must be 0 to 3.
    return looks[static_cast<size_t>(world)];
}
// Frame 1 widens the body by 6% and flattens it by 7%; frame 2 enlarges it both ways and sets att.
// Other values give the rest pose.
Pose pose_of(int frame) {
    switch (frame) {
    case 1: return {1.06f, 0.93f, {0, 0}, false, 1};
    case 2: return {1.06f, 1.04f, {0, 0}, true, 0};
    default: return {};
    }
}
void paint_eye(Canvas& c, V2 at, float r, Mood mood, bool left, const Look& look, float line) {
    if (mood == Mood::happy) {
        c.fill(arc(at + V2{0, r * 0.35f}, r * 0.72f, -k_pi * 0.92f, -k_pi * 0.08f, r * 0.2f), k_ink);
        return;
    }
    // Mirrors the slant, so both brows drop towards the nose.
    const float side = left ? 1.f : -1.f;  // towards the middle of the face
    const V2 brow_point = at + V2{0, -r * 0.28f};
    const V2 brow_normal{0.36f * side, -0.93f};
    auto ball = circle(at, r);
    auto cut = half_plane(brow_point, brow_normal);
    const bool cross = mood != Mood::calm;
    // The half plane keeps what lies below the brow line. For a calm eye it is pushed out by three
    // radii, well past the ball, so nothing is cut; other moods cut at the line itself. Inflating
    // in both cases keeps one shape type.
    auto keep = intersect(ball, inflate(cut, cross ? 0.f : r * 3));
    if (mood == Mood::fierce) {
        c.glow(keep, with_alpha(look.glare, 0.55f), r * 1.1f);
        c.fill(inflate(keep, line * 0.8f), k_ink);
        c.fill(keep, Paint::radial(at + V2{0, r * 0.2f}, r * 1.1f, lighten(look.glare, 0.75f), look.glare));
        // The slit and the later pupil and glints are clipped to the visible eye, or they would
        // spill over the brow cut.
        c.fill(intersect(ellipse(at + V2{side * r * 0.05f, r * 0.12f}, r * 0.17f, r * 0.62f), keep), k_ink);
        return;
    }
    c.fill(inflate(keep, line * 0.75f), k_ink);
    c.fill(keep, Paint::linear(at - V2{0, r}, at + V2{0, r}, k_white, hex(0xD6DCEC)));
    const V2 pupil = at + V2{side * r * 0.12f, r * 0.2f};
    c.fill(intersect(circle(pupil, r * 0.56f), keep), look.pupil);
    c.fill(intersect(circle(pupil + V2{-r * 0.18f, -r * 0.22f}, r * 0.2f), keep), k_white);
    c.fill(intersect(circle(pupil + V2{r * 0.2f, r * 0.2f}, r * 0.09f), keep), k_white, 0.8f);
    if (cross) {
        // Perpendicular to brow_normal, so the brow stroke runs parallel to the cut edge.
        const V2 along{0.93f * side, 0.36f};
        c.fill(capsule(brow_point - along * r * 1.15f + V2{0, -r * 0.15f}, brow_point + along * r * 0.95f + V2{0, -r * 0.15f},
                       r * 0.2f),
               k_ink);
    }
}

void paint_eyes(Canvas& c, V2 centre, float gap, float r, Mood mood, const Look& look, float line) {
    paint_eye(c, centre - V2{gap, 0}, r, mood, true, look, line);
    paint_eye(c, centre + V2{gap, 0}, r, mood, false, look, line);
}

void paint_mouth(Canvas& c, V2 at, float w, bool open, bool fangs, float line) {
    if (!open) {
        // The arc's centre sits above the mouth so its lower part reads as a smile. With w = 14
        // the centre is 7.7 up and the radius 8.68, so the curve bottoms out about 1 unit below
        // `at`.
        c.fill(arc(at - V2{0, w * 0.55f}, w * 0.62f, k_pi * 0.28f, k_pi * 0.72f, std::max(line * 0.5f, w * 0.07f)), k_ink);
        if (fangs) {
            for (float sx : {-1.f, 1.f}) {
                const V2 f = at + V2{sx * w * 0.3f, -w * 0.02f};
                c.fill(triangle(f + V2{-w * 0.1f, -w * 0.05f}, f + V2{w * 0.1f, -w * 0.05f}, f + V2{0, w * 0.22f}), k_white);
            }
        }
        return;
    }
    auto mouth = intersect(ellipse(at + V2{0, w * 0.12f}, w * 0.55f, w * 0.5f), half_plane(at - V2{0, w * 0.12f}, {0, -1}));
    c.fill(inflate(mouth, line * 0.7f), k_ink);
    c.fill(mouth, hex(0x5A1328));
    // The tongue is centred on the mouth's lowest point, 0.62 w down, so clipping leaves its upper
    // half.
    c.fill(intersect(mouth, ellipse(at + V2{0, w * 0.62f}, w * 0.36f, w * 0.24f)), hex(0xFF6F8E));
    for (float sx : {-1.f, 1.f}) {
        const V2 f = at + V2{sx * w * 0.26f, -w * 0.12f};
        const float t = fangs ? 0.28f : 0.17f;
        // Clipping against a slightly grown mouth lets the teeth meet the lip without a dark seam.
        c.fill(intersect(triangle(f + V2{-w * 0.11f, 0}, f + V2{w * 0.11f, 0}, f + V2{0, w * t}), inflate(mouth, 0.2f)), k_white);
    }
}

void paint_blush(Canvas& c, V2 centre, float gap, float r) {
    for (float sx : {-1.f, 1.f}) c.soft(ellipse(centre + V2{sx * gap, 0}, r, r * 0.55f), hex(0xFF6F9A), 0.3f, r * 0.4f, 0.35f, Blend::add);
}
void deco_sprout(Canvas& c, V2 top, float s, float line) {
    const Rgba leaf = hex(0x5FD04A);
    // The same stem is drawn twice, first wider in ink, which leaves an outline.
    c.fill(capsule(top + V2{0, 3 * s}, top + V2{1.5f * s, -8 * s}, 1.6f * s + line), k_ink);
    c.fill(capsule(top + V2{0, 3 * s}, top + V2{1.5f * s, -8 * s}, 1.6f * s), hex(0x7A5A2A));
    glossy(c, rotate(ellipse(top + V2{-6 * s, -9 * s}, 7 * s, 3.6f * s), top + V2{-6 * s, -9 * s}, -0.5f), leaf,
           {.outline = line * 0.8f, .shine = 0});
    glossy(c, rotate(ellipse(top + V2{8.5f * s, -12 * s}, 7.5f * s, 3.8f * s), top + V2{8.5f * s, -12 * s}, 0.45f), leaf,
           {.outline = line * 0.8f, .shine = 0});
}

void deco_flame(Canvas& c, V2 top, float s, float line) {
    const AnyShape f = element_symbol(k_fire, top + V2{1 * s, -5 * s}, 20 * s, false);
    c.glow(f, with_alpha(hex(0xFFB52E), 0.5f), 6 * s);
    c.fill(inflate(f, line * 0.8f), hex(0x6A1A08));
    c.fill(f, Paint::linear(top - V2{0, 16 * s}, top + V2{0, 5 * s}, hex(0xFFE066), hex(0xFF6A1E)));
    c.fill(element_symbol(k_fire, top + V2{1 * s, -1 * s}, 10 * s, false), hex(0xFFF4B0), 0.9f);
}

void deco_stitches(Canvas& c, V2 from, V2 to, float s, float line) {
    c.fill(capsule(from, to, 0.9f * s + line * 0.2f), hex(0x2A1C3A));
    // The two ends must differ, since their distance is the divisor.
    const V2 along = (to - from) / length(to - from);
    const V2 across{-along.y, along.x};
    for (int i = 1; i <= 3; i++) {
        // Stitches sit at a quarter, half and three quarters of the seam, clear of both ends; the
        // shift along the seam slants them.
        const V2 m = lerp(from, to, i / 4.f);
        c.fill(capsule(m - across * 3.2f * s - along * 1.2f * s, m + across * 3.2f * s + along * 1.2f * s, 0.85f * s),
               hex(0xE6DDF2));
    }
}

void deco_wisp(Canvas& c, V2 top, float s, Rgba color) {
    c.glow(arc(top + V2{4 * s, -6 * s}, 6 * s, -k_pi * 1.1f, k_pi * 0.1f, 1.6f * s), with_alpha(color, 0.7f), 4 * s);
    c.fill(arc(top + V2{4 * s, -6 * s}, 6 * s, -k_pi * 1.1f, k_pi * 0.1f, 1.4f * s), lighten(color, 0.4f));
    c.fill(circle(top + V2{10 * s, -5 * s}, 2.2f * s), k_white);
}

}  // namespace pk::art::mon
