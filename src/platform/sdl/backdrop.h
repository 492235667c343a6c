#pragma once
// The unchanging bottom of a frame, kept in a texture (software renderer).
// - The items at the bottom of the draw list that are drawn as in the last frames (same sprite,
//   place, colour, fill and clip) are drawn once into a texture of the output's size and pixel
//   format, on the same cleared background; later frames copy that texture and draw on from the
//   first item that differs. The same blits run on the same pixels, so the frame is the same.
// - Only atlas images count: a text, particles, a line or a run-time picture ends the run.
// - A run must hold for three frames before it is kept, so a backdrop that moves costs nothing
//   more than before; once kept, it is drawn again only when it changes or grows.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/draw.h"
#include "platform/viewport.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace pk::sdl {

class Backdrop {
public:
    // `format` is the output surface's pixel format (0: unknown, nothing is kept).
    Backdrop(SDL_Renderer* renderer, uint32_t format);
    ~Backdrop();
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

    void set_enabled(bool on);
    struct Plan {
        size_t items = 0;      // items from `first` the kept texture shows (0: draw them all)
        bool redraw = false;   // draw those items into texture() first, then copy it
    };
    // Decides for this frame; `atlas_index` maps a DrawItem's sprite to its atlas rectangle.
    template <class AtlasIndex>
    Plan plan(const std::vector<DrawItem>& items, size_t first, Viewport vp, int target_w, int target_h, AtlasIndex atlas_index);
    // The texture to draw a redraw into (null when it cannot be made: keep nothing then).
    SDL_Texture* texture();
    void forget() { m_count = 0; }
    size_t items() const { return m_count; }
    size_t bytes() const { return m_texture ? size_t(m_texture_w) * size_t(m_texture_h) * 4 : 0; }

private:
    static constexpr size_t k_longest_run = 512;
    // What decides an atlas image's pixels, given the frame's viewport.
    struct Print {
        int sprite = -1;
        Affine world;
        Rect rect;
        Color color;
        int fill_method = 0;
        float fill_amount = 1;
        bool from_end = false, flip = false, clipped = false;
        Rect clip;
        bool operator==(const Print& o) const;
    };
    struct Frame {
        Viewport vp;
        int w = 0, h = 0;
        bool operator==(const Frame& o) const {
            return vp.x == o.vp.x && vp.y == o.vp.y && vp.w == o.vp.w && vp.h == o.vp.h && w == o.w && h == o.h;
        }
    };
    static bool print_of(const DrawItem& item, int sprite, Print& out);
    Plan decide(Frame frame);

    SDL_Renderer* m_renderer;
    uint32_t m_format;
    bool m_enabled = false;
    SDL_Texture* m_texture = nullptr;
    int m_texture_w = 0, m_texture_h = 0;
    std::vector<Print> m_now, m_last, m_kept;  // this frame's run, the last frame's, the texture's
    std::vector<uint8_t> m_steady;             // frames each item of the run has stayed the same
    size_t m_count = 0;                        // items the texture shows
    Frame m_frame, m_kept_frame;
};

template <class AtlasIndex>
Backdrop::Plan Backdrop::plan(const std::vector<DrawItem>& items, size_t first, Viewport vp, int target_w, int target_h,
                              AtlasIndex atlas_index) {
    m_now.clear();
    if (!m_enabled) return {};
    Print p;
    for (size_t i = first; i < items.size() && m_now.size() < k_longest_run; ++i) {
        if (!print_of(items[i], items[i].graphic ? atlas_index(items[i].sprite) : -1, p)) break;
        m_now.push_back(p);
    }
    return decide({vp, target_w, target_h});
}

}  // namespace pk::sdl
