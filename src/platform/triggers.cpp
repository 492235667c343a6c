#include "platform/triggers.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/runtime.h"

namespace pk {

namespace {
constexpr int k_max_cells_per_axis = 128;
constexpr int k_enter = 0, k_stay = 1, k_exit = 2;

uint64_t pair_key(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

bool bounds_overlap(const TriggerArea::Bounds& p, const TriggerArea::Bounds& q, bool p_circle, bool q_circle) {
    if (p.max_x <= q.min_x || q.max_x <= p.min_x || p.max_y <= q.min_y || q.max_y <= p.min_y) return false;
    if (p_circle && q_circle) {
        float dx = p.cx - q.cx, dy = p.cy - q.cy, rr = p.r + q.r;
        return dx * dx + dy * dy < rr * rr;
    }
    if (!p_circle && !q_circle) return true;
    const auto& c = p_circle ? p : q;
    const auto& b = p_circle ? q : p;
    float nx = std::clamp(c.cx, b.min_x, b.max_x), ny = std::clamp(c.cy, b.min_y, b.max_y);
    float dx = c.cx - nx, dy = c.cy - ny;
    return dx * dx + dy * dy < c.r * c.r;
}
}  // namespace

// ---------------------------------------------------------------- TriggerArea

void TriggerArea::awake() { rt().triggers().add(this); }

void TriggerArea::on_destroy() { rt().triggers().remove(this); }

TriggerArea::Bounds TriggerArea::world_bounds() const {
    Affine m = object().world_matrix();
    Vec3 c = m.apply(Vec3{offset.x, offset.y, 0});
    Vec2 s = m.scale();
    if (shape == Shape::Circle) {
        float r = radius * std::max(std::abs(s.x), std::abs(s.y));
        return {c.x - r, c.y - r, c.x + r, c.y + r, c.x, c.y, r};
    }
    float hw = 0.5f * size.x * std::abs(s.x), hh = 0.5f * size.y * std::abs(s.y);
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh, c.x, c.y, 0};
}

bool TriggerArea::overlaps(const TriggerArea& other) const {
    return bounds_overlap(world_bounds(), other.world_bounds(), shape == Shape::Circle, other.shape == Shape::Circle);
}

// ---------------------------------------------------------------- Triggers

Triggers::Triggers() {
    // Scratch of the pass, sized for a full battle (about 800 areas, a few thousand pairs), so
    // a pass never allocates; assign() past capacity would reallocate to the exact size.
    m_entries.reserve(1024);
    m_cell_rect.reserve(1024);
    m_cell_start.reserve(4096);
    m_cell_fill.reserve(4096);
    m_cell_items.reserve(4096);
    m_now.reserve(4096);
    m_fresh.reserve(4096);
    m_pairs.reserve(4096);
    m_next_pairs.reserve(4096);
    m_events.reserve(4096);
    m_seen.reserve(4096);
    m_table.reserve(8192);
}

void Triggers::add(TriggerArea* a) {
    if (a->m_registered) return;
    uint32_t slot;
    if (!m_free_slots.empty()) {
        slot = m_free_slots.back();
        m_free_slots.pop_back();
        m_areas[slot] = a;
    } else {
        slot = uint32_t(m_areas.size());
        m_areas.push_back(a);
        // Room for every area to be live, so an area that comes alive mid-battle allocates nothing.
        if (m_live_slots.capacity() < m_areas.size()) m_live_slots.reserve(m_areas.capacity());
    }
    a->m_serial = slot;
    a->m_registered = true;
    ++m_live;
    if (a->m_live) set_live(*a, true);
}

void Triggers::set_live(TriggerArea& a, bool live) {
    if (!a.m_registered) return;
    const bool listed = a.m_live_index != UINT32_MAX;
    if (live == listed) return;
    if (live) {
        a.m_live_index = uint32_t(m_live_slots.size());
        m_live_slots.push_back(a.m_serial);
        return;
    }
    // The order of the live areas does not matter: pairs are keyed by slot, new ones sorted.
    const uint32_t at = a.m_live_index;
    m_live_slots[at] = m_live_slots.back();
    m_areas[m_live_slots[at]]->m_live_index = at;
    m_live_slots.pop_back();
    a.m_live_index = UINT32_MAX;
}

void Triggers::current_pairs(std::vector<uint64_t>& out) const {
    out.clear();
    for (const Pair& p : m_pairs) out.push_back(p.key);
    std::sort(out.begin(), out.end());
}

void Triggers::remove(TriggerArea* a) {
    if (!a->m_registered) return;
    uint32_t slot = a->m_serial;
    // Exits go out now, while the leaving area's object can still be read.
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        uint32_t lo = uint32_t(m_pairs[i].key >> 32), hi = uint32_t(m_pairs[i].key);
        if (lo != slot && hi != slot) continue;
        TriggerArea* other = m_areas[lo == slot ? hi : lo];
        if (other && other->object().active_in_hierarchy()) {
            ++stats.exits;
            Object& o = other->object();
            for (size_t k = 0; k < o.components().size(); ++k) {
                Component* c = o.components()[k].get();
                if (c->is_active_and_enabled()) c->on_trigger_exit(*a);
            }
        }
    }
    std::erase_if(m_pairs, [&](const Pair& p) { return uint32_t(p.key >> 32) == slot || uint32_t(p.key) == slot; });
    set_live(*a, false);
    m_areas[slot] = nullptr;
    m_free_slots.push_back(slot);
    a->m_registered = false;
    --m_live;
}

