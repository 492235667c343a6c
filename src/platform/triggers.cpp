#include "platform/triggers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/trigger_sweep.h"

namespace pk {

namespace {
constexpr int k_enter = 0, k_stay = 1, k_exit = 2;
constexpr uint32_t k_none = UINT32_MAX;
constexpr float k_inf = std::numeric_limits<float>::infinity();

uint64_t pair_key(uint32_t a, uint32_t b) {
    // Both orders made, one picked: the slots come in no order, so a branch would guess.
    const uint64_t ab = (uint64_t(a) << 32) | b, ba = (uint64_t(b) << 32) | a;
    const uint64_t pick_ab = uint64_t(0) - uint64_t(a < b);
    return (ab & pick_ab) | (ba & ~pick_ab);
}

// Sorts `keys` on the `Digits` bytes from bit `from` up, with a byte-wise LSD radix sort: one
// counting pass for every byte, and a byte all keys share is skipped.
template <int Digits>
void radix_sort(std::vector<uint64_t>& keys, std::vector<uint64_t>& scratch, int from) {
    const size_t n = keys.size();
    if (n < 2) return;
    scratch.resize(n);
    uint32_t start[Digits][256] = {};
    const uint64_t* in = keys.data();
    for (size_t i = 0; i < n; ++i) {
        const uint64_t key = in[i] >> from;
        for (int d = 0; d < Digits; ++d) ++start[d][(key >> (8 * d)) & 0xFF];
    }
    uint64_t* src = keys.data();
    uint64_t* dst = scratch.data();
    for (int d = 0; d < Digits; ++d) {
        const int shift = from + 8 * d;
        uint32_t* at = start[d];
        if (at[(src[0] >> shift) & 0xFF] == n) continue;
        // Counts into starts, the running sum kept in a register (a sum through memory would
        // wait on the store before it at every bucket).
        uint32_t sum = 0;
        for (size_t b = 0; b < 256; ++b) {
            const uint32_t c = at[b];
            at[b] = sum;
            sum += c;
        }
        for (size_t i = 0; i < n; ++i) dst[at[(src[i] >> shift) & 0xFF]++] = src[i];
        std::swap(src, dst);
    }
    if (src != keys.data()) keys.swap(scratch);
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

// An area's world bounds, given its object's world matrix.
[[gnu::always_inline]] inline TriggerArea::Bounds bounds_in(const TriggerArea& a, const Affine& m) {
    Vec3 c = m.apply(Vec3{a.offset.x, a.offset.y, 0});
    Vec2 s = m.scale();
    if (a.shape == TriggerArea::Shape::Circle) {
        float r = a.radius * std::max(std::abs(s.x), std::abs(s.y));
        return {c.x - r, c.y - r, c.x + r, c.y + r, c.x, c.y, r};
    }
    float hw = 0.5f * a.size.x * std::abs(s.x), hh = 0.5f * a.size.y * std::abs(s.y);
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh, c.x, c.y, 0};
}

bool any_nan(const TriggerArea::Bounds& b) {
    // Field by field: a vector load of bounds just built would wait on their separate stores.
    return std::isnan(b.min_x) | std::isnan(b.min_y) | std::isnan(b.max_x) | std::isnan(b.max_y);
}
}  // namespace

// ---------------------------------------------------------------- TriggerArea

void TriggerArea::awake() { rt().triggers().add(this); }

void TriggerArea::on_destroy() { rt().triggers().remove(this); }

TriggerArea::Bounds TriggerArea::world_bounds() const { return bounds_in(*this, object().world_matrix()); }

bool TriggerArea::overlaps(const TriggerArea& other) const {
    return bounds_overlap(world_bounds(), other.world_bounds(), shape == Shape::Circle, other.shape == Shape::Circle);
}

// ---------------------------------------------------------------- Triggers

Triggers::Triggers() {
    // Scratch of the pass, sized for a full battle (about 800 areas, a few thousand pairs), so
    // a pass never allocates; assign() past capacity would reallocate to the exact size.
    for (auto* v : {&m_live_slots, &m_entry_slot, &m_owner, &m_sw_owner, &m_sw_slot, &m_tag, &m_listen, &m_sw_tag, &m_sw_listen})
        v->reserve(4096);
    for (auto* v : {&m_lo_a, &m_hi_a, &m_lo_b, &m_hi_b, &m_c_a, &m_c_b, &m_r}) v->reserve(4096);
    for (auto* v : {&m_circle, &m_sw_circle}) v->reserve(4096);
    m_placed.reserve(4096);
    m_bounds.reserve(4096);
    m_sort_keys.reserve(4096);
    m_sort_scratch.reserve(4096);
    m_found.resize(8192);
    m_found_i.resize(8192);
    for (auto* v : {&m_created, &m_fresh, &m_fresh_scratch}) v->reserve(8192);
    m_found_fresh.resize(8192);
    m_events.reserve(16384);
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
        m_slot_stay.push_back(0);
        m_slot_entry.push_back(0);
        m_slot_pass.push_back(0);
        // Room for the pairs of the new slot with every lower one, which start at its row.
        m_pair_row.push_back(uint64_t(slot) * (slot - (slot > 0)) / 2);
        const size_t pairs = size_t(slot + 1) * slot / 2;
        if (m_pair_bits.size() * 64 < pairs) {
            m_pair_bits.resize(std::max(2 * m_pair_bits.size(), (pairs + 63) / 64), 0);
            m_pair_found.resize(m_pair_bits.size(), 0);
        }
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
    // The order of the live areas does not matter: the sweep sorts them, new pairs are sorted.
    const uint32_t at = a.m_live_index;
    m_live_slots[at] = m_live_slots.back();
    m_areas[m_live_slots[at]]->m_live_index = at;
    m_live_slots.pop_back();
    a.m_live_index = UINT32_MAX;
}

void Triggers::current_pairs(std::vector<uint64_t>& out) const {
    out.assign(m_created.begin(), m_created.end());
    std::sort(out.begin(), out.end());
}

size_t Triggers::pair_bit(const uint64_t* rows, uint64_t key) { return size_t(rows[uint32_t(key)] + (key >> 32)); }

bool Triggers::has(const uint64_t* bits, size_t bit) { return (bits[bit >> 6] >> (bit & 63)) & 1; }

void Triggers::remove(TriggerArea* a) {
    if (!a->m_registered) return;
    const uint32_t slot = a->m_serial;
    // Exits go out now, in creation order, while the leaving area's object can still be read.
    size_t kept = 0;
    for (size_t i = 0; i < m_created.size(); ++i) {
        const uint64_t key = m_created[i];
        const uint32_t lo = uint32_t(key >> 32), hi = uint32_t(key);
        if (lo != slot && hi != slot) {
            m_created[kept++] = key;
            continue;
        }
        const size_t bit = pair_bit(m_pair_row.data(), key);
        m_pair_bits[bit >> 6] &= ~(uint64_t(1) << (bit & 63));
        TriggerArea* other = m_areas[lo == slot ? hi : lo];
        if (other && other->object().active_in_hierarchy()) {
            ++stats.exits;
            Object& o = other->object();
            for (size_t k = 0; k < o.components().size(); ++k) {
                Component* c = o.components()[k].get();
                if (c->is_active_and_enabled() && (c->m_trigger_tags & a->object().tag.bit())) c->on_trigger_exit(*a);
            }
        }
    }
    m_created.resize(kept);
    set_live(*a, false);
    m_areas[slot] = nullptr;
    m_free_slots.push_back(slot);
    a->m_registered = false;
    --m_live;
}

void Triggers::gather() {
    const size_t live = m_live_slots.size();
    m_entry_slot.resize(live);
    m_bounds.resize(live);
    m_circle.resize(live);
    m_owner.resize(live);
    m_tag.resize(live);
    m_listen.resize(live);
    // Raw pointers: a byte store (the stay flags) may alias anything, and the vectors' own
    // pointers would be read again after each one.
    const uint32_t* const slots = m_live_slots.data();
    TriggerArea* const* const areas = m_areas.data();
    uint8_t* const stay = m_slot_stay.data();
    uint32_t* const slot_entry = m_slot_entry.data();
    uint32_t* const slot_pass = m_slot_pass.data();
    const uint32_t pass = ++m_pass;
    uint32_t* const entry_slot = m_entry_slot.data();
    TriggerArea::Bounds* const bounds = m_bounds.data();
    int32_t* const circle = m_circle.data();
    uint32_t* const owner = m_owner.data();
    uint32_t* const tag = m_tag.data();
    uint32_t* const listen = m_listen.data();
    uint32_t heard = 0;
    size_t n = 0;
    float sum_x = 0, sum_y = 0, sq_x = 0, sq_y = 0;
    for (size_t k = 0; k < live; ++k) {
        const uint32_t slot = slots[k];
        const TriggerArea* a = areas[slot];
        const Object& o = a->object();
        if (o.destroyed()) continue;  // live, but waiting for its deferred destroy
        const TriggerArea::Bounds b = bounds_in(*a, o.world_matrix());
        // Bounds that are not numbers would break the sweep's order: such an area meets nothing.
        if (any_nan(b)) continue;
        stay[slot] = (o.trigger_listeners() & Component::k_skip_stay) != 0;
        entry_slot[n] = slot;
        slot_entry[slot] = uint32_t(n);
        slot_pass[slot] = pass;
        bounds[n] = b;
        circle[n] = a->shape == TriggerArea::Shape::Circle ? -1 : 0;
        owner[n] = o.id().index;
        tag[n] = o.tag.bit();
        listen[n] = o.trigger_tags();
        heard |= listen[n];
        ++n;
        sum_x += b.cx; sq_x += b.cx * b.cx;
        sum_y += b.cy; sq_y += b.cy * b.cy;
    }
    m_entry_slot.resize(n);
    m_bounds.resize(n);
    m_circle.resize(n);
    m_owner.resize(n);
    m_tag.resize(n);
    m_listen.resize(n);
    m_heard = heard;
    // Sweeping along the axis the areas spread wider on leaves fewer of them overlapping there.
    m_spread_on_x = sq_x - sum_x * sum_x / float(n) > sq_y - sum_y * sum_y / float(n);
}

void Triggers::order_sweep() {
    const size_t n = m_entry_slot.size();
    const bool on_x = m_spread_on_x;
    if (!sort_from_last_order(n)) radix_sort<4>(m_sort_keys, m_sort_scratch, 32);
    const size_t swept = m_sort_keys.size();

    for (auto* v : {&m_lo_a, &m_hi_a, &m_lo_b, &m_hi_b, &m_c_a, &m_c_b, &m_r}) v->resize(swept + detail::k_sweep_padding);
    m_sw_circle.resize(swept + detail::k_sweep_padding);
    for (auto* v : {&m_sw_owner, &m_sw_tag, &m_sw_listen}) v->resize(swept + detail::k_sweep_padding);
    m_sw_slot.resize(swept);
    for (size_t i = 0; i < swept; ++i) {
        const uint32_t e = uint32_t(m_sort_keys[i]);
        const auto& b = m_bounds[e];
        m_sw_slot[i] = m_entry_slot[e];
        m_sw_circle[i] = m_circle[e];
        m_sw_owner[i] = m_owner[e];
        m_sw_tag[i] = m_tag[e];
        m_sw_listen[i] = m_listen[e];
        m_lo_a[i] = on_x ? b.min_x : b.min_y;
        m_hi_a[i] = on_x ? b.max_x : b.max_y;
        m_lo_b[i] = on_x ? b.min_y : b.min_x;
        m_hi_b[i] = on_x ? b.max_y : b.max_x;
        m_c_a[i] = on_x ? b.cx : b.cy;
        m_c_b[i] = on_x ? b.cy : b.cx;
        m_r[i] = b.r;
    }
    // Padding starts after everything ends, so a scan stops there.
    for (size_t i = swept; i < swept + detail::k_sweep_padding; ++i) {
        m_lo_a[i] = k_inf;
        m_hi_a[i] = m_lo_b[i] = m_hi_b[i] = -k_inf;
        m_c_a[i] = m_c_b[i] = m_r[i] = 0;
        m_sw_circle[i] = 0;
        m_sw_owner[i] = k_none;
        m_sw_tag[i] = m_sw_listen[i] = 0;
    }
}

bool Triggers::sort_from_last_order(size_t n) {
    // The keys: each area's start on the sweep axis (as an integer that orders like the float)
    // above its entry. An area that hears nothing and that nobody hears is left out.
    // They are laid out in the last pass's sweep order, then the areas that were not in it:
    // areas mostly rest or move a little, so an insertion sort has little left to do. Past a
    // budget of moves the radix sort takes over; both give the one order the keys have.
    const bool on_x = m_spread_on_x;
    const uint32_t heard = m_heard, pass = m_pass;
    m_sort_keys.resize(n);
    m_placed.assign(n, 0);
    uint64_t* const keys = m_sort_keys.data();
    uint8_t* const placed = m_placed.data();
    size_t kept = 0;
    auto lay = [&](uint32_t e) {
        const uint32_t bits = float_bits(on_x ? m_bounds[e].min_x : m_bounds[e].min_y);
        const uint32_t ordered = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
        keys[kept] = (uint64_t(ordered) << 32) | e;
        placed[e] = 1;
        kept += (m_listen[e] | (m_tag[e] & heard)) != 0;
    };
    for (const uint32_t slot : m_sw_slot)
        if (m_slot_pass[slot] == pass && m_slot_entry[slot] < n && !placed[m_slot_entry[slot]]) lay(m_slot_entry[slot]);
    for (uint32_t e = 0; e < n; ++e)
        if (!placed[e]) lay(e);
    m_sort_keys.resize(kept);
    size_t budget = 4 * kept + 64;
    for (size_t i = 1; i < kept; ++i) {
        const uint64_t key = keys[i];
        size_t j = i;
        for (; j > 0 && key < keys[j - 1]; --j) keys[j] = keys[j - 1];
        keys[j] = key;
        const size_t moved = i - j;
        if (moved > budget) return false;
        budget -= moved;
    }
    return true;
}

[[gnu::noinline, gnu::cold]] bool Triggers::shapes_meet(uint32_t p, uint32_t q) const {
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
    // Eight lanes where the CPU has AVX2, four (SSE2) otherwise; both give the same pairs.
    const detail::SweepLanes lanes{m_lo_a.data(), m_hi_a.data(), m_lo_b.data(), m_hi_b.data(), m_c_a.data(),
                                   m_c_b.data(),  m_r.data(),    m_sw_circle.data(), m_sw_owner.data(), m_sw_tag.data(),
                                   m_sw_listen.data(), m_sw_slot.size()};
    static const bool wide = detail::sweep_avx2_usable();
    detail::SweepOut out{m_found_i.data(), m_found.data(), m_found.size(), 0};
    for (size_t from = 0;;) {
        from = wide ? detail::sweep_avx2(lanes, from, out) : detail::sweep_baseline(lanes, from, out);
        if (from + 1 >= lanes.n) break;
        m_found.resize(2 * m_found.size() + lanes.n + detail::k_sweep_padding);  // grows while a screen warms up
        m_found_i.resize(m_found.size());
        out.i = m_found_i.data();
        out.j = m_found.data();
        out.capacity = m_found.size();
    }
    m_found_count = out.count;
}

void Triggers::find_pairs() {
    m_found_count = 0;
    if (m_entry_slot.size() < 2) return;
    order_sweep();
    if (m_sw_slot.size() < 2) return;
    sweep();
}

template <class F>
void Triggers::for_each_pair(F&& f) const {
    // The sweep's pairs of sweep positions: only a circle against a box still needs its test.
    const uint32_t* slot = m_sw_slot.data();
    const int32_t* circle = m_sw_circle.data();
    const uint32_t *first = m_found_i.data(), *second = m_found.data();
    const size_t count = m_found_count;
    for (size_t k = 0; k < count; ++k) {
        const uint32_t i = first[k], j = second[k];
        if ((circle[i] ^ circle[j]) && !shapes_meet(i, j)) [[unlikely]] continue;
        f(pair_key(slot[i], slot[j]));
    }
}

std::vector<uint64_t> Triggers::swept_pairs() {
    gather();
    find_pairs();
    std::vector<uint64_t> out;
    for_each_pair([&](uint64_t key) { out.push_back(key); });
    std::sort(out.begin(), out.end());
    return out;
}

void Triggers::brute_force_into(std::vector<Entry>& live, std::vector<uint64_t>& out) const {
    out.clear();
    live.clear();
    for (uint32_t slot = 0; slot < m_areas.size(); ++slot) {
        TriggerArea* a = m_areas[slot];
        if (a && a->is_active_and_enabled())
            live.push_back({a->world_bounds(), slot, a->shape == TriggerArea::Shape::Circle, &a->object(), a->object().tag.bit(),
                            a->object().trigger_tags()});
    }
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            const Entry& p = live[i];
            const Entry& q = live[j];
            const bool heard = (p.listen & q.tag) | (q.listen & p.tag);
            if (heard && p.owner != q.owner && bounds_overlap(p.b, q.b, p.circle, q.circle)) out.push_back(pair_key(p.slot, q.slot));
        }
    std::sort(out.begin(), out.end());
}

