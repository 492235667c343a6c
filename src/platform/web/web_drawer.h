#pragma once
// Draws a frame's draw items onto the page: the sprite atlas, the glyph atlas and run-time
// pictures as textures, placed as the window's renderer places them, so the page looks like the
// window. The placement is worked out here once; a DrawSurface puts the pieces on the canvas,
// through WebGL (textured triangles in batches) or, where a browser gives no WebGL, through a
// 2D canvas.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/draw.h"
#include "platform/glyph_atlas.h"
#include "platform/texture_atlas.h"
#include "platform/viewport.h"

namespace pk::web {

// A rectangle of a texture (pixels of a tex_w x tex_h texture) onto a rectangle of the target
// turned clockwise by angle_deg about its centre.
struct SurfaceQuad {
    unsigned texture;
    float tex_w, tex_h, sx, sy, sw, sh;
    float cx, cy, w, h, angle_deg;
    Color color;
    bool flip;
};

// A target pixel with its texture coordinate (0..1 across the texture).
struct SurfaceVertex {
    float x, y, u, v;
};

class DrawSurface {
public:
    virtual ~DrawSurface() = default;
    // Texture 0 is never handed out.
    virtual unsigned make_texture(int w, int h, const uint8_t* rgba) = 0;
    virtual void delete_texture(unsigned texture) = 0;
    // Clears the whole target (target_w x target_h pixels) to black.
    virtual void begin(int target_w, int target_h) = 0;
    // Later pieces are cut to this rectangle of target pixels (rows from the top).
    virtual void clip(int x, int y, int w, int h) = 0;
    virtual void quad(const SurfaceQuad& q) = 0;
    virtual void triangle(unsigned texture, const SurfaceVertex& a, const SurfaceVertex& b, const SurfaceVertex& c, Color color) = 0;
    virtual void end() = 0;
    // The name the page shows for the path taken ("webgl", "canvas2d").
    virtual const char* name() const = 0;
};

// Needs the page's WebGL context current; null where the program would not link.
std::unique_ptr<DrawSurface> make_webgl_surface();
// On the page's #canvas; null where the browser gives no 2D context either.
std::unique_ptr<DrawSurface> make_canvas2d_surface();

class WebDrawer {
public:
    WebDrawer(const TextureAtlas& atlas, const GlyphAtlas& glyphs, std::unique_ptr<DrawSurface> surface);
    ~WebDrawer();
    WebDrawer(const WebDrawer&) = delete;
    WebDrawer& operator=(const WebDrawer&) = delete;

    // Clears the target (target_w x target_h pixels) and draws the items into the viewport.
    void draw(const std::vector<DrawItem>& items, Viewport vp, int target_w, int target_h);
    const char* surface_name() const { return m_surface->name(); }

private:
    struct Picture {
        std::weak_ptr<const Bitmap> bitmap;
        unsigned texture = 0;
    };

    void draw_image(const DrawItem& item, const Image& image);
    void draw_picture(const DrawItem& item, const Image& image);
    void draw_text(const DrawItem& item, const Text& text);
    void draw_line(const DrawItem& item, const LineRenderer& line);
    void draw_particles(const DrawItem& item);
    void blit(int sprite, float cx, float cy, float w, float h, float angle_deg, Color c, bool flip = false);
    // A rectangle of a texture (pixels of a tex_w x tex_h texture) onto a rotated rectangle.
    void quad(unsigned texture, float tex_w, float tex_h, float sx, float sy, float sw, float sh, float cx, float cy, float w,
              float h, float angle_deg, Color c, bool flip);
    void scissor(int x, int y, int w, int h);
    int atlas_index(int sprite);
    float px(float world_x) const;
    float py(float world_y) const;

    const TextureAtlas& m_atlas;
    const GlyphAtlas& m_glyphs;
    std::unique_ptr<DrawSurface> m_surface;
    unsigned m_atlas_texture = 0, m_glyph_texture = 0, m_white = 0;
    int m_scissor[4] = {-1, -1, -1, -1};
    AtlasSlots m_slots{m_atlas};
    std::unordered_map<const Bitmap*, Picture> m_pictures;
    Viewport m_vp;
    float m_ppu = 96;  // pixels per world unit
    uint64_t m_frame = 0;
};

}  // namespace pk::web
