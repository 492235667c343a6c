#include "battle/damage_pop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {

struct NumberLook {
    float font_size;
    pk::Color color;
};
// By type: normal, critical, wizard damage, wizard heal.
constexpr NumberLook k_looks[4] = {
    {5, {1, 1, 1, 1}},
    {10, {1, 0.9f, 0.1f, 1}},
    {7, {1, 0.2f, 0.2f, 1}},
    {7, {0.3f, 1, 0.4f, 1}},
};

// Seconds a number lives and the height it travels meanwhile (alpha falls 0.7 a second, the
// number moves one unit a second).
[[maybe_unused]] constexpr float k_travel = 1 / 0.7f;
// A number grows for its first 0.14 s (to this scale) and then shrinks slowly: its room is kept
// at its largest.
constexpr float k_peak_scale = 1 + 2 * (0.1f / 0.7f);
// Glyph box of the bold digits relative to the font size.
constexpr float k_digit_width = 0.7f, k_line_height = 0.8f;
// Room kept between two numbers side by side, in line heights, so "84" and "240" never read "84240".
constexpr float k_gap = 0.3f;

int digits_of(float damage, int type) {
    const double n = std::ceil(double(damage));
    int d = n < 0 ? 2 : 1;
    for (double v = std::fabs(n); v >= 10; v /= 10) ++d;
    return type == 2 ? d + 1 : d;  // the wizard's "-"
}

// Spots tried for a new number around the one asked for, on a grid of half its width (gap
// included) by its height: straight below first (rising numbers leave that room first), then to
// the sides, above last. The nearest free spot wins.
constexpr int k_grid_x = 6, k_grid_below = 4, k_grid_above = 2;

float spot_cost(int gx, int gy) {
    const float x = 0.5f * float(gx), y = float(gy);
    return std::sqrt(x * x * 1.3f + y * y) * (gy > 0 ? 1.6f : 1.f);
}

// The grid's spots, cheapest first; equal costs keep the order of a walk row by row from below,
// left to right (`order`), which breaks ties.
struct Spot {
    float cost;
    int gx, gy, order;
};
constexpr int k_spots = (2 * k_grid_x + 1) * (k_grid_below + k_grid_above + 1);

const std::array<Spot, k_spots>& spots_by_cost() {
    static const std::array<Spot, k_spots> spots = [] {
        std::array<Spot, k_spots> s{};
        int n = 0;
        for (int gy = -k_grid_below; gy <= k_grid_above; ++gy)
            for (int gx = -k_grid_x; gx <= k_grid_x; ++gx, ++n) s[size_t(n)] = {spot_cost(gx, gy), gx, gy, n};
        std::sort(s.begin(), s.end(), [](const Spot& a, const Spot& b) { return a.cost != b.cost ? a.cost < b.cost : a.order < b.order; });
        return s;
    }();
    return spots;
}

