#include "platform/triggers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/object.h"
#include "platform/runtime.h"

namespace pk {

namespace {
constexpr int k_enter = 0, k_stay = 1, k_exit = 2;
constexpr uint32_t k_none = UINT32_MAX;
constexpr uint64_t k_gone = UINT64_MAX;  // a hole in creation order
constexpr uint32_t k_fresh = 0x80000000u;  // a Known pair made this pass: its index among the new
constexpr size_t k_lanes = 4;
constexpr float k_inf = std::numeric_limits<float>::infinity();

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
    for (auto* v : {&m_live_slots, &m_rank_slot, &m_owner, &m_sw_rank, &m_sw_owner, &m_count_lo, &m_count_hi}) v->reserve(4096);
    for (auto* v : {&m_lo_a, &m_hi_a, &m_lo_b, &m_hi_b, &m_c_a, &m_c_b, &m_r}) v->reserve(4096);
    m_circle.reserve(4096);
    m_sw_circle.reserve(4096);
    for (auto* v : {&m_found, &m_found_by_hi}) v->resize(8192);
    m_now.reserve(8192);
    m_bounds.reserve(4096);
    m_sort_keys.reserve(4096);
    m_sort_scratch.reserve(4096);
    m_known.reserve(8192);
    m_next_known.reserve(8192);
    m_created.reserve(16384);
    m_event_bits.reserve(16384 / 64);
    m_event_kind.reserve(16384);
    m_events.reserve(16384);
    m_remap.reserve(16384);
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
        m_slot_rank.push_back(k_none);
        m_slot_stay.push_back(0);
    }
    a->m_serial = slot;
    a->m_registered = true;
    ++m_live;
    if (a->m_live) set_live(*a, true);
}

void Triggers::set_live(TriggerArea& a, bool live) {
    if (!a.m_registered || live == a.m_in_live) return;
    a.m_in_live = live;
    // Kept in slot order: the pass ranks areas by slot, so its pairs sort by key for free.
    auto at = std::lower_bound(m_live_slots.begin(), m_live_slots.end(), a.m_serial);
    if (live) m_live_slots.insert(at, a.m_serial);
    else if (at != m_live_slots.end() && *at == a.m_serial) m_live_slots.erase(at);
}

void Triggers::current_pairs(std::vector<uint64_t>& out) const {
    out.clear();
    for (const Known& k : m_known) out.push_back(k.key);
}

