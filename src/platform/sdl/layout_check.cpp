/*
 * Lays out the texts of one draw list at a viewport and returns a message for each fault found.
 * The first pass checks a text against its own box and the screen and keeps the visible parts of
 * its lines; the later passes compare those parts with other texts and with button images.
 * Position in the draw list decides what covers what, so each kept text carries its index and
 * hidden_between walks the items between two of them. Fonts measures the lines for place_text.
 */
#include "platform/sdl/layout_check.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "platform/object.h"

namespace pk::sdl {

namespace {

constexpr float k_faint_alpha = 0.35f;   // below it a text is fading, not read
constexpr float k_cover_alpha = 0.9f;    // a picture at least this solid hides what lies under it
constexpr float k_overlap_px = 2;        // glyph boxes carry a little air; touching is not overlapping

// Opens a font the first time its size and weight are asked for and keeps it until the check ends.
// Copying is deleted because two owners would close the same TTF_Font twice.
class Fonts {
public:
    Fonts() {
        // When the renderer cannot start, both paths stay empty and loaded() is false.
        if (!TTF_WasInit() && TTF_Init() != 0) return;
        m_regular = find_font("DejaVuSans.ttf");
        m_bold = find_font("DejaVuSans-Bold.ttf");
    }
    ~Fonts() {
        for (auto& [key, f] : m_fonts)
            if (f) TTF_CloseFont(f);
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    bool loaded() const { return !m_regular.empty() && !m_bold.empty(); }
    bool measure(std::string_view line, int size_px, bool bold, int& w, int& h) {
        // The key packs size and weight: 24 px regular is 48, 24 px bold is 49. A new key starts
        // as null, and f refers into the map, so the opened font is kept there. A failed open
        // leaves null, which is tried again on the next call and skipped by the destructor.
        TTF_Font*& f = m_fonts[size_px * 2 + (bold ? 1 : 0)];
        if (!f) f = TTF_OpenFont((bold ? m_bold : m_regular).c_str(), size_px);
        // SDL_ttf wants a terminated string, which a string_view does not promise, hence the copy.
        return f && TTF_SizeUTF8(f, std::string(line).c_str(), &w, &h) == 0;
    }

private:
    std::string m_regular, m_bold;
    std::map<int, TTF_Font*> m_fonts;
};

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Rectangles that only share an edge give nothing, so a returned one has a width and height above
// zero.
std::optional<PixelRect> intersect(const PixelRect& a, const PixelRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

bool inside(const PixelRect& r, const PixelRect& outer, float slack) {
    return r.x >= outer.x - slack && r.y >= outer.y - slack && r.right() <= outer.right() + slack &&
           r.bottom() <= outer.bottom() + slack;
}

// Canvas y runs up and pixel y runs down, so the clip's y1 becomes the top edge and the height is
// py(y0) - py(y1).
PixelRect clip_rect(const DrawItem& item, const ViewMap& view) {
    return {view.px(item.clip.x0), view.py(item.clip.y1), view.px(item.clip.x1) - view.px(item.clip.x0),
            view.py(item.clip.y0) - view.py(item.clip.y1)};
}

// An image's pixel rectangle (turns are ignored: covers are upright panels).
PixelRect image_rect(const DrawItem& item, const Image& image, const ViewMap& view) {
    const Rect lr = image.local_rect();
    const Vec2 scale = item.world.scale();
    // Only the centre goes through the whole transform; the scaled size is then laid evenly around
    // it, so the flip of the y axis does not matter.
    const Vec3 c = item.world.apply({(lr.x0 + lr.x1) * 0.5f, (lr.y0 + lr.y1) * 0.5f, 0});
    const float w = (lr.x1 - lr.x0) * scale.x * view.ppu, h = (lr.y1 - lr.y0) * scale.y * view.ppu;
    return {view.px(c.x) - w * 0.5f, view.py(c.y) - h * 0.5f, w, h};
}

std::string path_of(const Object& o) {
    std::string path = o.name;
    if (const Object* p = o.parent()) path = p->name + "/" + path;
    return path;
}

// An object counts as its own ancestor, so a text on the button's own object belongs to that
// button.
bool is_ancestor(const Object& maybe, const Object& of) {
    for (const Object* o = &of; o; o = o->parent())
        if (o == &maybe) return true;
    return false;
}

// A text that passed the first pass with something visible. The object pointer is borrowed from
// the draw list and must not outlive it.
struct Checked {
    size_t item = 0;  // index in the draw list
    const Object* object = nullptr;
    std::string name;
    std::vector<PixelRect> lines;  // visible parts
};

}  // namespace

std::vector<std::string> check_layout(const std::vector<DrawItem>& items, Viewport vp) {
    std::vector<std::string> faults;
    Fonts fonts;
    if (!fonts.loaded()) return {"DejaVu fonts not found: nothing measured"};
    const ViewMap view(vp);
    const PixelRect screen{float(vp.x), float(vp.y), float(vp.w), float(vp.h)};
    const MeasureLine measure = [&](std::string_view line, int px, bool bold, int& w, int& h) {
        return fonts.measure(line, px, bold, w, h);
    };
    auto fault = [&](const std::string& name, const std::string& what) { faults.push_back(name + ": " + what); };

    std::vector<Checked> texts;
    PlacedText placed;
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const auto* text = dynamic_cast<const Text*>(item.graphic);
        if (!text || text->free_layout || mul(text->color, item.tint).a < k_faint_alpha) continue;
        place_text(item.world, *text, view, measure, placed);
        if (placed.lines.empty()) continue;
        Checked c{i, &text->object(), path_of(text->object()) + " \"" + text->text + "\"", {}};
        // Line breaks in the text become bars, so that a fault stays on one line.
        for (size_t n = c.name.size(); n-- > 0;)
            if (c.name[n] == '\n') c.name[n] = '|';
        // The part of the screen where this text can show: all of it, or what the item's clip
        // leaves.
        PixelRect mask = screen;
        if (item.clipped) {
            auto both = intersect(clip_rect(item, view), screen);
            if (!both) continue;
            mask = *both;
        }
        // The height is taken from the first line's top to the last line's bottom, and least ends
        // as the smallest shrink among the lines, hidden ones included.
        float top = placed.lines.front().rect.y, bottom = placed.lines.back().rect.bottom(), least = 1;
        for (const TextLine& line : placed.lines) {
            least = std::min(least, line.shrink);
            if (auto visible = intersect(line.rect, mask)) c.lines.push_back(*visible);
        }
        if (c.lines.empty()) continue;  // masked away, or on a page beside the one shown
        char what[96];
        if (least < k_min_shrink) {
            // The cast drops the fraction: a shrink of 0.755 is reported as 75%.
            std::snprintf(what, sizeof what, "squeezed to %d%% of its size to fit its %.0f px box", int(least * 100), placed.box.w);
            fault(c.name, what);
        }
        // Glyph boxes include the line gap: a line may stand a fifth of its size past its box.
        const float slack = std::max(2.f, float(placed.size_px) * 0.2f);
        // The slack is allowed above and below: at size 30 it is 6 px, so a box 100 px high takes
        // lines up to 112 px. Under size 10 the floor of 2 px holds.
        if (bottom - top > placed.box.h + 2 * slack) {
            std::snprintf(what, sizeof what, "%zu lines %.0f px tall in a %.0f px box", placed.lines.size(), bottom - top, placed.box.h);
            fault(c.name, what);
        }
        // Clipped texts are passed over here, and so is a line wholly off the screen: what counts
        // is a line partly in view that stands more than 1 px outside. One message is enough for a
        // text.
        for (const TextLine& line : placed.lines)
            if (!item.clipped && intersect(line.rect, mask) && !inside(line.rect, screen, 1)) {
                fault(c.name, "runs off the screen");
                break;
            }
        texts.push_back(std::move(c));
    }

