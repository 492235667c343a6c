#pragma once
// Draws a frame's draw items through WebGL: the sprite atlas, the glyph atlas and run-time
// pictures as textures, everything as textured triangles in batches (a batch ends where the
// texture or the clip changes). It places every picture as the window's renderer does, so the
// page looks like the window.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/draw.h"
#include "platform/glyph_atlas.h"
#include "platform/texture_atlas.h"
#include "platform/viewport.h"

namespace pk::web {

class WebDrawer {
public:
    // Needs the page's WebGL context current.
    WebDrawer(const TextureAtlas& atlas, const GlyphAtlas& glyphs);
    ~WebDrawer();
    WebDrawer(const WebDrawer&) = delete;
    WebDrawer& operator=(const WebDrawer&) = delete;

    // Clears the target (target_w x target_h pixels) and draws the items into the viewport.
    void draw(const std::vector<DrawItem>& items, Viewport vp, int target_w, int target_h);
    bool ready() const { return m_program != 0; }

private:
    struct Vertex {
        float x, y, u, v;
        uint32_t rgba;
    };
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
    void triangle_vertex(unsigned texture, float x, float y, float u, float v, Color c);
    void use(unsigned texture);
    void scissor(int x, int y, int w, int h);
    void flush();
    int atlas_index(int sprite);
    float px(float world_x) const;
    float py(float world_y) const;

    const TextureAtlas& m_atlas;
    const GlyphAtlas& m_glyphs;
    unsigned m_program = 0, m_buffer = 0;
    int m_at_pos = -1, m_at_uv = -1, m_at_color = -1, m_u_target = -1;
    unsigned m_atlas_texture = 0, m_glyph_texture = 0, m_white = 0;
    unsigned m_bound = 0;
    int m_scissor[4] = {-1, -1, -1, -1};
    std::vector<Vertex> m_vertices;
    std::vector<int> m_sprite_to_atlas;  // runtime sprite id -> atlas index (-2 unknown yet)
    std::unordered_map<const Bitmap*, Picture> m_pictures;
    Viewport m_vp;
    int m_target_h = 0;
    float m_ppu = 96;  // pixels per world unit
    uint64_t m_frame = 0;
};

}  // namespace pk::web