void Triggers::remove(TriggerArea* a) {
    if (!a->m_registered) return;
    const uint32_t slot = a->m_serial;
    auto involves = [slot](uint64_t key) { return uint32_t(key >> 32) == slot || uint32_t(key) == slot; };
    // Exits go out now, in creation order, while the leaving area's object can still be read.
    bool paired = false;
    for (size_t i = 0; i < m_created.size(); ++i) {
        const uint64_t key = m_created[i];
        if (key == k_gone || !involves(key)) continue;
        m_created[i] = k_gone;
        ++m_holes;
        paired = true;
        const uint32_t lo = uint32_t(key >> 32), hi = uint32_t(key);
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
    if (paired) std::erase_if(m_known, [&](const Known& k) { return involves(k.key); });
    set_live(*a, false);
    m_areas[slot] = nullptr;
    m_free_slots.push_back(slot);
    a->m_registered = false;
    --m_live;
}

void Triggers::squeeze_created() {
    m_remap.resize(m_created.size());
    size_t kept = 0;
    for (size_t i = 0; i < m_created.size(); ++i) {
        m_remap[i] = uint32_t(kept);
        if (m_created[i] != k_gone) m_created[kept++] = m_created[i];
    }
    m_created.resize(kept);
    m_holes = 0;
    for (Known& k : m_known) k.created = m_remap[k.created];
}

void Triggers::gather() {
    for (uint32_t slot : m_rank_slot) m_slot_rank[slot] = k_none;  // the last pass's ranks
    const size_t live = m_live_slots.size();
    m_rank_slot.resize(live);
    m_bounds.resize(live);
    m_circle.resize(live);
    m_owner.resize(live);
    size_t n = 0;
    double sum_x = 0, sum_y = 0, sq_x = 0, sq_y = 0;
    for (uint32_t slot : m_live_slots) {
        const TriggerArea* a = m_areas[slot];
        const Object& o = a->object();
        if (o.destroyed()) continue;  // live, but waiting for its deferred destroy
        const TriggerArea::Bounds b = a->world_bounds();
        // Bounds that are not numbers would break the sweep's order: such an area meets nothing.
        if (std::isnan(b.min_x) || std::isnan(b.min_y) || std::isnan(b.max_x) || std::isnan(b.max_y)) continue;
        m_slot_rank[slot] = uint32_t(n);
        m_slot_stay[slot] = (o.trigger_listeners() & Component::k_skip_stay) != 0;
        m_rank_slot[n] = slot;
        m_bounds[n] = b;
        m_circle[n] = a->shape == TriggerArea::Shape::Circle ? -1 : 0;
        m_owner[n] = o.id().index;
        ++n;
        sum_x += b.cx; sq_x += double(b.cx) * b.cx;
        sum_y += b.cy; sq_y += double(b.cy) * b.cy;
    }
    m_rank_slot.resize(n);
    m_bounds.resize(n);
    m_circle.resize(n);
    m_owner.resize(n);
    // Sweeping along the axis the areas spread wider on leaves fewer of them overlapping there.
    m_spread_on_x = sq_x - sum_x * sum_x / double(n) > sq_y - sum_y * sum_y / double(n);
}

void Triggers::order_sweep() {
    const size_t n = m_rank_slot.size();
    const bool on_x = m_spread_on_x;
    // Radix sort of the starts on the sweep axis (as integers that order like the floats),
    // each with its rank below; a digit every key shares is skipped.
    m_sort_keys.resize(n);
    m_sort_scratch.resize(n);
    for (uint32_t r = 0; r < n; ++r) {
        const uint32_t bits = std::bit_cast<uint32_t>(on_x ? m_bounds[r].min_x : m_bounds[r].min_y);
        const uint32_t ordered = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
        m_sort_keys[r] = (uint64_t(ordered) << 32) | r;
    }
    for (int shift = 32; shift < 64; shift += 8) {
        uint32_t start[257] = {};
        for (uint64_t k : m_sort_keys) ++start[((k >> shift) & 0xFF) + 1];
        if (start[((m_sort_keys[0] >> shift) & 0xFF) + 1] == n) continue;
        for (size_t b = 1; b < 257; ++b) start[b] += start[b - 1];
        for (uint64_t k : m_sort_keys) m_sort_scratch[start[(k >> shift) & 0xFF]++] = k;
        m_sort_keys.swap(m_sort_scratch);
    }

    for (auto* v : {&m_lo_a, &m_hi_a, &m_lo_b, &m_hi_b, &m_c_a, &m_c_b, &m_r}) v->resize(n + k_lanes);
    m_sw_circle.resize(n + k_lanes);
    m_sw_owner.resize(n + k_lanes);
    m_sw_rank.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t r = uint32_t(m_sort_keys[i]);
        const auto& b = m_bounds[r];
        m_sw_rank[i] = r;
        m_sw_circle[i] = m_circle[r];
        m_sw_owner[i] = m_owner[r];
        m_lo_a[i] = on_x ? b.min_x : b.min_y;
        m_hi_a[i] = on_x ? b.max_x : b.max_y;
        m_lo_b[i] = on_x ? b.min_y : b.min_x;
        m_hi_b[i] = on_x ? b.max_y : b.max_x;
        m_c_a[i] = on_x ? b.cx : b.cy;
        m_c_b[i] = on_x ? b.cy : b.cx;
        m_r[i] = b.r;
    }
    // Padding starts after everything ends, so a scan stops there.
    for (size_t i = n; i < n + k_lanes; ++i) {
        m_lo_a[i] = k_inf;
        m_hi_a[i] = m_lo_b[i] = m_hi_b[i] = -k_inf;
        m_c_a[i] = m_c_b[i] = m_r[i] = 0;
        m_sw_circle[i] = 0;
        m_sw_owner[i] = k_none;
    }
}

bool Triggers::shapes_meet(uint32_t p, uint32_t q) const {
    // The shape test of bounds_overlap, on the sweep's arrays and axes (the sums of squares
    // come out the same whichever axis comes first).
    if (m_sw_owner[p] == m_sw_owner[q]) return false;
    if (m_sw_circle[p] && m_sw_circle[q]) {
        const float da = m_c_a[p] - m_c_a[q], db = m_c_b[p] - m_c_b[q], rr = m_r[p] + m_r[q];
        return da * da + db * db < rr * rr;
    }
    if (!m_sw_circle[p] && !m_sw_circle[q]) return true;
    const uint32_t c = m_sw_circle[p] ? p : q, b = m_sw_circle[p] ? q : p;
    const float na = std::clamp(m_c_a[c], m_lo_a[b], m_hi_a[b]), nb = std::clamp(m_c_b[c], m_lo_b[b], m_hi_b[b]);
    const float da = m_c_a[c] - na, db = m_c_b[c] - nb;
    return da * da + db * db < m_r[c] * m_r[c];
}

