#pragma once
// A texture atlas as the renderer takes it: one RGBA picture and the named rectangles in it.
// The platform only reads it; the game's art fills it at start-up.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pk {

struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;                              // pixels in the atlas
    int border_l = 0, border_r = 0, border_t = 0, border_b = 0;  // nine-slice insets (0 = plain)
};

struct TextureAtlas {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;       // straight alpha RGBA8, width*height*4
    std::vector<std::string> names;  // sprite i's name
    std::vector<AtlasRect> rects;    // sprite i's rect
    std::vector<int> by_name;        // sprite indices sorted by name, for find()

    // Index of the sprite called `name`, -1 when absent. Binary search: look names up once and
    // keep the index, not every frame.
    int find(std::string_view name) const;
    // Builds by_name from names (after the last sprite is added).
    void index_names();
};

// Runtime sprite ids to atlas indices, each looked up by name once: drawers ask every frame.
class AtlasSlots {
public:
    explicit AtlasSlots(const TextureAtlas& atlas) : m_atlas(atlas) {}
    // The atlas index of a runtime sprite id, -1 for none or a sprite the atlas lacks.
    int index(int sprite);

private:
    const TextureAtlas& m_atlas;
    std::vector<int> m_slots;  // -2: not looked up yet
};

}  // namespace pk
