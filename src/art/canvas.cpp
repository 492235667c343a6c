/*
 * Holds the parts of the rasterizer that do not depend on a shape's type. The templates in the
 * header work out coverage for each pixel, ask a Paint for its straight-alpha colour and hand both
 * to blend_pixel, the one place where colour is premultiplied and mixed into m_px. set_transform
 * fixes the values that to_world, local_canvas_box and the distance scale rely on, so it has to
 * precede the drawing it is meant for. draw and drop_shadow work on finished pixels, and to_rgba8
 * divides the alpha out again at the end.
 */
#include "art/canvas.h"

namespace pk::art {

// Stops past the sixth are dropped without notice. They must be given in rising t, because at()
// takes the first one that is not below its argument.
Paint Paint::linear(V2 from, V2 to, std::initializer_list<Stop> stops) {
    Paint p;
    p.m_kind = Kind::linear;
    p.m_a = from;
    p.m_b = to;
    for (const Stop& s : stops) {
        if (p.m_count < static_cast<int>(p.m_stops.size())) p.m_stops[p.m_count++] = s;
    }
    return p;
}

// Borrows linear to copy the stops, which leaves the centre in m_a. The distance is divided by r,
// so r must not be zero.
Paint Paint::radial(V2 c, float r, std::initializer_list<Stop> stops) {
    Paint p = linear(c, c, stops);
    p.m_kind = Kind::radial;
    p.m_radius = r;
    return p;
}

Rgba Paint::at(float t) const {
    if (t <= m_stops[0].t) return m_stops[0].c;
    for (int i = 1; i < m_count; i++) {
        if (t <= m_stops[i].t) {
            // With stops at 0, 0.6 and 1, t = 0.8 falls in the last span and mixes its two colours
            // half and half. The test on span avoids a division by zero.
            const float span = m_stops[i].t - m_stops[i - 1].t;
            return mix(m_stops[i - 1].c, m_stops[i].c, span > 0 ? (t - m_stops[i - 1].t) / span : 1.f);
        }
    }
    return m_stops[m_count - 1].c;
}

Rgba Paint::operator()(V2 p) const {
    switch (m_kind) {
    case Kind::solid:
        return m_stops[0].c;
    case Kind::linear: {
        const V2 d = m_b - m_a;
        // Projects p onto the line: 0 at m_a, 1 at m_b. When both points coincide the first stop
        // is used.
        const float den = dot(d, d);
        return at(den > 0 ? dot(p - m_a, d) / den : 0.f);
    }
    case Kind::radial:
        return at(length(p - m_a) / m_radius);
    }
    return m_stops[0].c;
}

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_px(static_cast<size_t>(width) * height * 4, 0.f) {}

void Canvas::set_transform(V2 pivot, float sx, float sy, float angle, V2 move) {
    m_pivot = pivot;
    m_sx = sx;
    m_sy = sy;
    m_angle = angle;
    m_move = move;
    m_transformed = sx != 1 || sy != 1 || angle != 0 || move.x != 0 || move.y != 0;
    // Takes the smaller squash so that raster's block radius errs on the large side and no block
    // is wrongly skipped: scale 2 with factors 1 and 0.5 gives 1 pixel a unit. It depends on
    // m_scale, which is why design() resets the transform after changing the scale. Neither factor
    // may be zero, as to_local divides by them.
    m_dist_scale = m_scale * std::min(std::abs(sx), std::abs(sy));
}

Box Canvas::to_world(Box b) const {
    if (!m_transformed) return b;
    // An inside-out box, so the first corner replaces it entirely. All four corners are needed
    // because a turn can make any of them the outermost.
    Box out{1e9f, 1e9f, -1e9f, -1e9f};
    const V2 corners[4] = {{b.x0, b.y0}, {b.x1, b.y0}, {b.x0, b.y1}, {b.x1, b.y1}};
    for (V2 c : corners) {
        const V2 q = m_pivot + m_move + rotated({(c.x - m_pivot.x) * m_sx, (c.y - m_pivot.y) * m_sy}, m_angle);
        out = box_union(out, {q.x, q.y, q.x, q.y});
    }
    return out;
}

void Canvas::blend_pixel(float* dst, Rgba src, float cov, Blend blend) {
    const float a = clamp01(src.a * cov);
    // src is straight and dst premultiplied. White at half coverage over a clear pixel stores 0.5
    // in all four channels.
    const float r = src.r * a, g = src.g * a, b = src.b * a;
    switch (blend) {
    case Blend::over:
        dst[0] = r + dst[0] * (1 - a);
        dst[1] = g + dst[1] * (1 - a);
        dst[2] = b + dst[2] * (1 - a);
        dst[3] = a + dst[3] * (1 - a);
        break;
    case Blend::behind: {
        // k is what is still see-through, so an opaque pixel stays as it is.
        const float k = 1 - dst[3];
        dst[0] += r * k;
        dst[1] += g * k;
        dst[2] += b * k;
        dst[3] += a * k;
        break;
    }
    case Blend::atop: {
        // Alpha is left alone, and a clear pixel stays clear because da is 0.
        const float da = dst[3];
        dst[0] = r * da + dst[0] * (1 - a);
        dst[1] = g * da + dst[1] * (1 - a);
        dst[2] = b * da + dst[2] * (1 - a);
        break;
    }
    case Blend::add:
        dst[0] = std::min(1.f, dst[0] + r);
        dst[1] = std::min(1.f, dst[1] + g);
        dst[2] = std::min(1.f, dst[2] + b);
        dst[3] = std::min(1.f, dst[3] + a);
        break;
    case Blend::erase:
        // Colour shrinks along with alpha, which keeps the pixel premultiplied.
        for (int i = 0; i < 4; i++) dst[i] *= 1 - a;
        break;
    }
}

void Canvas::draw(const Canvas& src, float opacity, Blend blend) {
    const size_t n = static_cast<size_t>(m_width) * m_height;
    for (size_t i = 0; i < n; i++) {
        const float* s = &src.m_px[i * 4];
        // Skipping clear pixels also avoids dividing by zero below, where the colour is made
        // straight because blend_pixel multiplies by alpha again.
        if (s[3] <= 0) continue;
        const Rgba straight{s[0] / s[3], s[1] / s[3], s[2] / s[3], 1};
        blend_pixel(&m_px[i * 4], straight, s[3] * opacity, blend);
    }
}

namespace {

// Three box passes approximate a gaussian.
void blur_plane(std::vector<float>& v, int w, int h, int radius) {
    if (radius <= 0) return;
    std::vector<float> tmp(v.size());
    for (int pass = 0; pass < 3; pass++) {
        for (int y = 0; y < h; y++) {
            float acc = 0;
            // Sums the window around x = 0, repeating the edge value outside the row. Each later
            // step adds the value that enters and subtracts the one that leaves, so the cost does
            // not grow with the radius.
            for (int x = -radius; x <= radius; x++) acc += v[static_cast<size_t>(y) * w + std::clamp(x, 0, w - 1)];
            for (int x = 0; x < w; x++) {
                tmp[static_cast<size_t>(y) * w + x] = acc / (2 * radius + 1);
                acc += v[static_cast<size_t>(y) * w + std::min(x + radius + 1, w - 1)];
                acc -= v[static_cast<size_t>(y) * w + std::max(x - radius, 0)];
            }
        }
        // The columns go from tmp back into v, so every pass starts and ends in v.
        for (int x = 0; x < w; x++) {
            float acc = 0;
            for (int y = -radius; y <= radius; y++) acc += tmp[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + x];
            for (int y = 0; y < h; y++) {
                v[static_cast<size_t>(y) * w + x] = acc / (2 * radius + 1);
                acc += tmp[static_cast<size_t>(std::min(y + radius + 1, h - 1)) * w + x];
                acc -= tmp[static_cast<size_t>(std::max(y - radius, 0)) * w + x];
            }
        }
    }
}

}  // namespace

void Canvas::drop_shadow(V2 offset, float blur, Rgba color) {
    // The silhouette is copied out first, since blending the shadow changes the alpha it is taken
    // from.
    std::vector<float> alpha(static_cast<size_t>(m_width) * m_height, 0.f);
    const int ox = static_cast<int>(std::lround(offset.x * m_scale));
    const int oy = static_cast<int>(std::lround(offset.y * m_scale));
    for (int y = 0; y < m_height; y++) {
        for (int x = 0; x < m_width; x++) {
            const int sx = x - ox, sy = y - oy;
            if (sx < 0 || sy < 0 || sx >= m_width || sy >= m_height) continue;
            alpha[static_cast<size_t>(y) * m_width + x] = m_px[(static_cast<size_t>(sy) * m_width + sx) * 4 + 3];
        }
    }
    // Three passes each spread by the radius, hence the third: a blur of 6 pixels gives radius 2
    // and reaches 6 pixels.
    blur_plane(alpha, m_width, m_height, static_cast<int>(std::lround(blur * m_scale / 3)));
    for (size_t i = 0; i < alpha.size(); i++) {
        if (alpha[i] > 0) blend_pixel(&m_px[i * 4], color, alpha[i], Blend::behind);
    }
}

Box Canvas::local_canvas_box() const {
    // The canvas size in design units, taken back through the transform; bake uses the box to
    // sample no further than the canvas can show.
    const float w = m_width / m_scale, h = m_height / m_scale;
    Box out{1e9f, 1e9f, -1e9f, -1e9f};
    for (V2 c : {V2{0, 0}, V2{w, 0}, V2{0, h}, V2{w, h}}) {
        const V2 q = to_local(c);
        out = box_union(out, {q.x, q.y, q.x, q.y});
    }
    return out;
}

std::vector<uint8_t> Canvas::to_rgba8() const {
    std::vector<uint8_t> out(m_px.size());
    const size_t n = static_cast<size_t>(m_width) * m_height;
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.f)); };
    for (size_t i = 0; i < n; i++) {
        const float* p = &m_px[i * 4];
        const float a = clamp01(p[3]);
        if (a <= 0) continue;  // fully clear pixels stay zero so the atlas compresses and compares well
        // A stored 0.25 at alpha 0.5 is a straight 0.5 and becomes 128.
        out[i * 4 + 0] = byte(p[0] / a);
        out[i * 4 + 1] = byte(p[1] / a);
        out[i * 4 + 2] = byte(p[2] / a);
        out[i * 4 + 3] = byte(a);
    }
    return out;
}

}  // namespace pk::art
