// The sprite atlas: every name the game asks for is there once, sprites are packed without
// overlap inside the texture, nothing is blank, element dice are told apart, and the bytes are
// the same on every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "art/atlas.h"
#include "art/canvas.h"

namespace pk::art {
namespace {

// Each entry asks for twelve sprites: six levels, a star, three shots, a hit effect and an icon.
// The seven entries therefore make 84 names, and "base" needs the full set like the others.
const std::array<std::string, 7> k_elements = {"fire", "water", "wind", "lightning", "land", "poison", "base"};

std::vector<std::string> required_names() {
    std::vector<std::string> n;
    for (const std::string& e : k_elements) {
        for (int level = 1; level <= 6; level++) n.push_back("die_" + e + "_" + std::to_string(level));
        n.push_back("die_" + e + "_star");
        for (int tier = 1; tier <= 3; tier++) n.push_back("shot_" + e + "_" + std::to_string(tier));
        n.push_back("fx_hit_" + e);
        n.push_back("icon_element_" + e);
    }
    // Four worlds, seven kinds and three frames make 84 names; a new world needs all 21 of its
    // own.
    for (const char* world : {"forest", "snow", "volcano", "fallen"}) {
        for (const char* kind : {"normal", "slow", "fast", "bomb", "group", "midboss", "boss"}) {
            for (const char* frame : {"walk0", "walk1", "att"}) {
                n.push_back(std::string("mon_") + world + "_" + kind + "_" + frame);
            }
        }
    }
    // These two monsters have one set of frames for the whole game, not one for each world.
    for (const char* frame : {"walk0", "walk1", "att"}) {
        n.push_back(std::string("mon_bonus_") + frame);
        n.push_back(std::string("mon_tutorial_") + frame);
    }
    for (int i = 1; i <= 3; i++) n.push_back("landmine_" + std::to_string(i));
    for (int i = 0; i < 12; i++) n.push_back("icon_ability_" + std::to_string(i));
    for (int i = 0; i < 36; i++) n.push_back("rune_" + std::to_string(i));
    for (int i = 0; i < 5; i++) n.push_back("rune_frame_" + std::to_string(i));
    for (const char* s : {
             "die_shadow", "die_lock", "board_slot", "die_select", "mon_shadow", "hp_bar_bg", "hp_bar_fill",
             "wizard_idle0", "wizard_idle1", "wizard_cast", "wizard_hit", "wizard_orb", "wizard_aura", "magic_circle_wizard",
             "shot_trail", "fx_explosion", "fx_land_explosion", "fx_ring", "fx_spark", "fx_smoke", "fx_glow", "fx_bolt_glow",
             "fx_poison_bubble", "fx_stun_stars", "fx_freeze", "fx_frost_edge", "fx_revive", "fx_coin", "fx_diamond",
             "fx_upgrade_glow", "meteor", "magic_circle_meteor", "magic_circle_ice", "fx_dead_line", "fx_start_effect",
             "fx_dimmer", "icon_gold", "icon_diamond", "icon_key", "icon_box_normal", "icon_box_premium", "icon_lock",
             "icon_pause", "icon_sound_on", "icon_sound_off", "icon_home", "icon_star", "icon_meteor", "icon_iceage",
             "icon_dice_create", "icon_next_wave", "rune_empty", "ui_panel", "ui_button_primary", "ui_button_secondary",
             "ui_button_disabled", "ui_button_gold", "ui_toast", "ui_gauge_bg", "ui_gauge_fill", "ui_white", "ui_circle",
             "ui_ring", "ui_tab", "ui_tab_active", "ui_banner", "ui_marker", "ui_bar_vertical", "ui_bar_horizontal",
             "ui_slice_mark", "bg_forest", "bg_snow", "bg_volcano", "bg_fallen", "bg_menu", "bg_board"}) {
        n.push_back(s);
    }
    return n;
}

class AtlasTest : public ::testing::Test {
protected:
    // The atlas is built once and shared by all tests of the suite, which reach it only through a
    // const reference and so cannot disturb one another.
    static void SetUpTestSuite() { s_atlas = new Atlas(build_atlas()); }
    static void TearDownTestSuite() {
        delete s_atlas;
        s_atlas = nullptr;
    }
    static const Atlas& atlas() { return *s_atlas; }