void Triggers::gather() {
    m_entries.clear();
    for (uint32_t slot : m_live_slots) {
        TriggerArea* a = m_areas[slot];
        if (!a->is_active_and_enabled()) continue;  // its object waits for a deferred destroy
        m_entries.push_back({a->world_bounds(), slot, a->shape == TriggerArea::Shape::Circle, &a->object()});
    }
}

void Triggers::find_pairs(std::vector<uint64_t>& out) {
    out.clear();
    const size_t n = m_entries.size();
    if (n < 2) return;
    float min_x = m_entries[0].b.min_x, min_y = m_entries[0].b.min_y;
    float max_x = m_entries[0].b.max_x, max_y = m_entries[0].b.max_y;
    for (const auto& e : m_entries) {
        min_x = std::min(min_x, e.b.min_x); min_y = std::min(min_y, e.b.min_y);
        max_x = std::max(max_x, e.b.max_x); max_y = std::max(max_y, e.b.max_y);
    }
    float cell = cell_size;
    float extent = std::max(max_x - min_x, max_y - min_y);
    if (extent / cell > float(k_max_cells_per_axis)) cell = extent / float(k_max_cells_per_axis);
    const float inv = 1.f / cell;
    const int w = std::max(1, int((max_x - min_x) * inv) + 1);
    const int h = std::max(1, int((max_y - min_y) * inv) + 1);
    auto cell_x = [&](float x) { return std::clamp(int((x - min_x) * inv), 0, w - 1); };
    auto cell_y = [&](float y) { return std::clamp(int((y - min_y) * inv), 0, h - 1); };

    // Counting sort of the areas into row-major cells: a query row is then one contiguous span.
    m_cell_start.assign(size_t(w) * size_t(h) + 1, 0);
    m_cell_rect.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const auto& b = m_entries[i].b;
        CellRect r{cell_x(b.min_x), cell_y(b.min_y), cell_x(b.max_x), cell_y(b.max_y)};
        m_cell_rect[i] = r;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) ++m_cell_start[size_t(y) * size_t(w) + size_t(x) + 1];
    }
    for (size_t c = 1; c < m_cell_start.size(); ++c) m_cell_start[c] += m_cell_start[c - 1];
    m_cell_items.resize(m_cell_start.back());
    m_cell_fill.assign(m_cell_start.begin(), m_cell_start.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        const CellRect& r = m_cell_rect[i];
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                uint32_t pos = m_cell_fill[size_t(y) * size_t(w) + size_t(x)]++;
                const auto& b = m_entries[i].b;
                m_cell_items[pos] = {b.min_x, b.min_y, b.max_x, b.max_y, uint32_t(i), int16_t(x), int16_t(r.x0), int16_t(r.y0)};
            }
    }
    for (size_t i = 0; i < n; ++i) {
        const CellRect& r = m_cell_rect[i];
        const auto& bi = m_entries[i].b;
        const bool ci = m_entries[i].circle;
        const Object* oi = m_entries[i].owner;
        for (int y = r.y0; y <= r.y1; ++y) {
            uint32_t begin = m_cell_start[size_t(y) * size_t(w) + size_t(r.x0)];
            uint32_t end = m_cell_start[size_t(y) * size_t(w) + size_t(r.x1) + 1];
            for (uint32_t pos = begin; pos < end; ++pos) {
                // The cell holds each item's bounds: most candidates are turned down without
                // reading their entry.
                const CellItem& item = m_cell_items[pos];
                if (item.max_x <= bi.min_x || bi.max_x <= item.min_x || item.max_y <= bi.min_y || bi.max_y <= item.min_y) continue;
                const uint32_t j = item.index;
                if (j <= i) continue;
                // Report a pair only in the first cell the two share, so it is found once.
                if (item.cell_x != std::max(r.x0, int(item.x0)) || y != std::max(r.y0, int(item.y0))) continue;
                const Entry& ej = m_entries[j];
                if (ej.owner == oi) continue;  // areas of one object never pair
                if (!bounds_overlap(bi, ej.b, ci, ej.circle)) continue;
                out.push_back(pair_key(m_entries[i].slot, m_entries[j].slot));
            }
        }
    }
}

