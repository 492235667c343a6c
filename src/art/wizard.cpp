// The wizard: a robed triangle with a pointed hood, a white beard, glowing eyes in the shadow of
// the hood and a staff whose orb the renderer lights with wizard_orb as the ultimate gauge fills.
#include "art/kit.h"
#include "art/sprites.h"

namespace pk::art {

namespace {

// The four poses share this size, so frames can replace one another in place. The coordinates in
// paint_wizard assume it, with the feet at y 121 of 125.
constexpr int k_wizard_w = 144, k_wizard_h = 180;  // 100 x 125 design units
const Rgba k_robe = hex(0x4B3FC0);
const Rgba k_trim = k_gold;
const Rgba k_eye = hex(0x9FF6FF);
const Rgba k_wood = hex(0x8A5A2E);

// idle0 is the base drawing and idle1 merely squashes it, while cast and hit also move or replace
// parts.
enum class Pose { idle0, idle1, cast, hit };

// line is the outline width in design units. foot and top must differ, because the direction is
// found by dividing by the distance between them.
void paint_staff(Canvas& c, V2 foot, V2 top, bool bright, float line) {
    c.fill(capsule(foot, top, 2.6f + line), k_ink);
    c.fill(capsule(foot, top, 2.6f), Paint::linear(foot, top, darken(k_wood, 0.2f), lighten(k_wood, 0.2f)));
    const V2 dir = (top - foot) / length(top - foot);
    // The orb sits 7 units beyond the tip along the staff, so it follows any tilt: the idle staff
    // ends at (82, 42) and its orb is at (82, 35).
    const V2 orb = top + dir * 7;
    // The claw that holds the orb.
    for (float side : {-1.f, 1.f}) {
        // n is perpendicular to the staff and flips with side, as does the last horn_points
        // argument, so the prongs mirror each other. The orb is drawn afterwards and covers their
        // inner parts.
        const V2 n{-dir.y * side, dir.x * side};
        auto prong = polygon(horn_points(top + n * 1.5f, orb + n * 7 + dir * 3, 4, side * -2));
        c.fill(inflate(prong, line * 0.8f), k_ink);
        c.fill(prong, lighten(k_wood, 0.1f));
    }
    c.glow(circle(orb, 6), with_alpha(k_eye, bright ? 0.8f : 0.5f), bright ? 16.f : 9.f);
    glossy(c, circle(orb, 6.2f), hex(0x6FE6FF), {.outline = line * 0.9f, .outline_color = hex(0x14406A), .shine = 0.9f});
    c.fill(circle(orb, 2.6f), k_white, 0.8f);
    if (bright) draw_sparkle(c, orb + V2{5, -6}, 7, k_white);
}

void paint_wizard(Canvas& c, Pose pose) {
    c.design(100);
    // In pixels the outline is 1.6 plus 1.15 per unit of scale, so it never gets thinner than 1.6.
    // At 144 pixels for 100 units the scale is 1.44, giving about 3.26 pixels or 2.26 units.
    const float line = (1.6f + 1.15f * c.scale()) / c.scale();
    const bool cast = pose == Pose::cast, hit = pose == Pose::hit;
    const V2 ground{50, 121};
    // Both transforms pivot on the ground point, so the feet stay put as the body squashes. They
    // apply to everything drawn until the reset at the end.
    if (pose == Pose::idle1) c.set_transform(ground, 1.025f, 0.975f);
    if (hit) c.set_transform(ground, 1, 1, -0.12f, {2, 0});

    // Staff behind the right sleeve; raised and tilted forward when casting.
    const V2 staff_foot = cast ? V2{90, 104} : V2{82, 121};
    // The staff is 79 units long at rest and about 80.4 when casting, close enough that it does
    // not seem to grow.
    const V2 staff_top = cast ? V2{82, 24} : V2{82, 42};
    paint_staff(c, staff_foot, staff_top, cast, line);

    // Robe with its gold hem and a few stars.
    auto robe = c.bake(polygon(smooth_closed({{50, 50}, {66, 56}, {76, 84}, {88, 118}, {70, 121}, {50, 118}, {30, 121}, {12, 118},
                                              {24, 84}, {34, 56}},
                                             {0, 0}, 1, 6)),
                       line + 3);
    // The robe is baked once and then reused as a mask for the folds and hem. Its margin of line +
    // 3 is wider than the outline drawn around it here.
    glossy(c, robe, k_robe, {.outline = line, .shine = 0.25f});
    c.fill(intersect(robe, rect({50, 85}, {3.5f, 34})), darken(k_robe, 0.25f), 0.6f);
    for (float sx : {-1.f, 1.f}) {
        c.fill(intersect(robe, polyline({{50 + sx * 10, 70}, {50 + sx * 16, 95}, {50 + sx * 22, 118}}, 1.2f)), darken(k_robe, 0.3f), 0.5f);
    }
    c.fill(intersect(robe, half_plane({50, 112}, {0, -1})), k_trim);
    c.fill(intersect(robe, stroke(half_plane({50, 112}, {0, -1}), 1)), darken(k_trim, 0.35f));
    // The stars are not clipped to the robe, so a moved one has to stay within its outline.
    for (V2 s : {V2{30, 100}, V2{66, 92}, V2{42, 80}, V2{72, 108}}) c.fill(star(s, 2.6f, 1.1f, 4), lighten(k_trim, 0.3f), 0.85f);

    // Sleeves and hands.
    const V2 hand_r = cast ? V2{84, 64} : V2{81, 76};
    const V2 hand_l = cast ? V2{18, 56} : V2{26, 80};
    for (V2 h : {hand_l, hand_r}) {
        // The shoulder is picked by the side of x 50 the hand is on, so a hand moved across the
        // middle would hang from the other shoulder.
        const V2 shoulder = h.x > 50 ? V2{62, 62} : V2{38, 62};
        auto sleeve = capsule(shoulder, h, 7);
        glossy(c, sleeve, lighten(k_robe, 0.08f), {.outline = line, .shine = 0});
        glossy(c, circle(h, 4.6f), hex(0xF2C9A0), {.outline = line * 0.9f, .shine = 0.3f});
    }
    if (cast) {
        c.glow(circle(hand_l, 3), with_alpha(k_eye, 0.7f), 12);
        draw_sparkle(c, hand_l + V2{-6, -8}, 9, k_white);
        draw_sparkle(c, hand_l + V2{7, -12}, 5, with_alpha(k_eye, 1));
    }

    // Beard.
    auto beard = unite(smooth_unite(ellipse({50, 62}, 12, 9), polygon({{40, 62}, {60, 62}, {50, 84}}), 6),
                       circle({42, 60}, 6), circle({58, 60}, 6));
    // The parts form a single shape and so share one outline. The hood is painted later and hides
    // the beard's top, down to y 63 in the middle.
    glossy(c, beard, hex(0xF4F4FA), {.outline = line, .outline_color = hex(0x5A5A7A), .shine = 0.4f});

    // Hood with the shadowed face and the tall pointed hat.
    const V2 head{50, 46};
    // Tilt moves the tip of the hat and its bend together: the tip is at x 70 at rest, 73.2 when
    // casting and 60 when hit.
    const float tilt = hit ? -0.25f : cast ? 0.08f : 0.f;
    auto hat = polygon(horn_points({50, 36}, {50 + 20 + tilt * 40, 2}, 38, 6 + tilt * 10));
    glossy(c, hat, k_robe, {.outline = line, .shine = 0.35f});
    auto hood = circle(head, 17);
    glossy(c, hood, lighten(k_robe, 0.05f), {.outline = line, .shine = 0});
    auto brim = rect({50, 33}, {24, 4}, 4);
    glossy(c, brim, k_robe, {.outline = line, .shine = 0});
    // The hat band is filled after the brim because it overlaps the brim's top, y 29 to 30.6.
    c.fill(intersect(hat, rect({50, 28}, {30, 2.6f})), k_trim);
    const V2 moon{58, 18};
    // The cutting circle is offset by 2.5, which leaves a crescent 3.2 thick at the lower left and
    // open at the upper right.
    c.fill(subtract(circle(moon, 4.5f), circle(moon + V2{2, -1.5f}, 3.8f)), lighten(k_trim, 0.2f));
    auto face = ellipse(head + V2{0, 4}, 11.5f, 10);
    c.fill(face, Paint::linear(head - V2{0, 6}, head + V2{0, 14}, hex(0x0E0A22), hex(0x2A2050)));
    // Eyes: glowing dots, a blink-free idle, wide when casting, squeezed shut when hit.
    for (float sx : {-1.f, 1.f}) {
        const V2 e = head + V2{sx * 5, 4};
        if (hit) {
            // Each eye becomes a chevron with its point towards the nose, and the continue skips
            // the glow and the open eye.
            c.fill(polyline({e + V2{2.4f * sx, -2.2f}, e + V2{-1.6f * sx, 0}, e + V2{2.4f * sx, 2.2f}}, 0.9f), k_eye);
            continue;
        }
        c.glow(circle(e, 1.6f), with_alpha(k_eye, 0.8f), cast ? 5.f : 3.5f);
        c.fill(ellipse(e, 2.1f, cast ? 2.8f : 2.5f), k_eye);
        // The highlight offset is not multiplied by sx, so both eyes catch the light from the same
        // side.
        c.fill(circle(e + V2{-0.6f, -0.8f}, 0.7f), k_white);
    }
    if (hit) {
        draw_sparkle(c, {24, 30}, 6, hex(0xFFE066));
        draw_sparkle(c, {76, 40}, 5, hex(0xFFE066));
    }
    c.reset_transform();
}

void paint_orb(Canvas& c) {
    c.design(64);
    // Solid white reaches about 6.8 units, then fades to nothing at radius 31, exactly the
    // circle's edge, so no rim shows.
    c.fill(circle({32, 32}, 31), Paint::radial({32, 32}, 31, {{0, k_white}, {0.22f, k_white}, {0.45f, with_alpha(k_white, 0.45f)},
                                                              {1, with_alpha(k_white, 0)}}));
}

void paint_aura(Canvas& c) {
    c.design(128);
    // The wide ring ends at radius 53, leaving 11 units to the sprite's edge for the softness; the
    // crisp ring on top spans 49 to 51.
    c.soft(stroke(circle({64, 64}, 50), 6), with_alpha(k_white, 0.9f), 5, 9);
    c.fill(stroke(circle({64, 64}, 50), 2), k_white);
}

// The unnamed namespace keeps this apart from the paint_circle in the interface sprites, so the
// two files must remain separate translation units.
void paint_circle(Canvas& c) {
    c.design(100);
    draw_magic_circle(c, {50, 50}, 46, {.line = hex(0xF4FDFF), .glow = hex(0x9FF6FF), .points = 6, .seed = 3});
}

}  // namespace

void add_wizard(SpriteList& out) {
    out.push_back({"wizard_idle0", k_wizard_w, k_wizard_h, 0, 0, 0, 0, [](Canvas& c) { paint_wizard(c, Pose::idle0); }});
    out.push_back({"wizard_idle1", k_wizard_w, k_wizard_h, 0, 0, 0, 0, [](Canvas& c) { paint_wizard(c, Pose::idle1); }});
    out.push_back({"wizard_cast", k_wizard_w, k_wizard_h, 0, 0, 0, 0, [](Canvas& c) { paint_wizard(c, Pose::cast); }});
    out.push_back({"wizard_hit", k_wizard_w, k_wizard_h, 0, 0, 0, 0, [](Canvas& c) { paint_wizard(c, Pose::hit); }});
    out.push_back({"wizard_orb", 64, 64, 0, 0, 0, 0, paint_orb});
    out.push_back({"wizard_aura", 128, 128, 0, 0, 0, 0, paint_aura});
    out.push_back({"magic_circle_wizard", 192, 192, 0, 0, 0, 0, paint_circle});
}

}  // namespace pk::art
