/*
 * Finds how many items at the bottom of a frame can be copied from a texture instead of drawn.
 * plan() turns the leading atlas images into prints, and decide() compares them with the last
 * frame's and with those the texture holds. A redraw must be carried out in the same frame,
 * because decide() already counts its items as kept; texture() takes its size from the frame given
 * to decide(), so it is called after plan().
 */
#include "platform/sdl/backdrop.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace pk::sdl {

namespace {

constexpr uint8_t k_settled = 2;  // the same in this frame and the two before

bool same(const Rect& a, const Rect& b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }
bool same(const Affine& a, const Affine& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty && a.z == b.z;
}

}  // namespace

bool Backdrop::Print::operator==(const Print& o) const {
    // Values are compared exactly, and the clip rectangle counts only while clipping is on.
    return sprite == o.sprite && same(world, o.world) && same(rect, o.rect) && color == o.color && fill_method == o.fill_method &&
           fill_amount == o.fill_amount && from_end == o.from_end && flip == o.flip && clipped == o.clipped &&
           (!clipped || same(clip, o.clip));
}

Backdrop::Backdrop(SDL_Renderer* renderer, uint32_t format) : m_renderer(renderer), m_format(format) {
    m_now.reserve(k_longest_run);
    m_last.reserve(k_longest_run);
    m_kept.reserve(k_longest_run);
    m_steady.assign(k_longest_run, 0);
    set_enabled(true);
}

Backdrop::~Backdrop() {
    if (m_texture) SDL_DestroyTexture(m_texture);
}

void Backdrop::set_enabled(bool on) {
    m_enabled = on && m_format != 0;
    m_count = 0;
    m_last.clear();
}

bool Backdrop::print_of(const DrawItem& item, int sprite, Print& out) {
    const auto* image = dynamic_cast<const Image*>(item.graphic);
    if (!image || sprite < 0 || (image->texture && image->texture->width > 0)) return false;
    out.sprite = sprite;
    out.world = item.world;
    out.rect = image->local_rect();
    const Color& c = image->color;
    // The tint is multiplied in, so a change of tint ends the match just as a new image colour
    // does.
    out.color = {c.r * item.tint.r, c.g * item.tint.g, c.b * item.tint.b, c.a * item.tint.a};
    out.fill_method = int(image->fill_method);
    out.fill_amount = image->fill_amount;
    out.from_end = image->fill_from_end;
    out.flip = image->flip_x;
    out.clipped = item.clipped;
    out.clip = item.clip;
    return true;
}

Backdrop::Plan Backdrop::decide(Frame frame) {
    const size_t n = m_now.size();
    size_t common = 0;
    while (common < n && common < m_last.size() && m_now[common] == m_last[common]) ++common;
    if (!(frame == m_frame)) common = 0;
    m_frame = frame;
    // An item new in frame 1 gets 0, then 1, then 2 in frame 3, where it is settled. A changed
    // item also resets those drawn after it.
    for (size_t i = 0; i < n; ++i) m_steady[i] = i < common ? uint8_t(std::min<int>(m_steady[i] + 1, k_settled)) : 0;
    size_t settled = 0;
    while (settled < n && m_steady[settled] >= k_settled) ++settled;
    m_last.swap(m_now);  // m_last now holds this frame's run

    // The count is checked first, since the comparison reads m_count entries of this frame's run.
    const bool kept_holds = m_count > 0 && m_count <= n && frame == m_kept_frame &&
                            std::equal(m_kept.begin(), m_kept.begin() + std::ptrdiff_t(m_count), m_last.begin());
    if (kept_holds && settled <= m_count) return {m_count, false};
    if (settled == 0) {
        m_count = 0;
        return {};
    }
    // With 40 items kept and a change at index 10, settled is 10: the texture is redrawn with 10
    // items and grows again once the rest settle.
    m_kept.assign(m_last.begin(), m_last.begin() + std::ptrdiff_t(settled));
    m_kept_frame = frame;
    m_count = settled;
    return {settled, true};
}

SDL_Texture* Backdrop::texture() {
    if (m_texture && (m_texture_w != m_frame.w || m_texture_h != m_frame.h)) {
        SDL_DestroyTexture(m_texture);
        m_texture = nullptr;
    }
    if (!m_texture) {
        m_texture = SDL_CreateTexture(m_renderer, m_format, SDL_TEXTUREACCESS_TARGET, m_frame.w, m_frame.h);
        if (!m_texture) {
            // Switched off so that creation is not tried again each frame; set_enabled(true)
            // allows another try.
            m_enabled = false;
            m_count = 0;
            return nullptr;
        }
        // The copy must replace the pixels below it, not blend with them.
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
        m_texture_w = m_frame.w;
        m_texture_h = m_frame.h;
    }
    return m_texture;
}

}  // namespace pk::sdl