std::vector<uint64_t> Triggers::brute_force_pairs() const {
    std::vector<Entry> live;
    std::vector<uint64_t> out;
    brute_force_into(live, out);
    return out;
}

void Triggers::brute_force_pairs(std::vector<uint64_t>& out) { brute_force_into(m_brute, out); }

void Triggers::dispatch(TriggerArea* a, TriggerArea* b, int kind) {
    const uint8_t skip = kind == k_enter ? Component::k_skip_enter : kind == k_stay ? Component::k_skip_stay : Component::k_skip_exit;
    auto deliver = [kind, skip](TriggerArea* self, TriggerArea* other) {
        Object& o = self->object();
        if (!o.active_in_hierarchy() || !(o.trigger_listeners() & skip)) return;
        // Only components that may listen; a callback may add one or deactivate the object, so
        // both are read afresh after it.
        const auto& components = o.trigger_components();
        const uint32_t tag = other->object().tag.bit();
        for (size_t k = 0, count = components.size(); k < count; ++k) {
            Component* c = components[k];
            // is_active_and_enabled, spelled out: this runs for every listener of every event.
            if (((c->m_trigger_skip & skip) | !c->m_enabled | !c->m_awoken | !(c->m_trigger_tags & tag)) || !o.active_in_hierarchy() ||
                o.destroyed())
                continue;
            if (kind == k_enter) c->on_trigger_enter(*other);
            else if (kind == k_stay) c->on_trigger_stay(*other);
            else c->on_trigger_exit(*other);
            count = components.size();
        }
    };
    deliver(a, b);
    deliver(b, a);
}