    // Mean straight colour of the opaque pixels of a sprite.
    static std::array<double, 3> mean_color(const SpriteRect& r) {
        std::array<double, 3> sum{};
        double count = 0;
        for (int y = 0; y < r.h; y++) {
            for (int x = 0; x < r.w; x++) {
                // Rows of the texture are atlas-wide, not sprite-wide, so the sprite's own offset
                // is added before the index is turned into bytes, four to a pixel.
                const uint8_t* p = &atlas().rgba[(static_cast<size_t>(r.y + y) * atlas().width + r.x + x) * 4];
                // Leaves out soft edges and translucent parts, whose colour would blur the mean.
                if (p[3] < 250) continue;
                for (int k = 0; k < 3; k++) sum[k] += p[k];
                count++;
            }
        }
        // A sprite with no opaque pixel would have a count of 0; dividing by 1 instead gives black
        // and not a NaN.
        for (double& v : sum) v /= std::max(count, 1.0);
        return sum;
    }

private:
    static inline Atlas* s_atlas = nullptr;
};

TEST_F(AtlasTest, EveryRequiredNameIsPresentExactlyOnce) {
    // A multiset keeps repeated names, so a name packed twice counts as 2 and fails.
    const std::multiset<std::string> all(atlas().names.begin(), atlas().names.end());
    for (const std::string& name : required_names()) {
        EXPECT_EQ(all.count(name), 1u) << name;
        const int i = atlas().find(name);
        ASSERT_GE(i, 0) << name;
        // The index that find returns has to lead back to the same name, which ties the lookup to
        // the order of the list.
        EXPECT_EQ(atlas().names[static_cast<size_t>(i)], name);
    }
    EXPECT_EQ(std::set<std::string>(atlas().names.begin(), atlas().names.end()).size(), atlas().names.size())
        << "extra sprites must not reuse a name";
    // Dice levels stop at 6, so this name is near to real ones but absent. find has to answer -1
    // and not the closest match.
    EXPECT_EQ(atlas().find("die_fire_8"), -1);
    EXPECT_EQ(atlas().find(""), -1);
}

TEST_F(AtlasTest, SpritesLieInsideTheAtlasWithoutOverlapping) {
    const Atlas& a = atlas();
    ASSERT_LE(a.width, 2048);
    ASSERT_LE(a.height, 2048);
    ASSERT_EQ(a.rgba.size(), static_cast<size_t>(a.width) * a.height * 4);
    ASSERT_EQ(a.rects.size(), a.names.size());
    for (size_t i = 0; i < a.rects.size(); i++) {
        const SpriteRect& r = a.rects[i];
        EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= a.width && r.y + r.h <= a.height) << a.names[i];
        // The left and right borders, and the top and bottom ones, must leave at least one pixel
        // between them to stretch.
        EXPECT_TRUE(r.border_l + r.border_r < r.w && r.border_t + r.border_b < r.h) << a.names[i] << ": nine-slice leaves no middle";
    }
    std::vector<size_t> order(a.rects.size());
    for (size_t i = 0; i < order.size(); i++) order[i] = i;
    // Sorted by left edge, so the search for neighbours can stop early: once a sprite starts at or
    // beyond the right edge of p, all later ones do too. With p at x 0 and 2 wide, a sprite at x 2
    // only touches it and ends the loop.
    std::sort(order.begin(), order.end(), [&](size_t l, size_t r) { return a.rects[l].x < a.rects[r].x; });
    for (size_t i = 0; i < order.size(); i++) {
        const SpriteRect& p = a.rects[order[i]];
        for (size_t j = i + 1; j < order.size() && a.rects[order[j]].x < p.x + p.w; j++) {
            const SpriteRect& q = a.rects[order[j]];
            // The loop has already settled that the two meet in x, so only y is left to compare.
            // Strict signs let sprites share an edge.
            const bool overlap = q.y < p.y + p.h && p.y < q.y + q.h;
            EXPECT_FALSE(overlap) << a.names[order[i]] << " overlaps " << a.names[order[j]];
        }
    }
}

TEST_F(AtlasTest, EverySpriteHasOpaquePixels) {
    const Atlas& a = atlas();
    for (size_t i = 0; i < a.rects.size(); i++) {
        const SpriteRect& r = a.rects[i];
        bool painted = false;
        for (int y = 0; y < r.h && !painted; y++) {
            for (int x = 0; x < r.w && !painted; x++) {
                // One pixel at least half opaque is enough, and both loops stop at the first one
                // found.
                painted = a.rgba[(static_cast<size_t>(r.y + y) * a.width + r.x + x) * 4 + 3] >= 128;
            }
        }
        EXPECT_TRUE(painted) << a.names[i];
    }
}

TEST_F(AtlasTest, ElementDiceHaveDistinctColours) {
    std::vector<std::array<double, 3>> means;
    for (const std::string& e : k_elements) means.push_back(mean_color(atlas().rects[static_cast<size_t>(atlas().find("die_" + e + "_3"))]));
    for (size_t i = 0; i < means.size(); i++) {
        for (size_t j = i + 1; j < means.size(); j++) {
            // The straight-line distance between two mean colours on the 0 to 255 scale. A
            // difference of 30 in two channels gives about 42 and passes; 40 in a single channel
            // gives exactly 40 and fails.
            const double d = std::hypot(means[i][0] - means[j][0], means[i][1] - means[j][1], means[i][2] - means[j][2]);
            EXPECT_GT(d, 40) << k_elements[i] << " vs " << k_elements[j];
        }
    }
}

// Builds a second atlas in the same process and compares it with the shared one, so state left
// over from the first build would show as a difference.
TEST_F(AtlasTest, BuildsTheSameBytesEveryTime) {
    const Atlas again = build_atlas();
    EXPECT_EQ(again.width, atlas().width);
    EXPECT_EQ(again.height, atlas().height);
    EXPECT_EQ(again.names, atlas().names);
    ASSERT_EQ(again.rects.size(), atlas().rects.size());
    for (size_t i = 0; i < again.rects.size(); i++) {
        EXPECT_EQ(again.rects[i].x, atlas().rects[i].x);
        EXPECT_EQ(again.rects[i].y, atlas().rects[i].y);
    }
    EXPECT_TRUE(again.rgba == atlas().rgba);
}

// The rasterizer's edges are anti-aliased and its blend modes keep to their promises.
TEST(Canvas, CircleEdgeIsAntiAliasedAndBlendsCompose) {
    Canvas c(16, 16);
    c.fill(circle({8, 8}, 4.75f), k_white);
    // The centre of this pixel is about 0.7 from the middle of the circle, far inside the radius,
    // so it is fully covered.
    EXPECT_FLOAT_EQ(c.pixel(8, 8)[3], 1.f);
    EXPECT_FLOAT_EQ(c.pixel(0, 0)[3], 0.f);
    const float edge = c.pixel(12, 8)[3];  // its centre (12.5, 8.5) lies a quarter pixel inside the rim
    EXPECT_GT(edge, 0.f);
    EXPECT_LT(edge, 1.f);

    c.fill(rect_xy(0, 0, 16, 16), Rgba{1, 0, 0, 1}, 1, Blend::atop);  // only where something is
    EXPECT_FLOAT_EQ(c.pixel(0, 0)[3], 0.f);
    EXPECT_FLOAT_EQ(c.pixel(8, 8)[0], 1.f);
    // Green was 1 while the circle was white. It falls to 0, so the red has replaced the white and
    // was not added to it.
    EXPECT_FLOAT_EQ(c.pixel(8, 8)[1], 0.f);

    c.fill(rect_xy(0, 0, 16, 16), Rgba{0, 0, 1, 1}, 1, Blend::behind);  // fills only the clear parts
    // The corner was still clear and takes the blue, while the opaque red at the middle hides it.
    EXPECT_FLOAT_EQ(c.pixel(0, 0)[2], 1.f);
    EXPECT_FLOAT_EQ(c.pixel(8, 8)[2], 0.f);

    const std::vector<uint8_t> bytes = c.to_rgba8();
    // Pixel (8, 8) is number 8 * 16 + 8 = 136, so its bytes start at 544: red there, alpha at 547.
    EXPECT_EQ(bytes[(8 * 16 + 8) * 4 + 0], 255);
    EXPECT_EQ(bytes[(8 * 16 + 8) * 4 + 3], 255);
}

}  // namespace
}  // namespace pk::art
