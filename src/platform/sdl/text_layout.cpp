/*
 * Finds font files, maps world units to viewport pixels and splits a Text into placed lines.
 * place_text takes the pixel size from the transform and the view, then asks the measure callback
 * for each line's size and fits it to the rect. The lines it stores are views into the Text's
 * string, so that string must stay unchanged while they are used.
 */
#include "platform/sdl/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace pk::sdl {

namespace {
constexpr float k_view_w = k_camera_height * 9.f / 16.f;  // 11.25 world units across
constexpr float k_line_spacing = 1.18f;                   // of the pixel size
}  // namespace

std::string find_font(const char* file) {
    std::vector<std::filesystem::path> dirs;
    if (const char* env = std::getenv("PIPKEEP_FONT_DIR")) dirs.emplace_back(env);
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/share/fonts/TTF");
    for (const auto& d : dirs) {
        std::error_code ec;
        // The error_code overload reports a folder it cannot read as a miss instead of throwing,
        // so the search goes on.
        if (std::filesystem::exists(d / file, ec)) return (d / file).string();
    }
    return {};
}

ViewMap::ViewMap(Viewport v) : vp(v), ppu(float(v.h) / k_camera_height) {}
float ViewMap::px(float x) const { return float(vp.x) + (x / k_view_w + 0.5f) * float(vp.w); }
// World y grows upwards and pixel y downwards, hence the minus: y 0 is mid-height, and half the
// camera height is the top edge.
float ViewMap::py(float y) const { return float(vp.y) + (0.5f - y / k_camera_height) * float(vp.h); }

void place_text(const Affine& m, const Text& text, const ViewMap& view, const MeasureLine& measure, PlacedText& out) {
    out.lines.clear();
    out.size_px = 0;
    if (text.text.empty()) return;
    const Vec2 scale = m.scale();
    int size_px = int(std::lround(text.font_size * scale.y * view.ppu));
    // size_px stays 0 here, the sign that nothing is drawn; box and outline_px are not touched.
    if (size_px < 4) return;
    size_px = std::min(size_px, 400);
    out.size_px = size_px;
    const Rect lr = text.local_rect();
    const Vec3 centre = m.apply({(lr.x0 + lr.x1) * 0.5f, (lr.y0 + lr.y1) * 0.5f, 0});
    const float rect_w = (lr.x1 - lr.x0) * scale.x * view.ppu, rect_h = (lr.y1 - lr.y0) * scale.y * view.ppu;
    const float cx = view.px(centre.x), cy = view.py(centre.y);
    out.box = {cx - rect_w * 0.5f, cy - rect_h * 0.5f, rect_w, rect_h};
    // The outline's thickness follows the glyphs' size (a fraction of it set on the text).
    const float ratio = text.outline_width > 0 ? text.outline_width : 1.f / 14;
    // At 40 px with the default ratio, 40 / 14 rounds to 3; a visible outline is at least 1 px.
    out.outline_px = text.outline.a > 0 ? std::max(1, int(std::lround(float(size_px) * ratio))) : 0;

    const std::string_view all = text.text;
    const int count = int(std::count(all.begin(), all.end(), '\n')) + 1;
    const float line_h = float(size_px) * k_line_spacing;
    float y = cy - line_h * float(count) * 0.5f;
    size_t start = 0;
    for (int i = 0; i < count; ++i, y += line_h) {
        const size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view line = all.substr(start, end - start);
        start = end + 1;
        int tw = 0, th = 0;
        // Skipped lines still advance y, so a blank line keeps its height.
        if (line.empty() || !measure(line, size_px, text.bold, tw, th)) continue;
        float w = float(tw), h = float(th);
        const float shrink = rect_w > 0 && w > rect_w ? rect_w / w : 1.f;
        const float natural = w;
        w *= shrink;
        h *= shrink;
        const float x = text.align == TextAlign::Left ? cx - rect_w * 0.5f
                      : text.align == TextAlign::Right ? cx + rect_w * 0.5f - w
                      : cx - w * 0.5f;
        out.lines.push_back({line, {x, y + (line_h - h) * 0.5f, w, h}, natural, shrink});
    }
}

}  // namespace pk::sdl
