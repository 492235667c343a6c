// Icons: chunky glossy objects with a dark outline and a soft drop shadow, readable at button size.
// System icons (pause, sound, home, arrows) are white so they sit on any button colour.
#include <string>

#include "art/kit.h"
#include "art/sprites.h"

namespace pk::art {

namespace {

// Draws small pictures as layers of distance-function shapes on a square 100 design units wide and
// lists them as named sprites. add_icons gives add_icon a name, a painter and a pixel size, and
// add_icon wraps the painter in a closure that sets the design scale, paints, then adds the drop
// shadow. Painters work from back to front, because a later layer covers an earlier one. They may
// call each other freely, since none of them adds the shadow itself.
constexpr int k_icon_px = 96;          // currencies, boxes, skills: shown large
constexpr int k_ability_icon_px = 80;
constexpr int k_system_icon_px = 64;   // white glyphs on small buttons
constexpr int k_element_icon_px = 64;
const V2 k_mid{50, 50};
const Rgba k_white_edge = hex(0x2A2F48);

// Has to run after the painting: the shadow is a blurred copy of the silhouette, so anything
// painted later would cast none. It goes behind what is there, so running last does not cover the
// icon.
void finish(Canvas& c) { c.drop_shadow({0, 3}, 3, with_alpha(k_black, 0.4f)); }

// --- shared drawings -----------------------------------------------------------------------------

auto heart_shape(V2 c, float s) {
    // Offsets and radii are fractions of s, so the heart scales from c. The lobes reach 0.25 +
    // 0.28 = 0.53 s to each side, and the point ends 0.5 s below c. For s = 84 that is about 44.5
    // units each way and 42 down.
    auto lobes = unite(circle(c + V2{-0.25f, -0.12f} * s, 0.28f * s), circle(c + V2{0.25f, -0.12f} * s, 0.28f * s));
    auto point = polygon({c + V2{-0.5f, -0.02f} * s, c + V2{0.5f, -0.02f} * s, c + V2{0, 0.5f} * s});
    // The blend radius scales with s too, so the joint between lobes and point keeps its look at
    // each size.
    return smooth_unite(lobes, point, 0.08f * s);
}

void paint_heart(Canvas& c, V2 at, float s) {
    glossy(c, heart_shape(at, s), hex(0xFF4D6A), {.outline = 3, .shine = 0.8f});
}

void paint_meteor_icon(Canvas& c) {
    const V2 rock{60, 60};
    // back is the unit vector to the upper left (y grows downwards) and side is perpendicular to
    // it. The flame is laid out in these two directions from the rock, so turning back turns the
    // whole tail.
    const V2 back = V2{-1, -1} / length(V2{1, 1}), side{-back.y, back.x};
    // The flame starts 22 units to each side of the rock's centre, while the rock's corners lie at
    // most 19 * 1.05 = 19.95 out, so a rim of fire shows around the rock painted over it.
    auto flame = polygon(smooth_closed({rock + side * 22, rock + back * 30 + side * 18, rock + back * 56 + side * 6, rock + back * 44,
                                        rock + back * 58 - side * 8, rock + back * 30 - side * 18, rock - side * 22},
                                       {0, 0}, 1, 5));
    glossy(c, flame, hex(0xFF7A2E), {.outline = 3, .outline_color = hex(0x6A1A08), .shine = 0});
    auto inner = polygon({rock + side * 14, rock + back * 40, rock - side * 14});
    c.fill(inner, Paint::linear(rock + back * 40, rock, with_alpha(hex(0xFFE066), 0.2f), hex(0xFFE066)));
    // The seed is a constant, so the rock's outline does not change from one paint to the next.
    // Another seed, or an extra draw before the loop, gives a different rock.
    Rng rng(4);
    std::vector<V2> pts;
    // Nine corners 40 degrees apart, each 16.15 to 19.95 units from the centre. The angles rise
    // steadily, so the outline cannot cross itself.
    for (int i = 0; i < 9; i++) pts.push_back(rock + polar(2 * k_pi * i / 9, 19 * rng.range(0.85f, 1.05f)));
    auto body = polygon(pts);
    glossy(c, body, hex(0x7A4432), {.outline = 3, .outline_color = hex(0x2A120A)});
    auto crack = polyline({rock + V2{-10, -4}, rock + V2{-2, 2}, rock + V2{-4, 10}}, 1.6f);
    // The intersection keeps the glowing crack inside the rock, however the corners fall.
    c.fill(intersect(crack, body), hex(0xFFD25A));
}

void paint_snowflake_icon(Canvas& c) {
    c.glow(circle(k_mid, 20), with_alpha(k_diamond, 0.4f), 20);
    const AnyShape flake = element_symbol(k_water, k_mid, 86);
    // The outline is made by hand: the same shape grown by 3 units in a dark colour, with the real
    // fill on top. Swapping the two lines would bury the flake.
    c.fill(inflate(flake, 3), hex(0x12406A));
    c.fill(flake, Paint::linear({0, 8}, {0, 92}, hex(0xE8FBFF), hex(0x3FB8FF)));
    // The hexagon comes last, to cover the place where the arms meet.
    glossy(c, regular_polygon(k_mid, 12, 6), hex(0x8FE0FF), {.outline = 2.5f, .outline_color = hex(0x12406A)});
}

void paint_die_icon(Canvas& c, V2 at, float half, int pips) { draw_mini_die(c, at, half, hex(0xF2F4FA), pips, 0); }

// The wood and band colours tell the chests apart. premium adds rays behind the chest, and a gem
// and sparkles in front, which is why it is tested both first and last.
void paint_chest(Canvas& c, Rgba wood, Rgba band, bool premium) {
    if (premium) {
        // Ten rays, 36 degrees apart and 0.3 radians (about 17 degrees) wide, which leaves gaps
        // between them. They fade to nothing at 48 units, just inside the canvas edge.
        for (int i = 0; i < 10; i++) {
            const float a = 2 * k_pi * i / 10;
            c.fill(polygon({k_mid, k_mid + polar(a - 0.15f, 48), k_mid + polar(a + 0.15f, 48)}),
                   Paint::radial(k_mid, 48, with_alpha(hex(0xFFE27A), 0.7f), with_alpha(hex(0xFFE27A), 0)));
        }
    }
    const Rgba edge = outline_of(wood);
    auto box = rect({50, 64}, {36, 20}, 5);
    glossy(c, box, wood, {.outline = 3, .outline_color = edge, .shine = 0.2f});
    // The lid is a flat slab united with half an ellipse, so both get one outline with no seam.
    // The slab ends at y = 48 and the box starts at y = 44, so the lid overlaps the box by 4
    // units.
    auto lid = unite(rect({50, 40}, {38, 8}, 3), intersect(ellipse({50, 40}, 38, 18), half_plane({50, 40}, {0, 1})));
    glossy(c, lid, wood, {.outline = 3, .outline_color = edge, .shine = 0.5f});
    for (float x : {24.f, 76.f}) {
        // Each strap is cut out of the chest's own silhouette, grown by half a unit, so it follows
        // the curve of the lid and stands slightly proud. The cutting rectangle runs from y = 15
        // to 95, past the chest at both ends; only its width shows.
        glossy(c, intersect(inflate(unite(box, lid), 0.5f), rect({x, 55}, {5, 40})), band, {.outline = 2.2f, .outline_color = outline_of(band), .shine = 0});
    }
    glossy(c, intersect(inflate(lid, 0.5f), rect({50, 45}, {40, 3.5f})), band, {.outline = 2.2f, .outline_color = outline_of(band), .shine = 0});
    // The lock plate spans y = 45 to 63, across the seam of lid and box, and goes over the bands.
    // The keyhole has to follow it.
    glossy(c, rect({50, 54}, {8, 9}, 3), band, {.outline = 2.2f, .outline_color = outline_of(band)});
    c.fill(unite(circle({50, 52.5f}, 2.4f), rect({50, 56.5f}, {1.1f, 3}, 0.5f)), hex(0x3A1A08));
    if (premium) {
        draw_gem(c, {50, 30}, 6, hex(0xFF5AD2));
        draw_sparkle(c, {82, 20}, 8, k_white);
        draw_sparkle(c, {16, 30}, 6, k_white);
    }
}

// Positions and sizes scale with s around at, but the outline widths stay fixed in design units.
void paint_padlock(Canvas& c, V2 at, float s) {
    const Rgba steel = hex(0xB8C0D0);
    // Angles from -pi to 0 are the upper half circle, as y points down.
    auto shackle = arc(at + V2{0, -0.1f} * s, 0.26f * s, -k_pi, 0, 0.085f * s);
    c.fill(inflate(shackle, 3), k_ink);
    c.fill(shackle, Paint::linear(at - V2{0, 0.4f} * s, at, lighten(steel, 0.4f), darken(steel, 0.15f)));
    // Straight legs carry the arc down into the body. Their offset of 0.26 s equals the arc's
    // radius, so change both together. The body is painted afterwards and hides the lower ends.
    c.fill(rect(at + V2{-0.26f, -0.04f} * s, V2{0.085f, 0.1f} * s), steel);
    c.fill(rect(at + V2{0.26f, -0.04f} * s, V2{0.085f, 0.1f} * s), steel);
    glossy(c, rect(at + V2{0, 0.2f} * s, V2{0.38f, 0.28f} * s, 0.09f * s), k_gold, {.outline = 3, .outline_color = hex(0x5A3208)});
    c.fill(unite(circle(at + V2{0, 0.15f} * s, 0.07f * s), rect(at + V2{0, 0.26f} * s, V2{0.03f, 0.09f} * s, 0.02f * s)), hex(0x5A3208));
}

// Paints a glyph in three layers: a dark edge 3.2 units wide that keeps white readable on light
// buttons, a white to grey gradient, and a bright rim. Parts that touch should be united first;
// painted one by one, the second part's dark edge would cut across the first.
template <class S>
void paint_white(Canvas& c, const S& shape) {
    c.fill(inflate(shape, 3.2f), k_white_edge);
    c.fill(shape, Paint::linear({0, 15}, {0, 85}, k_white, hex(0xD8DEEE)));
    // Taking away a copy moved down by 2.5 units leaves only a thin strip along edges that face
    // up, as if lit from above.
    c.fill(subtract(shape, translate(shape, {0, 2.5f})), k_white, 0.9f);
}

// Shared by the two sound icons, so the speaker looks the same in both. It ends at x = 52, which
// leaves the right side free for the waves or the cross.
auto speaker_shape() {
    return unite(rect({28, 50}, {9, 11}, 2.5f), polygon({{30, 40}, {50, 22}, {52, 22}, {52, 78}, {50, 78}, {30, 60}}));
}

// --- the icons ---------------------------------------------------------------------------------------

void icon_gold(Canvas& c) {
    // The back coin comes first; the front one overlaps it.
    draw_coin(c, {60, 58}, 28, 1);
    draw_coin(c, {40, 44}, 30, 1);
}
void icon_diamond(Canvas& c) {
    c.glow(circle(k_mid, 20), with_alpha(k_diamond, 0.35f), 18);
    draw_gem(c, {50, 46}, 38, k_diamond);
}
void icon_key(Canvas& c) {
    const Rgba edge = outline_of(k_key);
    // The shaft runs at 45 degrees along y = x + 4. The teeth sit on opposite sides, their centres
    // about 7.1 units from that axis, turned 135 degrees to stand across it. The first reaches
    // from about 1.1 to 13.1 units out, so it overlaps the shaft and the union has no gap.
    auto key = unite(stroke(circle({32, 36}, 15), 10), capsule({42, 46}, {80, 84}, 5.5f),
                     rotate(rect({72, 66}, {6, 4}, 1.5f), {72, 66}, k_pi / 4 + k_pi / 2),
                     rotate(rect({62, 76}, {5, 4}, 1.5f), {62, 76}, k_pi / 4 + k_pi / 2));
    glossy(c, key, k_key, {.outline = 3, .outline_color = edge});
    c.fill(circle({28, 32}, 3), lighten(k_key, 0.6f), 0.8f);
}
void icon_box_normal(Canvas& c) { paint_chest(c, hex(0xA4622E), hex(0x9AA4B8), false); }
void icon_box_premium(Canvas& c) { paint_chest(c, hex(0x7A3FC8), k_gold, true); }
void icon_lock(Canvas& c) { paint_padlock(c, {50, 48}, 90); }
void icon_pause(Canvas& c) { paint_white(c, unite(rect({36, 50}, {9, 30}, 4), rect({64, 50}, {9, 30}, 4))); }
void icon_sound_on(Canvas& c) {
    paint_white(c, speaker_shape());
    paint_white(c, arc({52, 50}, 16, -0.9f, 0.9f, 3.8f));
    paint_white(c, arc({52, 50}, 30, -0.85f, 0.85f, 3.8f));
}
void icon_sound_off(Canvas& c) {
    paint_white(c, speaker_shape());
    // The cross does not use paint_white, since it needs its own red fill and dark red edge.
    auto x = unite(capsule({62, 36}, {86, 64}, 5), capsule({62, 64}, {86, 36}, 5));
    c.fill(inflate(x, 3), hex(0x5A0E18));
    c.fill(x, hex(0xFF4D5E));
}
void icon_home(Canvas& c) {
    auto house = unite(polygon({{50, 14}, {90, 50}, {80, 50}, {80, 86}, {20, 86}, {20, 50}, {10, 50}}), rect({70, 26}, {5, 10}, 1));
    // The door is cut out before painting, so the dark edge also runs inside the opening: 18 units
    // wide, less 3.2 on each side, leaves 11.6 see-through. The cut reaches y = 87, just past the
    // wall's foot at 86, so the doorway is open below.
    paint_white(c, subtract(house, rect({50, 72}, {9, 15}, 4)));
}
void icon_star(Canvas& c) {
    // Growing the star by 3 units rounds its points, so they end 47 units from the centre instead
    // of 44.
    auto st = inflate(star(k_mid + V2{0, 3}, 44, 20, 5), 3);
    glossy(c, st, k_gold, {.outline = 3, .outline_color = hex(0x7A4A08), .shine = 0.8f});
}
void icon_meteor(Canvas& c) { paint_meteor_icon(c); }
void icon_iceage(Canvas& c) { paint_snowflake_icon(c); }
void icon_dice_create(Canvas& c) {
    draw_mini_die(c, {44, 52}, 30, hex(0x2E6BFF), 5, -0.12f);
    draw_plus_badge(c, {74, 74}, 16, hex(0x35C85A));
}
void icon_next_wave(Canvas& c) {
    // The first triangle ends at x = 50 and the second starts at 48, before both grow by 3. Being
    // united, they get one common outline.
    auto ff = unite(inflate(polygon({{14, 24}, {50, 50}, {14, 76}}), 3), inflate(polygon({{48, 24}, {84, 50}, {48, 76}}), 3));
    glossy(c, ff, hex(0xFFB52E), {.outline = 3, .outline_color = hex(0x6A3A08)});
}

void icon_settings(Canvas& c) {
    // Four bars through the centre, 45 degrees apart, make eight teeth. Each bar reaches 40 units
    // out and the disc 30, so the teeth stick out by 10.
    auto teeth = unite(rect(k_mid, {8, 40}, 3), rotate(rect(k_mid, {8, 40}, 3), k_mid, k_pi / 4),
                       rotate(rect(k_mid, {8, 40}, 3), k_mid, k_pi / 2), rotate(rect(k_mid, {8, 40}, 3), k_mid, 3 * k_pi / 4));
    paint_white(c, subtract(unite(circle(k_mid, 30), teeth), circle(k_mid, 12)));
}
void icon_close(Canvas& c) {
    auto x = unite(capsule({24, 24}, {76, 76}, 8), capsule({24, 76}, {76, 24}, 8));
    paint_white(c, x);
}
void icon_check(Canvas& c) {
    auto v = polyline({{18, 52}, {40, 74}, {82, 28}}, 8);
    glossy(c, v, hex(0x35C85A), {.outline = 3, .outline_color = hex(0x0E4A1E)});
}
void icon_play(Canvas& c) { paint_white(c, inflate(polygon({{30, 18}, {80, 50}, {30, 82}}), 4)); }
void icon_shop(Canvas& c) {
    // The handle's arc is centred on y = 34, the bag's top edge, and is painted first so that the
    // bag covers its ends.
    c.fill(inflate(arc({50, 34}, 14, -k_pi, 0, 3.5f), 3), k_ink);
    c.fill(arc({50, 34}, 14, -k_pi, 0, 3.5f), hex(0xC07A3A));
    glossy(c, rect({50, 62}, {32, 28}, 9), hex(0xE8A052), {.outline = 3});
    draw_coin(c, {50, 62}, 14, 1);
}
void icon_rune(Canvas& c) {
    auto stone = regular_polygon(k_mid, 40, 6, 0);
    c.glow(stone, with_alpha(hex(0xA25CFF), 0.4f), 6);
    glossy(c, stone, hex(0x6A4AC8), {.outline = 3});
    const AnyShape sym = element_symbol(k_lightning, k_mid, 46);
    c.glow(sym, with_alpha(hex(0xD9BDFF), 0.8f), 5);
    c.fill(sym, hex(0xF4ECFF));
}
void icon_ability(Canvas& c) {
    auto arrow = polygon({{50, 12}, {84, 48}, {64, 48}, {64, 86}, {36, 86}, {36, 48}, {16, 48}});
    glossy(c, inflate(arrow, 2), hex(0x35C85A), {.outline = 3, .outline_color = hex(0x0E4A1E)});
    draw_sparkle(c, {80, 22}, 10, k_white);
}
void icon_video(Canvas& c) {
    glossy(c, rect({50, 50}, {40, 30}, 8), hex(0x3A4160), {.outline = 3});
    c.fill(rect({50, 50}, {33, 23}, 5), hex(0x161A2A));
    c.fill(inflate(polygon({{42, 36}, {64, 50}, {42, 64}}), 2), k_white);
}
void icon_heart(Canvas& c) { paint_heart(c, {50, 52}, 84); }
void icon_arrow(Canvas& c, bool left) {
    auto a = polygon({{14, 50}, {48, 18}, {48, 36}, {86, 36}, {86, 64}, {48, 64}, {48, 82}});
    auto shape = inflate(a, 2);
    if (left) {
        paint_white(c, shape);
    } else {
        // The right arrow is the left one mirrored about the centre: the tip at x = 14 moves to
        // 86. A factor of -1 keeps distances unchanged, so edge and rim are as wide as on the left
        // one.
        paint_white(c, scale(shape, k_mid, -1, 1));
    }
}

// Abilities, by `Ability_Type` index.
void ability_icon(Canvas& c, int index) {
    // add_icons asks for 0 to 11, so default serves index 11 and would also catch an index outside
    // the listed cases.
    switch (index) {
    case 0:  // two-pip dice
        paint_die_icon(c, {46, 54}, 30, 2);
        glossy(c, inflate(polygon({{80, 14}, {94, 32}, {85, 32}, {85, 44}, {75, 44}, {75, 32}, {66, 32}}), 1), hex(0x35C85A),
               {.outline = 2.5f, .outline_color = hex(0x0E4A1E)});
        break;
    case 1:  // bonus for starting the next wave early
        icon_next_wave(c);
        draw_coin(c, {72, 72}, 18, 1);
        break;
    case 2:  // hit points regained each wave
        paint_heart(c, {46, 48}, 78);
        draw_plus_badge(c, {74, 72}, 16, hex(0x35C85A));
        break;
    case 3: {  // maximum hit points
        auto shield = polygon(smooth_closed({{50, 10}, {86, 20}, {82, 58}, {50, 90}, {18, 58}, {14, 20}}, {0, 0}, 1, 6));
        glossy(c, shield, hex(0x5A8AD8), {.outline = 3});
        c.fill(stroke(inflate(shield, -6), 2.5f), hex(0xC8DAF8), 0.7f);
        paint_heart(c, {50, 50}, 46);
        break;
    }
    case 4: {  // critical chance
        c.fill(star(k_mid, 48, 30, 12), with_alpha(hex(0xFFD23F), 0.9f));
        glossy(c, circle(k_mid, 32), hex(0xF2F4FA), {.outline = 3, .outline_color = hex(0x5A0E18)});
        c.fill(stroke(circle(k_mid, 22), 7), hex(0xFF4D5E));
        c.fill(circle(k_mid, 8), hex(0xFF4D5E));
        // Four cross-hair ticks from 26 to 40 units, crossing the disc's rim at 32.
        for (int i = 0; i < 4; i++) {
            const V2 d = polar(i * k_pi / 2, 1);
            c.fill(capsule(k_mid + d * 26, k_mid + d * 40, 3), hex(0x5A0E18));
        }
        break;
    }
    case 5: {  // attack of every die: a sword
        // d points along the blade to the upper right and n across it. The parts are placed from
        // guard along these two: the tip 60 units forward at about (78, 22), the pommel 23 units
        // back at about (20, 80).
        const V2 d = V2{1, -1} / length(V2{1, -1}), n{-d.y, d.x};
        const V2 guard{36, 64};
        auto blade = polygon({guard + n * 7, guard + d * 48 + n * 7, guard + d * 60, guard + d * 48 - n * 7, guard - n * 7});
        glossy(c, blade, hex(0xD8E0F0), {.outline = 3, .outline_color = hex(0x2A2F48)});
        c.fill(capsule(guard + d * 4, guard + d * 50, 1.4f), hex(0x9AA4B8));
        glossy(c, capsule(guard + n * 16, guard - n * 16, 4.5f), k_gold, {.outline = 2.5f, .outline_color = hex(0x5A3208), .shine = 0});
        glossy(c, capsule(guard - d * 4, guard - d * 18, 4.5f), hex(0x8A4A2A), {.outline = 2.5f, .shine = 0});
        glossy(c, circle(guard - d * 23, 6.5f), k_gold, {.outline = 2.5f, .outline_color = hex(0x5A3208)});
        draw_sparkle(c, guard + d * 40 + n * 10, 8, k_white);
        break;
    }
    case 6:  // gold at the start of a battle: a stack of coins
        // The coins are stacked from the bottom up, at y = 78, 67, 56 and 45. A coin with its edge
        // is 18 units high and the step is 11, so each new coin's dark edge overlaps the one below
        // and separates the two.
        for (int i = 0; i < 4; i++) {
            const V2 at{40, 78 - i * 11.f};
            c.fill(inflate(rect(at, {26, 6}, 6), 3), hex(0x8A4B0C));
            c.fill(rect(at, {26, 6}, 6), Paint::linear({0, at.y - 6}, {0, at.y + 6}, hex(0xFFE27A), hex(0xE09A1F)));
        }
        draw_coin(c, {70, 64}, 20, 1);
        draw_sparkle(c, {78, 22}, 9, k_white);
        break;
    case 7: {  // gold per kill: a skull and a coin
        auto skull = unite(circle({44, 42}, 28), rect({44, 66}, {15, 10}, 4));
        // The holes are subtracted, not painted dark, so the button shows through the eyes and
        // nose.
        const auto holes = unite(circle({34, 44}, 7.5f), circle({54, 44}, 7.5f), triangle({44, 54}, {40, 61}, {48, 61}));
        glossy(c, subtract(skull, holes), hex(0xF4EEDC), {.outline = 3, .outline_color = hex(0x3A2A1A)});
        for (float x : {38.f, 44.f, 50.f}) c.fill(rect({x, 72}, {0.9f, 4}), hex(0x3A2A1A));
        draw_coin(c, {72, 72}, 18, 1);
        break;
    }
    case 8: {  // skill gauge speed: a mana flask
        auto flask = unite(circle({50, 60}, 28), rect({50, 26}, {9, 12}, 3));
        glossy(c, flask, hex(0xDCEBFF), {.outline = 3, .outline_color = hex(0x2A2F48), .shine = 0});
        // A radius of 23 inside the flask's 28 leaves a 5-unit wall of glass, and the half plane
        // cuts the surface flat at y = 50. The bubbles all lie below that line.
        auto liquid = intersect(circle({50, 60}, 23), half_plane({50, 50}, {0, -1}));
        c.glow(liquid, with_alpha(hex(0x3FB8FF), 0.5f), 4);
        glossy(c, liquid, hex(0x3F7BFF), {.outline = 0});
        for (V2 b : {V2{42, 66}, V2{56, 72}, V2{52, 58}}) c.fill(stroke(circle(b, 3), 1.2f), hex(0xB8E8FF));
        glossy(c, rect({50, 14}, {8, 5}, 2), hex(0xA4622E), {.outline = 2.5f, .shine = 0});
        c.soft(ellipse({38, 50}, 4, 8), k_white, 0.5f, 2, 0.7f);
        const AnyShape bolt = element_symbol(k_lightning, {78, 28}, 32);
        c.fill(inflate(bolt, 2.5f), hex(0x6A4A08));
        c.fill(bolt, hex(0xFFD23F));
        break;
    }
    case 9: paint_meteor_icon(c); break;
    case 10: paint_snowflake_icon(c); break;
    default: {  // timing-bar speed: a stopwatch
        glossy(c, rect({50, 14}, {7, 5}, 2), hex(0x9AA4B8), {.outline = 2.5f});
        c.fill(inflate(capsule({50, 18}, {50, 24}, 3), 2.5f), k_ink);
        glossy(c, circle({50, 56}, 34), hex(0x2E6BFF), {.outline = 3});
        c.fill(circle({50, 56}, 26), hex(0xF4F6FF));
        // Twelve ticks, 30 degrees apart. Each third one runs inwards from 21 to 19 units, the
        // others outwards from 21 to 23, inside the face's radius of 26.
        for (int i = 0; i < 12; i++) {
            const V2 d = polar(i * k_pi / 6, 1);
            c.fill(capsule(V2{50, 56} + d * 21, V2{50, 56} + d * (i % 3 ? 23.f : 19.f), 1.3f), hex(0x2A2F48));
        }
        c.fill(capsule({50, 56}, {62, 40}, 2.6f), hex(0xFF4D5E));
        c.fill(capsule({50, 56}, {50, 40}, 2.2f), hex(0x2A2F48));
        // The hub covers the point where both hands start.
        c.fill(circle({50, 56}, 3.5f), hex(0x2A2F48));
        break;
    }
    }
}

void element_icon(Canvas& c, int element) {
    const Rgba col = element_color(element);
    draw_symbol(c, element, k_mid, 82,
                {.fill = col, .hole_fill = lighten(element_glow(element), 0.4f), .outline = outline_of(col), .outline_width = 4,
                 .gloss = true});
}

// px changes only the resolution: at 64 pixels a unit is 0.64 pixel, at 96 it is 0.96, and the
// painter's coordinates stay the same. The closure owns the painter and may run long after this
// call, so a lambda passed in must not refer to the caller's locals.
void add_icon(SpriteList& out, std::string name, std::function<void(Canvas&)> paint, int px = k_icon_px) {
    out.push_back({std::move(name), px, px, 0, 0, 0, 0, [paint = std::move(paint)](Canvas& c) {
                       c.design(100);
                       paint(c);
                       finish(c);
                   }});
}

}  // namespace

void add_icons(SpriteList& out) {
    add_icon(out, "icon_gold", icon_gold);
    add_icon(out, "icon_diamond", icon_diamond);
    add_icon(out, "icon_key", icon_key);
    add_icon(out, "icon_box_normal", icon_box_normal);
    add_icon(out, "icon_box_premium", icon_box_premium);
    add_icon(out, "icon_lock", icon_lock);
    add_icon(out, "icon_pause", icon_pause, k_system_icon_px);
    add_icon(out, "icon_sound_on", icon_sound_on, k_system_icon_px);
    add_icon(out, "icon_sound_off", icon_sound_off, k_system_icon_px);
    add_icon(out, "icon_home", icon_home, k_system_icon_px);
    add_icon(out, "icon_star", icon_star);
    add_icon(out, "icon_meteor", icon_meteor);
    add_icon(out, "icon_iceage", icon_iceage);
    add_icon(out, "icon_dice_create", icon_dice_create);
    add_icon(out, "icon_next_wave", icon_next_wave);
    add_icon(out, "icon_settings", icon_settings, k_system_icon_px);
    add_icon(out, "icon_close", icon_close, k_system_icon_px);
    add_icon(out, "icon_check", icon_check, k_system_icon_px);
    add_icon(out, "icon_play", icon_play, k_system_icon_px);
    add_icon(out, "icon_shop", icon_shop);
    add_icon(out, "icon_rune", icon_rune);
    add_icon(out, "icon_ability", icon_ability);
    add_icon(out, "icon_video", icon_video);
    add_icon(out, "icon_heart", icon_heart);
    add_icon(out, "icon_arrow_left", [](Canvas& c) { icon_arrow(c, true); }, k_system_icon_px);
    add_icon(out, "icon_arrow_right", [](Canvas& c) { icon_arrow(c, false); }, k_system_icon_px);
    // The limit of 12 belongs to ability_icon's cases: a higher one without a new case would give
    // more stopwatches. i is captured by value because the loop is over when the painter runs.
    for (int i = 0; i < 12; i++) add_icon(out, "icon_ability_" + std::to_string(i), [i](Canvas& c) { ability_icon(c, i); }, k_ability_icon_px);
    for (int e = 0; e < k_element_count; e++) {
        // The name and the drawing come from the same index e, so the order of k_element_names has
        // to match the element numbers.
        add_icon(out, "icon_element_" + std::string(k_element_names[static_cast<size_t>(e)]), [e](Canvas& c) { element_icon(c, e); },
                 k_element_icon_px);
    }
}

}  // namespace pk::art
