// Dice: rounded squares in the element colour, seen slightly from above (the darker side band at
// the bottom), with a light top edge, white pips and the element symbol in the top-left corner.
#include <string>

#include "art/kit.h"
#include "art/sprites.h"

namespace pk::art {

namespace {

constexpr int k_die_px = 128;
const V2 k_centre{50, 50};

auto die_body() { return rect(k_centre, {45.5f, 45.5f}, 17); }
auto die_face() { return rect(k_centre - V2{0, 3}, {43.5f, 42.5f}, 15.5f); }

void paint_die_body(Canvas& c, Rgba color) {
    c.design(100);
    c.soft(translate(die_body(), {0, 2.5f}), with_alpha(k_black, 0.35f), 1, 3);
    c.fill(inflate(die_body(), 2.2f), outline_of(color));
    c.fill(die_body(), Paint::linear({0, 60}, {0, 96}, darken(color, 0.25f), darken(color, 0.45f)));
    auto face = die_face();
    c.fill(face, Paint::linear({0, 5}, {0, 92}, {{0, lighten(color, 0.28f)}, {0.45f, color}, {1, darken(color, 0.08f)}}));
    // The light top edge and a soft sheen across the upper half.
    c.fill(subtract(face, translate(face, {0, 3.4f})), lighten(color, 0.7f), 0.9f);
    c.soft(intersect(ellipse({38, 22}, 30, 13), inflate(face, -3)), k_white, 2, 8, 0.22f);
    c.fill(subtract(face, translate(face, {0, -2.5f})), darken(color, 0.2f), 0.5f);
}

// Large enough to read on a small phone (about 30 canvas units on a 130-unit die) and ringed
// in a dark edge so a white symbol holds on the light yellow and green faces too.
void paint_symbol_corner(Canvas& c, int element, Rgba color) {
    draw_symbol(c, element, {21, 20}, 23,
                {.fill = k_white, .outline = darken(color, 0.62f), .outline_width = 2.1f,
                 .shadow = with_alpha(darken(color, 0.7f), 0.5f), .shadow_offset = {0, 1.6f}});
}

void paint_pip(Canvas& c, V2 at, float r, Rgba color) {
    c.fill(circle(at + V2{0, r * 0.22f}, r * 1.05f), darken(color, 0.5f), 0.55f);
    c.fill(circle(at, r), Paint::linear(at - V2{0, r}, at + V2{0, r}, k_white, hex(0xE3E7F0)));
    c.soft(circle(at - V2{r * 0.3f, r * 0.35f}, r * 0.28f), k_white, 0.2f, r * 0.25f, 0.9f);
}

void paint_die(Canvas& c, int element, int pips) {
    const Rgba color = element_color(element);
    paint_die_body(c, color);
    paint_symbol_corner(c, element, color);
    if (pips == 1) {
        paint_pip(c, {51, 49}, 10.5f, color);
        return;
    }
    // The grid sits a little towards the lower right, clear of the corner symbol.
    const V2 grid{56, 55};
    for (V2 p : pip_layout(pips)) paint_pip(c, grid + p * 32, 7.2f, color);
}

// Level 7 and above: a star where the renderer writes the level.
void paint_star_die(Canvas& c, int element) {
    const Rgba color = element_color(element);
    paint_die_body(c, color);
    paint_symbol_corner(c, element, color);
    const V2 sc{52, 51};
    auto st = inflate(star(sc, 33, 16.5f, 5), 2.5f);
    c.glow(st, with_alpha(element_glow(element), 0.7f), 9);
    c.fill(inflate(st, 2.2f), outline_of(color));
    c.fill(st, Paint::linear(sc - V2{0, 34}, sc + V2{0, 30}, darken(color, 0.05f), darken(color, 0.4f)));
    c.fill(stroke(inflate(st, -2.2f), 2.2f), lighten(element_glow(element), 0.5f), 0.9f);
    c.fill(subtract(st, translate(st, {0, 2.5f})), k_white, 0.8f);
    draw_sparkle(c, {80, 22}, 8, with_alpha(k_white, 0.95f));
    draw_sparkle(c, {22, 82}, 5.5f, with_alpha(k_white, 0.8f));
}

void paint_shadow(Canvas& c) {
    c.design(100);
    c.soft(rect({50, 52}, {36, 36}, 16), with_alpha(k_black, 0.7f), 5, 10);
}

void paint_slot(Canvas& c) {
    c.design(100);
    auto slot = rect(k_centre, {45, 45}, 16);
    c.fill(inflate(slot, 1.5f), hex(0x2C3250));
    c.fill(slot, Paint::linear({0, 5}, {0, 95}, hex(0x11131E), hex(0x191C2C)));
    // Recessed: shadow under the top lip, light catching the bottom lip.
    c.fill(subtract(slot, translate(slot, {0, 5})), k_black, 0.45f);
    c.fill(subtract(slot, translate(slot, {0, -2.5f})), hex(0x3A4160), 0.8f);
    c.fill(stroke(rect(k_centre, {30, 30}, 10), 1.6f), hex(0x262B42), 0.9f);
    c.fill(circle(k_centre, 3.5f), hex(0x262B42), 0.9f);
}

void paint_select(Canvas& c) {
    c.design(100);
    auto ring = stroke(rect(k_centre, {44, 44}, 17), 4.5f);
    c.glow(ring, with_alpha(k_white, 0.55f), 5);
    c.fill(ring, k_white);
    for (int i = 0; i < 4; i++) {
        const V2 corner = k_centre + V2{i % 2 ? 42.f : -42.f, i / 2 ? 42.f : -42.f};
        draw_sparkle(c, corner, 6, k_white);
    }
}

// Chains across the die and a padlock in the middle.
void paint_lock(Canvas& c) {
    c.design(100);
    const Rgba steel = hex(0x9AA4B8);
    c.fill(rect(k_centre, {45, 45}, 17), with_alpha(hex(0x0A0C14), 0.45f));
    for (int diag = 0; diag < 2; diag++) {
        const V2 a = diag ? V2{6, 94} : V2{6, 6};
        const V2 b = diag ? V2{94, 6} : V2{94, 94};
        const V2 dir = (b - a) / length(b - a);
        const float angle = std::atan2(dir.y, dir.x);
        for (int i = 0; i < 9; i++) {
            const V2 at = lerp(a, b, (i + 0.5f) / 9);
            const bool flat = i % 2 == 0;
            auto link = rotate(stroke(ellipse(at, 6.4f, flat ? 3.6f : 1.8f), flat ? 2.4f : 3), at, angle);
            c.fill(inflate(link, 1.3f), k_ink);
            c.fill(link, Paint::linear(at - V2{0, 4}, at + V2{0, 4}, lighten(steel, 0.5f), darken(steel, 0.3f)));
        }
    }
    // Padlock.
    const V2 pc{50, 56};
    auto shackle = arc(pc - V2{0, 12}, 13, -k_pi, 0, 3.8f);
    c.fill(inflate(shackle, 2), k_ink);
    c.fill(shackle, Paint::linear(pc - V2{0, 22}, pc, lighten(steel, 0.4f), steel));
    auto body = rect(pc + V2{0, 5}, {21, 17}, 6);
    glossy(c, body, k_gold, {.outline = 2.2f, .outline_color = hex(0x5A3208)});
    c.fill(unite(circle(pc + V2{0, 2}, 4.4f), rect(pc + V2{0, 9}, {2, 6}, 1)), hex(0x5A3208));
}

}  // namespace

// The program's icon on the desktop: a fire die showing five, the game's first picture a player
// meets on the board.
void paint_app_icon(Canvas& c) { paint_die(c, k_fire, 5); }

void add_dice(SpriteList& out) {
    for (int e = 0; e < k_element_count; e++) {
        const std::string base = "die_" + std::string(k_element_names[static_cast<size_t>(e)]) + "_";
        for (int level = 1; level <= 6; level++) {
            out.push_back({base + std::to_string(level), k_die_px, k_die_px, 0, 0, 0, 0,
                           [e, level](Canvas& c) { paint_die(c, e, level); }});
        }
        out.push_back({base + "star", k_die_px, k_die_px, 0, 0, 0, 0, [e](Canvas& c) { paint_star_die(c, e); }});
    }
    out.push_back({"die_shadow", k_die_px, k_die_px, 0, 0, 0, 0, paint_shadow});
    out.push_back({"die_lock", k_die_px, k_die_px, 0, 0, 0, 0, paint_lock});
    out.push_back({"board_slot", k_die_px, k_die_px, 0, 0, 0, 0, paint_slot});
    out.push_back({"die_select", k_die_px, k_die_px, 0, 0, 0, 0, paint_select});
}

}  // namespace pk::art