float overlap(pk::Vec3 a, pk::Vec2 ea, pk::Vec3 b, pk::Vec2 eb) {
    const float pad = k_gap * (ea.y + eb.y);
    const float w = std::min(a.x + ea.x, b.x + eb.x) - std::max(a.x - ea.x, b.x - eb.x) + pad;
    const float h = std::min(a.y + ea.y, b.y + eb.y) - std::max(a.y - ea.y, b.y - eb.y);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

// ---- one number

void DamagePop::awake() {
    if (!Label) Label = object().get<pk::Text>();
}

void DamagePop::Show(float damage, pk::Vec3 pos, int type) {
    object().set_active(true);
    object().set_world_position(pos);
    _Type = type < 0 || type > 3 ? 0 : type;
    const NumberLook& look = k_looks[_Type];
    const std::string n = std::to_string(static_cast<long long>(std::ceil(damage)));
    if (Label) {
        Label->text = _Type == 2 ? "-" + n : n;
        Label->font_size = look.font_size;
        Label->color = look.color;
    }
    _Use = true;
    if (_Type == 3 && Heal) Heal->play();
}

pk::Vec2 DamagePop::start_extent(int type, int digits) const {
    const float parent = object().parent() ? object().parent()->world_scale().y : 1.f;
    const float font = k_looks[type < 0 || type > 3 ? 0 : type].font_size * parent * k_peak_scale;
    return {0.5f * k_digit_width * font * float(digits), 0.5f * k_line_height * font};
}

pk::Vec2 DamagePop::extent() const {
    if (!Label) return {};
    const float parent = object().parent() ? object().parent()->world_scale().y : 1.f;
    const float font = Label->font_size * parent * k_peak_scale;
    return {0.5f * k_digit_width * font * float(Label->text.size()), 0.5f * k_line_height * font};
}

void DamagePop::update() {
    if (!_Use) return;
    const float t = dt();
    pk::Vec3 p = object().world_position();
    p.y += _Type == 2 ? -t : t;
    object().set_world_position(p);
    Alpha -= 0.7f * t;
    if (Label) Label->color.a = Alpha < 0 ? 0 : Alpha;
    const float grow = Alpha > 0.9f ? 2 * t : -0.2f * t;
    object().local_scale.x += grow;
    object().local_scale.y += grow;
    if (Alpha <= 0) Reset();
}

void DamagePop::Reset() {
    _Use = false;
    _Type = 0;
    Alpha = 1;
    if (Label) Label->color = {1, 1, 1, 1};
    object().local_scale = {1, 1, 1};
    object().local_position = {};
    object().set_active(false);
}

// ---- the pool

void DamagePop_Ctr::awake() {
    if (!_Inst) _Inst = this;
    Damage_List.clear();
}

void DamagePop_Ctr::start() {
    if (!Pre_Damage) return;
    Damage_List.reserve(k_pool_size);
    for (int i = 0; i < k_pool_size; ++i) {
        pk::Object& o = rt().instantiate(
            [this](pk::Runtime& rt, pk::Object* parent) -> pk::Object& {
                pk::Object& root = Pre_Damage(rt, parent);
                root.set_active(false);
                return root;
            },
            &object());
        o.local_position = {};
        if (auto* pop = o.get<DamagePop>()) Damage_List.push_back(pop);
    }
}

void DamagePop_Ctr::on_destroy() {
    if (_Inst == this) _Inst = nullptr;
}

void DamagePop_Ctr::SetDamage(float damage, pk::Vec3 pos, int type) {
    const uint64_t frame = rt().time().frame;
    const int kind = type < 0 || type > 3 ? 0 : type;
    DamagePop* free = nullptr;
    DamagePop* faded = nullptr;
    int showing = 0;
    for (DamagePop* pop : Damage_List) {
        if (!pop->_Use) {
            if (!free) free = pop;
            continue;
        }
        ++showing;
        if (!faded || pop->Alpha < faded->Alpha) faded = pop;
        // A hit in the same frame beside a number of its type (a splash, a chain) joins it.
        const pk::Vec3 d = pop->Asked - pos;
        const pk::Vec2 e = pop->extent();
        if (pop->Frame == frame && pop->_Type == kind && std::fabs(d.x) < 2 * e.x && std::fabs(d.y) < 2 * e.y) {
            pop->Value += damage;
            const std::string n = std::to_string(static_cast<long long>(std::ceil(pop->Value)));
            if (pop->Label) pop->Label->text = kind == 2 ? "-" + n : n;
            return;
        }
    }
    DamagePop* pop = showing < k_max_showing ? free : nullptr;
    if (!pop && faded) {
        faded->Reset();  // past the cap: the most faded number gives its place
        pop = faded;
    }
    if (!pop) return;
    pop->Show(damage, free_spot(pos, type, digits_of(damage, type)), type);
    pop->Value = damage;
    pop->Asked = pos;
    pop->Frame = frame;
}

pk::Vec3 DamagePop_Ctr::free_spot(pk::Vec3 pos, int type, int digits) const {
    if (Damage_List.empty()) return pos;
    const pk::Vec2 e = Damage_List.front()->start_extent(type, digits);
    const bool falls = type == 2;
    const bool bounded = area_right > area_left && area_top > area_bottom;
    auto inside = [&](pk::Vec3 p) {
        if (!bounded) return p;
        // Rising numbers start below the top edge; falling ones under the board, whole above the
        // bottom edge, which they slide behind as they fade.
        const float lo = area_bottom + e.y;
        const float hi = falls && fall_top > area_bottom ? fall_top - e.y : area_top - e.y - k_travel;
        const float left = falls && fall_half_width > 0 ? std::max(area_left, -fall_half_width) : area_left;
        const float right = falls && fall_half_width > 0 ? std::min(area_right, fall_half_width) : area_right;
        p.x = std::clamp(p.x, left + e.x, std::max(left + e.x, right - e.x));
        p.y = std::clamp(p.y, lo, std::max(lo, hi));
        return p;
    };
    // Where the showing numbers are, read once.
    struct Placed {
        pk::Vec3 at;
        pk::Vec2 extent;
    };
    std::array<Placed, k_pool_size> placed;
    size_t count = 0;
    for (const DamagePop* other : Damage_List)
        if (other->_Use && count < placed.size()) placed[count++] = {other->object().world_position(), other->extent()};
    const pk::Vec3 base = inside(pos);
    if (count == 0) return base;
    // The cheapest free spot; with none free, the least covered one (the earlier of a tie in the
    // walk's order).
    pk::Vec3 fallback = base;
    float least_cover = -1;
    int fallback_order = 0;
    const float step_x = 2 * e.x + 2 * k_gap * e.y + 0.02f;  // a width and the gap
    for (const Spot& s : spots_by_cost()) {
        const pk::Vec3 p = inside(base + pk::Vec3{0.5f * float(s.gx) * step_x, float(falls ? -s.gy : s.gy) * 2 * e.y, 0});
        float cover = 0;
        for (size_t i = 0; i < count; ++i) cover += overlap(p, e, placed[i].at, placed[i].extent);
        if (cover <= 0) return p;
        if (least_cover < 0 || cover < least_cover || (cover == least_cover && s.order < fallback_order)) {
            fallback = p;
            least_cover = cover;
            fallback_order = s.order;
        }
    }
    return fallback;
}
