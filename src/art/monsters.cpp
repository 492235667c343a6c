// Monsters, seen from the front as they walk down towards the wizard.
// - One painter per kind; the world only changes the palette and a decoration (forest sprouts and
//   moss, snow caps and ice, volcano flames and lava cracks, fallen-forest stitches and wisps).
// - Frames: walk0 is the rest pose, walk1 the squashed step, att the lunge with the mouth open. The
//   pose is a canvas transform about the feet, so all three frames stay aligned on the ground.
// - Bosses use the same 100-unit design space on a larger sprite, with more detail.
#include <string>

#include "art/monster_parts.h"
#include "art/sprites.h"

namespace pk::art {

namespace {

using namespace mon;

constexpr int k_small_px = 96;
constexpr int k_boss_px = 144;
// The order ties several things together: k_kind_names is indexed by these values, and
// add_monsters gives the boss size to everything from k_midboss on. A new small kind has to go
// before k_midboss, with its name at the same place.
enum Kind { k_normal, k_slow, k_fast, k_bomb, k_group, k_midboss, k_boss };
constexpr std::array<std::string_view, 7> k_kind_names = {"normal", "slow", "fast", "bomb", "group", "midboss", "boss"};
// Indexed by the frame number that pose_of takes, so the two must keep the same order.
constexpr std::array<std::string_view, 3> k_frame_names = {"walk0", "walk1", "att"};

// The round blob: a slime-like gumdrop with two feet. `base` is the bottom centre, s its scale.
void paint_blob(Canvas& c, Rgba color, V2 base, float s, const Look& look, const Pose& pose, Mood mood, bool fangs,
                float line) {
    // Squashes about this blob's own base rather than k_ground, so that each member of a group
    // stays on its own spot.
    apply_pose(c, base, pose);
    // Just the left foot reacts to a step, rising from 1.5 to 4 units above the base at scale 1.
    const V2 feet_l = base + V2{-17 * s, pose.step ? -4.f * s : -1.5f * s};
    const V2 feet_r = base + V2{17 * s, -1.5f * s};
    glossy(c, ellipse(feet_l, 9 * s, 5.5f * s), darken(color, 0.3f), {.outline = line, .shine = 0});
    glossy(c, ellipse(feet_r, 9 * s, 5.5f * s), darken(color, 0.3f), {.outline = line, .shine = 0});
    // The wide ellipse and the round head melt into each other over 12 units. The body is kept in
    // a variable because the snow cap is cut from the same outline.
    auto body = smooth_unite(ellipse(base + V2{0, -25 * s}, 40 * s, 24 * s), circle(base + V2{0, -45 * s}, 28 * s), 12 * s);
    glossy(c, body, color, {.outline = line});
    c.soft(circle(base + V2{24 * s, -50 * s}, 2.6f * s), k_white, 0.2f, 1.2f * s, 0.7f);
    const V2 face = base + V2{0, -40 * s};
    paint_blush(c, face + V2{0, 12 * s}, 25 * s, 6 * s);
    paint_eyes(c, face, 14 * s, 9.5f * s, mood, look, line);
    paint_mouth(c, face + V2{0, 17 * s}, 14 * s, pose.att, fangs, line);
    // The head circle is centred 45 up with radius 28, so its top is at 73. Change either number
    // and the decorations float or sink unless this follows.
    const V2 top = base + V2{0, -73 * s};
    switch (look.world) {
    case k_forest: deco_sprout(c, top, s, line); break;
    case k_snow: deco_snow_cap(c, body, top, s, line); break;
    case k_volcano: deco_flame(c, top, s, line); break;
    // Takes the fallen world: a seam on the brow and a wisp above it.
    default:
        deco_stitches(c, top + V2{-16 * s, 12 * s}, top + V2{-3 * s, 24 * s}, s, line);
        deco_wisp(c, top, s, look.accent);
        break;
    }
    // The pose must not leak into the next drawing; paint_group calls this painter three times on
    // one canvas.
    c.reset_transform();
}

void paint_heavy(Canvas& c, const Look& look, const Pose& pose, float line) {
    const Rgba color = look.slow;
    apply_pose(c, k_ground, pose);
    // Legs and arms behind the body.
    for (int side = 0; side < 2; side++) {
        // Mirrors the limbs: -1 is the left side, 1 the right.
        const float sx = side ? 1.f : -1.f;
        const bool lifted = pose.step == 1 && side == 0;
        glossy(c, rect({50 + sx * 18, lifted ? 88.f : 90.f}, {9, 6}, 4), darken(color, 0.25f), {.outline = line, .shine = 0});
        // In the lunge the arms move up from y 63 to 40 and turn by 2.5 radians instead of 0.2.
        // The sign of sx makes the two turns mirror images. They are painted before the body,
        // which hides the shoulders.
        const V2 arm = pose.att ? V2{50 + sx * 37, 40} : V2{50 + sx * 37, 63};
        glossy(c, rotate(rect(arm, {6.5f, 11}, 6), arm, pose.att ? sx * 2.5f : sx * 0.2f), darken(color, 0.12f),
               {.outline = line, .shine = 0.3f});
    }
    const bool tomb = look.world == k_fallen;
    // Rectangles take half sizes, so both variants end at y 89: 64 + 25 for the tombstone, 57 + 32
    // for the block. That keeps the legs at y 90 joined to either body. AnyShape gives the two
    // branches a common type.
    auto body = tomb ? AnyShape(smooth_unite(rect({50, 64}, {37, 25}, 10), circle({50, 45}, 33), 6))
                     : AnyShape(rect({50, 57}, {38, 32}, 14));
    glossy(c, body, color, {.outline = line, .shine = look.world == k_snow ? 0.8f : 0.35f});
    // Surface.
    switch (look.world) {
    case k_forest: {
        for (V2 spot : {V2{30, 72}, V2{70, 78}, V2{64, 36}}) c.fill(intersect(circle(spot, 4.5f), body), darken(color, 0.18f), 0.8f);
        // Everything above y 34 plus four circles makes a drooping lower edge. The body is grown
        // by 1.2 before the cut, so the moss overhangs the outline instead of ending flush with
        // it.
        auto moss = intersect(inflate(body, 1.2f), unite(half_plane({50, 34}, {0, 1}), circle({28, 36}, 6), circle({44, 38}, 5),
                                                          circle({60, 37}, 6.5f), circle({76, 35}, 5)));
        glossy(c, moss, look.accent, {.outline = line * 0.8f, .shine = 0.2f});
        for (V2 f : {V2{30, 27}, V2{66, 26}}) {
            c.fill(circle(f, 2.6f), hex(0xFFE45C));
            c.fill(circle(f, 1.1f), hex(0xFF8A3C));
        }
        break;
    }
    case k_snow:
        c.fill(stroke(rect({50, 57}, {30, 24}, 9), 1.6f), k_white, 0.55f);
        c.fill(polygon({{26, 30}, {38, 30}, {26, 52}}), k_white, 0.35f);
        // The cap hangs from y 25, the top of the block body (57 - 32).
        deco_snow_cap(c, body, {50, 25}, 1.05f, line);
        break;
    case k_volcano: {
        auto cracks = polyline({{24, 34}, {32, 44}, {29, 56}, {38, 66}}, 1.3f);
        auto cracks2 = polyline({{78, 40}, {70, 52}, {75, 62}, {66, 78}}, 1.3f);
        for (const AnyShape& cr : {AnyShape(cracks), AnyShape(cracks2)}) {
            // A glow spreads beyond its shape, so clipping the crack alone is not enough; blending
            // atop keeps the light on pixels that are already painted.
            c.glow(intersect(cr, body), with_alpha(look.accent, 0.8f), 4.5f, 1, Blend::atop);
            c.fill(intersect(cr, body), hex(0xFFE9A0));
        }
        break;
    }
    default: {
        auto cross = unite(rect({50, 30}, {2.2f, 8}, 1), rect({50, 28}, {6, 2.2f}, 1));
        // A lighter copy one unit lower, partly covered by the dark cross, makes the cross look
        // engraved.
        c.fill(translate(cross, {0, 1}), lighten(color, 0.3f), 0.7f);
        c.fill(cross, darken(color, 0.45f));
        c.fill(polyline({{74, 36}, {70, 46}, {76, 52}, {72, 62}}, 0.9f), darken(color, 0.5f));
        c.fill(intersect(body, unite(circle({24, 88}, 9), circle({36, 92}, 7), circle({74, 90}, 8))), look.accent, 0.5f);
        break;
    }
    }
    // Heavy brow, small angry eyes, gritted teeth.
    paint_eyes(c, {50, 52}, 12.5f, 7.5f, Mood::angry, look, line);
    if (pose.att) {
        paint_mouth(c, {50, 70}, 15, true, true, line);
    } else {
        auto mouth = rect({50, 71}, {12, 4.2f}, 2.5f);
        c.fill(inflate(mouth, line * 0.6f), k_ink);
        c.fill(mouth, hex(0x5A1328));
        // Teeth are centred at 42.5, 50 and 57.5 and are 5.2 wide, which leaves gaps of 2.3 and
        // keeps the row inside the mouth's half width of 12.
        for (float x : {-7.5f, 0.f, 7.5f}) c.fill(rect({50 + x, 70}, {2.6f, 2.6f}, 0.8f), k_white);
    }
    c.reset_transform();
}

void paint_fast(Canvas& c, const Look& look, const Pose& pose, float line) {
    const Rgba color = look.fast;
    apply_pose(c, k_ground, pose);
    // Speed streaks trail behind it, up the screen.
    for (int i = 0; i < 3; i++) {
        // Streaks stand at x 26, 50 and 74. The middle one starts at y 8 and the outer two at 18,
        // all 14 long, so they form an arrowhead.
        const float x = 26 + i * 24.f, y0 = 8 + (i == 1 ? 0.f : 10.f);
        c.fill(capsule({x, y0}, {x, y0 + 14}, 1.6f), with_alpha(k_white, 0.55f));
    }
    glossy(c, ellipse({41, pose.step ? 90.f : 92.f}, 6, 4), darken(color, 0.3f), {.outline = line, .shine = 0});
    glossy(c, ellipse({59, 92}, 6, 4), darken(color, 0.3f), {.outline = line, .shine = 0});
    auto body = polygon(teardrop_points({50, 58}, 74, 1.45f, -0.1f));
    // The flames come before the body so that it covers their roots. This is why the volcano world
    // has no case in the switch further down.
    if (look.world == k_volcano) {
        for (float dx : {-9.f, 9.f}) {
            const AnyShape f = element_symbol(k_fire, {50 + dx, 30}, 22, false);
            c.glow(f, with_alpha(look.accent, 0.6f), 4);
            c.fill(inflate(f, line * 0.8f), hex(0x6A1A08));
            c.fill(f, Paint::linear({0, 18}, {0, 42}, hex(0xFFE066), hex(0xFF6A1E)));
        }
    }
    // Has to precede the body fill, which then leaves just the halo around the edge.
    if (look.world == k_fallen) c.glow(body, with_alpha(look.accent, 0.35f), 7);
    glossy(c, body, color, {.outline = line});
    switch (look.world) {
    case k_forest:
        c.fill(intersect(polyline({{46, 24}, {50, 50}, {50, 88}}, 1.1f), body), darken(color, 0.3f), 0.7f);
        // Each pair of veins leaves the midrib 8 units lower than it ends: for y = 44 they run
        // from (50, 52) to (36, 44) and (64, 44).
        for (float y : {44.f, 58.f}) {
            c.fill(intersect(capsule({50, y + 8}, {36, y}, 0.9f), body), darken(color, 0.3f), 0.6f);
            c.fill(intersect(capsule({50, y + 8}, {64, y}, 0.9f), body), darken(color, 0.3f), 0.6f);
        }
        break;
    case k_snow:
        c.fill(intersect(polygon({{44, 22}, {50, 52}, {28, 72}}), body), k_white, 0.5f);
        c.fill(intersect(polygon({{50, 52}, {72, 70}, {62, 90}}), body), hex(0x9FCBEF), 0.45f);
        break;
    case k_fallen:
        c.fill(intersect(body, half_plane({50, 84}, {0, -1})), hex(0x1E1430), 0.3f);
        break;
    default: break;
    }
    paint_eyes(c, {50, 64}, 9, 7, Mood::angry, look, line);
    paint_mouth(c, {50, 78}, 9, pose.att, true, line);
    c.reset_transform();
}

void paint_bomb(Canvas& c, const Look& look, const Pose& pose, float line) {
    const Rgba color = look.bomb;
    apply_pose(c, k_ground, pose);
    glossy(c, ellipse({36, pose.step ? 90.f : 92.f}, 8, 5), darken(color, 0.2f), {.outline = line, .shine = 0});
    glossy(c, ellipse({64, 92}, 8, 5), darken(color, 0.2f), {.outline = line, .shine = 0});
    // Fuse and its spark.
    const V2 spark = pose.att ? V2{60, 16} : V2{66, 11};
    std::vector<V2> fuse = pose.att ? std::vector<V2>{{50, 28}, {53, 21}, {60, 16}}
                                    : std::vector<V2>{{50, 28}, {52, 20}, {58, 14}, {66, 11}};
    c.fill(polyline(fuse, 1.9f + line * 0.6f), k_ink);
    c.fill(polyline(fuse, 1.9f), hex(0xC9A26B));
    // The metal cap hides the start of the fuse at y 28. The body, whose top is at y 30 (61 - 31),
    // then overlaps the cap's lower part, so this order matters.
    glossy(c, rect({50, 31}, {8, 4.5f}, 1.5f), hex(0x8A92A6), {.outline = line, .shine = 0});
    auto body = circle({50, 61}, 31);
    glossy(c, body, color, {.outline = line, .top_light = 0.35f, .rim = 0.6f, .shine = 0.9f});
    // Adds heat from within. The gradient ends at zero alpha, so the glow has no visible border.
    if (pose.att) c.fill(body, Paint::radial({50, 68}, 30, with_alpha(hex(0xFF5A1E), 0.6f), with_alpha(hex(0xFF3A1E), 0)), 1, Blend::add);
    switch (look.world) {
    case k_forest: {
        auto band = intersect(body, stroke(ellipse({50, 76}, 40, 14), 4));
        c.fill(band, look.accent);
        for (V2 l : {V2{30, 82}, V2{70, 82}}) glossy(c, ellipse(l, 4, 2.5f), look.accent, {.outline = line * 0.6f, .shine = 0});
        break;
    }
    case k_snow: deco_snow_cap(c, body, {50, 30}, 0.95f, line); break;
    case k_volcano:
        for (const AnyShape& cr : {AnyShape(polyline({{28, 66}, {35, 72}, {32, 82}}, 1.1f)),
                                   AnyShape(polyline({{72, 58}, {66, 70}, {72, 80}}, 1.1f))}) {
            c.glow(intersect(cr, body), with_alpha(look.accent, 0.8f), 4, 1, Blend::atop);
            c.fill(intersect(cr, body), hex(0xFFE9A0));
        }
        break;
    default:
        c.glow(intersect(body, stroke(circle({50, 61}, 26), 1.5f)), with_alpha(look.accent, 0.6f), 2.5f, 1, Blend::atop);
        break;
    }
    paint_eyes(c, {50, 58}, 11, 8, Mood::angry, look, line);
    paint_mouth(c, {50, 75}, 11, pose.att, false, line);
    // The lit end: a steady spark, or a flaring burst when about to blow.
    if (pose.att) {
        c.glow(circle(spark, 5), with_alpha(hex(0xFF7A1E), 0.7f), 18);
        c.fill(star(spark, 17, 6, 8, 0.2f), hex(0xFFC53D));
        c.fill(star(spark, 10, 3.5f, 8, 0.6f), hex(0xFFF6C8));
        // A local generator with a fixed seed repeats the same scatter of sparks whenever the
        // frame is painted again.
        Rng rng(7);
        for (int i = 0; i < 7; i++) {
            const V2 d = polar(rng.range(0, 2 * k_pi), rng.range(14, 22));
            c.fill(circle(spark + d, rng.range(1.2f, 2.2f)), hex(0xFFE066));
        }
    } else {
        c.glow(circle(spark, 3), with_alpha(hex(0xFF9A2E), 0.6f), 9);
        draw_sparkle(c, spark, 8, hex(0xFFE066));
        draw_sparkle(c, spark, 4.5f, k_white, 0.3f, 0.6f);
    }
    c.reset_transform();
}

void paint_group(Canvas& c, const Look& look, const Pose& pose, float line) {
    // Three little ones stepping out of phase.
    Pose back = pose, left = pose, right = pose;
    // Applies to the walk1 frame: the back one stretches and hops 1.5 units while the front two
    // squash, and of those just the left lifts a foot. In the lunge all three keep the shared
    // pose.
    if (pose.step) {
        back = {0.95f, 1.05f, {0, -1.5f}, false, 0};
        right.step = 0;
    }
    // The back one is painted first so the front pair can overlap it. The line width is passed
    // unscaled, which keeps outlines as thick as on a full-sized blob despite the half scale.
    paint_blob(c, darken(look.group, 0.08f), {50, 58}, 0.5f, look, back, Mood::calm, false, line);
    paint_blob(c, look.group, {27, 95}, 0.55f, look, left, pose.att ? Mood::angry : Mood::calm, false, line);
    paint_blob(c, lighten(look.group, 0.1f), {73, 95}, 0.55f, look, right, Mood::angry, pose.att, line);
}
void paint_monster(Canvas& c, int world, int kind, int frame) {
    // The design size must be set before line_of, which reads the canvas scale to turn a pixel
    // width into design units.
    c.design(100);
    const Look& look = look_of(world);
    const Pose pose = pose_of(frame);
    const float line = line_of(c);
    switch (kind) {
    case k_normal: paint_blob(c, look.normal, k_ground, 1, look, pose, pose.att ? Mood::angry : Mood::calm, false, line); break;
    case k_slow: paint_heavy(c, look, pose, line); break;
    case k_fast: paint_fast(c, look, pose, line); break;
    case k_bomb: paint_bomb(c, look, pose, line); break;
    case k_group: paint_group(c, look, pose, line); break;
    case k_midboss: paint_midboss(c, look, pose, line); break;
    // Takes k_boss, and also any number outside the enum.
    default: paint_boss(c, look, pose, line); break;
    }
}

void paint_shadow(Canvas& c) {
    c.design(100);
    // The sprite is 96 by 32, so 100 units across make it about 33 high, and y 16.5 is its middle.
    c.soft(ellipse({50, 16.5f}, 40, 11), with_alpha(k_black, 0.6f), 6, 8);
}

// Hit-point bar: a dark trough and a white fill that the renderer tints and stretches.
void paint_hp_bg(Canvas& c) {
    c.design(64);
    // The sprite is 64 pixels wide, so a unit is one pixel. The trough leaves a one-pixel margin,
    // and the fill painted by paint_hp_fill is two pixels smaller on each side.
    c.fill(rect({32, 8}, {31, 7}, 7), hex(0x0B0D16, 0.85f));
    c.fill(stroke(rect({32, 8}, {30, 6}, 6), 1.2f), hex(0x3A4160));
}
void paint_hp_fill(Canvas& c) {
    c.design(64);
    auto bar = rect({32, 8}, {29, 5}, 5);
    // Shading runs from top to bottom only, so stretching the bar sideways does not distort the
    // gradient.
    c.fill(bar, Paint::linear({0, 3}, {0, 13}, k_white, hex(0xB8BCC8)));
    c.fill(intersect(bar, rect({32, 5}, {26, 1.2f}, 1)), k_white, 0.9f);
}

}  // namespace

// Appends 93 entries: 4 worlds x 7 kinds x 3 frames is 84, then 6 for bonus and tutorial and 3
// plain ones. Nothing is painted here; each entry carries a function that paints it when called.
void add_monsters(SpriteList& out) {
    for (int w = 0; w < 4; w++) {
        for (int k = 0; k < 7; k++) {
            const int px = k >= k_midboss ? k_boss_px : k_small_px;
            for (int f = 0; f < 3; f++) {
                // World 1, kind 2, frame 2 becomes "mon_snow_fast_att". Changing a name table
                // changes the sprite names.
                std::string name = "mon_" + std::string(k_world_names[static_cast<size_t>(w)]) + "_" +
                                   std::string(k_kind_names[static_cast<size_t>(k)]) + "_" +
                                   std::string(k_frame_names[static_cast<size_t>(f)]);
                // The counters are captured by value because the painter can outlive the loop.
                out.push_back({std::move(name), px, px, 0, 0, 0, 0, [w, k, f](Canvas& c) { paint_monster(c, w, k, f); }});
            }
        }
    }
    for (int f = 0; f < 3; f++) {
        const std::string frame(k_frame_names[static_cast<size_t>(f)]);
        out.push_back({"mon_bonus_" + frame, k_boss_px, k_boss_px, 0, 0, 0, 0, [f](Canvas& c) {
                           // These two bypass paint_monster, so the design size is set here.
                           c.design(100);
                           paint_bonus(c, pose_of(f));
                       }});
        out.push_back({"mon_tutorial_" + frame, k_small_px, k_small_px, 0, 0, 0, 0, [f](Canvas& c) {
                           c.design(100);
                           paint_tutorial(c, pose_of(f));
                       }});
    }
    out.push_back({"mon_shadow", 96, 32, 0, 0, 0, 0, paint_shadow});
    out.push_back({"hp_bar_bg", 64, 16, 8, 8, 0, 0, paint_hp_bg});
    out.push_back({"hp_bar_fill", 64, 16, 8, 8, 0, 0, paint_hp_fill});
}

}  // namespace pk::art