std::vector<uint64_t> Triggers::grid_pairs() {
    gather();
    std::vector<uint64_t> out;
    find_pairs(out);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<uint64_t> Triggers::brute_force_pairs() const {
    std::vector<uint64_t> out;
    std::vector<std::pair<TriggerArea::Bounds, uint32_t>> live;
    for (uint32_t slot = 0; slot < m_areas.size(); ++slot) {
        TriggerArea* a = m_areas[slot];
        if (a && a->is_active_and_enabled()) live.push_back({a->world_bounds(), slot});
    }
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            TriggerArea* a = m_areas[live[i].second];
            TriggerArea* b = m_areas[live[j].second];
            if (&a->object() == &b->object()) continue;
            if (bounds_overlap(live[i].first, live[j].first, a->shape == TriggerArea::Shape::Circle,
                               b->shape == TriggerArea::Shape::Circle))
                out.push_back(pair_key(live[i].second, live[j].second));
        }
    std::sort(out.begin(), out.end());
    return out;
}

void Triggers::brute_force_pairs(std::vector<uint64_t>& out) {
    out.clear();
    m_brute.clear();
    for (uint32_t slot = 0; slot < m_areas.size(); ++slot) {
        TriggerArea* a = m_areas[slot];
        if (a && a->is_active_and_enabled())
            m_brute.push_back({a->world_bounds(), slot, a->shape == TriggerArea::Shape::Circle, &a->object()});
    }
    for (size_t i = 0; i < m_brute.size(); ++i)
        for (size_t j = i + 1; j < m_brute.size(); ++j) {
            const Entry& p = m_brute[i];
            const Entry& q = m_brute[j];
            if (p.owner != q.owner && bounds_overlap(p.b, q.b, p.circle, q.circle)) out.push_back(pair_key(p.slot, q.slot));
        }
    std::sort(out.begin(), out.end());
}

