/*
 * Draws one frame's list of items on a DrawSurface, with world units turned into target pixels.
 * draw stores the viewport and scale that the other drawing methods read, then hands each item, in
 * list order, to the method for its kind. These end in quad, which drops what cannot be seen,
 * except radial fills, which send triangles straight to the surface. Sprites and glyphs come from
 * two atlas textures; separate pictures get a texture on first use, which is deleted some time
 * after their bitmap is gone.
 */
#include "platform/web/web_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/animator.h"
#include "platform/sprites.h"

namespace pk::web {

namespace {

constexpr float k_view_w = k_camera_height * 9.f / 16.f;  // 11.25 world units across
constexpr float k_deg = 3.14159265f / 180.f;

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

WebDrawer::WebDrawer(const TextureAtlas& atlas, const GlyphAtlas& glyphs, std::unique_ptr<DrawSurface> surface)
    : m_atlas(atlas), m_glyphs(glyphs), m_surface(std::move(surface)) {
    if (atlas.width > 0) m_atlas_texture = m_surface->make_texture(atlas.width, atlas.height, atlas.rgba.data());
    if (glyphs.width > 0) {
        // Glyphs become white pixels with their coverage as alpha, so the quad's colour alone sets
        // the text's colour.
        std::vector<uint8_t> rgba(glyphs.alpha.size() * 4, 255);
        for (size_t i = 0; i < glyphs.alpha.size(); ++i) rgba[i * 4 + 3] = glyphs.alpha[i];
        m_glyph_texture = m_surface->make_texture(glyphs.width, glyphs.height, rgba.data());
    }
    const uint8_t white[4] = {255, 255, 255, 255};
    m_white = m_surface->make_texture(1, 1, white);
}

WebDrawer::~WebDrawer() {
    for (auto& [k, p] : m_pictures) m_surface->delete_texture(p.texture);
    for (unsigned t : {m_atlas_texture, m_glyph_texture, m_white})
        if (t) m_surface->delete_texture(t);
}

int WebDrawer::atlas_index(int sprite) { return m_slots.index(sprite); }

// World x runs from the centre: with a viewport 1080 wide at 0, x = 5.625 gives 1080 and x =
// -5.625 gives 0. Pixel rows run down, so py flips the sign.
float WebDrawer::px(float x) const { return float(m_vp.x) + (x / k_view_w + 0.5f) * float(m_vp.w); }
float WebDrawer::py(float y) const { return float(m_vp.y) + (0.5f - y / k_camera_height) * float(m_vp.h); }

void WebDrawer::scissor(int x, int y, int w, int h) {
    if (m_scissor[0] == x && m_scissor[1] == y && m_scissor[2] == w && m_scissor[3] == h) return;
    m_surface->clip(x, y, std::max(0, w), std::max(0, h));
    m_scissor[0] = x; m_scissor[1] = y; m_scissor[2] = w; m_scissor[3] = h;
}

void WebDrawer::quad(unsigned texture, float tex_w, float tex_h, float sx, float sy, float sw, float sh, float cx, float cy,
                     float w, float h, float angle_deg, Color c, bool flip) {
    // The test stands here for all callers: nothing to see, or texture 0, which means none.
    if (c.a <= 0.002f || !texture) return;
    m_surface->quad({texture, tex_w, tex_h, sx, sy, sw, sh, cx, cy, w, h, angle_deg, c, flip});
}

void WebDrawer::blit(int sprite, float cx, float cy, float w, float h, float angle, Color c, bool flip) {
    const int index = atlas_index(sprite);
    if (index < 0) return;
    const auto& r = m_atlas.rects[size_t(index)];
    quad(m_atlas_texture, float(m_atlas.width), float(m_atlas.height), float(r.x), float(r.y), float(r.w), float(r.h), cx, cy, w, h,
         angle, c, flip);
}

void WebDrawer::draw(const std::vector<DrawItem>& items, Viewport vp, int target_w, int target_h) {
    ++m_frame;
    m_vp = vp;
    // Target pixels per world unit: 1920 rows over a camera height of 20 give 96.
    m_ppu = float(vp.h) / k_camera_height;
    m_surface->begin(target_w, target_h);
    // begin can drop the surface's clip, so the remembered one is made invalid and the next call
    // sets it again.
    m_scissor[0] = -1;
    scissor(vp.x, vp.y, vp.w, vp.h);
    quad(m_white, 1, 1, 0, 0, 1, 1, float(vp.x) + float(vp.w) * 0.5f, float(vp.y) + float(vp.h) * 0.5f, float(vp.w), float(vp.h), 0,
         {0x14 / 255.f, 0x16 / 255.f, 0x22 / 255.f, 1}, false);
    for (const DrawItem& item : items) {
        if (item.clipped) {
            // The clip's y1 is its upper edge in the world and so its first pixel row. Rounding
            // goes outwards, 10.3 to 20.2 becoming 10 to 21, and the viewport bounds the result.
            const int x0 = std::max(vp.x, int(px(item.clip.x0))), y0 = std::max(vp.y, int(py(item.clip.y1)));
            const int x1 = std::min(vp.x + vp.w, int(std::ceil(px(item.clip.x1)))), y1 = std::min(vp.y + vp.h, int(std::ceil(py(item.clip.y0))));
            if (x1 <= x0 || y1 <= y0) continue;
            scissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            scissor(vp.x, vp.y, vp.w, vp.h);
        }
        if (item.particles) { draw_particles(item); continue; }
        // The casts give null for a null graphic, so such an item draws nothing.
        if (auto* img = dynamic_cast<const Image*>(item.graphic)) draw_image(item, *img);
        else if (auto* txt = dynamic_cast<const Text*>(item.graphic)) draw_text(item, *txt);
        else if (auto* line = dynamic_cast<const LineRenderer*>(item.graphic)) draw_line(item, *line);
    }
    m_surface->end();
    if (m_frame % 60 == 0) {
        for (auto it = m_pictures.begin(); it != m_pictures.end();) {
            // The cache only watches the bitmap and does not keep it alive; its texture goes once
            // the last owner lets go.
            if (!it->second.bitmap.expired()) { ++it; continue; }
            m_surface->delete_texture(it->second.texture);
            it = m_pictures.erase(it);
        }
    }
}

void WebDrawer::draw_picture(const DrawItem& item, const Image& image) {
    const Bitmap* bitmap = image.texture.get();
    auto it = m_pictures.find(bitmap);
    // The key is the bitmap's address, which a new bitmap can get after an old one is freed. An
    // expired entry therefore holds another picture's pixels and is replaced. A live bitmap is
    // uploaded once only, so later changes to its pixels do not show.
    if (it == m_pictures.end() || it->second.bitmap.expired()) {
        if (it != m_pictures.end()) m_surface->delete_texture(it->second.texture);
        const unsigned t = m_surface->make_texture(bitmap->width, bitmap->height, bitmap->rgba.data());
        it = m_pictures.insert_or_assign(bitmap, Picture{image.texture, t}).first;
    }
    const Color c = mul(image.color, item.tint);
    const Affine& m = item.world;
    const Vec2 scale = m.scale();
    // World angles turn counter-clockwise and the surface's clockwise, hence the minus: a = 0, b =
    // 1 gives -90.
    const float angle = -std::atan2(m.b, m.a) / k_deg;
    const Rect lr = image.local_rect();
    const Vec3 centre = m.apply({(lr.x0 + lr.x1) * 0.5f, (lr.y0 + lr.y1) * 0.5f, 0});
    quad(it->second.texture, float(bitmap->width), float(bitmap->height), 0, 0, float(bitmap->width), float(bitmap->height),
         px(centre.x), py(centre.y), (lr.x1 - lr.x0) * scale.x * m_ppu, (lr.y1 - lr.y0) * scale.y * m_ppu, angle, c, false);
}

void WebDrawer::draw_image(const DrawItem& item, const Image& image) {
    if (image.texture && image.texture->width > 0) {
        draw_picture(item, image);
        return;
    }
    const int index = atlas_index(item.sprite);
    if (index < 0 || !m_atlas_texture) return;
    const Color c = mul(image.color, item.tint);
    if (c.a <= 0.002f || image.fill_amount <= 0) return;
    const auto& sr = m_atlas.rects[size_t(index)];
    const float aw = float(m_atlas.width), ah = float(m_atlas.height);
    const Affine& m = item.world;
    const float angle = -std::atan2(m.b, m.a) / k_deg;
    const Rect lr = image.local_rect();
    const float fill = std::clamp(image.fill_amount, 0.f, 1.f);

    // A full radial fill is the whole sprite, so it goes on to the plain quad below.
    if (image.fill_method == FillMethod::Radial && fill < 1) {
        // A fan of triangles from the centre, clockwise from the top.
        const float hw = (lr.x1 - lr.x0) * 0.5f, hh = (lr.y1 - lr.y0) * 0.5f;
        constexpr int k_segments = 48;
        // Each segment is 1/48 of the turn. A fill of 0.3 gives 14.4, so 15 segments, and the last
        // one ends at 0.3 and not at 15/48.
        const int segs = std::max(1, int(std::ceil(fill * k_segments)));
        // Gives the same spot on the target and in the atlas. v points up but atlas rows run down,
        // so v = 1 maps to the sprite's top edge.
        auto vertex = [&](float u, float v) {  // u, v in [-1, 1] of the rect
            const Vec3 w = m.apply({(lr.x0 + lr.x1) * 0.5f + u * hw, (lr.y0 + lr.y1) * 0.5f + v * hh, 0});
            return SurfaceVertex{px(w.x), py(w.y), (float(sr.x) + (u * 0.5f + 0.5f) * float(sr.w)) / aw,
                                 (float(sr.y) + (0.5f - v * 0.5f) * float(sr.h)) / ah};
        };
        const SurfaceVertex centre = vertex(0, 0);
        for (int i = 0; i < segs; ++i) {
            // Neighbours compute their shared edge from the same fraction, so the fan has no gaps.
            const Vec2 d0 = radial_edge(float(i) / k_segments), d1 = radial_edge(std::min(fill, float(i + 1) / k_segments));
            m_surface->triangle(m_atlas_texture, centre, vertex(d0.x, d0.y), vertex(d1.x, d1.y), c);
        }
        return;
    }

    // Horizontal and vertical fills crop the rect and the source alike.
    const FillCrop crop = fill_crop(image, lr);
    const float x0 = crop.rect.x0, x1 = crop.rect.x1, y0 = crop.rect.y0, y1 = crop.rect.y1;
    const float su0 = crop.u0, su1 = crop.u1, sv0 = crop.v0, sv1 = crop.v1;
    const Vec2 scale = m.scale();
    const Vec3 centre = m.apply({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0});
    const float w = (x1 - x0) * scale.x * m_ppu, h = (y1 - y0) * scale.y * m_ppu;
    const float cx = px(centre.x), cy = py(centre.y);

    const bool nine = (sr.border_l | sr.border_r | sr.border_t | sr.border_b) != 0 && image.fill_method == FillMethod::None;
    if (!nine) {
        // The source is cut to whole atlas pixels and does not get empty: 0.33 of a sprite 50 wide
        // is 16.5, so 16, and 0.01 of it is raised from 0 to 1.
        quad(m_atlas_texture, aw, ah, float(sr.x) + float(int(su0 * float(sr.w))), float(sr.y) + float(int(sv0 * float(sr.h))),
             float(std::max(1, int((su1 - su0) * float(sr.w)))), float(std::max(1, int((sv1 - sv0) * float(sr.h)))), cx, cy, w, h,
             angle, c, image.flip_x);
        return;
    }
    // Nine-slice: corners keep their size (one atlas pixel per canvas unit at 1080 x 1920).
    const float unit = float(m_vp.h) / k_canvas_height;
    // In a viewport 960 high the unit is 0.5, so a 20-pixel border is drawn 10 wide.
    float bl = float(sr.border_l) * unit, br = float(sr.border_r) * unit, bt = float(sr.border_t) * unit, bb = float(sr.border_b) * unit;
    // One factor shrinks all borders when a pair is too large for the box: 40 pixels of side
    // borders in a width of 30 give 0.75. The max with 1 avoids dividing by zero where a pair has
    // no border.
    const float k = std::min({1.f, w / std::max(1.f, bl + br), h / std::max(1.f, bt + bb)});
    bl *= k; br *= k; bt *= k; bb *= k;
    const float left = cx - w * 0.5f, top = cy - h * 0.5f;
    const int sx[4] = {sr.x, sr.x + sr.border_l, sr.x + sr.w - sr.border_r, sr.x + sr.w};
    const int sy[4] = {sr.y, sr.y + sr.border_t, sr.y + sr.h - sr.border_b, sr.y + sr.h};
    // Whole pixels, so the nine pieces meet without seams.
    const float dx[4] = {std::round(left), std::round(left + bl), std::round(left + w - br), std::round(left + w)};
    const float dy[4] = {std::round(top), std::round(top + bt), std::round(top + h - bb), std::round(top + h)};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const float sw = float(sx[col + 1] - sx[col]), sh = float(sy[row + 1] - sy[row]);
            const float dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            quad(m_atlas_texture, aw, ah, float(sx[col]), float(sy[row]), sw, sh, dx[col] + dw * 0.5f, dy[row] + dh * 0.5f, dw, dh, 0, c,
                 false);
        }
}

void WebDrawer::draw_text(const DrawItem& item, const Text& text) {
    if (text.text.empty() || !m_glyph_texture) return;
    const Color c = mul(text.color, item.tint);
    if (c.a <= 0.002f) return;
    const Affine& m = item.world;
    const Vec2 scale = m.scale();
    int size_px = int(std::lround(text.font_size * scale.y * m_ppu));
    if (size_px < 4) return;
    size_px = std::min(size_px, 400);
    const float s = float(size_px) / float(k_glyph_px);
    const Rect lr = text.local_rect();
    const GlyphFace fill_face = text.bold ? GlyphFace::Bold : GlyphFace::Regular;
    const GlyphFace outline_face = text.bold ? GlyphFace::BoldOutline : GlyphFace::RegularOutline;
    const bool outlined = text.outline.a > 0;
    // The outline fades with the text but keeps its own colour, untouched by the tint's.
    const Color outline{text.outline.r, text.outline.g, text.outline.b, text.outline.a * c.a};
    const float gw = float(m_glyphs.width), gh = float(m_glyphs.height);

    size_t lines = 1;
    for (char ch : text.text) lines += ch == '\n';
    const float line_h = float(size_px) * 1.18f;
    const Vec3 centre = m.apply({(lr.x0 + lr.x1) * 0.5f, (lr.y0 + lr.y1) * 0.5f, 0});
    const float rect_w = (lr.x1 - lr.x0) * scale.x * m_ppu;
    const float cx = px(centre.x), cy = py(centre.y);
    // Centres the block on the rect: three lines of 59 pixels start 88.5 above the middle.
    float y = cy - line_h * float(lines) * 0.5f;
    const std::string_view all = text.text;
    size_t start = 0;
    // With <= an empty line after a last break is visited too; then start is size + 1 and the loop
    // ends.
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view line = all.substr(start, end - start);
        float width = 0;
        for (size_t at = 0; at < line.size();)
            if (const Glyph* g = m_glyphs.find(fill_face, next_code_point(line, at))) width += float(g->advance) * s;
        if (width > 0) {
            // Text wider than its rect shrinks to fit, as a best-fit label would.
            const float shrink = rect_w > 0 && width > rect_w ? rect_w / width : 1.f;
            const float k = s * shrink;
            const float w = width * shrink, h = float(m_glyphs.line_height) * k;
            const float x = text.align == TextAlign::Left ? cx - rect_w * 0.5f
                          : text.align == TextAlign::Right ? cx + rect_w * 0.5f - w
                          : cx - w * 0.5f;
            // A shrunk line is centred in its full line height, so the lines keep their distance.
            const float ty = y + (line_h - h) * 0.5f;
            // The whole outline goes down before the whole fill, so no letter's outline covers its
            // neighbour.
            for (int layer = outlined ? 0 : 1; layer < 2; ++layer) {
                const GlyphFace face = layer == 0 ? outline_face : fill_face;
                float pen = x;
                for (size_t at = 0; at < line.size();) {
                    const uint32_t code = next_code_point(line, at);
                    const Glyph* g = m_glyphs.find(face, code);
                    // Both layers step by the fill face's advance, the one the width was measured
                    // with, so outline and fill stay aligned.
                    const Glyph* advance = m_glyphs.find(fill_face, code);
                    // A glyph without pixels, such as a space, is not drawn but still moves the
                    // pen.
                    if (g && g->w > 0)
                        quad(m_glyph_texture, gw, gh, float(g->x), float(g->y), float(g->w), float(g->h),
                             pen + (float(g->ox) + float(g->w) * 0.5f) * k, ty + (float(g->oy) + float(g->h) * 0.5f) * k, float(g->w) * k,
                             float(g->h) * k, 0, layer == 0 ? outline : c, false);
                    if (advance) pen += float(advance->advance) * k;
                }
            }
        }
        y += line_h;
        start = end + 1;
    }
}

