/*
 * Turns a list of draw items into SDL render calls, working from world units to output pixels
 * through the frame's viewport. A frame first looks for the topmost item that covers the viewport
 * and starts there, then lets the backdrop reuse a kept texture for the leading items, and draws
 * the rest in list order, so later items lie on top. Upright atlas copies go through the stretch
 * cache first and fall back to SDL when it declines. Viewport, scale, target size and frame number
 * are set at the start of a frame and read by the helpers, so those must run inside it. Textures
 * and fonts are made on first use and kept in maps.
 */
#include "platform/sdl/sdl_drawer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/animator.h"
#include "platform/log.h"
#include "platform/sprites.h"

namespace pk::sdl {

namespace {

// Eviction runs on frames divisible by 60, so a text can outlive this limit a little: last used on
// frame 10, it survives the check on frame 180 (170 frames old) and goes on frame 240 (230 frames
// old).
constexpr uint64_t k_text_keep_frames = 180;

Uint8 to8(float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The pixel format the software renderer draws in: a window's surface, or the surface the caller
// gave an offscreen renderer. 0 for other renderers, which draw on their own terms.
uint32_t output_format(SDL_Renderer* renderer, uint32_t surface_format) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return 0;
    // An offscreen renderer has no window, so it falls through to the format its caller passed in.
    if (SDL_Window* window = SDL_RenderGetWindow(renderer))
        if (SDL_Surface* surface = SDL_GetWindowSurface(window)) return surface->format->format;
    return surface_format;
}

// SDL draws a copy turned by a whole number of turns and not mirrored as a plain copy.
bool upright(float angle_deg, bool flip) {
    // Turns must survive the trip through int unchanged: 720 degrees is 2 turns and counts as
    // upright, 90 degrees is 0.25 and does not. Negative zero, which the angle formulas can
    // produce, compares equal to zero.
    const double turns = double(angle_deg) / 360;
    return !flip && double(int(turns)) == turns;
}

}  // namespace

size_t Drawer::TextKeyHash::operator()(const TextKey& k) const {
    // Mixes the same four fields that equality compares. A collision costs only an extra
    // comparison, because the map still checks the whole key.
    return std::hash<std::string>()(k.text) ^ (size_t(k.px) * 2654435761u) ^ (k.bold ? 0x9e37 : 0) ^ (size_t(k.outline) * 0x7f4a);
}

// The renderer and atlas are borrowed and must outlive the drawer. Missing fonts or a failed atlas
// texture are logged and not fatal: the drawing methods test for them and skip what they cannot
// draw.
Drawer::Drawer(SDL_Renderer* renderer, const TextureAtlas& atlas, uint32_t surface_format)
    : m_renderer(renderer), m_atlas(atlas), m_backdrop(renderer, output_format(renderer, surface_format)) {
    if (!TTF_WasInit() && TTF_Init() != 0) log_line(std::string("text disabled: ") + TTF_GetError());
    m_font_regular_path = find_font("DejaVuSans.ttf");
    m_font_bold_path = find_font("DejaVuSans-Bold.ttf");
    if (!fonts_loaded()) log_line("text disabled: DejaVu fonts not found (install fonts-dejavu-core)");
    if (atlas.width > 0) {
        m_atlas_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, atlas.width, atlas.height);
        if (m_atlas_texture) {
            // The pixels are uploaded once here; the pitch is four bytes per pixel times the atlas
            // width.
            SDL_UpdateTexture(m_atlas_texture, nullptr, atlas.rgba.data(), atlas.width * 4);
            SDL_SetTextureBlendMode(m_atlas_texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(m_atlas_texture, SDL_ScaleModeLinear);
        } else {
            log_line(std::string("atlas texture failed: ") + SDL_GetError());
        }
    }
}

// Must run while the renderer still exists, since destroying a renderer also frees the textures
// made with it.
Drawer::~Drawer() {
    for (auto& [k, t] : m_texts) SDL_DestroyTexture(t.texture);
    for (auto& [k, p] : m_pictures) SDL_DestroyTexture(p.texture);
    for (auto& [k, f] : m_fonts) TTF_CloseFont(f);
    if (m_atlas_texture) SDL_DestroyTexture(m_atlas_texture);
}

int Drawer::atlas_index(int sprite) { return m_slots.index(sprite); }

float Drawer::px(float x) const { return ViewMap(m_vp).px(x); }
float Drawer::py(float y) const { return ViewMap(m_vp).py(y); }

// Only the centre goes through the full transform; the size is just scaled. The result is
// therefore the unturned rectangle, which callers let SDL turn about its centre. At 96 pixels per
// unit, a 2 x 1 rect at scale 1 becomes 192 x 96 pixels around the mapped centre.
SDL_FRect Drawer::placed(const Affine& m, float x0, float y0, float x1, float y1) const {
    Vec2 scale = m.scale();
    Vec3 centre = m.apply({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0});
    float w = (x1 - x0) * scale.x * m_ppu, h = (y1 - y0) * scale.y * m_ppu;
    return {px(centre.x) - w * 0.5f, py(centre.y) - h * 0.5f, w, h};
}

// Scans a sprite's alpha once and remembers the answer, as the atlas pixels are taken not to
// change. The index must be a valid atlas index; the caller rules out negative ones.
bool Drawer::sprite_opaque(int index) {
    if (m_opaque.size() != m_atlas.rects.size()) m_opaque.assign(m_atlas.rects.size(), -1);
    int8_t& known = m_opaque[size_t(index)];
    if (known < 0) {
        const AtlasRect& r = m_atlas.rects[size_t(index)];
        // A pixel buffer of unexpected size counts as not opaque, which also keeps the scan below
        // from reading past its end.
        known = m_atlas.rgba.size() == size_t(m_atlas.width) * size_t(m_atlas.height) * 4;
        for (int y = r.y; known && y < r.y + r.h; ++y) {
            const uint8_t* row = m_atlas.rgba.data() + (size_t(y) * size_t(m_atlas.width) + size_t(r.x)) * 4;
            for (int x = 0; x < r.w; ++x)
                if (row[size_t(x) * 4 + 3] != 255) { known = 0; break; }
        }
    }
    return known == 1;
}

// An unclipped, unrotated, unfilled and unsliced image of an opaque sprite at full alpha that
// covers the whole area: blending leaves nothing of what lies under it. Covered both as drawn
// (floats) and after the software renderer truncates the rectangle to whole pixels.
bool Drawer::hides_all_below(const DrawItem& item, const SDL_Rect& area) {
    if (item.particles || item.clipped || !m_atlas_texture) return false;
    const auto* image = dynamic_cast<const Image*>(item.graphic);
    if (!image || (image->texture && image->texture->width > 0) || image->fill_method != FillMethod::None || image->flip_x ||
        image->fill_amount <= 0)
        return false;
    // Alpha is tested after rounding to 8 bits, as that is what gets blended. A nonzero b means
    // the item is turned, and an a that is not positive means it is mirrored or flat.
    if (to8(mul(image->color, item.tint).a) != 255 || item.world.b != 0 || !(item.world.a > 0)) return false;
    const int index = atlas_index(item.sprite);
    if (index < 0) return false;
    const AtlasRect& sr = m_atlas.rects[size_t(index)];
    if ((sr.border_l | sr.border_r | sr.border_t | sr.border_b) != 0) return false;
    const Rect lr = image->local_rect();
    const SDL_FRect d = placed(item.world, lr.x0, lr.y0, lr.x1, lr.y1);
    const int right = area.x + area.w, bottom = area.y + area.h;
    if (!(d.x <= float(area.x) && d.y <= float(area.y) && d.x + d.w >= float(right) && d.y + d.h >= float(bottom))) return false;
    const int ix = int(d.x), iy = int(d.y);
    // Truncating position and size separately can lose a pixel. With an area from 10 to 550, x =
    // 9.5 and width 540.9 reach 550.4 in floats, but 9 + 540 = 549 leaves the last column bare, so
    // the item is refused.
    if (ix > area.x || iy > area.y || ix + int(d.w) < right || iy + int(d.h) < bottom) return false;
    // The pixel scan comes last, so sprites that fail the cheaper tests are not scanned.
    return sprite_opaque(index);
}

void Drawer::draw(const std::vector<DrawItem>& items, Viewport vp) {
    // Advanced before anything is drawn, because text textures are stamped with this number and
    // eviction measures their age by it.
    ++m_frame;
    m_vp = vp;
    m_ppu = float(vp.h) / k_camera_height;
    SDL_GetRendererOutputSize(m_renderer, &m_target_w, &m_target_h);
    m_stretch.begin_frame(m_frame, m_target_w, m_target_h);
    const SDL_Rect area{vp.x, vp.y, vp.w, vp.h};
    size_t first = 0;
    // Walks from the top of the list down, so the first hit hides the most. The decrement inside
    // the condition lets the unsigned index stop at zero and makes an empty list skip the loop.
    for (size_t i = items.size(); i-- > 0;)
        if (hides_all_below(items[i], area)) {
            first = i;
            break;
        }
    m_hidden = first;
    const Backdrop::Plan plan =
        m_backdrop.plan(items, first, vp, m_target_w, m_target_h, [this](int sprite) { return atlas_index(sprite); });
    size_t from = first;
    if (plan.items > 0) {
        SDL_Texture* kept = m_backdrop.texture();
        bool ready = kept != nullptr;
        // The kept texture is repainted only when the plan asks for it. If it cannot be made the
        // render target, ready turns false, the backdrop is forgotten and the items are drawn
        // straight to the output instead.
        if (ready && plan.redraw) {
            ready = SDL_SetRenderTarget(m_renderer, kept) == 0;
            if (ready) {
                clear(area);
                draw_range(items, first, first + plan.items, area);
                SDL_SetRenderTarget(m_renderer, nullptr);
            }
        }
        if (ready) {
            // The kept picture spans the whole output, bars included, so a clip left over from
            // earlier drawing would cut it.
            set_clip(nullptr);
            SDL_RenderCopy(m_renderer, kept, nullptr, nullptr);
            from = first + plan.items;
        } else {
            m_backdrop.forget();
        }
    }
    // Still equal to first means no kept picture was copied. When one was, it already holds the
    // cleared background, and clearing now would wipe it out.
    if (from == first) clear(area);
    draw_range(items, from, items.size(), area);
    set_clip(nullptr);
    if (m_frame % 60 == 0) evict_texts();
}

// Blackens the whole target, then fills the viewport with the background colour, so bars outside
// the viewport stay black. The clip is lifted first because it would limit the fill.
void Drawer::clear(const SDL_Rect& area) {
    set_clip(nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_SetRenderDrawColor(m_renderer, 0x14, 0x16, 0x22, 255);
    SDL_RenderFillRect(m_renderer, &area);
}

void Drawer::draw_range(const std::vector<DrawItem>& items, size_t begin, size_t end, const SDL_Rect& area) {
    for (size_t i = begin; i < end; ++i) {
        const DrawItem& item = items[i];
        if (item.clipped) {
            // World y grows upwards and pixel y downwards, so the clip's upper edge y1 gives the
            // pixel top. Sizes are rounded up so that a fractional clip is not narrowed.
            SDL_Rect r{int(px(item.clip.x0)), int(py(item.clip.y1)), int(std::ceil(px(item.clip.x1) - px(item.clip.x0))),
                       int(std::ceil(py(item.clip.y0) - py(item.clip.y1)))};
            SDL_Rect clip;
            // A clip wholly outside the viewport leaves nothing to show, so the item is skipped.
            if (!SDL_IntersectRect(&r, &area, &clip)) continue;
            set_clip(&clip);
        } else {
            set_clip(&area);
        }
        if (item.particles) { draw_particles(item); continue; }
        if (auto* img = dynamic_cast<const Image*>(item.graphic)) draw_image(item, *img);
        else if (auto* txt = dynamic_cast<const Text*>(item.graphic)) draw_text(item, *txt);
        else if (auto* line = dynamic_cast<const LineRenderer*>(item.graphic)) draw_line(item, *line);
    }
}

// Clip changes must go through here: the stretch cache draws by its own account of the clip, and
// setting SDL's alone would let the two disagree. Null means the whole output.
void Drawer::set_clip(const SDL_Rect* clip) {
    SDL_RenderSetClipRect(m_renderer, clip);
    if (clip) m_stretch.set_clip(clip->x, clip->y, clip->w, clip->h);
    else m_stretch.set_clip(0, 0, m_target_w, m_target_h);
}

void Drawer::copy_atlas(const SDL_Rect& src, const SDL_FRect& dst, Color c) {
    const SDL_Color color{to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
    // SDL leaves out a copy that misses the output as given in floats, then draws it truncated.
    const SDL_FRect target{0, 0, float(m_target_w), float(m_target_h)};
    if (!SDL_HasIntersectionF(&dst, &target)) return;
    // Conversion to int drops the fraction, so 10.7 becomes 10, matching how the software renderer
    // places a copy.
    const SDL_Rect whole{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    if (m_stretch.copy(src, whole, color)) return;
    // The atlas texture is shared and keeps its last modulation, so colour and alpha are set again
    // before each direct copy.
    SDL_SetTextureColorMod(m_atlas_texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(m_atlas_texture, color.a);
    SDL_RenderCopyF(m_renderer, m_atlas_texture, &src, &dst);
}

void Drawer::blit(int sprite, float cx, float cy, float w, float h, float angle, Color c, bool flip) {
    int index = atlas_index(sprite);
    // Alpha of 0.002 is about half a step out of 255, so what is skipped here would hardly show.
    if (index < 0 || !m_atlas_texture || c.a <= 0.002f) return;
    const auto& r = m_atlas.rects[size_t(index)];
    SDL_Rect src{r.x, r.y, r.w, r.h};
    SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    if (upright(angle, flip)) {
        copy_atlas(src, dst, c);
        return;
    }
    SDL_SetTextureColorMod(m_atlas_texture, to8(c.r), to8(c.g), to8(c.b));
    SDL_SetTextureAlphaMod(m_atlas_texture, to8(c.a));
    SDL_RenderCopyExF(m_renderer, m_atlas_texture, &src, &dst, angle, nullptr, flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void Drawer::draw_picture(const DrawItem& item, const Image& image) {
    const Bitmap* bitmap = image.texture.get();
    auto it = m_pictures.find(bitmap);
    // The map key is a bare address, which a new bitmap may reuse after the old one is freed. The
    // expired weak pointer reveals that case, so the old picture is not shown for the new bitmap.
    if (it == m_pictures.end() || it->second.bitmap.expired()) {
        if (it != m_pictures.end()) SDL_DestroyTexture(it->second.texture);
        SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                           bitmap->width, bitmap->height);
        if (!t) return;
        SDL_UpdateTexture(t, nullptr, bitmap->rgba.data(), bitmap->width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        it = m_pictures.insert_or_assign(bitmap, Picture{image.texture, t}).first;
    }
    Color c = mul(image.color, item.tint);
    if (c.a <= 0.002f) return;
    const Affine& m = item.world;
    Vec2 scale = m.scale();
    // Negated because world y points up while SDL turns clockwise on a y-down screen: a = 0, b = 1
    // gives -90, an anticlockwise quarter turn.
    float angle = -std::atan2(m.b, m.a) * 180.f / 3.14159265f;
    Rect lr = image.local_rect();
    Vec3 centre = m.apply({(lr.x0 + lr.x1) * 0.5f, (lr.y0 + lr.y1) * 0.5f, 0});
    float w = (lr.x1 - lr.x0) * scale.x * m_ppu, h = (lr.y1 - lr.y0) * scale.y * m_ppu;
    SDL_FRect dst{px(centre.x) - w * 0.5f, py(centre.y) - h * 0.5f, w, h};
    SDL_SetTextureColorMod(it->second.texture, to8(c.r), to8(c.g), to8(c.b));
    SDL_SetTextureAlphaMod(it->second.texture, to8(c.a));
    SDL_RenderCopyExF(m_renderer, it->second.texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
}

// Run-time pictures take precedence over the atlas sprite. Otherwise a partial radial fill becomes
// a triangle fan, a bordered sprite without a fill is cut into nine pieces, and the rest is one
// copy of a possibly cropped rectangle.
void Drawer::draw_image(const DrawItem& item, const Image& image) {
    if (image.texture && image.texture->width > 0) {
        draw_picture(item, image);
        return;
    }
    int index = atlas_index(item.sprite);
    if (index < 0 || !m_atlas_texture) return;
    Color c = mul(image.color, item.tint);
    if (c.a <= 0.002f || image.fill_amount <= 0) return;
    const auto& sr = m_atlas.rects[size_t(index)];
    const Affine& m = item.world;
    float angle = -std::atan2(m.b, m.a) * 180.f / 3.14159265f;
    Rect lr = image.local_rect();
    float fill = std::clamp(image.fill_amount, 0.f, 1.f);

    // This modulation serves the turned or mirrored copy below. The radial fan carries its colour
    // in its vertices, and copy_atlas sets its own.
    SDL_SetTextureColorMod(m_atlas_texture, to8(c.r), to8(c.g), to8(c.b));
    SDL_SetTextureAlphaMod(m_atlas_texture, to8(c.a));

    if (image.fill_method == FillMethod::Radial && fill < 1) {
        // A fan of triangles from the centre, clockwise from the top.
        float hw = (lr.x1 - lr.x0) * 0.5f, hh = (lr.y1 - lr.y0) * 0.5f;
        constexpr int k_segments = 48;
        // Rounds up so the partial last wedge is included: a fill of 0.3 needs 14.4 segments, so
        // 15 are made, and the last one is cut at 0.3 instead of ending at 15/48 = 0.3125.
        int segs = std::max(1, int(std::ceil(fill * k_segments)));
        std::vector<SDL_Vertex> verts;
        verts.reserve(size_t(segs) * 3);
        SDL_Color col{to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
        auto vertex = [&](float u, float v) {  // u, v in [-1, 1] of the rect
            Vec3 w = m.apply({(lr.x0 + lr.x1) * 0.5f + u * hw, (lr.y0 + lr.y1) * 0.5f + v * hh, 0});
            float tu = (float(sr.x) + (u * 0.5f + 0.5f) * float(sr.w)) / float(m_atlas.width);
            // Atlas rows run downwards, so v is flipped: v = 1, the top of the rect, maps to the
            // sprite's first row.
            float tv = (float(sr.y) + (0.5f - v * 0.5f) * float(sr.h)) / float(m_atlas.height);
            return SDL_Vertex{{px(w.x), py(w.y)}, col, {tu, tv}};
        };
        for (int i = 0; i < segs; ++i) {
            float a0 = float(i) / k_segments, a1 = std::min(fill, float(i + 1) / k_segments);
            Vec2 d0 = radial_edge(a0), d1 = radial_edge(a1);
            verts.push_back(vertex(0, 0));
            verts.push_back(vertex(d0.x, d0.y));
            verts.push_back(vertex(d1.x, d1.y));
        }
        SDL_RenderGeometry(m_renderer, m_atlas_texture, verts.data(), int(verts.size()), nullptr, 0);
        return;
    }

    // Horizontal and vertical fills crop the rect and the source alike.
    const FillCrop crop = fill_crop(image, lr);
    const float su0 = crop.u0, su1 = crop.u1, sv0 = crop.v0, sv1 = crop.v1;
    const SDL_FRect placement = placed(m, crop.rect.x0, crop.rect.y0, crop.rect.x1, crop.rect.y1);
    float w = placement.w, h = placement.h;
    SDL_RendererFlip flip = image.flip_x ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;

    bool nine = (sr.border_l | sr.border_r | sr.border_t | sr.border_b) != 0 && image.fill_method == FillMethod::None;
    if (!nine) {
        // A thin fill can truncate to zero source pixels, such as 0.01 of a 40-pixel sprite; at
        // least one is kept so that the sliver still has something to sample.
        SDL_Rect src{sr.x + int(su0 * float(sr.w)), sr.y + int(sv0 * float(sr.h)), std::max(1, int((su1 - su0) * float(sr.w))),
                     std::max(1, int((sv1 - sv0) * float(sr.h)))};
        if (upright(angle, image.flip_x)) copy_atlas(src, placement, c);
        else SDL_RenderCopyExF(m_renderer, m_atlas_texture, &src, &placement, angle, nullptr, flip);
        return;
    }
    // Nine-slice: corners keep their size (one atlas pixel per canvas unit at 1080 x 1920).
    float unit = float(m_vp.h) / k_canvas_height;
    float bl = float(sr.border_l) * unit, br = float(sr.border_r) * unit, bt = float(sr.border_t) * unit, bb = float(sr.border_b) * unit;
    // Shrinks the borders together when the panel is too small for them: two 30-pixel borders on a
    // 40-pixel width give k = 2/3, so each becomes 20 and the middle vanishes. The inner max
    // avoids dividing by zero when one direction has no borders.
    float k = std::min({1.f, w / std::max(1.f, bl + br), h / std::max(1.f, bt + bb)});
    bl *= k; br *= k; bt *= k; bb *= k;
    float left = placement.x, top = placement.y;
    int sx[4] = {sr.x, sr.x + sr.border_l, sr.x + sr.w - sr.border_r, sr.x + sr.w};
    int sy[4] = {sr.y, sr.y + sr.border_t, sr.y + sr.h - sr.border_b, sr.y + sr.h};
    // Whole pixels, so the nine pieces meet without seams.
    int dx[4] = {int(std::lround(left)), int(std::lround(left + bl)), int(std::lround(left + w - br)), int(std::lround(left + w))};
    int dy[4] = {int(std::lround(top)), int(std::lround(top + bt)), int(std::lround(top + h - bb)), int(std::lround(top + h))};
    SDL_Rect pieces_src[9], pieces_dst[9];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            pieces_src[row * 3 + col] = {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            pieces_dst[row * 3 + col] = {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
        }
    const SDL_Rect whole_src{sr.x, sr.y, sr.w, sr.h}, whole_dst{dx[0], dy[0], dx[3] - dx[0], dy[3] - dy[0]};
    // The cache gets the panel as a whole along with its pieces; when it declines, the pieces are
    // drawn one by one.
    if (m_stretch.copy_panel(whole_src, whole_dst, pieces_src, pieces_dst, {to8(c.r), to8(c.g), to8(c.b), to8(c.a)})) return;
    for (int i = 0; i < 9; ++i) {
        const SDL_Rect &src = pieces_src[i], &dst = pieces_dst[i];
        // Pieces are empty where a border is zero or the shrunken corners leave no middle.
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
        copy_atlas(src, SDL_FRect{float(dst.x), float(dst.y), float(dst.w), float(dst.h)}, c);
    }
}

TTF_Font* Drawer::font(int px_size, bool bold, int outline_px) {
    // The outline has 64 values in the key, so a larger one would run into the next font size.
    // Size 20, outline 3, bold gives (1280 + 3) * 2 + 1 = 2567.
    outline_px = std::clamp(outline_px, 0, 63);
    int key = (px_size * 64 + outline_px) * 2 + (bold ? 1 : 0);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second;
    const std::string& path = bold ? m_font_bold_path : m_font_regular_path;
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), px_size);
    // The outline is a setting of the font object itself, which is why each thickness gets its own
    // opened font.
    if (f && outline_px > 0) TTF_SetFontOutline(f, outline_px);
    // A failed open is stored as null too, so a missing font is not looked for on disk again for
    // each text.
    m_fonts[key] = f;
    return f;
}

// The returned pointer stays good while more texts are added, since the map does not move its
// elements; eviction is what ends it, and that runs after the frame's items are drawn.
const Drawer::TextTexture* Drawer::text_texture(const std::string& s, int px_size, bool bold, int outline_px) {
    TextKey key{s, px_size, bold, outline_px};
    auto it = m_texts.find(key);
    if (it != m_texts.end()) {
        it->second.last_used = m_frame;
        return &it->second;
    }
    TTF_Font* f = font(px_size, bold, outline_px);
    if (!f) return nullptr;
    // Rendered in white so that colour modulation can give it any colour, which keeps colour out
    // of the cache key: a text that fades or changes tint reuses one texture.
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    TextTexture t;
    t.texture = SDL_CreateTextureFromSurface(m_renderer, surf);
    t.w = surf->w;
    t.h = surf->h;
    t.last_used = m_frame;
    SDL_FreeSurface(surf);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return &m_texts.emplace(std::move(key), t).first->second;
}

void Drawer::evict_texts() {
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        if (it->second.bitmap.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = m_pictures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        if (m_frame - it->second.last_used > k_text_keep_frames) {
            SDL_DestroyTexture(it->second.texture);
            it = m_texts.erase(it);
        } else {
            ++it;
        }
    }
}

void Drawer::draw_text(const DrawItem& item, const Text& text) {
    if (text.text.empty()) return;
    Color c = mul(text.color, item.tint);
    if (c.a <= 0.002f) return;
    ViewMap view(m_vp);
    // Layout measures each line by making its real texture, so the sizes match what is drawn and
    // the loop below finds those textures in the cache.
    place_text(item.world, text, view,
               [&](std::string_view line, int size_px, bool bold, int& w, int& h) {
                   const TextTexture* t = text_texture(std::string(line), size_px, bold, 0);
                   if (!t) return false;
                   w = t->w, h = t->h;
                   return true;
               },
               m_placed);
    for (const TextLine& line : m_placed.lines) {
        const std::string s(line.text);
        const TextTexture* t = text_texture(s, m_placed.size_px, text.bold, 0);
        if (!t) continue;
        const SDL_FRect dst{line.rect.x, line.rect.y, line.rect.w, line.rect.h};
        if (m_placed.outline_px > 0) {
            if (const TextTexture* o = text_texture(s, m_placed.size_px, text.bold, m_placed.outline_px)) {
                float ow = float(o->w) * line.shrink, oh = float(o->h) * line.shrink;
                // The outline texture is larger than the fill, so it is centred on it: 106 pixels
                // against 100 starts 3 pixels further left. It is drawn first, leaving the fill on
                // top.
                SDL_FRect od{dst.x - (ow - dst.w) * 0.5f, dst.y - (oh - dst.h) * 0.5f, ow, oh};
                SDL_SetTextureColorMod(o->texture, to8(text.outline.r), to8(text.outline.g), to8(text.outline.b));
                // Multiplied by the fill's alpha so that the outline fades together with the text.
                SDL_SetTextureAlphaMod(o->texture, to8(text.outline.a * c.a));
                SDL_RenderCopyF(m_renderer, o->texture, nullptr, &od);
            }
        }
        SDL_SetTextureColorMod(t->texture, to8(c.r), to8(c.g), to8(c.b));
        SDL_SetTextureAlphaMod(t->texture, to8(c.a));
        SDL_RenderCopyF(m_renderer, t->texture, nullptr, &dst);
    }
}

void Drawer::draw_line(const DrawItem& item, const LineRenderer& line) {
    if (line.points.size() < 2) return;
    Color c = mul(line.color, item.tint);
    int sprite = item.sprite >= 0 ? item.sprite : sprite_id("ui_white");
    for (size_t i = 0; i + 1 < line.points.size(); ++i) {
        Vec3 a = line.points[i], b = line.points[i + 1];
        float ax = px(a.x), ay = py(a.y), bx = px(b.x), by = py(b.y);
        float len = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
        // Both ends are already in pixels with y downwards, so the angle suits SDL without the
        // sign change images need: a segment straight down gives 90.
        float angle = std::atan2(by - ay, bx - ax) * 180.f / 3.14159265f;
        // The pieces run past the segment's ends so that neighbours overlap at the joints. For a
        // length of 100 and a width of 10, the glow is 110 x 22 and the core 105 x 6.
        float w = line.width * m_ppu;
        // A soft glow under a bright core.
        blit(sprite, (ax + bx) * 0.5f, (ay + by) * 0.5f, len + w, w * 2.2f, angle, {c.r, c.g, c.b, c.a * 0.45f});
        // The core is white whatever the line's colour and takes only its alpha, so it fades with
        // the glow.
        blit(sprite, (ax + bx) * 0.5f, (ay + by) * 0.5f, len + w * 0.5f, w * 0.6f, angle, {1, 1, 1, c.a});
    }
}

void Drawer::draw_particles(const DrawItem& item) {
    const ParticleSystem& ps = *item.particles;
    const auto& cfg = ps.config;
    int sprite = item.sprite >= 0 ? item.sprite : sprite_id("fx_glow");
    for (int i = 0; i < ps.live_count(); ++i) {
        const auto& p = ps.particles()[size_t(i)];
        // Age as a share of life, from 0 to 1; a particle without a life counts as finished, which
        // avoids dividing by zero.
        float t = p.life > 0 ? std::clamp(p.age / p.life, 0.f, 1.f) : 1.f;
        // Size runs linearly from start to end: from 0.5 to 0.1, a quarter of the way gives 0.4
        // units, or 38.4 pixels at scale 1 and 96 pixels per unit.
        float size = (cfg.size_start + (cfg.size_end - cfg.size_start) * t) * ps.scale() * m_ppu;
        Color c{cfg.color_start.r + (cfg.color_end.r - cfg.color_start.r) * t, cfg.color_start.g + (cfg.color_end.g - cfg.color_start.g) * t,
                cfg.color_start.b + (cfg.color_end.b - cfg.color_start.b) * t, cfg.color_start.a + (cfg.color_end.a - cfg.color_start.a) * t};
        blit(sprite, px(p.pos.x), py(p.pos.y), size, size, 0, c);
    }
}

}  // namespace pk::sdl
