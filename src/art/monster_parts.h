#pragma once
// Shared pieces of the monster painters: world palettes, walk and attack poses, faces and the
// decorations that tell the four worlds apart.
#include <array>
#include <string_view>

#include "art/kit.h"

namespace pk::art::mon {

constexpr std::array<std::string_view, 4> k_world_names = {"forest", "snow", "volcano", "fallen"};
enum World { k_forest, k_snow, k_volcano, k_fallen };

struct Look {
    int world;
    Rgba normal, slow, fast, bomb, group, mid, boss;
    Rgba pupil;   // iris of the white eyes
    Rgba glare;   // glowing eyes of the bosses
    Rgba accent;  // the world's decoration colour
    Rgba horn;
    Rgba cape;
};

const Look& look_of(int world);

struct Pose {
    float sx = 1, sy = 1;
    V2 move;
    bool att = false;
    int step = 0;  // which foot is lifted
};

// Frames: 0 walk0 (rest), 1 walk1 (squashed step), 2 att (lunge).
Pose pose_of(int frame);

// Feet of a monster in the 100-unit design space; poses squash about it.
inline constexpr V2 k_ground{50, 93};

// Outline width in design units: about 2.8 px on small sprites, 4 px on boss sprites.
inline float line_of(const Canvas& c) { return (1.6f + 1.15f * c.scale()) / c.scale(); }
inline void apply_pose(Canvas& c, V2 pivot, const Pose& p) { c.set_transform(pivot, p.sx, p.sy, 0, p.move); }

enum class Mood { calm, angry, happy, fierce };

void paint_eye(Canvas& c, V2 at, float r, Mood mood, bool left, const Look& look, float line);
void paint_eyes(Canvas& c, V2 centre, float gap, float r, Mood mood, const Look& look, float line);
// A smile, or an open mouth with teeth and tongue when attacking.
void paint_mouth(Canvas& c, V2 at, float w, bool open, bool fangs, float line);
void paint_blush(Canvas& c, V2 centre, float gap, float r);

// World decorations on top of a head (`top` is the highest point of the head, s the body scale).
void deco_sprout(Canvas& c, V2 top, float s, float line);
void deco_flame(Canvas& c, V2 top, float s, float line);
void deco_stitches(Canvas& c, V2 from, V2 to, float s, float line);
void deco_wisp(Canvas& c, V2 top, float s, Rgba color);
template <class S>
void deco_snow_cap(Canvas& c, const S& head, V2 top, float s, float line) {
    auto drips = unite(circle(top + V2{-14 * s, 15 * s}, 5 * s), circle(top + V2{-2 * s, 17 * s}, 6 * s),
                       circle(top + V2{12 * s, 14.5f * s}, 5.5f * s), half_plane(top + V2{0, 12 * s}, {0, 1}));
    auto cap = intersect(inflate(head, 1.5f * s), drips);
    glossy(c, cap, hex(0xF7FBFF), {.outline = line * 0.8f, .outline_color = hex(0x4A78A8), .core_shadow = 0.2f});
}

// The big ones, drawn on boss-sized sprites.
void paint_midboss(Canvas& c, const Look& look, const Pose& pose, float line);
void paint_boss(Canvas& c, const Look& look, const Pose& pose, float line);
void paint_bonus(Canvas& c, const Pose& pose);
void paint_tutorial(Canvas& c, const Pose& pose);

}  // namespace pk::art::mon
