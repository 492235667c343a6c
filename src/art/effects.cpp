// Projectiles, hits, explosions and screen effects. Glowing things have no dark outline: they are
// light. White sprites (ring, spark, glow, trail, pillar) are meant to be tinted by the renderer.
#include <algorithm>
#include <string>

#include "art/kit.h"
#include "art/sprites.h"

namespace pk::art {

namespace {

// Draws combat effects as layered vector shapes and registers them as named sprites. add_effects
// pairs a name and pixel size with a painter; each painter first fixes its design width with
// Canvas::design, then paints from back to front, so the order of calls is the picture.
// Coordinates are design units, not pixels, and k_mid is the centre only for square sprites
// designed 100 units wide. Irregular shapes take their numbers from a local Rng with a fixed seed,
// so a sprite comes out the same on each run, but adding or moving one draw shifts the shapes
// after it.
const V2 k_mid{50, 50};

// ---------------------------------------------------------------------------------------------
// Projectiles

void paint_orb(Canvas& c, V2 at, float r, int element) {
    // Works in the caller's design units and sets none itself. The offsets and blurs scale with r,
    // so the light stays at the upper left at any size. The gradient centre is shifted by about
    // 0.35r while its radius is 1.25r, so the far lower-right rim, 1.35r away, has already reached
    // the plain element colour.
    const Rgba col = element_color(element), glow = element_glow(element);
    c.glow(circle(at, r), with_alpha(col, 0.55f), r * 1.1f);
    c.fill(circle(at, r + 1.2f), with_alpha(darken(col, 0.35f), 0.8f));
    c.fill(circle(at, r), Paint::radial(at - V2{r * 0.25f, r * 0.25f}, r * 1.25f, {{0, k_white}, {0.35f, glow}, {1, col}}));
    c.soft(ellipse(at - V2{r * 0.35f, r * 0.45f}, r * 0.32f, r * 0.18f), k_white, 0.3f, r * 0.15f, 0.8f);
}

// Paints the element's own surround first, then the shared orb over its inner ends, then the
// extras of the higher tiers. Land is the exception and returns before the orb. The radius grows
// gently, 22, 24 and 26 for tiers 1 to 3; most of the difference between tiers comes from the
// number and reach of the surrounding shapes.
void paint_shot(Canvas& c, int element, int tier) {
    c.design(100);
    const Rgba col = element_color(element), glow = element_glow(element);
    const float r = 20 + tier * 2.f;
    // With tiers 1 to 3 the seed differs for each pair of element and tier, for instance 10e + 2
    // for tier 2, so no two shots share a random sequence.
    Rng rng(static_cast<uint64_t>(element * 10 + tier));
    switch (element) {
    case k_fire: {
        // 7, 9 or 11 tongues at even angles with a small jitter. Each starts at half the orb
        // radius, so its root is hidden once the orb is painted.
        const int tongues = 5 + tier * 2;
        for (int i = 0; i < tongues; i++) {
            const float a = 2 * k_pi * i / tongues + rng.range(-0.15f, 0.15f);
            const V2 tip = k_mid + polar(a, r + 10 + tier * 5 + rng.range(0, 6));
            auto tongue = polygon(horn_points(k_mid + polar(a, r * 0.5f), tip, r * 0.8f, rng.range(-4, 4)));
            c.glow(tongue, with_alpha(col, 0.4f), 5);
            c.fill(tongue, Paint::linear(k_mid, tip, hex(0xFFD25A), with_alpha(col, 0.9f)));
        }
        break;
    }
    case k_water: {
        const int shards = tier == 1 ? 4 : tier == 2 ? 6 : 8;
        for (int i = 0; i < shards; i++) {
            const float a = 2 * k_pi * i / shards + 0.4f;
            // d points outwards and n is d turned by a quarter, so the points below read as
            // distance along the shard plus an offset across it. The base lies at 0.7r, under the
            // orb. Tips reach 38, 44 and 50 units from the centre for tiers 1 to 3, the last being
            // the sprite's edge.
            const V2 d = polar(a, 1), n{-d.y, d.x};
            const float len = r + 12 + tier * 4;
            auto shard = polygon({k_mid + d * (r * 0.7f) + n * 5, k_mid + d * (r + 4), k_mid + d * len, k_mid + d * (r + 4) - n * 0.1f,
                                  k_mid + d * (r * 0.7f) - n * 5});
            c.glow(shard, with_alpha(col, 0.5f), 4);
            c.fill(shard, Paint::linear(k_mid, k_mid + d * len, k_white, glow));
        }
        break;
    }
    case k_wind: {
        const int arms = 2 + tier;
        for (int i = 0; i < arms; i++) {
            const float a = 2 * k_pi * i / arms;
            // The arc's own centre is pushed out by 0.55r along the arm, so the curve is not
            // concentric with the orb and reads as a blade sweeping round it. At tier 1 it gets as
            // far as 12.1 + 28 = 40.1 units from the middle.
            auto swirl = arc(k_mid + polar(a, r * 0.55f), r + 6, a - 1.2f, a + 0.9f, 2.2f + tier * 0.4f);
            c.glow(swirl, with_alpha(col, 0.5f), 5);
            c.fill(swirl, glow);
        }
        break;
    }
    case k_lightning: {
        const int bolts = 3 + tier * 2;
        for (int i = 0; i < bolts; i++) {
            const float a = 2 * k_pi * i / bolts + rng.range(-0.2f, 0.2f);
            std::vector<V2> pts{k_mid + polar(a, r * 0.6f)};
            const float len = r + 8 + tier * 3;
            const V2 d = polar(a, 1), n{-d.y, d.x};
            for (int k = 1; k <= 4; k++) {
                const float t = static_cast<float>(k) / 4;
                // Four equal steps lead from 0.6r to len, each knocked sideways by up to 5 units.
                // At tier 1 that is 13.2 to 33 in steps of 4.95. The last step gets no offset,
                // which keeps the tip on the bolt's own ray, and it takes no number from rng
                // either.
                pts.push_back(k_mid + d * (r * 0.6f + (len - r * 0.6f) * t) + n * (k == 4 ? 0.f : rng.range(-5, 5)));
            }
            auto bolt = polyline(pts, 1.2f + tier * 0.3f);
            c.glow(bolt, with_alpha(col, 0.6f), 5);
            c.fill(bolt, hex(0xFFFBE0));
        }
        break;
    }
    case k_land: {
        // A tumbling rock instead of an orb: light only at the cracks.
        c.glow(circle(k_mid, r), with_alpha(col, 0.45f), 14);
        // Nine corners at even angles with radii between 0.8 and 1.05 of r + 6, so 22.4 to 29.4 at
        // tier 1. Even angles keep the outline from crossing itself whatever radii are drawn.
        std::vector<V2> pts;
        for (int i = 0; i < 9; i++) pts.push_back(k_mid + polar(2 * k_pi * i / 9, (r + 6) * rng.range(0.8f, 1.05f)));
        auto rock = polygon(pts);
        glossy(c, rock, col, {.outline = 2.5f, .shine = 0.5f});
        auto cracks = polyline({k_mid + V2{-12, -4}, k_mid + V2{-2, 2}, k_mid + V2{4, -6}, k_mid + V2{14, 2}}, 1.4f);
        // The crack line is cut to the rock because the random outline may come in further than
        // the fixed crack points. Blend::atop limits the glow to pixels that already have paint.
        c.glow(intersect(cracks, rock), with_alpha(hex(0xFFD08A), 0.8f), 4, 1, Blend::atop);
        c.fill(intersect(cracks, rock), hex(0xFFF0C8));
        if (tier >= 2) {
            for (int i = 0; i < tier * 2; i++) {
                // Steps of 2.4 radians spread the pebbles round the rock without a regular
                // pattern: the six of tier 3 land at about 0, 2.4, 4.8, 0.9, 3.3 and 5.7. They sit
                // at r + 15, clear of the rock's largest radius of about 1.05(r + 6).
                const V2 p = k_mid + polar(i * 2.4f, r + 15);
                glossy(c, circle(p, 3.5f + tier * 0.5f), lighten(col, 0.1f), {.outline = 1.5f, .shine = 0});
            }
        }
        if (tier == 3) draw_sparkle(c, k_mid + V2{-14, -16}, 10, k_white);
        // Leaves before the shared code below, so the rock gets no orb, symbol or added core
        // light.
        return;
    }
    case k_poison: {
        // 5, 7 or 9 bubbles. The nearest centre is r + 6 and the largest bubble 5.5, so the orb
        // painted later hardly touches them.
        for (int i = 0; i < 3 + tier * 2; i++) {
            const V2 p = k_mid + polar(rng.range(0, 2 * k_pi), rng.range(r + 6, r + 14 + tier * 3));
            const float br = rng.range(3, 5.5f);
            c.fill(circle(p, br), with_alpha(col, 0.55f));
            c.fill(stroke(circle(p, br), 1.2f), glow);
            c.fill(circle(p - V2{br * 0.35f, br * 0.35f}, br * 0.25f), k_white);
        }
        break;
    }
    default: {
        // Elements without a case of their own get a plain orb at tier 1, a ring from tier 2 and
        // four sparkles at tier 3. The quarter-pi offset puts the sparkles on the diagonals.
        if (tier >= 2) c.fill(stroke(circle(k_mid, r + 9), 2.5f), with_alpha(glow, 0.8f));
        if (tier == 3) {
            for (int i = 0; i < 4; i++) draw_sparkle(c, k_mid + polar(i * k_pi / 2 + k_pi / 4, r + 14), 7, k_white);
        }
        break;
    }
    }
    // Has to follow the switch: the orb hides the roots of the tongues, shards and bolts, which
    // start inside its radius.
    paint_orb(c, k_mid, r, element);
    if (tier >= 2) {
        const AnyShape sym = element_symbol(element, k_mid, r * 1.1f);
        c.fill(sym, with_alpha(k_white, tier == 3 ? 0.95f : 0.7f));
    }
    // Blend::add brightens what is already there, so it must come after the orb and symbol to
    // light up the core.
    if (tier == 3) c.glow(circle(k_mid, r * 0.3f), with_alpha(k_white, 0.6f), r * 0.6f, 1, Blend::add);
}

// A white streak, bright at the head (right) and fading to the tail (left).
void paint_trail(Canvas& c) {
    c.design(128);
    auto streak = polygon({{4, 16}, {100, 8}, {120, 10}, {124, 16}, {120, 22}, {100, 24}});
    // The gradient runs along x only, from fully clear at the tail to white near the head. The
    // second, thinner shape starts further right at 30, which makes the tail dim first and leaves
    // a sharp core towards the head.
    c.soft(streak, Paint::linear({4, 0}, {124, 0}, with_alpha(k_white, 0), k_white), 1, 5);
    c.fill(polygon({{30, 16}, {110, 13}, {122, 16}, {110, 19}}), Paint::linear({30, 0}, {122, 0}, with_alpha(k_white, 0), k_white));
}

// Tiers differ only in the options for the magic circle: tier 1 has five points, no detail and -1
// in place of a symbol, tier 2 adds the land symbol and detail, and tier 3 goes to six points. The
// glow radius rises from 3 to 3.5 to 4.
void paint_landmine(Canvas& c, int tier) {
    c.design(100);
    const Rgba col = element_color(k_land);
    c.fill(circle(k_mid, 46), Paint::radial(k_mid, 46, with_alpha(col, 0.45f), with_alpha(col, 0.05f)));
    draw_magic_circle(c, k_mid, 44, {.line = hex(0xFFE6B8), .glow = hex(0xE08A2A), .points = tier == 3 ? 6 : 5,
                                     .seed = static_cast<uint32_t>(20 + tier), .symbol = tier >= 2 ? k_land : -1,
                                     .glow_radius = 2.5f + tier * 0.5f, .detail = tier == 1 ? 0.f : 1.f});
}

// ---------------------------------------------------------------------------------------------
// Hits and explosions

void paint_hit(Canvas& c, int element) {
    c.design(100);
    const Rgba col = element_color(element), glow = element_glow(element);
    Rng rng(static_cast<uint64_t>(100 + element));
    std::vector<V2> pts;
    // Even points are spikes at 36 to 47 units and odd ones are notches at 16 to 22, so 22 points
    // make 11 spikes. The count has to stay even, or two spikes would meet where the outline
    // closes.
    for (int i = 0; i < 22; i++) pts.push_back(k_mid + polar(2 * k_pi * i / 22, i % 2 ? rng.range(16, 22) : rng.range(36, 47)));
    auto burst = polygon(pts);
    c.glow(burst, with_alpha(col, 0.45f), 5);
    c.fill(burst, Paint::radial(k_mid, 46, {{0, k_white}, {0.3f, glow}, {0.65f, col}, {1, darken(col, 0.15f)}}));
    std::vector<V2> inner;
    // Same alternation with 14 points for 7 spikes. The half-step turn and the different count
    // keep the inner spikes from lining up with the outer ones.
    for (int i = 0; i < 14; i++) inner.push_back(k_mid + polar(2 * k_pi * (i + 0.5f) / 14, i % 2 ? rng.range(9, 12) : rng.range(20, 27)));
    c.fill(polygon(inner), Paint::radial(k_mid, 26, k_white, glow));
    c.soft(stroke(circle(k_mid, 42), 2.5f), with_alpha(glow, 0.8f), 0.5f, 2);
    for (int i = 0; i < 7; i++) {
        const V2 p = k_mid + polar(rng.range(0, 2 * k_pi), rng.range(32, 46));
        c.fill(circle(p, rng.range(1.5f, 3)), lighten(glow, 0.5f));
    }
    draw_sparkle(c, k_mid, 16, k_white);
}

// Places the control points of a lumpy closed outline at even angles and rounds them with
// smooth_closed. r is the largest control radius and wobble only pulls inwards: r 47 with wobble
// 0.25 gives about 35 to 47. rng is taken by reference, so successive calls carry on the same
// sequence and give different clouds.
std::vector<V2> cloud_points(V2 at, float r, int lobes, float wobble, Rng& rng) {
    std::vector<V2> ctrl;
    for (int i = 0; i < lobes; i++) ctrl.push_back(at + polar(2 * k_pi * i / lobes, r * (1 - wobble * rng.uniform())));
    return smooth_closed(ctrl, {0, 0}, 1, 5);
}

void paint_explosion(Canvas& c) {
    c.design(100);
    Rng rng(5);
    // Smoke, fire and core use falling radii of 47, 42 and 24 and are painted in that order, so
    // each leaves a ragged rim of the one before it in view.
    auto smoke = polygon(cloud_points(k_mid, 47, 14, 0.25f, rng));
    c.soft(smoke, with_alpha(hex(0x4A2A22), 0.6f), 2, 3);
    auto fire = polygon(cloud_points(k_mid, 42, 12, 0.3f, rng));
    c.fill(fire, Paint::radial(k_mid, 44, {{0, hex(0xFFF6C8)}, {0.35f, hex(0xFFD25A)}, {0.7f, hex(0xFF7A2E)}, {1, hex(0xD8361E)}}));
    auto core = polygon(cloud_points(k_mid, 24, 9, 0.3f, rng));
    c.soft(core, hex(0xFFFBE8), 2, 4, 0.9f);
    for (int i = 0; i < 10; i++) {
        const V2 p = k_mid + polar(rng.range(0, 2 * k_pi), rng.range(38, 48));
        c.fill(circle(p, rng.range(1.5f, 3)), hex(0xFFE066));
    }
}

void paint_land_explosion(Canvas& c) {
    c.design(100);
    const Rgba col = element_color(k_land);
    Rng rng(6);
    for (int i = 0; i < 9; i++) {
        // Dust puffs of radius 12 to 17 sit 20 to 30 units out, about 14 to 21 apart along the
        // circle, so they overlap into a ring. The glow painted after them fills the middle.
        const V2 p = k_mid + polar(2 * k_pi * i / 9 + rng.range(-0.2f, 0.2f), rng.range(20, 30));
        const float r = rng.range(12, 17);
        c.soft(circle(p, r), Paint::radial(p - V2{r * 0.3f, r * 0.4f}, r * 1.5f, hex(0xF6E4C4), hex(0xB8864A)), 1, 5, 0.9f);
    }
    c.glow(circle(k_mid, 10), with_alpha(hex(0xFFE6B8), 0.95f), 16);
    c.soft(stroke(circle(k_mid, 44), 2.5f), with_alpha(element_glow(k_land), 0.9f), 0.5f, 3);
    for (int i = 0; i < 7; i++) {
        const float a = 2 * k_pi * i / 7 + rng.range(-0.2f, 0.2f);
        const V2 p = k_mid + polar(a, rng.range(34, 42));
        std::vector<V2> pts;
        const float rr = rng.range(3.5f, 5.5f);
        // Six corners, turned by the chip's own angle a so the chips do not all face the same way.
        // The farthest possible corner is 42 + 5.5 x 1.1 = 48 units from the centre, which leaves
        // about 2 units for the outline.
        for (int k = 0; k < 6; k++) pts.push_back(p + polar(k * k_pi / 3 + a, rr * rng.range(0.7f, 1.1f)));
        glossy(c, polygon(pts), darken(col, 0.15f), {.outline = 1.6f, .shine = 0});
    }
}

void paint_ring(Canvas& c) {
    c.design(128);
    // A radius of 54 in a half-width of 64 leaves 10 units for the soft halo to fade in. Raising
    // the radius would cut the halo at the sprite's border.
    c.soft(stroke(circle({64, 64}, 54), 5), with_alpha(k_white, 0.7f), 2, 8);
    c.fill(stroke(circle({64, 64}, 54), 3.5f), k_white);
}

void paint_spark(Canvas& c) {
    c.design(64);
    c.glow(circle({32, 32}, 3), with_alpha(k_white, 0.6f), 16);
    // Four points with an outer radius of 30 and an inner one of 5: the large gap between the two
    // makes thin rays instead of a full star.
    c.fill(star({32, 32}, 30, 5, 4), k_white);
}

void paint_smoke(Canvas& c) {
    c.design(100);
    Rng rng(9);
    std::vector<std::pair<V2, float>> puffs;
    for (int i = 0; i < 6; i++) puffs.push_back({k_mid + polar(2 * k_pi * i / 6 + rng.range(-0.3f, 0.3f), rng.range(18, 24)), rng.range(15, 19)});
    // The middle puff is added last but does not stay on top: the sort by height places it among
    // the others, so upper puffs lie behind it and lower ones in front.
    puffs.push_back({k_mid, 22});
    // Back to front: lower puffs overlap the ones behind them.
    std::sort(puffs.begin(), puffs.end(), [](const auto& a, const auto& b) { return a.first.y < b.first.y; });
    for (const auto& [p, r] : puffs) {
        c.soft(circle(p, r), Paint::radial(p - V2{r * 0.35f, r * 0.45f}, r * 1.7f, k_white, hex(0xA4A9B8)), 1, 2.5f, 0.92f);
    }
}

void paint_glow(Canvas& c) {
    c.design(64);
    // The disc fills the sprite exactly, so its last stop has to be fully clear; otherwise the rim
    // would show as a hard circle. The stops fall quickly at first and then slowly, which gives a
    // small bright core with a wide faint halo.
    c.fill(circle({32, 32}, 32), Paint::radial({32, 32}, 32, {{0, k_white}, {0.3f, with_alpha(k_white, 0.6f)},
                                                              {0.65f, with_alpha(k_white, 0.18f)}, {1, with_alpha(k_white, 0)}}));
}

// A soft bar: the middle stretches along the bolt, the rounded ends stay.
void paint_bolt_glow(Canvas& c) {
    c.design(64);
    // The capsule ends are centred at x 12 and 52, which are the edges of the 12-pixel side
    // borders that add_effects registers for this 64-pixel sprite. Moving them inwards would put
    // the rounded ends in the part that stretches.
    c.soft(capsule({12, 12}, {52, 12}, 3), with_alpha(k_white, 0.5f), 1, 8);
    c.soft(capsule({12, 12}, {52, 12}, 2), k_white, 0.5f, 1.5f);
}

void paint_bubble(Canvas& c) {
    c.design(48);
    const Rgba col = element_color(k_poison);
    c.fill(circle({24, 24}, 20), Paint::radial({20, 18}, 26, with_alpha(element_glow(k_poison), 0.4f), with_alpha(col, 0.75f)));
    c.fill(stroke(circle({24, 24}, 20), 2.4f), lighten(col, 0.3f));
    c.soft(ellipse({17, 15}, 5, 3), k_white, 0.5f, 1.5f, 0.9f);
    c.fill(circle({30, 31}, 2), k_white, 0.7f);
}

void paint_stun_stars(Canvas& c) {
    c.design(96);
    c.fill(stroke(ellipse({48, 26}, 38, 12), 1.6f), with_alpha(hex(0xFFF1A8), 0.6f));
    for (int i = 0; i < 3; i++) {
        const float a = 2 * k_pi * i / 3 + 0.6f;
        // Stars ride on the drawn ellipse, 38 wide and 12 high from its centre. y grows downwards,
        // so a positive sine means the near side, and the next line makes those stars larger:
        // about 10.4, 10.1 and 6.5 for the three angles.
        const V2 p = V2{48, 26} + V2{std::cos(a) * 38, std::sin(a) * 12};
        const float r = 9 + 2.5f * std::sin(a);
        auto st = star(p, r, r * 0.45f, 5, -k_pi / 2 + a * 0.3f);
        glossy(c, inflate(st, 1), hex(0xFFD23F), {.outline = 1.8f, .outline_color = hex(0x8A5A08), .shine = 0.4f});
    }
}

void paint_freeze(Canvas& c) {
    c.design(100);
    auto block = rect(k_mid, {42, 40}, 8);
    // The fill is only 65 to 70 percent opaque, so whatever the block is drawn over stays visible
    // through the ice.
    c.fill(block, Paint::linear({0, 10}, {0, 90}, hex(0xDFF6FF, 0.65f), hex(0x7CC8F5, 0.7f)));
    c.fill(stroke(block, 3), hex(0xF4FCFF, 0.95f));
    c.fill(polygon({{14, 14}, {48, 14}, {14, 52}}), k_white, 0.4f);
    c.fill(polygon({{86, 56}, {86, 86}, {58, 86}}), hex(0x3FA8E8), 0.3f);
    c.fill(polyline({{62, 16}, {56, 34}, {66, 44}, {60, 60}}, 1), k_white, 0.8f);
    c.fill(polyline({{22, 70}, {34, 64}, {40, 76}}, 0.9f), k_white, 0.7f);
    for (V2 s : {V2{24, 24}, V2{76, 30}, V2{70, 78}}) draw_sparkle(c, s, 6, k_white);
    // Icicles along the bottom edge.
    for (float x : {24.f, 40.f, 58.f, 74.f}) c.fill(triangle({x - 4, 88}, {x + 4, 88}, {x, 97}), hex(0xE8F8FF, 0.9f));
}

// Rime on the left screen edge: a frosted band with a ragged inner edge, clumps of hoar frost
// and six-armed crystals (ice, not cracks). Crystals repeat every half height so the strip tiles.
void draw_crystal(Canvas& c, V2 at, float r, float turn, float opacity) {
    // Each of the six arms adds three segments: the arm itself and two barbs that leave it at 0.55
    // of its length, 0.9 radians to either side. They are gathered into one shape so the glow and
    // the fill are each painted once for the whole crystal.
    std::vector<Segment> arms;
    for (int i = 0; i < 6; i++) {
        const float a = turn + k_pi * i / 3;
        const V2 tip = at + polar(a, r);
        arms.push_back({at, tip});
        const V2 mid = lerp(at, tip, 0.55f);
        arms.push_back({mid, mid + polar(a + 0.9f, r * 0.35f)});
        arms.push_back({mid, mid + polar(a - 0.9f, r * 0.35f)});
    }
    // The line width follows the size but never drops below 0.8: a crystal of radius 12 gets 1.08,
    // while one of radius 6 would get 0.54 and is raised to 0.8 so its arms do not vanish.
    auto flake = segments(arms, std::max(0.8f, r * 0.09f));
    c.glow(flake, with_alpha(hex(0xB8E8FF), 0.5f * opacity), r * 0.35f);
    c.fill(flake, hex(0xFFFFFF), opacity);
}

void paint_frost_edge(Canvas& c) {
    c.design(64);
    const float h = c.units_high();
    // The registered 64 x 576 sprite is 576 units high, which gives 2 after truncation, so 28
    // clumps, 14 crystals and 20 sparkles are placed before repeats. The lower bound of 1 keeps a
    // strip shorter than 256 from ending up bare.
    const int per_256 = std::max(1, static_cast<int>(h / 256));  // the same density on any strip length
    c.fill(rect_xy(0, 0, 64, h), Paint::linear({0, 0}, {60, 0}, {{0, hex(0xF4FCFF, 0.92f)}, {0.3f, hex(0xCFEFFF, 0.62f)},
                                                                  {0.65f, hex(0xB8E8FF, 0.18f)}, {1, hex(0xB8E8FF, 0)}}));
    Rng rng(13);
    // Hoar-frost clumps along the band's inner edge, soft and white.
    for (int i = 0; i < 14 * per_256; i++) {
        const float y = rng.range(0, h / 2), x = rng.range(6, 24), r = rng.range(5, 11);
        // y is drawn in the upper half only and repeated half a height further down. The copies at
        // h and -h/2 lie mostly outside the strip and supply what spills over the bottom and top
        // edges; without them a clump near an end would be cut off and show a seam when tiled.
        for (float rep : {0.f, h / 2, h, -h / 2})
            c.soft(circle({x, y + rep}, r), hex(0xF2FBFF), r * 0.5f, r * 0.6f, 0.55f);
    }
    for (int i = 0; i < 7 * per_256; i++) {
        const float y = rng.range(0, h / 2), x = rng.range(8, 34), r = rng.range(6, 12), turn = rng.range(0, 1.f);
        for (float rep : {0.f, h / 2, h, -h / 2}) draw_crystal(c, {x, y + rep}, r, turn, 0.95f);
    }
    for (int i = 0; i < 10 * per_256; i++) {
        const float y = rng.range(0, h / 2), x = rng.range(4, 40);
        for (float rep : {0.f, h / 2, h, -h / 2}) draw_sparkle(c, {x, y + rep}, rng.range(2.5f, 4.5f), with_alpha(k_white, 0.9f));
    }
}

// A red glow at the screen's edges: nine-sliced over the whole screen, tinted by its image.
void paint_vignette(Canvas& c) {
    c.design(256);
    // Strongest at the border, gone before the stretched middle (the nine-slice insets are 110).
    auto edge = subtract(rect_xy(-20, -20, 276, 276), rect_xy(6, 6, 250, 250));
    // The frame starts 20 units outside the canvas, so the sprite's border lies within the shape
    // and not on its outer edge. Only 6 units of it are inside; the wide softness of 96 carries
    // the light inwards from there.
    c.soft(edge, k_white, 1, 96, 0.95f);
}

// A bright frame around a die: its merge partners glow with it while another die is dragged.
void paint_merge_glow(Canvas& c) {
    c.design(100);
    // Drawn at 170 canvas units over a 130-unit die: the ring sits just outside its edge.
    auto ring = stroke(rect(k_mid, {40, 40}, 14), 3.4f);
    // At 170 units the half-size of 40 becomes 68, against 65 for half a die, so the ring runs 3
    // units outside the die. The 10 design units left around it give the glow of 6.5 room to fade.
    c.glow(ring, with_alpha(k_white, 0.9f), 6.5f);
    c.fill(ring, k_white);
}

void paint_revive(Canvas& c) {
    c.design(100);
    c.fill(rect_xy(34, 0, 66, 100), Paint::linear({34, 0}, {66, 0}, {{0, with_alpha(hex(0xFFF1A8), 0)}, {0.5f, with_alpha(hex(0xFFF1A8), 0.55f)},
                                                                    {1, with_alpha(hex(0xFFF1A8), 0)}}));
    c.soft(stroke(ellipse({50, 78}, 36, 12), 3), hex(0x9CFF9C), 1, 4);
    // The two bars are joined before painting so the outline follows the whole cross and does not
    // run across its middle.
    auto cross = unite(rect({50, 44}, {14, 5}, 2.5f), rect({50, 44}, {5, 14}, 2.5f));
    c.glow(cross, with_alpha(hex(0x7CFF8A), 0.7f), 8);
    glossy(c, cross, hex(0x5CE07A), {.outline = 2, .outline_color = hex(0x1E6A36)});
    for (V2 s : {V2{24, 28}, V2{78, 22}, V2{70, 60}, V2{28, 62}}) draw_sparkle(c, s, 7, hex(0xFFF6C8));
}

// The coin frames share one centre and radius and differ only in squeeze, so they can replace each
// other in place without a jump.
void paint_coin_frame(Canvas& c, float squeeze) {
    c.design(64);
    draw_coin(c, {32, 32}, 27, squeeze);
}

void paint_diamond(Canvas& c) {
    c.design(64);
    c.glow(circle({32, 32}, 16), with_alpha(k_diamond, 0.45f), 12);
    draw_gem(c, {32, 30}, 24, k_diamond);
}

// A white pillar of light, strongest at the bottom where it rises from.
void paint_upgrade_glow(Canvas& c) {
    c.design(64);
    const float h = c.units_high();
    c.fill(rect_xy(0, 0, 64, h), Paint::linear({0, 0}, {64, 0}, {{0, with_alpha(k_white, 0)}, {0.35f, with_alpha(k_white, 0.5f)},
                                                                {0.5f, k_white}, {0.65f, with_alpha(k_white, 0.5f)},
                                                                {1, with_alpha(k_white, 0)}}));
    // The column is painted at full strength and then thinned by erasing: all of it goes at the
    // top, half at mid-height and nothing at the bottom. The next line also clears the last 6
    // units gradually, so the foot of the pillar has no hard edge.
    c.fill(rect_xy(0, 0, 64, h), Paint::linear({0, 0}, {0, h}, with_alpha(k_white, 1), with_alpha(k_white, 0)), 1, Blend::erase);
    c.fill(rect_xy(0, h - 6, 64, h), Paint::linear({0, h - 6}, {0, h}, with_alpha(k_white, 0), with_alpha(k_white, 1)), 1, Blend::erase);
    // Sparkles come after both erasing passes to stay bright. Painted earlier, the one at a
    // quarter of the height would keep only about 25 percent of its strength.
    for (V2 s : {V2{20, h * 0.4f}, V2{44, h * 0.6f}, V2{30, h * 0.25f}}) draw_sparkle(c, s, 5, k_white);
}

void paint_meteor(Canvas& c) {
    c.design(100);
    // Painted falling almost straight down: the battle turns every meteor by 50 degrees, which
    // lines the trail up with its fall towards the lower right.
    const V2 rock{53, 76};
    // back is a unit vector from the rock up along the trail and side is perpendicular to it. The
    // shapes below are built from rock, back and side, so changing the position or tilt moves the
    // whole picture together. The trail's end at 78 units falls at about (44, -2), just past the
    // top edge.
    const V2 back = V2{-0.11f, -0.994f} / length(V2{0.11f, 0.994f}), side{-back.y, back.x};
    auto trail = polygon({rock + side * 22, rock + back * 74 + side * 3, rock + back * 78, rock + back * 74 - side * 3, rock - side * 22});
    c.soft(trail, Paint::linear(rock + back * 76, rock, {{0, with_alpha(hex(0xFF3A1E), 0)}, {0.45f, with_alpha(hex(0xFF4A1E), 0.7f)},
                                                         {1, hex(0xFF7A2E)}}),
           2, 6);
    // Three nested flames, 22, 15 and 8 units to each side and 78, 60 and 42 long, go from dark
    // red to near white. Each one is clear at its tail and strongest at the rock, so the narrower,
    // hotter ones must be painted later.
    auto mid = polygon({rock + side * 15, rock + back * 60, rock - side * 15});
    c.soft(mid, Paint::linear(rock + back * 60, rock, {{0, with_alpha(hex(0xFFB52E), 0)}, {0.5f, with_alpha(hex(0xFFB52E), 0.8f)},
                                                       {1, hex(0xFFC84A)}}),
           1, 4);
    auto core = polygon({rock + side * 8, rock + back * 42, rock - side * 8});
    c.soft(core, Paint::linear(rock + back * 42, rock, with_alpha(hex(0xFFF6C8), 0), hex(0xFFFBE8)), 1, 3);
    c.glow(circle(rock, 20), with_alpha(hex(0xFF7A2E), 0.6f), 12);
    Rng rng(21);
    std::vector<V2> pts;
    for (int i = 0; i < 11; i++) pts.push_back(rock + polar(2 * k_pi * i / 11, 18 * rng.range(0.82f, 1.05f)));
    auto body = polygon(pts);
    glossy(c, body, hex(0x7A4432), {.outline = 2, .outline_color = hex(0x2A120A), .shine = 0.3f});
    // Craters are cut to the body because its random outline can come as close as 14.8 units to
    // the centre, while the first crater reaches nearly 16.
    for (V2 d : {V2{10, 6}, V2{-6, 11}}) c.fill(intersect(circle(rock + d, 4), body), hex(0x4A2418), 0.8f);
    for (const AnyShape& cr : {AnyShape(polyline({rock + V2{-12, -6}, rock + V2{-4, 0}, rock + V2{-6, 9}}, 1.3f)),
                               AnyShape(polyline({rock + V2{-4, 0}, rock + V2{7, 2}, rock + V2{11, 10}}, 1.1f))}) {
        c.glow(intersect(cr, body), with_alpha(hex(0xFFB52E), 0.9f), 4, 1, Blend::atop);
        c.fill(intersect(cr, body), hex(0xFFF0B0));
    }
    // Warms the side that faces the trail and fades to nothing at the rock's centre, leaving the
    // leading half in its own colour. It follows the cracks and craters so they are tinted too.
    c.fill(body, Paint::linear(rock + back * 21, rock, with_alpha(hex(0xFF8A3C), 0.6f), with_alpha(hex(0xFF8A3C), 0)), 1, Blend::atop);
    for (int i = 0; i < 10; i++) {
        // Embers start 24 units behind the centre, beyond the rock's largest radius of 18.9, so
        // none lands on the rock.
        const V2 p = rock + back * rng.range(24, 70) + side * rng.range(-14, 14);
        c.fill(circle(p, rng.range(1, 2.4f)), hex(0xFFE066));
    }
}

void paint_meteor_circle(Canvas& c) {
    c.design(100);
    // The disc is a faint tint under the circle lines, strongest in the middle and almost gone at
    // the rim. The ice version below keeps the same layout and size, and differs in its colours,
    // six points, seed and water symbol.
    c.fill(circle(k_mid, 46), Paint::radial(k_mid, 46, with_alpha(hex(0xFF5A36), 0.35f), with_alpha(hex(0xFF5A36), 0.05f)));
    draw_magic_circle(c, k_mid, 46, {.line = hex(0xFFE2B0), .glow = hex(0xFF5A1E), .points = 5, .seed = 7, .symbol = k_fire, .glow_radius = 3.5f});
}

void paint_ice_circle(Canvas& c) {
    c.design(100);
    c.fill(circle(k_mid, 46), Paint::radial(k_mid, 46, with_alpha(hex(0x3FB8FF), 0.3f), with_alpha(hex(0x3FB8FF), 0.05f)));
    draw_magic_circle(c, k_mid, 46, {.line = hex(0xF0FCFF), .glow = hex(0x3FB8FF), .points = 6, .seed = 8, .symbol = k_water, .glow_radius = 3.5f});
}

// The barrier in front of the wizard; the middle stretches across the field.
void paint_dead_line(Canvas& c) {
    c.design(128);
    // The registered 128 x 48 sprite gives h 48 and a centre line at y 24. Nothing varies along x,
    // so the middle can be stretched to any length without visible distortion.
    const float h = c.units_high(), y = h / 2;
    c.soft(rect_xy(0, y - 3, 128, y + 3), with_alpha(hex(0x7FE8FF), 0.55f), 1, 14);
    c.soft(rect_xy(0, y - 1.6f, 128, y + 1.6f), hex(0xE8FDFF), 0.5f, 1.5f);
    c.fill(rect_xy(0, y - 6, 128, y - 5), with_alpha(hex(0x7FE8FF), 0.5f));
    c.fill(rect_xy(0, y + 5, 128, y + 6), with_alpha(hex(0x7FE8FF), 0.5f));
}

void paint_start_effect(Canvas& c) {
    c.design(100);
    for (int i = 0; i < 16; i++) {
        const float a = 2 * k_pi * i / 16;
        // Rays alternate between 48 and 38 units long. Their inner ends start at radius 10, the
        // same as the white disc painted later, so the ray bases meet its edge.
        auto ray = polygon({k_mid + polar(a - 0.06f, 10), k_mid + polar(a, i % 2 ? 38.f : 48.f), k_mid + polar(a + 0.06f, 10)});
        c.soft(ray, with_alpha(hex(0xFFE27A), 0.8f), 0.5f, 2);
    }
    c.glow(circle(k_mid, 14), with_alpha(hex(0xFFF1A8), 0.8f), 18);
    c.soft(stroke(circle(k_mid, 30), 3), hex(0xFFF6C8), 1, 3);
    c.fill(circle(k_mid, 10), k_white);
    for (V2 s : {V2{22, 30}, V2{80, 26}, V2{74, 76}, V2{26, 72}}) draw_sparkle(c, s, 7, k_white);
}

void paint_light_rays(Canvas& c) {
    c.design(100);
    for (int i = 0; i < 12; i++) {
        const float a = 2 * k_pi * i / 12;
        // Each ray spans 0.26 radians of a step of about 0.52, so rays and gaps are equally wide.
        // The fill fades to clear at 50 units, exactly where the triangle ends, which hides its
        // straight outer edge.
        auto ray = polygon({k_mid, k_mid + polar(a - 0.13f, 50), k_mid + polar(a + 0.13f, 50)});
        c.fill(ray, Paint::radial(k_mid, 50, with_alpha(k_white, 0.75f), with_alpha(k_white, 0)));
    }
}

void paint_dimmer(Canvas& c) {
    c.design(8);
    // Goes one unit past each side so the border pixels are fully covered too; a partly covered
    // edge would show as a lighter rim. The black is opaque, so any dimming strength has to be
    // applied when the sprite is drawn.
    c.fill(rect_xy(-1, -1, 9, 9), k_black);
}

// Uses one border for left and right and none for top and bottom, which suits sprites that stretch
// sideways only. The vignette needs all four and is pushed onto the list directly.
void add(SpriteList& out, std::string name, int w, int h, std::function<void(Canvas&)> paint, int border_lr = 0) {
    out.push_back({std::move(name), w, h, border_lr, border_lr, 0, 0, std::move(paint)});
}

}  // namespace

// Sprite names are built from the element name and tier, so renaming an element renames its
// sprites. The lambdas capture e and tier by value because the list keeps them after the loop
// variables are gone.
void add_effects(SpriteList& out) {
    for (int e = 0; e < k_element_count; e++) {
        const std::string el(k_element_names[static_cast<size_t>(e)]);
        for (int tier = 1; tier <= 3; tier++) {
            // 48, 64 and 80 pixels for tiers 1 to 3. The painter's 100-unit design stays the same,
            // so a higher tier is larger through its pixel size as well as through the shapes in
            // it.
            const int px = 32 + tier * 16;
            add(out, "shot_" + el + "_" + std::to_string(tier), px, px, [e, tier](Canvas& c) { paint_shot(c, e, tier); });
        }
        add(out, "fx_hit_" + el, 96, 96, [e](Canvas& c) { paint_hit(c, e); });
    }
    add(out, "shot_trail", 128, 32, paint_trail);
    for (int tier = 1; tier <= 3; tier++) add(out, "landmine_" + std::to_string(tier), 96, 96, [tier](Canvas& c) { paint_landmine(c, tier); });
    add(out, "fx_explosion", 128, 128, paint_explosion);
    add(out, "fx_land_explosion", 128, 128, paint_land_explosion);
    add(out, "fx_ring", 96, 96, paint_ring);
    add(out, "fx_spark", 64, 64, paint_spark);
    add(out, "fx_smoke", 96, 96, paint_smoke);
    add(out, "fx_glow", 64, 64, paint_glow);
    add(out, "fx_bolt_glow", 64, 24, paint_bolt_glow, 12);
    add(out, "fx_poison_bubble", 48, 48, paint_bubble);
    add(out, "fx_stun_stars", 96, 56, paint_stun_stars);
    add(out, "fx_freeze", 128, 128, paint_freeze);
    add(out, "fx_frost_edge", 64, 576, paint_frost_edge);  // drawn 2 x 20 world units: crystals keep their shape
    out.push_back({"fx_vignette", 256, 256, 110, 110, 110, 110, paint_vignette});
    add(out, "fx_merge_glow", 128, 128, paint_merge_glow);
    add(out, "fx_revive", 96, 96, paint_revive);
    add(out, "fx_coin", 64, 64, [](Canvas& c) { paint_coin_frame(c, 1); });
    add(out, "fx_coin_1", 64, 64, [](Canvas& c) { paint_coin_frame(c, 0.62f); });
    add(out, "fx_coin_2", 64, 64, [](Canvas& c) { paint_coin_frame(c, 0.2f); });
    add(out, "fx_coin_3", 64, 64, [](Canvas& c) { paint_coin_frame(c, -0.62f); });
    add(out, "fx_diamond", 64, 64, paint_diamond);
    add(out, "fx_upgrade_glow", 64, 192, paint_upgrade_glow);
    add(out, "meteor", 128, 128, paint_meteor);
    add(out, "magic_circle_meteor", 256, 256, paint_meteor_circle);
    add(out, "magic_circle_ice", 256, 256, paint_ice_circle);
    add(out, "fx_dead_line", 128, 48, paint_dead_line, 24);
    add(out, "fx_start_effect", 192, 192, paint_start_effect);
    add(out, "fx_light_rays", 128, 128, paint_light_rays);
    add(out, "fx_dimmer", 8, 8, paint_dimmer);
}

}  // namespace pk::art
