#pragma once
// Small CPU rasterizer for the procedural art.
// - Shapes (shapes.h) are distance functions in design units; the canvas maps design units to
//   pixels, so one painter serves any sprite size and edge anti-aliasing is always one pixel wide.
// - Pixels are premultiplied floats while painting, so stacked glows and shading stay smooth; the
//   atlas receives straight-alpha RGBA8 at the end.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "art/shapes.h"

namespace pk::art {

// Straight-alpha colour, components in [0, 1].
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};
constexpr Rgba hex(uint32_t rgb, float alpha = 1.f) {
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha};
}
inline Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Rgba with_alpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
inline Rgba lighten(Rgba c, float t) { return mix(c, {1, 1, 1, c.a}, t); }
inline Rgba darken(Rgba c, float t) { return mix(c, {0, 0, 0, c.a}, t); }
inline constexpr Rgba k_white{1, 1, 1, 1};
inline constexpr Rgba k_black{0, 0, 0, 1};
inline constexpr Rgba k_clear{0, 0, 0, 0};

// ---------------------------------------------------------------------------------------------
// Paints

struct Stop {
    float t;
    Rgba c;
};

class Paint {
public:
    Paint(Rgba c) : m_kind(Kind::solid) { m_stops[0] = {0, c}, m_count = 1; }  // NOLINT: implicit
    static Paint linear(V2 from, V2 to, std::initializer_list<Stop> stops);
    static Paint linear(V2 from, V2 to, Rgba c0, Rgba c1) { return linear(from, to, {{0, c0}, {1, c1}}); }
    static Paint radial(V2 c, float r, std::initializer_list<Stop> stops);
    static Paint radial(V2 c, float r, Rgba c0, Rgba c1) { return radial(c, r, {{0, c0}, {1, c1}}); }
    Rgba operator()(V2 p) const;

private:
    enum class Kind { solid, linear, radial };
    Paint() = default;
    Rgba at(float t) const;
    Kind m_kind = Kind::solid;
    V2 m_a, m_b;
    float m_radius = 1;
    std::array<Stop, 6> m_stops{};
    int m_count = 0;
};

// ---------------------------------------------------------------------------------------------
// Canvas

enum class Blend {
    over,    // normal painting
    behind,  // paints only where the canvas is still see-through (shadows, outlines after the fact)
    atop,    // paints only over what is there, keeping its alpha (shading, clipped highlights)
    add,     // light: brightens, raising alpha too
    erase,   // removes coverage
};

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Design units: `units_wide` units span the canvas width (same scale vertically).
    void design(float units_wide) {
        m_scale = m_width / units_wide;
        reset_transform();
    }
    float scale() const { return m_scale; }
    float units_high() const { return m_height / m_scale; }

    // Samples a shape once per pixel (plus `margin` units around it) under the current transform.
    template <class S>
    auto bake(const S& s, float margin) const {
        auto field = std::make_shared<Field>();
        const Box b = box_intersect(expand(s.box, margin), expand(local_canvas_box(), margin));
        field->step = 1 / (m_scale * std::max(std::abs(m_sx), std::abs(m_sy)));
        field->origin = {b.x0, b.y0};
        field->nx = std::max(2, static_cast<int>(std::ceil((b.x1 - b.x0) / field->step)) + 2);
        field->ny = std::max(2, static_cast<int>(std::ceil((b.y1 - b.y0) / field->step)) + 2);
        field->v.resize(static_cast<size_t>(field->nx) * field->ny);
        // Far from the edge only the sign and a lower bound matter: one sample per block does.
        constexpr int k_block = 6;
        const float reach = k_block * 0.7072f * field->step;
        for (int by = 0; by < field->ny; by += k_block) {
            for (int bx = 0; bx < field->nx; bx += k_block) {
                const int ex = std::min(bx + k_block, field->nx), ey = std::min(by + k_block, field->ny);
                const float mid = s(field->origin + V2{(bx + ex - 1) * 0.5f, (by + ey - 1) * 0.5f} * field->step);
                const bool far = std::abs(mid) > reach + margin;
                for (int y = by; y < ey; y++) {
                    for (int x = bx; x < ex; x++) {
                        field->v[static_cast<size_t>(y) * field->nx + x] =
                            far ? mid - std::copysign(reach, mid) : s(field->origin + V2{x * field->step, y * field->step});
                    }
                }
            }
        }
        return make_shape([field](V2 p) { return (*field)(p); }, s.box);
    }

    // Everything painted next is squashed by (sx, sy) and turned by `angle` about `pivot`, then
    // moved by `move` (design units). Poses of one drawing use it: a walk bob, an attack lunge.
    void set_transform(V2 pivot, float sx, float sy, float angle = 0, V2 move = {});
    void reset_transform() { set_transform({}, 1, 1); }

    // Hard edge with one pixel of anti-aliasing.
    template <class S, class P>
    void fill(const S& s, const P& paint, float opacity = 1, Blend blend = Blend::over) {
        const float ds = m_dist_scale, half = 0.5f / ds;
        raster(s, paint, -half, half, 0, [ds](float d) { return clamp01(0.5f - d * ds); }, opacity, blend);
    }
    // Edge blurred over `inner` units inside and `outer` units outside (soft shadows, fog, glows).
    template <class S, class P>
    void soft(const S& s, const P& paint, float inner, float outer, float opacity = 1, Blend blend = Blend::over) {
        const float lo = -inner - 0.5f / m_dist_scale, hi = outer + 0.5f / m_dist_scale;
        raster(s, paint, lo, hi, outer, [lo, hi](float d) { return 1 - smoothstep(lo, hi, d); }, opacity, blend);
    }
    // Solid inside, light falling off quadratically over `radius` units outside.
    template <class S, class P>
    void glow(const S& s, const P& paint, float radius, float opacity = 1, Blend blend = Blend::over) {
        raster(s, paint, 0, radius, radius, [radius](float d) {
            const float t = clamp01(d / radius);
            return (1 - t) * (1 - t);
        }, opacity, blend);
    }

    // Whole-canvas passes: they work on pixels and ignore the transform.
    // Composites another canvas of the same size.
    void draw(const Canvas& src, float opacity = 1, Blend blend = Blend::over);
    // Blurred copy of the silhouette, offset and painted behind.
    void drop_shadow(V2 offset, float blur, Rgba color);

    // Premultiplied pixel access (for tests of the rasterizer and for post passes).
    const float* pixel(int x, int y) const { return &m_px[(static_cast<size_t>(y) * m_width + x) * 4]; }
    std::vector<uint8_t> to_rgba8() const;