void Triggers::sort_fresh() {
    // Few new pairs in a usual pass: insertion sort. Many (a screen filling up): radix sort on
    // the key squeezed to the bits a slot can use, lower slot above the higher.
    const size_t n = m_fresh.size();
    if (n < 64) {
        for (size_t i = 1; i < n; ++i) {
            const uint64_t key = m_fresh[i];
            size_t j = i;
            for (; j > 0 && key < m_fresh[j - 1]; --j) m_fresh[j] = m_fresh[j - 1];
            m_fresh[j] = key;
        }
        return;
    }
    const int slot_bits = std::bit_width(m_areas.size());
    const uint64_t low = (uint64_t(1) << slot_bits) - 1;
    for (uint64_t& key : m_fresh) key = ((key >> 32) << slot_bits) | (key & low);
    if (2 * slot_bits <= 32) radix_sort<4>(m_fresh, m_fresh_scratch, 0);
    else radix_sort<8>(m_fresh, m_fresh_scratch, 0);
    for (uint64_t& key : m_fresh) key = ((key >> slot_bits) << 32) | (key & low);
}

void Triggers::pass() {
    gather();
    find_pairs();
    // Each pair found sets its bit among this pass's; one whose bit among the last pass's is
    // clear is new. Written without branches: a slot that is not taken is overwritten by the
    // next. (The scratch buffers only grow: resizing them down and up would clear them.)
    if (m_found_fresh.size() <= m_found_count) m_found_fresh.resize(m_found_count + 1);
    uint64_t* fresh = m_found_fresh.data();
    size_t fresh_count = 0;
    const uint64_t* const was = m_pair_bits.data();
    uint64_t* const now = m_pair_found.data();
    const uint64_t* const rows = m_pair_row.data();
    for_each_pair([&](uint64_t key) {
        const size_t bit = pair_bit(rows, key);
        now[bit >> 6] |= uint64_t(1) << (bit & 63);
        fresh[fresh_count] = key;
        fresh_count += !has(was, bit);
    });
    m_fresh.assign(fresh, fresh + fresh_count);
    // Old pairs stay or exit (not found this pass) in creation order, and the list closes up
    // behind the ones that ended. A stay nobody on either side listens for is counted, not
    // delivered.
    const size_t old = m_created.size();
    if (m_events.size() <= old + fresh_count) m_events.resize(old + fresh_count + 1);
    Event* events = m_events.data();
    size_t event_count = 0, kept = 0;
    uint64_t* created = m_created.data();
    const uint8_t* stay = m_slot_stay.data();
    uint64_t quiet_stays = 0;
    for (size_t i = 0; i < old; ++i) {
        const uint64_t key = created[i];
        const bool ended = !has(now, pair_bit(rows, key));
        const bool heard = (stay[uint32_t(key >> 32)] | stay[uint32_t(key)]) != 0;
        created[kept] = key;
        kept += !ended;
        events[event_count] = {key, ended ? k_exit : k_stay};
        event_count += ended | heard;
        quiet_stays += !ended & !heard;
    }
    m_created.resize(kept);
    stats.stays += quiet_stays;
    // This pass's bits become the last pass's, and the last pass's, cleared, the next pass's:
    // bit by bit for the old pairs (those kept and those that ended), or all at once where the
    // table is small next to them.
    uint64_t* const stale = m_pair_bits.data();
    if (m_pair_bits.size() <= 2 * old) {
        std::fill(m_pair_bits.begin(), m_pair_bits.end(), 0);
    } else {
        auto clear = [&](uint64_t key) {
            const size_t bit = pair_bit(rows, key);
            stale[bit >> 6] &= ~(uint64_t(1) << (bit & 63));
        };
        for (size_t i = 0; i < kept; ++i) clear(created[i]);
        for (size_t k = 0; k < event_count; ++k)
            if (events[k].kind == k_exit) clear(events[k].key);
    }
    m_pair_bits.swap(m_pair_found);
    // New pairs enter after them, in key order.
    sort_fresh();
    for (const uint64_t key : m_fresh) {
        m_created.push_back(key);
        m_events[event_count++] = {key, k_enter};
    }
    // What an event reaches lies anywhere on the heap: the objects' listener lists are asked for
    // some events ahead, the listeners themselves a few.
    auto warm_list = [this](uint64_t key) {
        for (const uint32_t slot : {uint32_t(key >> 32), uint32_t(key)})
            if (const TriggerArea* area = m_areas[slot]) __builtin_prefetch(area->object().trigger_components().data());
    };
    auto warm_listeners = [this](uint64_t key) {
        for (const uint32_t slot : {uint32_t(key >> 32), uint32_t(key)})
            if (const TriggerArea* area = m_areas[slot])
                for (const Component* c : area->object().trigger_components()) __builtin_prefetch(c);
    };
    constexpr size_t k_list_ahead = 8, k_listener_ahead = 4;
    for (size_t k = 0; k < event_count; ++k) {
        if (k + k_list_ahead < event_count) warm_list(m_events[k + k_list_ahead].key);
        if (k + k_listener_ahead < event_count) warm_listeners(m_events[k + k_listener_ahead].key);
        const Event& e = m_events[k];
        TriggerArea* a = m_areas[uint32_t(e.key >> 32)];
        TriggerArea* b = m_areas[uint32_t(e.key)];
        if (!a || !b) continue;
        if (e.kind == k_enter) ++stats.enters;
        else if (e.kind == k_stay) ++stats.stays;
        else ++stats.exits;
        dispatch(a, b, e.kind);
    }
}

}  // namespace pk
