#pragma once
// The sprite atlas: every picture of the game, painted on the CPU at start-up and packed into one
// RGBA texture. Sprites are looked up by name once (find) and then referred to by index.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pk::art {

struct SpriteRect {
    int x = 0, y = 0, w = 0, h = 0;                              // pixels in the atlas
    int border_l = 0, border_r = 0, border_t = 0, border_b = 0;  // nine-slice insets (0 = plain)
};

struct Atlas {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;       // straight alpha RGBA8, width*height*4
    std::vector<std::string> names;  // sprite i's name
    std::vector<SpriteRect> rects;   // sprite i's rect
    std::vector<int> by_name;        // sprite indices sorted by name, for find()

    // Index of the sprite called `name`, -1 when absent. Binary search: look names up once and
    // keep the index, not every frame.
    int find(std::string_view name) const;
};

// Deterministic: the same bytes on every call. Sprites are painted on worker threads.
Atlas build_atlas();

}  // namespace pk::art