private:
    static Rgba sample(const Rgba& c, V2) { return c; }
    static Rgba sample(const Paint& p, V2 at) { return p(at); }
    template <class F>
    static Rgba sample(const F& f, V2 at) requires std::is_invocable_r_v<Rgba, F, V2> { return f(at); }

    V2 to_local(V2 p) const {
        if (!m_transformed) return p;
        const V2 q = rotated(p - m_move - m_pivot, -m_angle);
        return {m_pivot.x + q.x / m_sx, m_pivot.y + q.y / m_sy};
    }
    Box to_world(Box b) const;
    Box local_canvas_box() const;

    // Coverage is a function of the signed distance that is 1 at or below `lo` and 0 at or above
    // `hi`. Distances are (close to) 1-Lipschitz, so one sample in the middle of an 8x8 block
    // tells whether the whole block is outside, fully inside, or needs every pixel.
    template <class S, class P, class C>
    void raster(const S& s, const P& paint, float lo, float hi, float grow, const C& coverage, float opacity,
                Blend blend) {
        constexpr int k_block = 8;
        const float pad = grow + 1.5f / m_dist_scale;
        const Box box = to_world(expand(s.box, pad));
        const int x0 = std::max(0, static_cast<int>(std::floor(box.x0 * m_scale)));
        const int y0 = std::max(0, static_cast<int>(std::floor(box.y0 * m_scale)));
        const int x1 = std::min(m_width, static_cast<int>(std::ceil(box.x1 * m_scale)));
        const int y1 = std::min(m_height, static_cast<int>(std::ceil(box.y1 * m_scale)));
        const float block_radius = k_block * 0.7072f / m_dist_scale;  // local units, squash included
        for (int by = y0; by < y1; by += k_block) {
            for (int bx = x0; bx < x1; bx += k_block) {
                const int ex = std::min(bx + k_block, x1), ey = std::min(by + k_block, y1);
                const float d_mid = s(to_local({(bx + ex) * 0.5f / m_scale, (by + ey) * 0.5f / m_scale}));
                if (d_mid - block_radius >= hi) continue;
                const bool solid = d_mid + block_radius <= lo;
                for (int y = by; y < ey; y++) {
                    for (int x = bx; x < ex; x++) {
                        const V2 p = to_local({(x + 0.5f) / m_scale, (y + 0.5f) / m_scale});
                        const float cov = solid ? 1.f : coverage(s(p));
                        if (cov <= 0) continue;
                        blend_pixel(&m_px[(static_cast<size_t>(y) * m_width + x) * 4], sample(paint, p), cov * opacity,
                                    blend);
                    }
                }
            }
        }
    }
    static void blend_pixel(float* dst, Rgba src, float cov, Blend blend);

    int m_width, m_height;
    float m_scale = 1;
    float m_dist_scale = 1;  // design-unit distances to pixels, squash included
    bool m_transformed = false;
    V2 m_pivot, m_move;
    float m_sx = 1, m_sy = 1, m_angle = 0;
    std::vector<float> m_px;  // premultiplied RGBA
};

}  // namespace pk::art