    // Overlaps: the later text is drawn over the earlier one unless something solid lies between.
    auto hidden_between = [&](size_t lower, size_t upper, const PixelRect& area) {
        // One image must cover the whole area by itself; two that each hide half of it do not
        // count. Both end items are left out.
        for (size_t k = lower + 1; k < upper; ++k) {
            const DrawItem& item = items[k];
            const auto* image = dynamic_cast<const Image*>(item.graphic);
            if (!image || mul(image->color, item.tint).a < k_cover_alpha) continue;
            if (inside(area, image_rect(item, *image, view), 0)) return true;
        }
        return false;
    };
    // texts keeps the draw order, so a is drawn before b, as hidden_between expects. A pair is
    // reported at most once, under the earlier text's name.
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b) {
            bool reported = false;
            for (const PixelRect& la : texts[a].lines) {
                for (const PixelRect& lb : texts[b].lines) {
                    auto both = intersect(la, lb);
                    // Both sides must pass the limit: an overlap 40 px wide and 2 px high is let
                    // go.
                    if (!both || both->w <= k_overlap_px || both->h <= k_overlap_px) continue;
                    if (hidden_between(texts[a].item, texts[b].item, *both)) continue;
                    fault(texts[a].name, "overlaps " + texts[b].name);
                    reported = true;
                    break;
                }
                if (reported) break;
            }
        }
    // A text that runs onto a button it does not belong to: the player reads it as the button's.
    for (const Checked& t : texts)
        for (size_t k = 0; k < items.size(); ++k) {
            const DrawItem& item = items[k];
            const auto* image = dynamic_cast<const Image*>(item.graphic);
            // Only an image that takes touches and whose object has a Button is treated as a
            // button here.
            if (!image || !image->raycast_target || !image->object().get<Button>()) continue;
            if (is_ancestor(image->object(), *t.object) || mul(image->color, item.tint).a < k_faint_alpha) continue;
            const PixelRect button = image_rect(item, *image, view);
            bool reported = false;
            for (const PixelRect& line : t.lines) {
                auto both = intersect(line, button);
                if (!both || both->w <= k_overlap_px || both->h <= k_overlap_px) continue;
                // The button may be drawn before or after the text, so the indices are put in
                // order first: for a text at 7 and a button at 12, items 8 to 11 are searched.
                if (hidden_between(std::min(k, t.item), std::max(k, t.item), *both)) continue;
                fault(t.name, "runs onto the button " + path_of(image->object()));
                reported = true;
                break;
            }
            // This leaves the item loop, so a text is reported for the first button it runs onto
            // and no other.
            if (reported) break;
        }
    return faults;
}

}  // namespace pk::sdl
