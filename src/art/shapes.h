#pragma once
// Geometry for the rasterizer: points, boxes and shapes. A shape is a signed-distance function in
// design units (negative inside) with conservative bounds; combinators build new shapes from old.
// They are templates so the per-pixel call inlines; AnyShape erases the type where a painter picks
// a shape at run time.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace pk::art {

inline constexpr float k_pi = std::numbers::pi_v<float>;

struct V2 {
    float x = 0, y = 0;
    constexpr V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
    constexpr V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
    constexpr V2 operator-() const { return {-x, -y}; }
    constexpr V2 operator*(float s) const { return {x * s, y * s}; }
    constexpr V2 operator/(float s) const { return {x / s, y / s}; }
};
inline float dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float length(V2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline V2 lerp(V2 a, V2 b, float t) { return a + (b - a) * t; }
// Angle 0 points right, angles grow clockwise on screen (y points down in sprites).
inline V2 polar(float angle, float r) { return {std::cos(angle) * r, std::sin(angle) * r}; }
inline V2 rotated(V2 p, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}
inline float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
inline Box box_union(Box a, Box b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
inline Box box_intersect(Box a, Box b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
inline Box expand(Box b, float r) { return {b.x0 - r, b.y0 - r, b.x1 + r, b.y1 + r}; }
inline Box box_around(V2 c, float rx, float ry) { return {c.x - rx, c.y - ry, c.x + rx, c.y + ry}; }
inline V2 box_center(Box b) { return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}; }

// ---------------------------------------------------------------------------------------------
// Shapes

template <class F>
struct Shape {
    F f;
    Box box;
    float operator()(V2 p) const { return f(p); }
};
template <class F>
Shape<F> make_shape(F f, Box box) {
    return {std::move(f), box};
}

struct AnyShape {
    std::function<float(V2)> f;
    Box box;
    AnyShape() = default;
    template <class F>
    AnyShape(const Shape<F>& s) : f(s.f), box(s.box) {}  // NOLINT: implicit on purpose
    float operator()(V2 p) const { return f(p); }
};

inline auto circle(V2 c, float r) {
    return make_shape([c, r](V2 p) { return length(p - c) - r; }, box_around(c, r, r));
}

// Close to the true distance near the edge, which is all the anti-aliasing needs.
inline auto ellipse(V2 c, float rx, float ry) {
    return make_shape(
        [c, rx, ry](V2 p) {
            const V2 q = p - c;
            const float k0 = std::sqrt((q.x * q.x) / (rx * rx) + (q.y * q.y) / (ry * ry));
            const float k1 = std::sqrt((q.x * q.x) / (rx * rx * rx * rx) + (q.y * q.y) / (ry * ry * ry * ry));
            if (k1 < 1e-6f) return -std::min(rx, ry);
            return k0 * (k0 - 1) / k1;
        },
        box_around(c, rx, ry));
}

// Box of half extents `half` around c, corners rounded by radius.
inline auto rect(V2 c, V2 half, float radius = 0) {
    radius = std::min({radius, half.x, half.y});
    return make_shape(
        [c, half, radius](V2 p) {
            const float qx = std::abs(p.x - c.x) - half.x + radius;
            const float qy = std::abs(p.y - c.y) - half.y + radius;
            const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
        },
        box_around(c, half.x, half.y));
}
inline auto rect_xy(float x0, float y0, float x1, float y1, float radius = 0) {
    return rect({(x0 + x1) / 2, (y0 + y1) / 2}, {(x1 - x0) / 2, (y1 - y0) / 2}, radius);
}

// Thick segment with round caps.
inline auto capsule(V2 a, V2 b, float r) {
    return make_shape(
        [a, b, r](V2 p) {
            const V2 pa = p - a, ba = b - a;
            const float den = dot(ba, ba);
            const float h = den > 0 ? clamp01(dot(pa, ba) / den) : 0.f;
            return length(pa - ba * h) - r;
        },
        expand(box_union({a.x, a.y, a.x, a.y}, {b.x, b.y, b.x, b.y}), r));
}

// Exact signed distance to a simple polygon (even-odd inside test).
inline auto polygon(const std::vector<V2>& pts) {
    struct Edge {
        V2 a, e;
        float inv;  // 1 / |e|^2
    };
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    std::vector<Edge> edges;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i, i++) {
        box = box_union(box, {pts[i].x, pts[i].y, pts[i].x, pts[i].y});
        const V2 e = pts[j] - pts[i];
        const float den = dot(e, e);
        edges.push_back({pts[i], e, den > 0 ? 1 / den : 0.f});
    }
    return make_shape(
        [edges = std::move(edges)](V2 p) {
            float d = 1e30f;
            bool inside = false;
            for (const Edge& ed : edges) {
                const V2 w = p - ed.a;
                const float h = clamp01(dot(w, ed.e) * ed.inv);
                const float bx = w.x - ed.e.x * h, by = w.y - ed.e.y * h;
                d = std::min(d, bx * bx + by * by);
                const bool c1 = p.y >= ed.a.y, c2 = p.y < ed.a.y + ed.e.y, c3 = ed.e.x * w.y > ed.e.y * w.x;
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
            }
            return inside ? -std::sqrt(d) : std::sqrt(d);
        },
        box);
}

inline auto triangle(V2 a, V2 b, V2 c) { return polygon({a, b, c}); }

inline auto regular_polygon(V2 c, float r, int n, float rot = -k_pi / 2) {
    std::vector<V2> pts;
    for (int i = 0; i < n; i++) pts.push_back(c + polar(rot + 2 * k_pi * i / n, r));
    return polygon(std::move(pts));
}

inline auto star(V2 c, float r_out, float r_in, int points, float rot = -k_pi / 2) {
    std::vector<V2> pts;
    for (int i = 0; i < points * 2; i++) pts.push_back(c + polar(rot + k_pi * i / points, i % 2 ? r_in : r_out));
    return polygon(std::move(pts));
}

// Thick circular arc from angle a0 to a1 (a1 > a0, radians, clockwise on screen), round caps.
inline auto arc(V2 c, float r, float a0, float a1, float half_width) {
    const float mid = (a0 + a1) / 2, half = (a1 - a0) / 2;
    return make_shape(
        [c, r, mid, half, half_width](V2 p) {
            const V2 q = rotated(p - c, -mid);
            const float ang = std::atan2(q.y, q.x);
            if (std::abs(ang) <= half) return std::abs(length(q) - r) - half_width;
            const V2 end = polar(ang > 0 ? half : -half, r);
            return length(q - end) - half_width;
        },
        box_around(c, r + half_width, r + half_width));
}

// A polyline of capsules, for fuses, vines and cracks.
inline auto polyline(std::vector<V2> pts, float r) {
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (V2 p : pts) box = box_union(box, {p.x, p.y, p.x, p.y});
    return make_shape(
        [pts = std::move(pts), r](V2 p) {
            float best = 1e9f;
            for (size_t i = 0; i + 1 < pts.size(); i++) {
                const V2 pa = p - pts[i], ba = pts[i + 1] - pts[i];
                const float den = dot(ba, ba);
                const float h = den > 0 ? clamp01(dot(pa, ba) / den) : 0.f;
                best = std::min(best, dot(pa - ba * h, pa - ba * h));
            }
            return std::sqrt(best) - r;
        },
        expand(box, r));
}

// ---------------------------------------------------------------------------------------------
// Combinators

template <class A, class B>
auto unite(A a, B b) {
    Box box = box_union(a.box, b.box);
    return make_shape([a = std::move(a), b = std::move(b)](V2 p) { return std::min(a(p), b(p)); }, box);
}
template <class A, class B, class... R>
auto unite(A a, B b, R... rest) {
    return unite(unite(std::move(a), std::move(b)), std::move(rest)...);
}
template <class A, class B>
auto intersect(A a, B b) {
    Box box = box_intersect(a.box, b.box);
    return make_shape([a = std::move(a), b = std::move(b)](V2 p) { return std::max(a(p), b(p)); }, box);
}
template <class A, class B>
auto subtract(A a, B b) {
    Box box = a.box;
    return make_shape([a = std::move(a), b = std::move(b)](V2 p) { return std::max(a(p), -b(p)); }, box);
}
// Blobby union: k is the blend radius in design units.
template <class A, class B>
auto smooth_unite(A a, B b, float k) {
    Box box = expand(box_union(a.box, b.box), k * 0.25f);
    return make_shape(
        [a = std::move(a), b = std::move(b), k](V2 p) {
            const float da = a(p), db = b(p);
            const float h = clamp01(0.5f + 0.5f * (db - da) / k);
            return db + (da - db) * h - k * h * (1 - h);
        },
        box);
}
template <class A>
auto inflate(A a, float r) {
    Box box = expand(a.box, std::max(r, 0.f));
    return make_shape([a = std::move(a), r](V2 p) { return a(p) - r; }, box);
}
// A band of width w centred on the shape's edge.
template <class A>
auto stroke(A a, float w) {
    Box box = expand(a.box, w / 2);
    return make_shape([a = std::move(a), w](V2 p) { return std::abs(a(p)) - w / 2; }, box);
}
template <class A>
auto translate(A a, V2 d) {
    Box box{a.box.x0 + d.x, a.box.y0 + d.y, a.box.x1 + d.x, a.box.y1 + d.y};
    return make_shape([a = std::move(a), d](V2 p) { return a(p - d); }, box);
}
template <class A>
auto rotate(A a, V2 c, float angle) {
    const float r = length(V2{a.box.x1 - a.box.x0, a.box.y1 - a.box.y0}) / 2;
    const V2 bc = c + rotated(box_center(a.box) - c, angle);
    return make_shape([a = std::move(a), c, angle](V2 p) { return a(c + rotated(p - c, -angle)); },
                      box_around(bc, r, r));
}
// Non-uniform scale about c; the distance is rescaled by the smaller factor, which keeps it a
// lower bound and so keeps anti-aliasing sane for the mild squash of walk cycles.
template <class A>
auto scale(A a, V2 c, float sx, float sy) {
    Box box{c.x + (a.box.x0 - c.x) * sx, c.y + (a.box.y0 - c.y) * sy, c.x + (a.box.x1 - c.x) * sx,
            c.y + (a.box.y1 - c.y) * sy};
    if (box.x0 > box.x1) std::swap(box.x0, box.x1);
    if (box.y0 > box.y1) std::swap(box.y0, box.y1);
    const float m = std::min(std::abs(sx), std::abs(sy));
    return make_shape(
        [a = std::move(a), c, sx, sy, m](V2 p) {
            return a({c.x + (p.x - c.x) / sx, c.y + (p.y - c.y) / sy}) * m;
        },
        box);
}

// A distance field sampled on a grid and read back bilinearly: painters that fill one costly shape
// many times (outline, body, rim, shadow) evaluate it once per pixel instead.
struct Field {
    V2 origin;
    float step = 1;
    int nx = 0, ny = 0;
    std::vector<float> v;
    float operator()(V2 p) const {
        const float fx = (p.x - origin.x) / step, fy = (p.y - origin.y) / step;
        const float cx = std::clamp(fx, 0.f, nx - 1.001f), cy = std::clamp(fy, 0.f, ny - 1.001f);
        const int ix = static_cast<int>(cx), iy = static_cast<int>(cy);
        const float tx = cx - ix, ty = cy - iy;
        const float* row = &v[static_cast<size_t>(iy) * nx + ix];
        const float top = row[0] + (row[1] - row[0]) * tx;
        const float bottom = row[nx] + (row[nx + 1] - row[nx]) * tx;
        const float ox = (fx - cx) * step, oy = (fy - cy) * step;  // beyond the grid: add the gap
        return top + (bottom - top) * ty + std::sqrt(ox * ox + oy * oy);
    }
};

}  // namespace pk::art
