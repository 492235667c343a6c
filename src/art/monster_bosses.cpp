// Mid-bosses (horned), final bosses (caped and crowned), the bonus-stage treasure golem and the
// friendly tutorial slime.
#include "art/monster_parts.h"

namespace pk::art::mon {

namespace {

// Builds whole monsters out of overlapping parts on a grid about 100 units wide, painted back to
// front so that later parts hide the roots of earlier ones. The four public painters apply the
// pose around the ground point, draw body, limbs and face, and reset the transform at the end.
// Look supplies the colours and the world that picks extra decoration, while Pose selects the
// stepping and attack variants. The small helpers draw in whatever transform is current, so they
// belong between those two steps.
template <class S>
void paint_belly(Canvas& c, const S& body, V2 at, float rx, float ry, Rgba color) {
    c.fill(intersect(ellipse(at, rx, ry), body), lighten(color, 0.35f), 0.7f);
}

// The sign of `bend` is flipped for the mirrored horn of a pair. The two ridges are circles
// centred on the straight base-to-tip line, clipped so that only the arcs inside the horn show.
// For base (33, 30), tip (11, 8) and width 13 they sit at (27.5, 24.5) and (23.1, 20.1) with
// radius 6.5.
void paint_horn(Canvas& c, V2 base, V2 tip, float width, float bend, const Look& look, float line) {
    auto horn = polygon(horn_points(base, tip, width, bend));
    glossy(c, horn, look.horn, {.outline = line, .shine = 0.3f});
    for (float t : {0.25f, 0.45f}) {
        const V2 at = lerp(base, tip, t);
        c.fill(intersect(horn, stroke(circle(at, width * 0.5f), 1.2f)), darken(look.horn, 0.3f), 0.7f);
    }
    if (look.world == k_volcano) c.glow(circle(tip, 1.5f), with_alpha(look.accent, 0.8f), 6);
}

// Raising shifts the palm centre up by 14, and the nails follow because they are placed from it.
// With r = 8 they are 4.4 apart, start 8.4 below the centre and end 12.8 below it.
void paint_claw(Canvas& c, V2 at, float r, Rgba color, float line, bool raised) {
    const V2 h = raised ? at + V2{0, -14} : at;
    glossy(c, ellipse(h, r, r * 1.2f), color, {.outline = line, .shine = 0.3f});
    for (int i = -1; i <= 1; i++) {
        const V2 f = h + V2{i * r * 0.55f, r * 1.05f};
        c.fill(inflate(triangle(f + V2{-r * 0.22f, 0}, f + V2{r * 0.22f, 0}, f + V2{0, r * 0.55f}), line * 0.6f), k_ink);
        c.fill(triangle(f + V2{-r * 0.22f, 0}, f + V2{r * 0.22f, 0}, f + V2{0, r * 0.55f}), hex(0xF6F0E0));
    }
}

// Steps by 0.26 radians, so the last tuft can stop short of `to`. Each tuft is rooted 3 units
// inside radius r and ends 7 outside it at a slightly larger angle, which makes the fringe lean
// one way. It has to be painted before the body, which covers the roots.
void paint_fur_fringe(Canvas& c, V2 centre, float r, float from, float to, Rgba color, float line) {
    for (float a = from; a <= to; a += 0.26f) {
        const V2 base = centre + polar(a, r);
        const V2 tip = centre + polar(a + 0.08f, r + 7);
        auto tuft = polygon(horn_points(base - polar(a, 3), tip, 9, 1));
        c.fill(inflate(tuft, line * 0.7f), hex(0x4A78A8));
        c.fill(tuft, color);
    }
}

// Traces the outline from the lower left over five points, tall at even i and short at odd i, then
// down the right side. It spans from 15 above `at` to 8 below. For at.x = 50 and w = 19 the points
// stand at x = 34.8, 42.4, 50, 57.6 and 65.2.
void paint_crown(Canvas& c, V2 at, float w, const Look& look, float line) {
    std::vector<V2> pts = {{at.x - w, at.y + 8}, {at.x - w, at.y - 6}};
    for (int i = 0; i < 5; i++) {
        const float x = at.x - w + (i + 0.5f) * (2 * w / 5);
        pts.push_back({x, at.y - (i % 2 ? 9.f : 15.f)});
        pts.push_back({x + w / 5, at.y - 4});
    }
    // The last valley already lands on x = at.x + w; replacing it lifts the right corner from at.y
    // - 4 to at.y - 6 to match the left one.
    pts.back() = {at.x + w, at.y - 6};
    pts.push_back({at.x + w, at.y + 8});
    auto crown = polygon(pts);
    c.glow(crown, with_alpha(hex(0xFFE27A), 0.35f), 5);
    glossy(c, crown, k_gold, {.outline = line, .outline_color = hex(0x6A3A08), .shine = 0.8f});
    c.fill(rect({at.x, at.y + 4}, {w, 3.2f}, 1), hex(0xE09A1F));
    const Rgba gems[3] = {hex(0xFF3D6E), look.world == k_snow ? hex(0x3FB8FF) : hex(0x4CE0A0), hex(0x8E5CFF)};
    for (int i = -1; i <= 1; i++) draw_gem(c, {at.x + i * w * 0.55f, at.y + 3.5f}, 3, gems[i + 1]);
    for (int i = 0; i < 5; i += 2) {
        const float x = at.x - w + (i + 0.5f) * (2 * w / 5);
        c.fill(circle({x, at.y - 15}, 2.2f), hex(0xFFF3C0));
    }
    if (look.world == k_volcano || look.world == k_fallen) {
        for (int i = 0; i < 5; i += 2) {
            const float x = at.x - w + (i + 0.5f) * (2 * w / 5);
            const AnyShape f = element_symbol(k_fire, {x, at.y - 19}, 8, false);
            c.glow(f, with_alpha(look.accent, 0.6f), 4);
            c.fill(f, look.world == k_volcano ? hex(0xFFB52E) : look.accent, 0.9f);
        }
    }
}

}  // namespace

// Horns, feet and fur come before the body so that it overlaps their inner ends; claws and face
// come after it and stay on top. A step lifts just the left foot, by 2 units, and an attack raises
// both claws.
void paint_midboss(Canvas& c, const Look& look, const Pose& pose, float line) {
    const Rgba color = look.mid;
    apply_pose(c, k_ground, pose);
    paint_horn(c, {33, 30}, {11, 8}, 13, -5, look, line);
    paint_horn(c, {67, 30}, {89, 8}, 13, 5, look, line);
    glossy(c, ellipse({31, pose.step ? 89.f : 91.f}, 11, 6), darken(color, 0.3f), {.outline = line, .shine = 0});
    glossy(c, ellipse({69, 91}, 11, 6), darken(color, 0.3f), {.outline = line, .shine = 0});
    auto body = smooth_unite(ellipse({50, 68}, 42, 24), circle({50, 48}, 32), 14);
    if (look.world == k_snow) paint_fur_fringe(c, {50, 50}, 30, -k_pi * 0.95f, -k_pi * 0.05f, color, line);
    glossy(c, body, color, {.outline = line});
    paint_belly(c, body, {50, 76}, 23, 15, color);
    switch (look.world) {
    case k_forest:
        for (V2 l : {V2{20, 52}, V2{80, 52}}) {
            glossy(c, rotate(ellipse(l, 8, 4), l, l.x < 50 ? -0.6f : 0.6f), look.accent, {.outline = line * 0.8f, .shine = 0});
            // The second leaf turns about the first leaf's centre, not its own, so its offset
            // swings round too and the pair fans out.
            glossy(c, rotate(ellipse(l + V2{l.x < 50 ? 6.f : -6.f, -5}, 6, 3), l, l.x < 50 ? -1.2f : 1.2f), lighten(look.accent, 0.2f),
                   {.outline = line * 0.8f, .shine = 0});
        }
        break;
    case k_volcano:
        for (const AnyShape& cr : {AnyShape(polyline({{22, 62}, {30, 70}, {26, 80}}, 1)),
                                   AnyShape(polyline({{78, 60}, {72, 72}, {78, 82}}, 1))}) {
            // Clipping cuts the crack to the body, while atop blending keeps its glow on pixels
            // already painted instead of spilling past the silhouette.
            c.glow(intersect(cr, body), with_alpha(look.accent, 0.8f), 4, 1, Blend::atop);
            c.fill(intersect(cr, body), hex(0xFFE9A0));
        }
        break;
    case k_fallen: deco_stitches(c, {60, 24}, {74, 40}, 1, line); break;
    default: break;
    }
    paint_claw(c, {11, 70}, 8, darken(color, 0.1f), line, pose.att);
    paint_claw(c, {89, 70}, 8, darken(color, 0.1f), line, pose.att);
    paint_eyes(c, {50, 47}, 13, 10, Mood::angry, look, line);
    paint_mouth(c, {50, 65}, pose.att ? 22.f : 20.f, pose.att, true, line);
    c.reset_transform();
}

void paint_boss(Canvas& c, const Look& look, const Pose& pose, float line) {
    const Rgba color = look.boss;
    // Drawn before apply_pose, so the aura stays put while the body moves or squashes.
    c.glow(circle({50, 58}, 34), with_alpha(look.world == k_volcano ? hex(0xFF5A1E) : look.accent, 0.3f), 14);
    apply_pose(c, k_ground, pose);
    // Cape behind the body.
    auto cape = c.bake(polygon(smooth_closed({{22, 34}, {78, 34}, {96, 92}, {82, 88}, {66, 94}, {50, 89}, {34, 94}, {18, 88}, {4, 92}},
                                             {0, 0}, 1, 6)),
                       line + 4);
    glossy(c, cape, look.cape, {.outline = line, .shine = 0});
    // The band straddles the cape's edge; intersecting keeps the inner part, so the gold trim does
    // not cover the outline.
    c.fill(intersect(cape, stroke(cape, 4)), k_gold, 0.9f);
    glossy(c, ellipse({34, pose.step ? 90.f : 92.f}, 10, 5.5f), darken(color, 0.35f), {.outline = line, .shine = 0});
    glossy(c, ellipse({66, 92}, 10, 5.5f), darken(color, 0.35f), {.outline = line, .shine = 0});
    auto body = smooth_unite(ellipse({50, 70}, 36, 22), circle({50, 50}, 29), 12);
    if (look.world == k_snow) paint_fur_fringe(c, {50, 56}, 27, k_pi * 0.15f, k_pi * 0.85f, hex(0xF4F8FF), line);
    glossy(c, body, color, {.outline = line});
    paint_belly(c, body, {50, 78}, 20, 12, color);
    // A gold medallion on the chest.
    glossy(c, circle({50, 83}, 5), k_gold, {.outline = line * 0.8f, .outline_color = hex(0x6A3A08)});
    draw_gem(c, {50, 83.5f}, 2.6f, hex(0xFF3D6E));
    if (look.world == k_fallen) deco_stitches(c, {30, 36}, {40, 50}, 1, line);
    if (look.world == k_volcano) {
        auto cr = polyline({{70, 60}, {76, 68}, {72, 78}}, 1);
        c.glow(intersect(cr, body), with_alpha(look.accent, 0.8f), 4, 1, Blend::atop);
        c.fill(intersect(cr, body), hex(0xFFE9A0));
    }
    for (float sx : {-1.f, 1.f}) {
        // Attacking lifts the fist from y = 72 to 46 and brings it in from 37 to 35 units off
        // centre.
        const V2 fist = pose.att ? V2{50 + sx * 35, 46} : V2{50 + sx * 37, 72};
        glossy(c, circle(fist, 9), darken(color, 0.1f), {.outline = line});
        for (int k = -1; k <= 1; k++) c.fill(capsule(fist + V2{k * 3.5f, -4}, fist + V2{k * 3.5f, -1}, 0.8f), darken(color, 0.4f));
    }
    paint_eyes(c, {50, 49}, 12, 9, Mood::fierce, look, line);
    paint_mouth(c, {50, 66}, pose.att ? 24.f : 22.f, pose.att, true, line);
    paint_crown(c, {50, 24}, 19, look, line);
    c.reset_transform();
}

// The bonus-stage target: a treasure chest golem; its attack frame flips the lid open on gold.
void paint_bonus(Canvas& c, const Pose& pose) {
    const float line = line_of(c);
    const Rgba wood = hex(0xA4622E), band = k_gold, stone = hex(0x8E8A9A);
    apply_pose(c, k_ground, pose);
    for (float sx : {-1.f, 1.f}) {
        glossy(c, rect({50 + sx * 20, pose.step && sx < 0 ? 87.f : 89.f}, {9, 7}, 4), stone, {.outline = line, .shine = 0});
        const V2 arm = pose.att ? V2{50 + sx * 42, 42} : V2{50 + sx * 42, 64};
        glossy(c, circle(arm, 8.5f), stone, {.outline = line});
        c.fill(circle(arm + V2{-2, -2}, 2), lighten(stone, 0.3f), 0.6f);
    }
    auto box = rect({50, 66}, {34, 20}, 5);
    glossy(c, box, wood, {.outline = line, .shine = 0.2f});
    for (float y : {57.f, 66.f, 75.f}) c.fill(intersect(box, rect({50, y}, {34, 0.5f})), darken(wood, 0.3f), 0.7f);
    for (float x : {22.f, 78.f}) glossy(c, rect({x, 66}, {4, 20}, 1.5f), band, {.outline = line * 0.7f, .outline_color = hex(0x6A3A08), .shine = 0});
    // Inside glow and coins between lid and box.
    const float lid_y = pose.att ? 30.f : 40.f;
    // Painted before the lid, whose lower edge is lid_y + 8: at 48 when shut it hides most of the
    // opening (42 to 50), and at 38 in the attack it clears it.
    c.glow(rect({50, 46}, {30, 3}), with_alpha(hex(0xFFE27A), pose.att ? 0.9f : 0.6f), pose.att ? 16.f : 8.f);
    c.fill(rect({50, 46}, {31, 4}, 2), hex(0x3A1A08));
    for (float sx : {-1.f, 1.f}) paint_eye(c, {50 + sx * 10, 46}, 3.2f, Mood::fierce, sx < 0, look_of(k_forest), line * 0.6f);
    // The half plane keeps what lies above lid_y, so the ellipse adds just a dome, 14 units high
    // and as wide as the slab.
    auto lid = unite(rect({50, lid_y}, {36, 8}, 3), intersect(ellipse({50, lid_y}, 36, 14), half_plane({50, lid_y}, {0, 1})));
    // Replaces the body's pose so that the lid turns about its own lower centre, tilted in the
    // attack only. The apply_pose after the lid must stay, or the lock and gems would inherit this
    // pivot.
    c.set_transform({50, lid_y + 8}, pose.sx, pose.sy, pose.att ? -0.12f : 0, pose.move + V2{0, 0});
    glossy(c, lid, wood, {.outline = line, .shine = 0.5f});
    c.fill(intersect(lid, stroke(ellipse({50, lid_y}, 30, 9), 2)), darken(wood, 0.3f), 0.6f);
    glossy(c, intersect(inflate(lid, 0.5f), rect({50, lid_y + 5}, {37, 3})), band, {.outline = line * 0.7f, .outline_color = hex(0x6A3A08), .shine = 0});
    apply_pose(c, k_ground, pose);
    // Lock plate.
    glossy(c, rect({50, 58}, {7, 8}, 2.5f), band, {.outline = line * 0.8f, .outline_color = hex(0x6A3A08)});
    c.fill(unite(circle({50, 56.5f}, 2), rect({50, 60}, {0.9f, 2.6f}, 0.5f)), hex(0x3A1A08));
    for (V2 g : {V2{34, 72}, V2{66, 72}}) draw_gem(c, g, 3.5f, g.x < 50 ? hex(0xFF3D6E) : k_diamond);
    if (pose.att) {
        // The fixed seed repeats the same scatter on each repaint. The squeeze stays at 0.35 or
        // more, so no coin turns fully edge-on.
        Rng rng(11);
        for (int i = 0; i < 5; i++) {
            const V2 at{rng.range(26, 74), rng.range(8, 28)};
            draw_coin(c, at, rng.range(4, 5.5f), rng.range(0.35f, 1));
        }
        draw_sparkle(c, {22, 20}, 6, k_white);
        draw_sparkle(c, {80, 14}, 5, k_white);
    }
    c.reset_transform();
}

// The tutorial monster: a friendly pastel slime.
void paint_tutorial(Canvas& c, const Pose& pose) {
    const float line = line_of(c);
    const Rgba color = hex(0x7FE3D0);
    Look look = look_of(k_forest);
    look.pupil = hex(0x1C3A4A);
    apply_pose(c, k_ground, pose);
    // Enlarges the radii but not the centres: the head circle grows from 28 to 30.24, moving its
    // top from y = 24 to 21.76, while the face keeps its place.
    const float stretch = pose.att ? 1.08f : 1;
    auto body = smooth_unite(ellipse({50, 72}, 40, 22 * stretch), circle({50, 52}, 28 * stretch), 14);
    glossy(c, body, color, {.outline = line, .shine = 0.8f});
    c.soft(circle({72, 48}, 3), k_white, 0.2f, 1.5f, 0.8f);
    c.soft(circle({77, 56}, 1.6f), k_white, 0.2f, 1, 0.8f);
    paint_blush(c, {50, 66}, 24, 6.5f);
    paint_eyes(c, {50, 55}, 14, 10, pose.att ? Mood::happy : Mood::calm, look, line);
    // Open happy smile.
    auto smile = intersect(circle({50, 66}, 8), half_plane({50, 66}, {0, -1}));
    c.fill(inflate(smile, line * 0.6f), k_ink);
    c.fill(smile, hex(0x5A1328));
    c.fill(intersect(smile, circle({50, 74}, 5)), hex(0xFF8FA8));
    glossy(c, rotate(ellipse({58, 25}, 6, 3.5f), {58, 25}, 0.5f), hex(0xFF9BD0), {.outline = line * 0.8f, .shine = 0});
    glossy(c, rotate(ellipse({66, 28}, 5, 3), {66, 28}, 1.2f), hex(0xFF9BD0), {.outline = line * 0.8f, .shine = 0});
    c.fill(circle({61, 28}, 2.4f), k_gold);
    c.reset_transform();
}

}  // namespace pk::art::mon