void WebDrawer::draw_line(const DrawItem& item, const LineRenderer& line) {
    if (line.points.size() < 2) return;
    const Color c = mul(line.color, item.tint);
    const int sprite = item.sprite >= 0 ? item.sprite : sprite_id("ui_white");
    for (size_t i = 0; i + 1 < line.points.size(); ++i) {
        const Vec3 a = line.points[i], b = line.points[i + 1];
        const float ax = px(a.x), ay = py(a.y), bx = px(b.x), by = py(b.y);
        const float len = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
        // No minus here: the difference is in pixels, where y already runs down, so the angle is
        // clockwise as the surface wants.
        const float angle = std::atan2(by - ay, bx - ax) / k_deg;
        // The glow is len + w long and so reaches w / 2 past both points, which makes segments
        // overlap at bends.
        const float w = line.width * m_ppu;
        // A soft glow under a bright core.
        blit(sprite, (ax + bx) * 0.5f, (ay + by) * 0.5f, len + w, w * 2.2f, angle, {c.r, c.g, c.b, c.a * 0.45f});
        blit(sprite, (ax + bx) * 0.5f, (ay + by) * 0.5f, len + w * 0.5f, w * 0.6f, angle, {1, 1, 1, c.a});
    }
}

void WebDrawer::draw_particles(const DrawItem& item) {
    const ParticleSystem& ps = *item.particles;
    const auto& cfg = ps.config;
    const int sprite = item.sprite >= 0 ? item.sprite : sprite_id("fx_glow");
    for (int i = 0; i < ps.live_count(); ++i) {
        const auto& p = ps.particles()[size_t(i)];
        // Share of life spent, 0 to 1; a particle without a life time counts as spent.
        const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.f, 1.f) : 1.f;
        // Size and colour run in a straight line from start to end: from 2 to 0.5 at half life
        // gives 1.25 before scaling.
        const float size = (cfg.size_start + (cfg.size_end - cfg.size_start) * t) * ps.scale() * m_ppu;
        const Color c{cfg.color_start.r + (cfg.color_end.r - cfg.color_start.r) * t, cfg.color_start.g + (cfg.color_end.g - cfg.color_start.g) * t,
                      cfg.color_start.b + (cfg.color_end.b - cfg.color_start.b) * t, cfg.color_start.a + (cfg.color_end.a - cfg.color_start.a) * t};
        blit(sprite, px(p.pos.x), py(p.pos.y), size, size, 0, c);
    }
}

}  // namespace pk::web
