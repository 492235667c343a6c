/*
 * Flattens the object trees into one sorted list of draw items and finds pointer targets by
 * walking that list backwards. visit goes depth first and hands matrix, layer, clip and tint down
 * by value, so a change made for one subtree does not reach its siblings. Items are numbered as
 * they are met; sorting by layer, then number, puts later ones on top. hit_test depends on that
 * order. fill_crop and radial_edge are separate geometry for partly filled images.
 */
#include "platform/draw.h"

#include <algorithm>
#include <cmath>

#include "platform/animator.h"
#include "platform/modal.h"

namespace pk {

namespace {

// One Walk serves all roots, so numbering runs on from one root to the next.
struct Walk {
    std::vector<DrawItem>& out;
    uint32_t sequence = 0;
};

// Takes the bounds of all four transformed corners, so a rotated graphic gets the upright box
// around it: a unit square turned 45 degrees gives one about 1.41 wide.
Rect world_rect(const Graphic& g, const Affine& m) {
    Rect r = g.local_rect();
    Vec3 corners[4] = {m.apply({r.x0, r.y0, 0}), m.apply({r.x1, r.y0, 0}), m.apply({r.x0, r.y1, 0}), m.apply({r.x1, r.y1, 0})};
    Rect w{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (auto& c : corners) {
        w.x0 = std::min(w.x0, c.x); w.y0 = std::min(w.y0, c.y);
        w.x1 = std::max(w.x1, c.x); w.y1 = std::max(w.y1, c.y);
    }
    return w;
}

// Rects that do not meet give an inverted result: x ranges 0..2 and 5..8 become 5..2.
Rect intersect(Rect a, Rect b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Buttons answer the finger: pressed ones shrink a little, ones that cannot be pressed are dimmed,
// with everything on them.
constexpr float k_pressed_scale = 0.95f;
constexpr Color k_disabled_tint{0.55f, 0.56f, 0.62f, 0.75f};

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The draw layer a subtree inherits. Inside a modal or a toast the layer is fixed: canvases and
// sorting overrides below it cannot lift anything out of it or under it.
struct Layer {
    int sort = 0;
    bool fixed = false;
    bool click_through = false;
};

// The order of the checks matters: a toast wins even inside a modal, and a nested modal takes its
// own depth before the fixed layer is considered. With a low sorting_floor, depth 2 sorts at
// k_modal_sorting + 20. A modal of negative depth is treated like any other object.
Layer layer_of(const Object& o, Layer layer) {
    if (auto* toast = o.get<Toast>(); toast && toast->enabled()) return {k_toast_sorting, true, true};
    if (auto* modal = o.get<Modal>(); modal && modal->enabled()) {
        if (int depth = modal->depth(); depth >= 0)
            return {std::max(modal->sorting_floor, k_modal_sorting + 10 * depth), true, layer.click_through};
    }
    if (layer.fixed) return layer;
    if (auto* canvas = o.get<Canvas>()) layer.sort = canvas->sorting_order;
    return layer;
}

void visit(Walk& walk, const Object& o, const Affine& parent, Layer layer, bool clipped, Rect clip, Color inherited) {
    if (!o.active_in_hierarchy()) return;
    Affine m = parent * o.local_matrix();
    layer = layer_of(o, layer);
    const int sort = layer.sort;
    if (auto* button = o.get<Button>()) {
        if (!button->interactable) inherited = mul(inherited, k_disabled_tint);
        else if (button->pressed()) m = m * Affine{k_pressed_scale, 0, 0, k_pressed_scale, 0, 0, 0};
    }
    // A tint group applies to its own object's graphics too, whatever the component order.
    for (const auto& c : o.components())
        if (auto* group = dynamic_cast<const TintGroup*>(c.get()); group && c->enabled()) inherited = mul(inherited, group->color);
    // Only noted here and applied after the loop, so a mask cuts the children but not the graphics
    // on its own object.
    bool masks = false;
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (dynamic_cast<const RectMask*>(c.get())) masks = true;
        if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
            if (ps->live_count() == 0) continue;
            DrawItem item;
            item.particles = ps;
            item.world = m;
            item.sprite = ps->config.sprite;
            item.tint = inherited;
            item.sort = sort;
            item.sequence = walk.sequence++;
            item.clipped = clipped;
            item.clip = clip;
            item.click_through = layer.click_through;
            walk.out.push_back(item);
            continue;
        }
        auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g) continue;
        DrawItem item;
        item.graphic = g;
        item.world = m;
        item.sort = g->override_sorting && !layer.fixed ? g->sorting_order : sort;
        item.sequence = walk.sequence++;
        item.clipped = clipped;
        item.clip = clip;
        item.click_through = layer.click_through;
        if (auto* img = dynamic_cast<const Image*>(g)) item.sprite = img->sprite;
        if (auto* line = dynamic_cast<const LineRenderer*>(g)) item.sprite = line->sprite;
        item.tint = inherited;
        if (const Animator* a = g->animator()) {
            if (const AnimState* s = a->current()) {
                // An animation frame replaces the sprite of an Image only; a line keeps its own.
                if (int f = a->frame_sprite(); f >= 0 && dynamic_cast<const Image*>(g)) item.sprite = f;
                float t = a->normalized_time();
                item.tint = mul(inherited, s->tint);
                // Alpha moves linearly towards fade_to and holds there once t passes 1: fade_to
                // 0.2 at t 0.5 multiplies it by 0.6.
                if (s->fade_to != 1) item.tint.a *= 1 + (s->fade_to - 1) * std::clamp(t, 0.f, 1.f);
                if (s->pulse != 0) {
                    // One sine cycle per unit of t: pulse 0.1 gives 1.1 at t 0.25 and 0.9 at t
                    // 0.75. Only this item's matrix is scaled, so children do not pulse with it.
                    float k = 1 + s->pulse * std::sin(t * 6.2831853f);
                    item.world.a *= k; item.world.b *= k; item.world.c *= k; item.world.d *= k;
                }
            }
        }
        walk.out.push_back(item);
    }
    if (masks) {
        if (auto* g = o.get<Graphic>()) {
            Rect r = world_rect(*g, m);
            // Nested masks intersect, so an inner one cannot show what an outer one hides.
            clip = clipped ? intersect(clip, r) : r;
            clipped = true;
        }
    }
    for (const Object* child : o.children()) visit(walk, *child, m, layer, clipped, clip, inherited);
}

}  // namespace

