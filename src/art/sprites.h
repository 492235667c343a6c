#pragma once
// The sprite list: every family file appends painters, the atlas builder runs and packs them.
#include <functional>
#include <string>
#include <vector>

#include "art/canvas.h"

namespace pk::art {

struct SpriteJob {
    std::string name;
    int width = 0, height = 0;
    int border_l = 0, border_r = 0, border_t = 0, border_b = 0;  // nine-slice insets
    std::function<void(Canvas&)> paint;
};
using SpriteList = std::vector<SpriteJob>;

void add_dice(SpriteList& out);
void add_monsters(SpriteList& out);
void add_wizard(SpriteList& out);
void add_effects(SpriteList& out);
void add_icons(SpriteList& out);
void add_runes(SpriteList& out);
void add_ui(SpriteList& out);
void add_backgrounds(SpriteList& out);
void add_menu(SpriteList& out);

// Not in the atlas: painted at build time at each desktop icon size.
void paint_app_icon(Canvas& c);

}  // namespace pk::art
