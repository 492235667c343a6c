#pragma once
// Draws a frame's draw items with an SDL renderer: one atlas texture, cached text textures,
// nine-slice panels, fills, tints, particles and polylines. The window and the headless
// screenshot share this code, so a screenshot shows exactly what a player sees. With the software
// renderer it keeps work from frame to frame (stretched sprites and panels, the unchanging
// backdrop) without changing a pixel.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/draw.h"
#include "platform/sdl/backdrop.h"
#include "platform/sdl/stretch_cache.h"
#include "platform/sdl/text_layout.h"
#include "platform/texture_atlas.h"
#include "platform/viewport.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;
typedef struct _TTF_Font TTF_Font;

namespace pk::sdl {

using pk::fit_portrait;

class Drawer {
public:
    // `surface_format`: the pixel format of the surface an offscreen software renderer draws into
    // (a window's is asked of the window); without it the backdrop is not kept, only stretched
    // sprites and panels.
    Drawer(SDL_Renderer* renderer, const TextureAtlas& atlas, uint32_t surface_format = 0);
    ~Drawer();
    Drawer(const Drawer&) = delete;
    Drawer& operator=(const Drawer&) = delete;

    // Clears the target, draws the items into the viewport, leaves presenting to the caller.
    // Items hidden under a later opaque image that fills the viewport are not drawn: the
    // pixels are the same, and a loading cover over a whole screen costs one picture.
    void draw(const std::vector<DrawItem>& items, Viewport vp);
    bool fonts_loaded() const { return m_font_regular_path.size() && m_font_bold_path.size(); }
    size_t cached_texts() const { return m_texts.size(); }
    size_t hidden_items() const { return m_hidden; }  // left undrawn under a cover last frame
    // The work the drawer keeps from frame to frame with the software renderer (stretched
    // sprites and panels, the unchanging backdrop); off, every frame is drawn from scratch, for
    // comparisons. On by default.
    void keep_work(bool on) {
        m_stretch.set_enabled(on);
        m_backdrop.set_enabled(on);
    }
    size_t kept_stretches() const { return m_stretch.kept(); }  // stretched sprites and panels
    size_t kept_bytes() const { return m_stretch.bytes() + m_backdrop.bytes(); }  // what the kept work holds
    size_t kept_backdrop_items() const { return m_backdrop.items(); }  // drawn from the kept texture last frame

private:
    struct TextKey {
        std::string text;
        int px;
        bool bold;
        int outline;  // outline thickness in pixels, 0 for the fill
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        size_t operator()(const TextKey& k) const;
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t last_used = 0;
    };

    void set_clip(const SDL_Rect* clip);  // SDL's clip and the stretch cache's view of it
    void clear(const SDL_Rect& area);
    void draw_range(const std::vector<DrawItem>& items, size_t begin, size_t end, const SDL_Rect& area);
    void draw_image(const DrawItem& item, const Image& image);
    void draw_picture(const DrawItem& item, const Image& image);
    void draw_text(const DrawItem& item, const Text& text);
    void draw_line(const DrawItem& item, const LineRenderer& line);
    void draw_particles(const DrawItem& item);
    // An unturned, unmirrored atlas copy, placed as SDL places it (whole pixels, truncated).
    void copy_atlas(const SDL_Rect& src, const SDL_FRect& dst, Color c);
    void blit(int sprite, float cx, float cy, float w, float h, float angle_deg, Color c, bool flip = false);
    const TextTexture* text_texture(const std::string& s, int px, bool bold, int outline_px);
    TTF_Font* font(int px, bool bold, int outline_px);
    void evict_texts();
    float px(float world_x) const;
    float py(float world_y) const;
    // The pixel rectangle an image's local rect [x0, x1] x [y0, y1] is drawn into.
    SDL_FRect placed(const Affine& m, float x0, float y0, float x1, float y1) const;
    bool hides_all_below(const DrawItem& item, const SDL_Rect& area);
    bool sprite_opaque(int index);

    SDL_Renderer* m_renderer;
    const TextureAtlas& m_atlas;
    Backdrop m_backdrop;
    SDL_Texture* m_atlas_texture = nullptr;
    AtlasSlots m_slots{m_atlas};
    int atlas_index(int sprite);
    std::vector<int8_t> m_opaque;  // atlas index -> every pixel opaque (-1 not looked at yet)
    std::unordered_map<TextKey, TextTexture, TextKeyHash> m_texts;
    // Run-time pictures, keyed by their bitmap; dropped once the bitmap is gone.
    struct Picture {
        std::weak_ptr<const Bitmap> bitmap;
        SDL_Texture* texture = nullptr;
    };
    std::unordered_map<const Bitmap*, Picture> m_pictures;
    std::unordered_map<int, TTF_Font*> m_fonts;  // key: (px * 64 + outline px) * 2 + bold
    std::string m_font_regular_path, m_font_bold_path;
    StretchCache m_stretch{m_renderer, m_atlas};
    int m_target_w = 0, m_target_h = 0;   // the output in pixels, this frame
    Viewport m_vp;
    float m_ppu = 96;  // pixels per world unit
    uint64_t m_frame = 0;
    size_t m_hidden = 0;
    PlacedText m_placed;  // the text being drawn, its memory reused
};

}  // namespace pk::sdl