void collect_draw_items(const std::vector<Object*>& roots, std::vector<DrawItem>& out) {
    out.clear();
    Walk walk{out};
    for (const Object* r : roots) visit(walk, *r, Affine{}, Layer{}, false, {}, Color{});
    std::stable_sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.sort != b.sort) return a.sort < b.sort;
        return a.sequence < b.sequence;
    });
}

// The result points into items, so it is good only until that vector is changed or refilled.
const DrawItem* hit_test(const std::vector<DrawItem>& items, Vec3 world) {
    for (size_t i = items.size(); i-- > 0;) {
        const DrawItem& it = items[i];
        if (!it.graphic || !it.graphic->raycast_target || it.click_through) continue;
        if (it.clipped && !it.clip.contains(world.xy())) continue;
        // Testing in the graphic's own space follows its rotation, press and pulse exactly, where
        // world bounds would be too generous.
        Vec3 local = it.world.inverse().apply(world);
        if (it.graphic->local_rect().contains(local.xy())) return &it;
    }
    return nullptr;
}

FillCrop fill_crop(const Image& image, Rect local) {
    FillCrop c{local};
    const float fill = std::clamp(image.fill_amount, 0.f, 1.f);
    Rect& r = c.rect;
    if (image.fill_method == FillMethod::Horizontal && fill < 1) {
        // For x 0..200 and fill 0.25, filling from the end keeps 150..200 with u from 0.75;
        // otherwise it keeps 0..50 with u up to 0.25. Rect and fractions must change together or
        // the sprite would stretch.
        if (image.fill_from_end) { r.x0 = r.x1 - (r.x1 - r.x0) * fill; c.u0 = 1 - fill; }
        else { r.x1 = r.x0 + (r.x1 - r.x0) * fill; c.u1 = fill; }
    } else if (image.fill_method == FillMethod::Vertical && fill < 1) {
        // Local y runs up but v runs down, so the fractions swap: fill 0.25 from the end keeps the
        // top quarter, v 0..0.25, and from the start the bottom one, v 0.75..1.
        if (image.fill_from_end) { r.y0 = r.y1 - (r.y1 - r.y0) * fill; c.v1 = fill; }
        else { r.y1 = r.y0 + (r.y1 - r.y0) * fill; c.v0 = 1 - fill; }
    }
    return c;
}

Vec2 radial_edge(float t) {
    const float ang = 1.5707963f - t * 6.2831853f;
    const float cx = std::cos(ang), cy = std::sin(ang);
    // The larger of the two is at least about 0.707, so this never divides by zero. At t 0.125 the
    // circle point (0.707, 0.707) is scaled by 1.414 to the corner (1, 1).
    const float k = 1.f / std::max(std::abs(cx), std::abs(cy));  // out to the square's edge
    return Vec2{cx * k, cy * k};
}

}  // namespace pk
