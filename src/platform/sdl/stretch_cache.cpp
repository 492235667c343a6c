/*
 * Serves scaled atlas draws from a kept texture or through a reusable scratch one, and returns
 * false when the caller has to draw by itself. begin_frame comes first in each frame: it sets the
 * frame number, resets the clip and sometimes evicts. copy and copy_panel then look up a key of
 * source and target sizes; on a miss, settled decides whether make may build a texture. m_pixels
 * follows what make adds and evict removes. The source surface borrows the atlas's memory, so the
 * atlas must outlive the cache with its buffer unmoved.
 */
#include "platform/sdl/stretch_cache.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace pk::sdl {

namespace {

// Compared with a strict "more than" and only on every 60th frame: with frames counted by one, a
// size last used at frame 10 survives 180 (170 unused) and goes at 240 (230 unused).
constexpr uint64_t k_keep_frames = 180;
constexpr uint64_t k_evict_every = 60;
// Four full 1080 x 1920 screens: every sprite of a screen at its size, with room for a resize.
constexpr size_t k_max_pixels = size_t(4) * 1080 * 1920;

}  // namespace

size_t StretchCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = 1469598103934665603ull;
    for (int v : {k.x, k.y, k.w, k.h, k.dw, k.dh, k.left, k.right, k.top, k.bottom}) h = (h ^ uint32_t(v)) * 1099511628211ull;
    // The low bits of these products depend only on the low bits of the inputs, and settled takes
    // a remainder by 1024, so high bits are folded down.
    return size_t(h ^ (h >> 29));
}

StretchCache::StretchCache(SDL_Renderer* renderer, const TextureAtlas& atlas) : m_renderer(renderer) {
    SDL_RendererInfo info{};
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // The surface reads straight from the atlas buffer, so its size must match the dimensions
    // exactly. Without a surface the cache stays disabled.
    if (m_software && atlas.width > 0 && atlas.rgba.size() == size_t(atlas.width) * size_t(atlas.height) * 4)
        m_atlas_surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(atlas.rgba.data()), atlas.width, atlas.height,
                                                             32, atlas.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (m_atlas_surface) SDL_SetSurfaceBlendMode(m_atlas_surface, SDL_BLENDMODE_NONE);  // pieces are copied into panels as they are
    set_enabled(true);
}

StretchCache::~StretchCache() {
    // The renderer must still exist here, because SDL destroys a renderer's textures along with
    // it.
    for (auto& [key, entry] : m_entries) SDL_DestroyTexture(entry.texture);
    SDL_FreeSurface(m_scratch_surface);
    if (m_scratch) SDL_DestroyTexture(m_scratch);
    SDL_FreeSurface(m_atlas_surface);
}

void StretchCache::begin_frame(uint64_t frame, int target_w, int target_h) {
    m_frame = frame;
    m_target_w = target_w;
    m_target_h = target_h;
    // A clip from the last frame does not carry over, so set_clip has to come after this call.
    m_clip = {0, 0, target_w, target_h};
    if (frame % k_evict_every == 0) evict();
}

// With a target 1080 wide and a clip from x 100 to 500, a 100-wide sprite at x 50 is refused,
// while one at x -10 passes because it crosses the target's edge.
bool StretchCache::whole_stretch(const SDL_Rect& dst) const {
    const Box& clip = m_clip;
    const bool in_clip = dst.x >= clip.x && dst.y >= clip.y && dst.x + dst.w <= clip.x + clip.w && dst.y + dst.h <= clip.y + clip.h;
    const bool off_target = dst.x < 0 || dst.y < 0 || dst.x + dst.w > m_target_w || dst.y + dst.h > m_target_h;
    return in_clip || off_target;
}

bool StretchCache::settled(const Key& key) {
    Sighting& seen = m_seen[KeyHash{}(key) % m_seen.size()];
    // A size first seen in frame 10 settles in frame 11 or 12; in 13 it starts over. A second draw
    // within frame 10 does not count. Keys sharing a slot overwrite each other, which only delays
    // settling, since the whole key is compared.
    if (seen.key == key && seen.frame < m_frame && m_frame - seen.frame <= 2) return true;
    if (!(seen.key == key && seen.frame == m_frame)) seen = {key, m_frame};
    return false;
}

bool StretchCache::copy(const SDL_Rect& src, const SDL_Rect& dst, const SDL_Color& color) {
    if (!m_enabled || dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return false;
    if (src.w == dst.w && src.h == dst.h) return false;  // SDL copies it as it is: nothing to keep
    if (!whole_stretch(dst)) return false;
    // Position and colour are left out of the key, so one texture serves the sprite anywhere and
    // in any tint.
    const Key key{src.x, src.y, src.w, src.h, dst.w, dst.h};
    Entry* entry = nullptr;
    if (auto it = m_entries.find(key); it != m_entries.end()) entry = &it->second;
    else if (settled(key)) entry = make(key, &src, &dst, 1);
    if (!entry) return copy_through_scratch(src, dst, color);
    entry->last_used = m_frame;
    draw(entry->texture, nullptr, dst, color);
    return true;
}

bool StretchCache::copy_panel(const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect* pieces_src, const SDL_Rect* pieces_dst,
                              const SDL_Color& color) {
    if (!m_enabled || dst.w <= 0 || dst.h <= 0) return false;
    const Box& clip = m_clip;
    // Stricter than whole_stretch: a panel crossing the target's edge is refused too.
    if (dst.x < clip.x || dst.y < clip.y || dst.x + dst.w > clip.x + clip.w || dst.y + dst.h > clip.y + clip.h) return false;
    if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > m_target_w || dst.y + dst.h > m_target_h) return false;
    // Pieces 0, 2 and 6 are the top-left, top-right and bottom-left corners, which give all four
    // insets.
    const Key key{src.x, src.y, src.w, src.h, dst.w, dst.h, pieces_dst[0].w, pieces_dst[2].w, pieces_dst[0].h, pieces_dst[6].h};
    Entry* entry = nullptr;
    if (auto it = m_entries.find(key); it != m_entries.end()) entry = &it->second;
    else if (settled(key)) entry = make(key, pieces_src, pieces_dst, 9);
    if (!entry) return false;
    entry->last_used = m_frame;
    draw(entry->texture, nullptr, dst, color);
    return true;
}

