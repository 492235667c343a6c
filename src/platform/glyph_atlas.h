#pragma once
// Glyphs painted ahead of time for a backend without a font rasterizer (the browser build):
// the native build paints each character of the game's texts once, filled and outlined, in the
// regular and the bold face, into one alpha picture; text is then laid out glyph by glyph.
// - Each face is painted at one size (k_glyph_px) and scaled to the size drawn.
// - Offsets are from the pen (x) and the top of the line (y), as the native renderer places a
//   whole line; an outlined glyph's offsets include its outline, so both layers share one pen.
// - The file is checked by its length and its own counts: a damaged one reads as nothing.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pk {

constexpr int k_glyph_px = 64;

struct Glyph {
    uint32_t code = 0;
    int16_t x = 0, y = 0, w = 0, h = 0;  // in the atlas
    int16_t ox = 0, oy = 0;              // from the pen and the top of the line
    int16_t advance = 0;
};

enum class GlyphFace : uint8_t { Regular, Bold, RegularOutline, BoldOutline };
constexpr int k_glyph_faces = 4;

struct GlyphAtlas {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;  // width * height coverage
    int line_height = 0;         // of a line at k_glyph_px, as the native renderer makes it
    int outline_px = 0;          // the outline painted around the outlined faces
    std::vector<Glyph> faces[k_glyph_faces];  // each sorted by code

    // The glyph of `code` in `face`, or the face's '?' (null when even that is missing).
    const Glyph* find(GlyphFace face, uint32_t code) const;
};

// Every character the game's texts use (ASCII, Latin-1 and a few signs).
std::vector<uint32_t> glyph_codes();

std::vector<uint8_t> encode_glyph_atlas(const GlyphAtlas& atlas);
std::optional<GlyphAtlas> decode_glyph_atlas(const std::vector<uint8_t>& bytes);

// The next code point of UTF-8 text at `at` (advanced past it); a malformed byte reads as '?'.
uint32_t next_code_point(std::string_view text, size_t& at);

}  // namespace pk
