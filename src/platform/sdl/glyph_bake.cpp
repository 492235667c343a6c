/*
 * Rasterises a set of characters in each face through SDL_ttf and packs them into one alpha-only
 * atlas. bake_glyphs opens the faces in turn and paint crops each glyph to its ink; the crops are
 * then given places on shelves, and only when the last shelf is known is the atlas sized and
 * filled. A glyph without ink takes no room but stays in its face for its advance.
 */
#include "platform/sdl/glyph_bake.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <numeric>

#include "platform/sdl/sdl_drawer.h"

namespace pk::sdl {

namespace {

constexpr int k_atlas_width = 1024;
constexpr int k_padding = 1;  // keeps neighbours apart under bilinear sampling

// paint fills this in except for glyph.x and glyph.y, which stay zero until the packing gives the
// glyph its place.
struct Painted {
    Glyph glyph;
    int face = 0;
    std::vector<uint8_t> alpha;  // glyph.w * glyph.h
};

// The glyph's coverage cropped to its inked pixels; offsets from the pen and the line's top.
bool paint(TTF_Font* font, uint32_t code, int outline, int face, Painted& out) {
    if (!TTF_GlyphIsProvided32(font, code)) return false;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
    out = {};
    out.face = face;
    out.glyph.code = code;
    out.glyph.advance = int16_t(advance);
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, code, SDL_Color{255, 255, 255, 255});
    if (!raw) return true;  // a space: advance only
    // With this format a little-endian machine holds the bytes as R, G, B, A, hence the offset 3
    // in alpha_at. Rows step by pitch because SDL may pad them.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    // The box starts inside out, so a surface without ink leaves x1 below x0 and the glyph keeps
    // zero size. Both ends count: ink in columns 3 to 9 gives w = 9 - 3 + 1 = 7.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    const auto alpha_at = [&](int x, int y) { return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3]; };
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alpha_at(x, y)) { x0 = std::min(x0, x); y0 = std::min(y0, y); x1 = std::max(x1, x); y1 = std::max(y1, y); }
    if (x1 >= x0) {
        out.glyph.w = int16_t(x1 - x0 + 1);
        out.glyph.h = int16_t(y1 - y0 + 1);
        out.glyph.ox = int16_t(x0 - outline);
        out.glyph.oy = int16_t(y0 - outline);
        out.alpha.resize(size_t(out.glyph.w) * size_t(out.glyph.h));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) out.alpha[size_t(y - y0) * size_t(out.glyph.w) + size_t(x - x0)] = alpha_at(x, y);
    }
    SDL_FreeSurface(s);
    return true;
}

}  // namespace

std::optional<GlyphAtlas> bake_glyphs(std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("no font renderer: ") + TTF_GetError();
        return std::nullopt;
    }
    const std::string regular = find_font("DejaVuSans.ttf"), bold = find_font("DejaVuSans-Bold.ttf");
    if (regular.empty() || bold.empty()) {
        error = "DejaVu fonts not found (install fonts-dejavu-core)";
        return std::nullopt;
    }
    GlyphAtlas atlas;
    // The outline the window gives text of this size by default (a fourteenth of its size).
    atlas.outline_px = std::max(1, (k_glyph_px + 7) / 14);
    std::vector<Painted> painted;
    const std::vector<uint32_t> codes = glyph_codes();
    for (int face = 0; face < k_glyph_faces; ++face) {
        const bool is_bold = face == int(GlyphFace::Bold) || face == int(GlyphFace::BoldOutline);
        // The comparison relies on the outlined faces coming last in GlyphFace. outline_px is
        // rounded to the nearest pixel by the added 7, so a size of 48 would give 55 / 14 = 3, and
        // it is at least 1.
        const int outline = face >= int(GlyphFace::RegularOutline) ? atlas.outline_px : 0;
        TTF_Font* font = TTF_OpenFont((is_bold ? bold : regular).c_str(), k_glyph_px);
        if (!font) {
            error = std::string("cannot open a font: ") + TTF_GetError();
            return std::nullopt;
        }
        if (outline) TTF_SetFontOutline(font, outline);
        if (face == 0) atlas.line_height = TTF_FontHeight(font);
        for (uint32_t code : codes) {
            Painted p;
            // A character the font lacks is left out of that face without failing the bake, so two
            // faces may hold different sets.
            if (paint(font, code, outline, face, p)) painted.push_back(std::move(p));
        }
        TTF_CloseFont(font);
    }
    // Shelves, tallest first.
    std::vector<size_t> order(painted.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return painted[a].glyph.h > painted[b].glyph.h; });
    int x = k_padding, y = k_padding, shelf = 0;
    for (size_t i : order) {
        Glyph& g = painted[i].glyph;
        if (g.w == 0) continue;
        // A glyph 40 wide at x = 983 needs 983 + 40 + 1 = 1024 and still fits; at 984 it opens a
        // new shelf. With the tallest first, a shelf's first glyph sets its height.
        if (x + g.w + k_padding > k_atlas_width) { x = k_padding; y += shelf + k_padding; shelf = 0; }
        g.x = int16_t(x);
        g.y = int16_t(y);
        x += g.w + k_padding;
        shelf = std::max(shelf, int(g.h));
    }
    atlas.width = k_atlas_width;
    atlas.height = y + shelf + k_padding;
    // The zero fill keeps the padding and the unused shelf ends transparent.
    atlas.alpha.assign(size_t(atlas.width) * size_t(atlas.height), 0);
    for (const Painted& p : painted) {
        const Glyph& g = p.glyph;
        for (int row = 0; row < g.h; ++row)
            std::copy_n(p.alpha.begin() + std::ptrdiff_t(row) * g.w, g.w,
                        atlas.alpha.begin() + std::ptrdiff_t(g.y + row) * atlas.width + g.x);
        atlas.faces[size_t(p.face)].push_back(g);
    }
    for (auto& face : atlas.faces)
        std::sort(face.begin(), face.end(), [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
    return atlas;
}

}  // namespace pk::sdl
