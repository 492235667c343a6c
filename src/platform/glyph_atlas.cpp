/*
 * Turns a glyph atlas into a flat run of bytes and back, and walks UTF-8 text into the codes that
 * are looked up in a face's glyph list. The encoder and the decoder must handle the same fields in
 * the same order, since nothing in the bytes names them. The lookup is a binary search, so the
 * decoder refuses a face that is not sorted by code.
 */
#include "platform/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace pk {

namespace {

constexpr char k_magic[8] = {'P', 'K', 'G', 'L', 'Y', 'P', 'H', '1'};

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
// Low byte first, through uint16_t so a negative offset keeps its bits: -3 is 0xFFFD, written FD
// FF, and i16() turns it back into -3.
void put16(std::vector<uint8_t>& out, int16_t v) {
    out.push_back(uint8_t(uint16_t(v)));
    out.push_back(uint8_t(uint16_t(v) >> 8));
}

// A read past the end returns 0 and leaves ok false from then on, so the decoder can read several
// fields and test ok once.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    bool ok = true;
    uint32_t u32() {
        if (bytes.size() - at < 4 || at > bytes.size()) { ok = false; return 0; }
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(bytes[at++]) << (8 * i);
        return v;
    }
    int16_t i16() {
        if (bytes.size() - at < 2 || at > bytes.size()) { ok = false; return 0; }
        uint16_t v = uint16_t(bytes[at] | (bytes[at + 1] << 8));
        at += 2;
        return int16_t(v);
    }
};

}  // namespace

const Glyph* GlyphAtlas::find(GlyphFace face, uint32_t code) const {
    const auto& list = faces[size_t(face)];
    for (uint32_t c : {code, uint32_t('?')}) {
        auto it = std::lower_bound(list.begin(), list.end(), c, [](const Glyph& g, uint32_t v) { return g.code < v; });
        if (it != list.end() && it->code == c) return &*it;
    }
    return nullptr;
}

std::vector<uint32_t> glyph_codes() {
    std::vector<uint32_t> codes;
    for (uint32_t c = 32; c < 127; ++c) codes.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) codes.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x2190u, 0x2192u, 0x2212u, 0x2605u})
        codes.push_back(c);
    return codes;
}

std::vector<uint8_t> encode_glyph_atlas(const GlyphAtlas& atlas) {
    std::vector<uint8_t> out(k_magic, k_magic + sizeof k_magic);
    put32(out, uint32_t(atlas.width));
    put32(out, uint32_t(atlas.height));
    put32(out, uint32_t(atlas.line_height));
    put32(out, uint32_t(atlas.outline_px));
    for (const auto& face : atlas.faces) {
        put32(out, uint32_t(face.size()));
        for (const Glyph& g : face) {
            put32(out, g.code);
            for (int16_t v : {g.x, g.y, g.w, g.h, g.ox, g.oy, g.advance}) put16(out, v);
        }
    }
    out.insert(out.end(), atlas.alpha.begin(), atlas.alpha.end());
    return out;
}

std::optional<GlyphAtlas> decode_glyph_atlas(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < sizeof k_magic || std::memcmp(bytes.data(), k_magic, sizeof k_magic) != 0) return std::nullopt;
    Reader r{bytes, sizeof k_magic};
    GlyphAtlas atlas;
    atlas.width = int(r.u32());
    atlas.height = int(r.u32());
    atlas.line_height = int(r.u32());
    atlas.outline_px = int(r.u32());
    if (!r.ok || atlas.width <= 0 || atlas.height <= 0 || atlas.width > 8192 || atlas.height > 8192) return std::nullopt;
    for (auto& face : atlas.faces) {
        const uint32_t count = r.u32();
        // The count is bounded before the resize, so a damaged one cannot ask for gigabytes.
        if (!r.ok || count > 65536) return std::nullopt;
        face.resize(count);
        for (Glyph& g : face) {
            g.code = r.u32();
            g.x = r.i16(); g.y = r.i16(); g.w = r.i16(); g.h = r.i16();
            g.ox = r.i16(); g.oy = r.i16(); g.advance = r.i16();
            // The sums are done in int, so two int16_t values cannot overflow. Zeros from a failed
            // read can pass here; the ok test after the loop catches them.
            if (g.x < 0 || g.y < 0 || g.w < 0 || g.h < 0 || g.x + g.w > atlas.width || g.y + g.h > atlas.height) return std::nullopt;
        }
        if (!r.ok || !std::is_sorted(face.begin(), face.end(), [](const Glyph& a, const Glyph& b) { return a.code < b.code; }))
            return std::nullopt;
    }
    const size_t pixels = size_t(atlas.width) * size_t(atlas.height);
    if (bytes.size() - r.at != pixels) return std::nullopt;
    atlas.alpha.assign(bytes.begin() + std::ptrdiff_t(r.at), bytes.end());
    return atlas;
}

// `at` must lie inside the text. Each call moves it by at least one byte, so a loop over the text
// ends.
uint32_t next_code_point(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return uint8_t(text[i]); };
    const uint8_t b = byte(at);
    if (b < 0x80) { ++at; return b; }
    const int extra = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || at + size_t(extra) >= text.size()) { ++at; return '?'; }
    // Keeps the lead byte's payload bits: for E2 80 99 extra is 2, the mask is 0x0F, and the code
    // grows from 0x2 to 0x80 to 0x2019.
    uint32_t code = uint32_t(b & (0x3F >> extra));
    for (int i = 1; i <= extra; ++i) {
        const uint8_t c = byte(at + size_t(i));
        // Only the lead byte is skipped, so the byte that broke the sequence is read again on its
        // own: E2 41 42 gives '?', 'A', 'B'.
        if ((c >> 6) != 2) { ++at; return '?'; }
        code = (code << 6) | (c & 0x3F);
    }
    at += size_t(extra) + 1;
    return code;
}

}  // namespace pk