void StretchCache::draw(SDL_Texture* texture, const SDL_Rect* part, const SDL_Rect& dst, const SDL_Color& color) {
    // Colour and alpha settings stay on a texture, so each draw sets both or it would inherit the
    // previous tint.
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopy(m_renderer, texture, part, &dst);
}

bool StretchCache::copy_through_scratch(const SDL_Rect& src, const SDL_Rect& dst, const SDL_Color& color) {
    // Also taken when there is no scratch yet, as its size is then 0 and copy lets through only
    // positive sizes. A width of 65 becomes 128, and 64 stays 64.
    if (dst.w > m_scratch_w || dst.h > m_scratch_h) {
        // Grown in steps, so a sprite that swells a pixel a frame does not remake it each frame.
        const int w = std::max(m_scratch_w, (dst.w + 63) / 64 * 64), h = std::max(m_scratch_h, (dst.h + 63) / 64 * 64);
        SDL_FreeSurface(m_scratch_surface);
        m_scratch_surface = nullptr;
        if (m_scratch) SDL_DestroyTexture(m_scratch);
        m_scratch = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        // Zero after a failure, so the next call tries again.
        m_scratch_w = m_scratch ? w : 0;
        m_scratch_h = m_scratch ? h : 0;
        if (!m_scratch) return false;
        SDL_SetTextureBlendMode(m_scratch, SDL_BLENDMODE_BLEND);
    }
    // Locking waits for the copies already queued from the scratch texture to be drawn.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_scratch, nullptr, &pixels, &pitch) != 0) return false;
    // The surface only wraps the locked memory, so it is rebuilt whenever a lock returns another
    // address or pitch.
    if (!m_scratch_surface || m_scratch_surface->pixels != pixels || m_scratch_surface->pitch != pitch) {
        SDL_FreeSurface(m_scratch_surface);
        m_scratch_surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, m_scratch_w, m_scratch_h, 32, pitch, SDL_PIXELFORMAT_ABGR8888);
    }
    const SDL_Rect part{0, 0, dst.w, dst.h};
    const bool stretched = m_scratch_surface && SDL_SoftStretchLinear(m_atlas_surface, &src, m_scratch_surface, &part) == 0;
    // Unlocked before the result is checked, so a failed stretch does not leave the texture
    // locked.
    SDL_UnlockTexture(m_scratch);
    if (!stretched) return false;
    draw(m_scratch, &part, dst, color);
    return true;
}

// Stretches (or, where the size is the same, copies) each piece into one surface as SDL would
// into a surface of its own, then keeps that as a texture.
StretchCache::Entry* StretchCache::make(const Key& key, const SDL_Rect* pieces_src, const SDL_Rect* pieces_dst, int pieces) {
    const size_t pixels = size_t(key.dw) * size_t(key.dh);
    // Nothing is evicted to make room: when full, new sizes are refused until evict frees some.
    if (m_pixels + pixels > k_max_pixels) return nullptr;
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, key.dw, key.dh, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!made) return nullptr;
    bool ok = true;
    for (int i = 0; i < pieces && ok; ++i) {
        const SDL_Rect &from = pieces_src[i], &to = pieces_dst[i];
        // A panel with a zero inset has empty pieces; they are skipped rather than failing the
        // whole panel.
        if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) continue;
        // Moves target positions into the surface: with piece 0 at x 100, a piece at 130 lands at
        // 30.
        SDL_Rect at{to.x - pieces_dst[0].x, to.y - pieces_dst[0].y, to.w, to.h};
        if (from.w == to.w && from.h == to.h) ok = SDL_BlitSurface(m_atlas_surface, &from, made, &at) == 0;
        else ok = SDL_SoftStretchLinear(m_atlas_surface, &from, made, &at) == 0;
    }
    SDL_Texture* texture = nullptr;
    if (ok) {
        texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, key.dw, key.dh);
        if (texture) {
            SDL_UpdateTexture(texture, nullptr, made->pixels, made->pitch);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    }
    SDL_FreeSurface(made);
    if (!texture) return nullptr;
    m_pixels += pixels;
    // Callers get here only after a failed lookup, so emplace inserts; with a key already present
    // the new texture would be lost.
    return &m_entries.emplace(key, Entry{texture, m_frame}).first->second;
}

void StretchCache::evict() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (m_frame - it->second.last_used > k_keep_frames) {
            // Must subtract the same product make added, and before erase, which ends the key's
            // life.
            m_pixels -= size_t(it->first.dw) * size_t(it->first.dh);
            SDL_DestroyTexture(it->second.texture);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace pk::sdl
