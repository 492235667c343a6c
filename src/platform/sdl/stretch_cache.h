#pragma once
// Scaled atlas sprites for SDL's software renderer, stretched once and kept.
// - SDL draws a scaled, blended copy by stretching the source into a fresh surface (allocated and
//   cleared on every draw), then blending that surface in. A sprite drawn at the same size frame
//   after frame is stretched here once, by the same SDL function, and blended straight from the
//   result: the same pixels without the allocation, the clear and the stretch.
// - The same only where SDL stretches the whole source: a copy wholly inside the clip rectangle,
//   or one that crosses the target's edge (SDL then stretches into a full-size surface first).
//   A copy inside the target but cut by a smaller clip is left to SDL.
// - A nine-slice panel inside the clip is kept composed of its pieces, stretched the same way.
// - A size is kept once it is drawn in two frames running. A sprite that grows or pulses (a new
//   size each frame) is stretched into one reusable scratch texture instead of SDL's fresh
//   surface: no allocation either. Sizes unused for three seconds are dropped, and the kept
//   pixels have a ceiling.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/texture_atlas.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_Color;

namespace pk::sdl {

class StretchCache {
public:
    StretchCache(SDL_Renderer* renderer, const TextureAtlas& atlas);
    ~StretchCache();
    StretchCache(const StretchCache&) = delete;
    StretchCache& operator=(const StretchCache&) = delete;

    // Off for renderers that scale on their own (a GPU filters differently) and when asked.
    void set_enabled(bool on) { m_enabled = on && m_software && m_atlas_surface; }
    // Called once a frame before drawing, with the output's size in pixels.
    void begin_frame(uint64_t frame, int target_w, int target_h);
    // The clip rectangle in force (the whole output when none), told each time it changes.
    void set_clip(int x, int y, int w, int h) { m_clip = {x, y, w, h}; }
    // Draws atlas rectangle `src` into the whole-pixel rectangle `dst` as SDL's software renderer
    // would. False when it is not a copy kept here: the caller then draws it through SDL.
    bool copy(const SDL_Rect& src, const SDL_Rect& dst, const SDL_Color& color);
    // A nine-slice panel: atlas rectangle `src` drawn into `dst` as its nine pieces, given left to
    // right and top to bottom (`pieces_src`, `pieces_dst`, whole pixels). Kept composed, it is
    // blended in one copy; the pieces do not overlap, so every pixel gets the same blend. False
    // when it is not one kept here (the caller draws the pieces).
    bool copy_panel(const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect* pieces_src, const SDL_Rect* pieces_dst,
                    const SDL_Color& color);
    size_t kept() const { return m_entries.size(); }
    size_t bytes() const { return (m_pixels + size_t(m_scratch_w) * size_t(m_scratch_h)) * 4; }  // kept and scratch

private:
    struct Key {
        int x, y, w, h, dw, dh;
        int left = -1, right = -1, top = -1, bottom = -1;  // a panel's insets in pixels; -1 for one piece
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t last_used = 0;
    };
    struct Sighting {
        Key key{};
        uint64_t frame = 0;
    };

    struct Box {
        int x, y, w, h;
    };
    bool whole_stretch(const SDL_Rect& dst) const;
    Entry* make(const Key& key, const SDL_Rect* pieces_src, const SDL_Rect* pieces_dst, int pieces);
    bool settled(const Key& key);
    bool copy_through_scratch(const SDL_Rect& src, const SDL_Rect& dst, const SDL_Color& color);
    void draw(SDL_Texture* texture, const SDL_Rect* part, const SDL_Rect& dst, const SDL_Color& color);
    void evict();

    SDL_Renderer* m_renderer;
    SDL_Surface* m_atlas_surface = nullptr;  // the atlas pixels as SDL stretches them, not copied
    bool m_software = false;
    bool m_enabled = false;
    uint64_t m_frame = 0;
    int m_target_w = 0, m_target_h = 0;
    Box m_clip{};
    size_t m_pixels = 0;
    std::unordered_map<Key, Entry, KeyHash> m_entries;
    SDL_Texture* m_scratch = nullptr;           // streaming, grown to the largest size asked for
    SDL_Surface* m_scratch_surface = nullptr;   // its pixels, as SDL stretches into them
    int m_scratch_w = 0, m_scratch_h = 0;
    std::array<Sighting, 1024> m_seen{};  // sizes drawn once, by hash: a fixed table, no allocation
};

}  // namespace pk::sdl