bool Triggers::listens_for_stay(uint32_t slot) const {
    const TriggerArea* a = slot < m_areas.size() ? m_areas[slot] : nullptr;
    return a && (a->object().trigger_listeners() & Component::k_skip_stay);
}

void Triggers::dispatch(TriggerArea* a, TriggerArea* b, int kind) {
    const uint8_t skip = kind == k_enter ? Component::k_skip_enter : kind == k_stay ? Component::k_skip_stay : Component::k_skip_exit;
    auto deliver = [kind, skip](TriggerArea* self, TriggerArea* other) {
        Object& o = self->object();
        if (!o.active_in_hierarchy()) return;
        for (size_t k = 0; k < o.components().size(); ++k) {
            Component* c = o.components()[k].get();
            if ((c->trigger_skip() & skip) || !c->is_active_and_enabled()) continue;
            if (kind == k_enter) c->on_trigger_enter(*other);
            else if (kind == k_stay) c->on_trigger_stay(*other);
            else c->on_trigger_exit(*other);
        }
    };
    deliver(a, b);
    deliver(b, a);
}

void Triggers::pass() {
    gather();
    find_pairs(m_now);
    // m_pairs is kept in creation order: old pairs stay or exit in that order, new pairs enter
    // after them in key order; only the new ones are sorted, not every pair of the pass.
    m_events.clear();
    m_next_pairs.clear();
    m_seen.assign(m_now.size(), 0);
    // Open-addressed table of this pass's pairs: a lookup per old pair instead of a search.
    int bits = 4;
    while ((size_t(1) << bits) < m_now.size() * 2) ++bits;
    const size_t cap = size_t(1) << bits, mask = cap - 1;
    m_table.assign(cap, UINT32_MAX);
    auto slot_of = [bits](uint64_t key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - bits)); };
    for (size_t j = 0; j < m_now.size(); ++j) {
        size_t h = slot_of(m_now[j]);
        while (m_table[h] != UINT32_MAX) h = (h + 1) & mask;
        m_table[h] = uint32_t(j);
    }
    for (const Pair& p : m_pairs) {
        size_t h = slot_of(p.key);
        uint32_t found = UINT32_MAX;
        for (; m_table[h] != UINT32_MAX; h = (h + 1) & mask)
            if (m_now[m_table[h]] == p.key) { found = m_table[h]; break; }
        bool kept = found != UINT32_MAX;
        const uint32_t lo = uint32_t(p.key >> 32), hi = uint32_t(p.key);
        if (!kept) m_events.push_back({p.created, lo, hi, k_exit});
        else {
            m_seen[found] = 1;
            m_next_pairs.push_back(p);
            // A stay nobody on either side listens for is counted, not delivered.
            if (listens_for_stay(lo) || listens_for_stay(hi)) m_events.push_back({p.created, lo, hi, k_stay});
            else ++stats.stays;
        }
    }
    m_fresh.clear();
    for (size_t j = 0; j < m_now.size(); ++j)
        if (!m_seen[j]) m_fresh.push_back(m_now[j]);
    std::sort(m_fresh.begin(), m_fresh.end());
    for (uint64_t key : m_fresh) {
        uint32_t created = m_next_created++;
        m_next_pairs.push_back({key, created});
        m_events.push_back({created, uint32_t(key >> 32), uint32_t(key), k_enter});
    }
    m_pairs.swap(m_next_pairs);
    for (size_t k = 0; k < m_events.size(); ++k) {
        const Event& e = m_events[k];
        TriggerArea* a = e.a < m_areas.size() ? m_areas[e.a] : nullptr;
        TriggerArea* b = e.b < m_areas.size() ? m_areas[e.b] : nullptr;
        if (!a || !b) continue;
        if (e.kind == k_enter) ++stats.enters;
        else if (e.kind == k_stay) ++stats.stays;
        else ++stats.exits;
        dispatch(a, b, e.kind);
    }
}

}  // namespace pk