void Triggers::sweep() {
    // Boxes overlap when each starts before the other ends, on both axes (the strict test of
    // bounds_overlap). Sorted on axis a, the scan from i stops at the first area that starts
    // after i ends. Four lanes at a time get the box test, the owner test and, for two circles,
    // the circle test; a circle against a box is rare enough to test one by one. Pairs are
    // written without a branch: a lane that misses is overwritten by the next.
    const size_t n = m_sw_rank.size();
    const float *lo_a = m_lo_a.data(), *hi_a = m_hi_a.data(), *lo_b = m_lo_b.data(), *hi_b = m_hi_b.data();
    size_t count = 0;
    uint64_t* out = m_found.data();
    for (size_t i = 0; i + 1 < n; ++i) {
        const uint64_t from = uint64_t(i) << 32;
#if defined(__SSE2__)
        const float *c_a = m_c_a.data(), *c_b = m_c_b.data(), *radius = m_r.data();
        const int32_t* circle = m_sw_circle.data();
        const uint32_t* owner = m_sw_owner.data();
        const __m128 a0 = _mm_set1_ps(lo_a[i]), a1 = _mm_set1_ps(hi_a[i]);
        const __m128 b0 = _mm_set1_ps(lo_b[i]), b1 = _mm_set1_ps(hi_b[i]);
        const __m128 ca = _mm_set1_ps(c_a[i]), cb = _mm_set1_ps(c_b[i]), r = _mm_set1_ps(radius[i]);
        const __m128i own = _mm_set1_epi32(int32_t(owner[i])), round = _mm_set1_epi32(circle[i]);
        for (size_t j = i + 1;; j += k_lanes) {
            if (count + k_lanes > m_found.size()) {
                m_found.resize(2 * m_found.size());
                out = m_found.data();
            }
            const __m128 starts = _mm_cmplt_ps(_mm_loadu_ps(lo_a + j), a1);
            __m128 box = _mm_and_ps(starts, _mm_cmplt_ps(a0, _mm_loadu_ps(hi_a + j)));
            box = _mm_and_ps(box, _mm_cmplt_ps(_mm_loadu_ps(lo_b + j), b1));
            box = _mm_and_ps(box, _mm_cmplt_ps(b0, _mm_loadu_ps(hi_b + j)));
            const __m128i same = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(owner + j)), own);
            box = _mm_andnot_ps(_mm_castsi128_ps(same), box);
            const __m128i round_j = _mm_loadu_si128(reinterpret_cast<const __m128i*>(circle + j));
            const __m128 da = _mm_sub_ps(ca, _mm_loadu_ps(c_a + j)), db = _mm_sub_ps(cb, _mm_loadu_ps(c_b + j));
            const __m128 rr = _mm_add_ps(r, _mm_loadu_ps(radius + j));
            const __m128 close = _mm_cmplt_ps(_mm_add_ps(_mm_mul_ps(da, da), _mm_mul_ps(db, db)), _mm_mul_ps(rr, rr));
            const __m128 both_round = _mm_castsi128_ps(_mm_and_si128(round, round_j));
            const __m128 both_square = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_or_si128(round, round_j), _mm_setzero_si128()));
            const __m128 mixed = _mm_castsi128_ps(_mm_xor_si128(round, round_j));
            unsigned bits = unsigned(_mm_movemask_ps(_mm_and_ps(box, _mm_or_ps(_mm_and_ps(both_round, close), both_square))));
            for (unsigned m = unsigned(_mm_movemask_ps(_mm_and_ps(box, mixed))); m; m &= m - 1) {
                const unsigned k = unsigned(std::countr_zero(m));
                if (shapes_meet(uint32_t(i), uint32_t(j + k))) bits |= 1u << k;
            }
            for (size_t k = 0; k < k_lanes; ++k) {
                out[count] = from | (j + k);
                count += (bits >> k) & 1;
            }
            if (_mm_movemask_ps(starts) != 0xF) break;
        }
#else
        for (size_t j = i + 1; lo_a[j] < hi_a[i]; ++j) {
            if (!(lo_a[i] < hi_a[j] && lo_b[j] < hi_b[i] && lo_b[i] < hi_b[j])) continue;
            if (!shapes_meet(uint32_t(i), uint32_t(j))) continue;
            if (count == m_found.size()) {
                m_found.resize(2 * m_found.size());
                out = m_found.data();
            }
            out[count++] = from | j;
        }
#endif
    }
    m_found_count = count;
}

