// Runes. Elemental runes (type = 6 x grade + element, element order fire, ice, lightning, wind,
// land, poison) show their element symbol carved into a stone whose cut grows with the grade:
// a round pebble, a diamond, a hexagon, a gold-rimmed octagon. The twelve mystic runes sit in a
// star-cut stone with a green rim and show what they do.
#include <string>

#include "art/kit.h"
#include "art/sprites.h"

namespace pk::art {

namespace {

constexpr int k_rune_px = 80;
constexpr int k_frame_px = 96;
// Four grades of six elements. Types below this go to paint_elemental, the twelve from 24 to 35 to
// paint_special.
constexpr int k_elemental_runes = 24;
// Centre of frames and empty slots. The stones are centred at y 47 instead, which leaves room for
// the pips at y 91.
const V2 k_mid{50, 50};

// Rune element order mapped onto the battle's element colours and symbols.
constexpr std::array<int, 6> k_rune_element = {k_fire, k_water, k_lightning, k_wind, k_land, k_poison};

// Builds the symbol in layers: a glow that scales with its size, a dark copy 1.6 lower, then the
// bright face. The face covers most of the dark copy, and the sliver left below gives depth. It
// must be called after the stone is painted.
void carve(Canvas& c, int element, V2 at, float size, Rgba glow) {
    const AnyShape sym = element_symbol(element, at, size);
    c.glow(sym, with_alpha(glow, 0.85f), size * 0.14f);
    c.fill(translate(element_symbol(element, at, size, false), {0, 1.6f}), with_alpha(k_black, 0.35f));
    c.fill(sym, Paint::linear(at - V2{0, size / 2}, at + V2{0, size / 2}, k_white, lighten(glow, 0.5f)));
}

void paint_grade_pips(Canvas& c, int grade) {
    const int n = grade + 1;
    for (int i = 0; i < n; i++) {
        // Centres the row for odd and even counts alike: grade 1 has two pips at x 44.5 and 55.5,
        // grade 2 has three at 39, 50 and 61.
        const V2 at{50 + (i - (n - 1) / 2.f) * 11, 91};
        c.fill(inflate(star(at, 5.5f, 2.4f, 4), 1.4f), outline_of(k_grade_colors[static_cast<size_t>(grade)]));
        c.fill(star(at, 5.5f, 2.4f, 4), k_grade_colors[static_cast<size_t>(grade)]);
    }
}

void paint_elemental(Canvas& c, int type) {
    // Type 14 gives grade 2 and element index 2, a lightning symbol on a hexagon.
    const int grade = type / 6;
    const int element = k_rune_element[static_cast<size_t>(type % 6)];
    const Rgba col = element_color(element), glow = element_glow(element);
    switch (grade) {
    case 0: {
        const Rgba stone = mix(hex(0x8A90A0), col, 0.45f);
        glossy(c, ellipse({50, 47}, 38, 36), stone, {.outline = 3, .shine = 0.4f});
        c.fill(intersect(ellipse({50, 47}, 38, 36), circle({30, 66}, 6)), darken(stone, 0.15f), 0.7f);
        carve(c, element, {50, 46}, 44, glow);
        break;
    }
    case 1: {
        // A rounded square turned by an eighth of a circle makes the diamond. The inner line is
        // turned about the same point, so its sides stay parallel.
        auto gem = rotate(rect({50, 47}, {30, 30}, 8), {50, 47}, k_pi / 4);
        c.glow(gem, with_alpha(col, 0.35f), 6);
        glossy(c, gem, col, {.outline = 3, .shine = 0.7f});
        c.fill(stroke(rotate(rect({50, 47}, {23, 23}, 5), {50, 47}, k_pi / 4), 1.6f), lighten(col, 0.5f), 0.7f);
        carve(c, element, {50, 47}, 42, glow);
        break;
    }
    case 2: {
        auto hexa = inflate(regular_polygon({50, 47}, 38, 6, 0), 2);
        c.glow(hexa, with_alpha(col, 0.45f), 8);
        glossy(c, hexa, col, {.outline = 3, .shine = 0.7f});
        const auto inner = regular_polygon({50, 47}, 30, 6, 0);
        // A darker plate under the symbol keeps the bright carving readable on a stone of the same
        // hue.
        c.fill(inner, darken(col, 0.25f), 0.6f);
        c.fill(stroke(inner, 1.8f), lighten(col, 0.6f), 0.8f);
        carve(c, element, {50, 47}, 42, glow);
        break;
    }
    // Grade 3, as paint_rune sends just types below 24 here.
    default: {
        auto octa = inflate(regular_polygon({50, 47}, 40, 8, k_pi / 8), 2);
        c.glow(octa, with_alpha(k_gold, 0.5f), 9);
        glossy(c, octa, k_gold, {.outline = 3, .outline_color = hex(0x6A3A08), .shine = 0.8f});
        // Painted over the gold octagon, so the part left uncovered becomes the rim.
        const auto core = inflate(regular_polygon({50, 47}, 31, 8, k_pi / 8), 1);
        glossy(c, core, col, {.outline = 1.8f, .outline_color = darken(k_gold, 0.5f), .shine = 0.5f});
        // Four gems on the diagonals at radius 36, which lies on the rim between the core's 31 and
        // the outer 40.
        for (int i = 0; i < 4; i++) draw_gem(c, V2{50, 47} + polar(k_pi / 4 + i * k_pi / 2, 36), 3.6f, hex(0xFF3D6E));
        carve(c, element, {50, 47}, 40, glow);
        break;
    }
    }
    paint_grade_pips(c, grade);
}

// The mystic stone; `core` is the colour of what the rune works on.
void paint_mystic_stone(Canvas& c, Rgba core) {
    // The fifth grade colour; elemental runes use the first four.
    const Rgba mystic = k_grade_colors[4];
    auto stone = inflate(star({50, 47}, 44, 37, 8, -k_pi / 2), 2);
    c.glow(stone, with_alpha(mystic, 0.45f), 8);
    glossy(c, stone, hex(0x2F3A4A), {.outline = 3, .outline_color = hex(0x0E1A14), .shine = 0.5f});
    // The same star drawn a little smaller, so the coloured rim follows the points just inside the
    // edge.
    c.fill(stroke(star({50, 47}, 41, 34.5f, 8, -k_pi / 2), 2), mystic, 0.9f);
    // The disc of radius 27 is the field for the marks, and it is opaque enough in order to
    // matter: marks must be drawn after it.
    glossy(c, circle({50, 47}, 27), core, {.outline = 2, .outline_color = outline_of(core), .shine = 0.6f});
}

// Draws a shape in white with an edge 2.2 wide. The gradient spans fixed canvas heights, 25 to 70,
// so several marks on one stone are lit as one group and a lower mark looks slightly greyer.
template <class S>
void white_mark(Canvas& c, const S& shape, Rgba edge) {
    c.fill(inflate(shape, 2.2f), edge);
    c.fill(shape, Paint::linear({0, 25}, {0, 70}, k_white, hex(0xDDE4F2)));
}

void paint_special(Canvas& c, int type) {
    const V2 m{50, 47};
    // Each case paints its stone first, since that covers the middle, then the marks from back to
    // front. Badges come last so they stay on top.
    switch (type) {
    case 24:  // two dice at once
        paint_mystic_stone(c, hex(0x2E6BFF));
        draw_mini_die(c, m + V2{-7, -5}, 11, hex(0xF2F4FA), 2, -0.25f);
        draw_mini_die(c, m + V2{8, 7}, 11, hex(0xF2F4FA), 2, 0.2f);
        break;
    case 25: {  // every rune stronger
        paint_mystic_stone(c, k_gold);
        auto arrow = polygon({{50, 26}, {66, 44}, {57, 44}, {57, 66}, {43, 66}, {43, 44}, {34, 44}});
        white_mark(c, inflate(arrow, 1), hex(0x6A3A08));
        draw_sparkle(c, m + V2{14, -14}, 7, k_white);
        break;
    }
    case 26:  // wider fire splash
        paint_mystic_stone(c, element_color(k_fire));
        for (float r : {17.f, 23.f}) c.fill(arc(m + V2{0, 4}, r, -k_pi * 0.95f, -k_pi * 0.05f, 1.6f), hex(0xFFE066), 0.9f);
        carve(c, k_fire, m + V2{0, 4}, 24, element_glow(k_fire));
        break;
    case 27:  // longer ice freeze
        paint_mystic_stone(c, element_color(k_water));
        carve(c, k_water, m, 34, element_glow(k_water));
        draw_plus_badge(c, m + V2{15, 15}, 8, hex(0x35C85A));
        break;
    case 28:  // one more chain target: a bolt joining three targets
        paint_mystic_stone(c, element_color(k_lightning));
        // The line goes first so the discs hide its ends and its bend. Both use the same three
        // offsets and have to be changed together.
        c.fill(polyline({m + V2{-16, -10}, m + V2{0, 2}, m + V2{16, -10}}, 1.6f), k_white);
        for (V2 t : {V2{-16, -10}, V2{0, 2}, V2{16, -10}}) {
            glossy(c, circle(m + t, 4.5f), hex(0xFF5A36), {.outline = 1.6f, .shine = 0});
        }
        draw_plus_badge(c, m + V2{0, 16}, 7.5f, hex(0x35C85A));
        break;
    case 29:  // one more wind missile
        paint_mystic_stone(c, element_color(k_wind));
        for (int i = -1; i <= 1; i++) {
            // Missiles stand at x offsets -11, 0 and 11, with the middle one 6 units ahead.
            const V2 at = m + V2{i * 11.f, i == 0 ? -6.f : 0.f};
            auto missile = polygon(teardrop_points(at, 20, 1.5f));
            white_mark(c, missile, hex(0x1E5A22));
        }
        draw_plus_badge(c, m + V2{14, 15}, 7.5f, hex(0x35C85A));
        break;
    case 30: {  // poisoned enemies slow down
        paint_mystic_stone(c, element_color(k_poison));
        carve(c, k_poison, m + V2{-6, -2}, 28, element_glow(k_poison));
        auto down = polygon({{66, 48}, {74, 58}, {69, 58}, {69, 66}, {63, 66}, {63, 58}, {58, 58}});
        // The points above describe an arrow with its tip at the top, y 48. Mirroring about y 57,
        // halfway to its base at 66, turns the tip down without moving the arrow.
        auto flipped = scale(down, {66, 57}, 1, -1);
        white_mark(c, flipped, hex(0x3A1A6A));
        break;
    }
    case 31:  // gold from land mines
        paint_mystic_stone(c, element_color(k_land));
        draw_magic_circle(c, m + V2{-4, -3}, 16, {.line = hex(0xFFE6B8), .glow = hex(0xE08A2A), .points = 5, .seed = 31, .glow_radius = 1.2f,
                                                   .detail = 0});
        draw_coin(c, m + V2{11, 11}, 9, 1);
        break;
    case 32:  // shorter meteor wait
        paint_mystic_stone(c, element_color(k_fire));
        {
            // The block keeps these variables local to the case, because a jump to a later label
            // may not skip their initialisation. The fixed seed makes the rock the same on every
            // painting.
            Rng rng(32);
            std::vector<V2> pts;
            // Eight corners 45 degrees apart, each 8.5 to 10.5 units from the centre, give an
            // uneven rock.
            for (int i = 0; i < 8; i++) pts.push_back(m + V2{-3, -3} + polar(2 * k_pi * i / 8, 10 * rng.range(0.85f, 1.05f)));
            // The tail comes before the rock, which covers its wide end.
            c.fill(polygon({m + V2{-10, 4}, m + V2{-24, -22}, m + V2{4, -10}}), hex(0xFFB52E), 0.9f);
            glossy(c, polygon(pts), hex(0x7A4432), {.outline = 1.8f, .outline_color = hex(0x2A120A), .shine = 0.3f});
        }
        draw_clock_badge(c, m + V2{13, 13}, 10, hex(0x2E6BFF));
        break;
    case 33:  // shorter ice age wait
        paint_mystic_stone(c, element_color(k_water));
        carve(c, k_water, m + V2{-4, -4}, 30, element_glow(k_water));
        draw_clock_badge(c, m + V2{13, 13}, 10, hex(0x2E6BFF));
        break;
    case 34:  // empty slots fill with base dice
        paint_mystic_stone(c, element_color(k_base));
        draw_mini_die(c, m + V2{-2, -2}, 15, element_color(k_base), 1, 0);
        draw_plus_badge(c, m + V2{14, 14}, 8, hex(0x35C85A));
        break;
    // Type 35 in practice.
    default: {  // buying dice knocks attackers back: chevrons pushing up the screen
        paint_mystic_stone(c, hex(0xFF4D5E));
        for (int i = 0; i < 2; i++) {
            // The chevrons have their tips at y 34 and 46 and their arms at 48 and 60, so they
            // nest with an even gap of 12.
            const float y = 40 + i * 12.f;
            auto chevron = polyline({{36, y + 8}, {50, y - 6}, {64, y + 8}}, 3.6f);
            white_mark(c, chevron, hex(0x5A0E18));
        }
        c.fill(capsule({32, 30}, {40, 24}, 1.2f), k_white, 0.8f);
        c.fill(capsule({68, 30}, {60, 24}, 1.2f), k_white, 0.8f);
        break;
    }
    }
    // Five pips, one more than the highest elemental grade.
    paint_grade_pips(c, 4);
}

void paint_rune(Canvas& c, int type) {
    c.design(100);
    if (type < k_elemental_runes) {
        paint_elemental(c, type);
    } else {
        paint_special(c, type);
    }
}

// Inventory card, framed in the grade colour with ornaments that grow with the grade.
void paint_frame(Canvas& c, int grade) {
    c.design(100);
    // The grade indexes the colour table directly and must be 0 to 4.
    const Rgba g = k_grade_colors[static_cast<size_t>(grade)];
    auto card = rect(k_mid, {46, 46}, 14);
    if (grade >= 3) c.glow(card, with_alpha(g, 0.5f), 3);
    c.fill(inflate(card, 1.5f), k_ink);
    c.fill(card, Paint::linear({0, 4}, {0, 96}, lighten(k_panel, 0.12f), k_panel));
    // Fades to the same colour at zero alpha, so the tint blends into the panel without an edge.
    c.fill(card, Paint::radial({50, 44}, 44, with_alpha(g, 0.22f), with_alpha(g, 0)));
    // Follows a path 2.5 units inside the card's edge so the border grows inwards; the finer line
    // runs at 7.5.
    c.fill(stroke(inflate(card, -2.5f), 5), Paint::linear({0, 4}, {0, 96}, lighten(g, 0.3f), darken(g, 0.2f)));
    c.fill(stroke(inflate(card, -7.5f), 1.2f), with_alpha(g, 0.5f));
    for (int i = 0; i < 4; i++) {
        // The low bit of i picks left or right, the high bit top or bottom: i = 2 is (12, 88),
        // bottom left.
        const V2 corner{i % 2 ? 88.f : 12.f, i / 2 ? 88.f : 12.f};
        // Grade 0 gets no ornament, 1 dots, 2 gems, 3 and 4 turned squares; grade 4 adds sparkles
        // halfway along the sides.
        if (grade == 1) c.fill(circle(corner, 2.6f), lighten(g, 0.4f));
        if (grade == 2) draw_gem(c, corner, 3.6f, g);
        if (grade >= 3) {
            glossy(c, rotate(rect(corner, {4.5f, 4.5f}, 1.2f), corner, k_pi / 4), g, {.outline = 1.4f, .outline_color = darken(g, 0.6f)});
        }
    }
    if (grade == 4) {
        for (V2 s : {V2{50, 6}, V2{50, 94}, V2{6, 50}, V2{94, 50}}) draw_sparkle(c, s, 5, k_white);
    }
}

void paint_empty(Canvas& c) {
    c.design(100);
    c.fill(circle(k_mid, 40), hex(0x2C3250));
    c.fill(circle(k_mid, 38), Paint::linear({0, 12}, {0, 88}, hex(0x0E101A), hex(0x1A1E2E)));
    // Cutting the disc with a copy moved 4 down leaves a crescent at the top, which reads as the
    // shadow inside a hollow.
    c.fill(subtract(circle(k_mid, 38), circle({50, 54}, 38)), k_black, 0.5f);
    for (int i = 0; i < 16; i++) {
        const float a = 2 * k_pi * i / 16;
        // Dashes start every 0.39 radians and cover 0.22, so the gaps are about 0.17.
        c.fill(arc(k_mid, 30, a, a + 0.22f, 1.4f), hex(0x3A4160));
    }
    c.fill(unite(rect(k_mid, {8, 2}, 1), rect(k_mid, {2, 8}, 1)), hex(0x3A4160));
}

}  // namespace

// Appends rune_0 to rune_35, five frames and the empty slot, 42 entries in all. The number in a
// name is the same one the painter receives, so type and sprite name stay in step.
void add_runes(SpriteList& out) {
    for (int t = 0; t < 36; t++) {
        out.push_back({"rune_" + std::to_string(t), k_rune_px, k_rune_px, 0, 0, 0, 0, [t](Canvas& c) { paint_rune(c, t); }});
    }
    for (int g = 0; g < 5; g++) {
        out.push_back({"rune_frame_" + std::to_string(g), k_frame_px, k_frame_px, 0, 0, 0, 0, [g](Canvas& c) { paint_frame(c, g); }});
    }
    out.push_back({"rune_empty", k_rune_px, k_rune_px, 0, 0, 0, 0, paint_empty});
}

}  // namespace pk::art