void Triggers::sort_found(std::vector<uint64_t>& out) {
    // Radix sort on ranks: by the higher, then (stably) by the lower, which also turns ranks
    // into slots.
    const size_t n = m_rank_slot.size(), count = m_found_count;
    m_count_lo.assign(n + 1, 0);
    m_count_hi.assign(n + 1, 0);
    uint64_t* found = m_found.data();
    const uint32_t* sw_rank = m_sw_rank.data();
    uint32_t *count_lo = m_count_lo.data(), *count_hi = m_count_hi.data();
    for (size_t k = 0; k < count; ++k) {
        const uint32_t p = sw_rank[found[k] >> 32], q = sw_rank[uint32_t(found[k])];
        const uint32_t lo = std::min(p, q), hi = std::max(p, q);
        found[k] = (uint64_t(lo) << 32) | hi;
        ++count_lo[lo + 1];
        ++count_hi[hi + 1];
    }
    for (size_t r = 1; r <= n; ++r) {
        count_lo[r] += count_lo[r - 1];
        count_hi[r] += count_hi[r - 1];
    }
    if (m_found_by_hi.size() < count) m_found_by_hi.resize(count);
    uint64_t* by_hi = m_found_by_hi.data();
    for (size_t k = 0; k < count; ++k) by_hi[count_hi[uint32_t(found[k])]++] = found[k];
    out.resize(count);
    const uint32_t* rank_slot = m_rank_slot.data();
    uint64_t* sorted = out.data();
    for (size_t k = 0; k < count; ++k) {
        const uint64_t f = by_hi[k];
        sorted[count_lo[f >> 32]++] = (uint64_t(rank_slot[f >> 32]) << 32) | rank_slot[uint32_t(f)];
    }
}

void Triggers::find_pairs(std::vector<uint64_t>& out) {
    out.clear();
    if (m_rank_slot.size() < 2) return;
    order_sweep();
    sweep();
    sort_found(out);
}

std::vector<uint64_t> Triggers::grid_pairs() {
    gather();
    std::vector<uint64_t> out;
    find_pairs(out);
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

void Triggers::dispatch(TriggerArea* a, TriggerArea* b, int kind) {
    const uint8_t skip = kind == k_enter ? Component::k_skip_enter : kind == k_stay ? Component::k_skip_stay : Component::k_skip_exit;
    auto deliver = [kind, skip](TriggerArea* self, TriggerArea* other) {
        Object& o = self->object();
        if (!o.active_in_hierarchy() || !(o.trigger_listeners() & skip)) return;
        // A callback may add components or deactivate the object: both are read afresh.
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
    if (m_holes > 1024 && m_holes > m_known.size()) squeeze_created();
    // Merge with the last pass's pairs (both sorted by key): which stay, which end, which are
    // new. New pairs join creation order in key order, after every old one.
    const size_t before = m_created.size(), now = m_now.size();
    m_event_bits.assign((before + now + 63) / 64, 0);
    m_event_kind.resize(before + now);
    m_created.resize(before + now);
    m_next_known.resize(now);  // every pair found is kept or new
    uint64_t* bits = m_event_bits.data();
    uint8_t* kinds = m_event_kind.data();
    uint64_t* created_keys = m_created.data();
    const uint8_t* stay = m_slot_stay.data();
    Known* next = m_next_known.data();
    auto mark = [bits, kinds](uint32_t created, int kind) {
        bits[created >> 6] |= uint64_t(1) << (created & 63);
        kinds[created] = uint8_t(kind);
    };
    const Known* old = m_known.data();
    const Known* const old_end = old + m_known.size();
    uint32_t made = uint32_t(before);
    uint64_t quiet_stays = 0;
    for (const uint64_t key : m_now) {
        for (; old != old_end && old->key < key; ++old) mark(old->created, k_exit);
        if (old != old_end && old->key == key) {
            *next++ = *old;
            // A stay nobody on either side listens for is counted, not delivered.
            if (stay[uint32_t(key >> 32)] | stay[uint32_t(key)]) mark(old->created, k_stay);
            else ++quiet_stays;
            ++old;
        } else {
            created_keys[made] = key;
            *next++ = {key, made};
            mark(made++, k_enter);
        }
    }
    for (; old != old_end; ++old) mark(old->created, k_exit);
    stats.stays += quiet_stays;
    m_created.resize(made);
    m_known.swap(m_next_known);
    // The events in creation order: old pairs stay or exit, then new pairs enter.
    m_events.clear();
    for (size_t w = 0; w < m_event_bits.size(); ++w)
        for (uint64_t word = m_event_bits[w]; word; word &= word - 1)
            m_events.push_back(uint32_t(w * 64 + size_t(std::countr_zero(word))));
    for (uint32_t created : m_events) {
        const uint64_t key = m_created[created];
        const int kind = m_event_kind[created];
        if (kind == k_exit) {
            m_created[created] = k_gone;
            ++m_holes;
        }
        TriggerArea* a = m_areas[uint32_t(key >> 32)];
        TriggerArea* b = m_areas[uint32_t(key)];
        if (!a || !b) continue;
        if (kind == k_enter) ++stats.enters;
        else if (kind == k_stay) ++stats.stays;
        else ++stats.exits;
        dispatch(a, b, kind);
    }
}

}  // namespace pk
