#include "platform/triggers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/trigger_sweep.h"

namespace pk {

namespace {
constexpr int k_enter = 0, k_stay = 1, k_exit = 2;
constexpr uint32_t k_none = UINT32_MAX;
// Below this many areas every mover is tested against all the others: sorting costs more.
constexpr size_t k_sweep_from = 96;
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

bool same_bits(const TriggerArea::Bounds& p, const TriggerArea::Bounds& q) {
    // Bit for bit (a bound that went from -0 to 0 counts as moved, which is only cautious),
    // and field by field: a block compare of bounds just built would wait on their stores.
    return (float_bits(p.min_x) == float_bits(q.min_x)) & (float_bits(p.min_y) == float_bits(q.min_y)) &
           (float_bits(p.max_x) == float_bits(q.max_x)) & (float_bits(p.max_y) == float_bits(q.max_y)) &
           (float_bits(p.cx) == float_bits(q.cx)) & (float_bits(p.cy) == float_bits(q.cy)) & (float_bits(p.r) == float_bits(q.r));
}

// Field by field, for the same reason: copied whole, bounds just built go through the stack
// and a vector load that waits on their separate stores.
[[gnu::always_inline]] inline void store_bounds(TriggerArea::Bounds& to, const TriggerArea::Bounds& b) {
    to.min_x = b.min_x;
    to.min_y = b.min_y;
    to.max_x = b.max_x;
    to.max_y = b.max_y;
    to.cx = b.cx;
    to.cy = b.cy;
    to.r = b.r;
}

// The bits of the first two floats of a Vec2 or Vec3: x and y.
template <class V>
uint64_t xy_bits(const V& v) {
    static_assert(std::is_trivially_copyable_v<V> && sizeof(V) >= 2 * sizeof(float));
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

Triggers::Pose pose_of(const Object& o) {
    return {xy_bits(o.local_position), xy_bits(o.local_scale), float_bits(o.rotation), o.parent()};
}

// Bit for bit, as same_bits. Depth plays no part in the bounds.
bool same_pose(const Triggers::Pose& was, const Object& o) {
    return (was.xy == xy_bits(o.local_position)) & (was.scale_xy == xy_bits(o.local_scale)) & (was.rotation == float_bits(o.rotation)) &
           (was.parent == o.parent());
}

Triggers::AreaShape shape_of(const TriggerArea& a) {
    return {xy_bits(a.offset), xy_bits(a.size), float_bits(a.radius), a.shape == TriggerArea::Shape::Circle};
}

bool same_shape(const Triggers::AreaShape& was, const TriggerArea& a) {
    return (was.offset == xy_bits(a.offset)) & (was.size == xy_bits(a.size)) & (was.radius == float_bits(a.radius)) &
           (was.circle == (a.shape == TriggerArea::Shape::Circle));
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
    for (auto* v : {&m_live_slots, &m_outside, &m_sw_owner, &m_sw_slot, &m_sw_tag, &m_sw_listen}) v->reserve(4096);
    m_live_seen.reserve(4096);
    for (auto* v : {&m_lo_a, &m_hi_a, &m_lo_b, &m_hi_b, &m_c_a, &m_c_b, &m_r}) v->reserve(4096);
    m_sw_circle.reserve(4096);
    m_block_tag.reserve(4096 / detail::k_sweep_block + 2);
    m_block_listen.reserve(4096 / detail::k_sweep_block + 2);
    m_sort_keys.reserve(4096);
    m_sort_scratch.reserve(4096);
    m_rest_keys.reserve(4096);
    m_held.resize(4096);
    for (auto* v : {&m_widths, &m_rest_reach, &m_mover_reach}) v->reserve(4096);
    m_queries.reserve(3 * 4096);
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
        m_slot_bounds.push_back({});
        m_slot_circle.push_back(0);
        for (auto* v : {&m_slot_tag, &m_slot_listen, &m_slot_owner}) v->push_back(0);
        m_slot_pass.push_back(k_never_seen);
        m_slot_carry.push_back(0);
        m_slot_stay.push_back(0);
        m_slot_laid.push_back(0);
        m_slot_rest_at.push_back(k_none);
        // Room for the pairs of the new slot with every lower one, which start at its row.
        m_pair_row.push_back(uint64_t(slot) * (slot - (slot > 0)) / 2);
        const size_t pairs = size_t(slot + 1) * slot / 2;
        if (m_pair_bits.size() * 64 < pairs) {
            m_pair_bits.resize(std::max(2 * m_pair_bits.size(), (pairs + 63) / 64), 0);
            m_pair_found.resize(m_pair_bits.size(), 0);
        }
        // Room for every area to be live, so an area that comes alive mid-battle allocates nothing.
        if (m_live_slots.capacity() < m_areas.size()) {
            m_live_slots.reserve(m_areas.capacity());
            m_live_seen.reserve(m_areas.capacity());
        }
    }
    a->m_serial = slot;
    a->m_registered = true;
    // Room for the objects above it in the table of poses, so a pass does not grow it.
    for (const Object* o = &a->object(); o; o = o->parent())
        if (o->id().index >= m_held.size()) m_held.resize(std::max<size_t>(2 * m_held.size(), o->id().index + 1));
    m_slot_owner[slot] = a->object().id().index;
    m_slot_carry[slot] = 0;
    ++m_live;
    if (a->m_live) set_live(*a, true);
}

void Triggers::set_live(TriggerArea& a, bool live) {
    if (!a.m_registered) return;
    const bool listed = a.m_live_index != UINT32_MAX;
    if (live == listed) return;
    leave_rest(a.m_serial);
    m_slot_carry[a.m_serial] = 0;
    if (live) {
        // Its record starts afresh: an area that comes alive is never still at its first pass.
        a.m_live_index = uint32_t(m_live_slots.size());
        m_live_slots.push_back(a.m_serial);
        m_live_seen.push_back({});
        m_live_seen.back().area = &a;
        m_live_seen.back().object = &a.object();
        return;
    }
    // The order of the live areas does not matter: the sweep sorts them, new pairs are sorted.
    const uint32_t at = a.m_live_index;
    m_live_slots[at] = m_live_slots.back();
    m_live_seen[at] = m_live_seen.back();
    m_areas[m_live_slots[at]]->m_live_index = at;
    m_live_slots.pop_back();
    m_live_seen.pop_back();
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

bool Triggers::held(const Object* o, uint64_t pass) {
    // Once per ancestor and pass (areas share their pools and screens), the higher ones first.
    if (!o) return true;
    const SlotId id = o->id();
    if (id.index >= m_held.size()) m_held.resize(std::max<size_t>(2 * m_held.size(), id.index + 1));
    if (const Held& h = m_held[id.index]; h.seen == pass && h.id == id) return h.kept;
    const bool above = held(o->parent(), pass);
    Held& h = m_held[id.index];  // after the ancestors, which may grow the table
    const bool same = (h.id == id) & (h.seen + 1 == pass) && same_pose(h.pose, *o);
    if (!same) {
        h.pose = pose_of(*o);
        h.id = id;
    }
    h.seen = pass;
    h.kept = above & same;
    return h.kept;
}

inline bool Triggers::held_above(const Object& o, SlotId parent, uint64_t pass) {
    // Most areas share their parent with others: its answer is looked up by the id the parent
    // had when the area's pose was taken, without reading the parent. The id only points the
    // way: a parent that has gone cannot have been asked in this pass, so it is not taken for
    // another object. Areas gathered one after another mostly share it: the last answer is kept.
    if (!o.parent()) return true;
    if (parent == m_last_parent) return m_last_kept;
    if (parent.index < m_held.size())
        if (const Held& h = m_held[parent.index]; h.seen == pass && h.id == parent) {
            m_last_parent = parent;
            return m_last_kept = h.kept;
        }
    const bool kept = held(o.parent(), pass);
    if (parent.index < m_held.size() && m_held[parent.index].id == parent) {
        m_last_parent = parent;
        m_last_kept = kept;
    }
    return kept;
}

void Triggers::gather() {
    const size_t live = m_live_slots.size();
    m_outside.resize(live);
    // Raw pointers: a byte store (the flags) may alias anything, and the vectors' own pointers
    // would be read again after each one.
    const uint32_t* const slots = m_live_slots.data();
    Seen* const seen = m_live_seen.data();
    TriggerArea::Bounds* const bounds = m_slot_bounds.data();
    int32_t* const circle = m_slot_circle.data();
    uint32_t* const tag = m_slot_tag.data();
    uint32_t* const listen = m_slot_listen.data();
    uint64_t* const slot_pass = m_slot_pass.data();
    uint8_t* const stay = m_slot_stay.data();
    uint8_t* const carry = m_slot_carry.data();
    uint32_t* const outside = m_outside.data();
    const uint32_t* const rest_at = m_slot_rest_at.data();
    const uint64_t pass = ++m_pass;
    m_last_parent = SlotId{};
    const bool trust = !m_retest_all;
    m_retest_all = false;
    uint32_t heard = 0;
    size_t n = 0, moving = 0, out = 0, joining = 0;
    for (size_t k = 0; k < live; ++k) {
        // The areas and their objects lie anywhere on the heap, and a frame's work between two
        // passes sends them out of the cache: they are asked for some areas ahead.
        if (k + 4 < live) {
            const Seen& ahead = seen[k + 4];
            __builtin_prefetch(reinterpret_cast<const char*>(&ahead.area->shape));
            __builtin_prefetch(reinterpret_cast<const char*>(&ahead.object->local_position));
            __builtin_prefetch(reinterpret_cast<const char*>(&ahead.object->local_position) + 128);
        }
        const uint32_t slot = slots[k];
        Seen& s = seen[k];
        const TriggerArea* a = s.area;
        const Object& o = *s.object;
        if (o.destroyed()) {  // live, but waiting for its deferred destroy
            leave_rest(slot);
            carry[slot] = s.still = 0;
            continue;
        }
        const uint32_t named = o.tag.bit(), hears = o.trigger_tags();
        // Its object and the ancestors placed as they were, and its shape as it was: the bounds
        // are those of the pass before, not worked out again. Asked only of an area that was
        // still (one that moves mostly goes on moving), which was gathered in the pass before:
        // an area left out of a pass is not still. An ancestor not asked at the pass before
        // counts as moved.
        bool same = trust && s.still && (s.tag == named) & (s.listen == hears) && held_above(o, s.parent, pass) && same_pose(s.pose, o) &&
                    same_shape(s.shape, *a);
        if (!same) {
            const TriggerArea::Bounds b = bounds_in(*a, o.world_matrix());
            // Bounds that are not numbers would break the sweep's order: such an area meets nothing.
            if (any_nan(b)) {
                leave_rest(slot);
                carry[slot] = s.still = 0;
                continue;
            }
            const int32_t round = a->shape == TriggerArea::Shape::Circle ? -1 : 0;
            same = trust & (s.pass + 1 == pass) & (s.circle == round) & (s.tag == named) & (s.listen == hears) & same_bits(bounds[slot], b);
            store_bounds(bounds[slot], b);
            s.pose = pose_of(o);
            s.parent = o.parent() ? o.parent()->id() : SlotId{};
            s.shape = shape_of(*a);
            s.circle = circle[slot] = round;
            s.tag = tag[slot] = named;
            s.listen = listen[slot] = hears;
        }
        stay[slot] = (o.trigger_listeners() & Component::k_skip_stay) != 0;
        carry[slot] = same;
        s.still = same;
        s.pass = slot_pass[slot] = pass;
        if (!same && rest_at[slot] != k_none) [[unlikely]] leave_rest(slot);
        outside[out] = slot;
        out += rest_at[slot] == k_none;
        joining += same & (rest_at[slot] == k_none);
        ++n;
        moving += !same;
        heard |= hears;
    }
    m_outside.resize(out);
    m_gathered = n;
    m_moving = moving;
    m_joining = joining;
    m_heard = heard;
}

uint64_t Triggers::group_key(uint32_t slot) const {
    // The area's tag, then its listeners' tags, above its slot: areas alike lie side by side,
    // so a block of lanes is mostly of one kind, and a kind nobody hears is passed over whole.
    const uint32_t tag = m_slot_tag[slot], listen = m_slot_listen[slot];
    const uint32_t group = (uint32_t(std::countr_zero(tag)) << 26) | ((listen ^ (listen >> 26)) & 0x3FFFFFFu);
    return (uint64_t(group) << 32) | slot;
}

void Triggers::fill_blocks(size_t from, size_t end) {
    // The blocks that hold lanes from `from` up to `end`, the padding after it heard by nobody.
    const size_t first = from / detail::k_sweep_block, last = (end + detail::k_sweep_block - 1) / detail::k_sweep_block;
    if (m_block_tag.size() < last + 1) {
        m_block_tag.resize(last + 1);
        m_block_listen.resize(last + 1);
    }
    const uint32_t *const tag = m_sw_tag.data(), *const listen = m_sw_listen.data();
    for (size_t b = first; b <= last; ++b) {
        uint32_t tags = 0, listens = 0;
        for (size_t at = b * detail::k_sweep_block, stop = std::min(end, at + detail::k_sweep_block); at < stop; ++at) {
            tags |= tag[at];
            listens |= listen[at];
        }
        m_block_tag[b] = tags;
        m_block_listen[b] = listens;
    }
}

uint64_t Triggers::sort_key(uint32_t slot) const {
    // The area's start on the rest's axis, as an integer that orders like the float, above its slot.
    const uint32_t bits = float_bits(m_rest_on_x ? m_slot_bounds[slot].min_x : m_slot_bounds[slot].min_y);
    const uint32_t ordered = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    return (uint64_t(ordered) << 32) | slot;
}

bool Triggers::heard_at_all(uint32_t slot) const {
    // An area that hears nothing and that nobody hears meets nobody: it is left out.
    return (m_slot_listen[slot] | (m_slot_tag[slot] & m_heard)) != 0;
}

void Triggers::leave_rest(uint32_t slot) {
    const uint32_t at = m_slot_rest_at[slot];
    if (at == k_none) return;
    // The lane stays where it is, so the rest's order holds; heard by nobody, it meets nothing.
    m_sw_tag[at] = m_sw_listen[at] = 0;
    m_sw_slot[at] = k_none;
    m_slot_rest_at[slot] = k_none;
    ++m_rest_holes;
}

namespace {
// Sorts keys that are nearly in order by insertion; false (and the keys in some order) once
// more than a budget of moves shows they are not.
bool insertion_sort(uint64_t* keys, size_t n) {
    size_t budget = 8 * n + 64;  // a radix sort costs about that many moves
    for (size_t i = 1; i < n; ++i) {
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
}  // namespace

// Inline: it runs for every mover at every pass.
[[gnu::always_inline]] inline void Triggers::place(size_t at, uint32_t slot) {
    const bool on_x = m_rest_on_x;
    const auto& b = m_slot_bounds[slot];
    m_sw_slot[at] = slot;
    m_sw_circle[at] = m_slot_circle[slot];
    m_sw_owner[at] = m_slot_owner[slot];
    m_sw_tag[at] = m_slot_tag[slot];
    m_sw_listen[at] = m_slot_listen[slot];
    m_lo_a[at] = on_x ? b.min_x : b.min_y;
    m_hi_a[at] = on_x ? b.max_x : b.max_y;
    m_lo_b[at] = on_x ? b.min_y : b.min_x;
    m_hi_b[at] = on_x ? b.max_y : b.max_x;
    m_c_a[at] = on_x ? b.cx : b.cy;
    m_c_b[at] = on_x ? b.cy : b.cx;
    m_r[at] = b.r;
}

void Triggers::pad(size_t from) {
    // Padding starts after everything ends and is heard by nobody, so no scan takes it.
    for (size_t i = from; i < from + detail::k_sweep_padding; ++i) {
        m_lo_a[i] = k_inf;
        m_hi_a[i] = m_lo_b[i] = m_hi_b[i] = -k_inf;
        m_c_a[i] = m_c_b[i] = m_r[i] = 0;
        m_sw_circle[i] = 0;
        m_sw_owner[i] = k_none;
        m_sw_tag[i] = m_sw_listen[i] = 0;
        m_sw_slot[i] = k_none;
    }
}

void Triggers::rebuild_rest(bool sorted) {
    // The rest's areas that are still there, then the still ones outside it, on the axis the
    // areas spread wider along now: sweeping along it leaves fewer of them overlapping there.
    float sum_x = 0, sum_y = 0, sq_x = 0, sq_y = 0, areas = 0;
    auto spread = [&](uint32_t slot) {
        const auto& b = m_slot_bounds[slot];
        sum_x += b.cx; sq_x += b.cx * b.cx;
        sum_y += b.cy; sq_y += b.cy * b.cy;
        ++areas;
    };
    for (const uint64_t key : m_rest_keys)
        if (const uint32_t slot = uint32_t(key); m_slot_rest_at[slot] != k_none) spread(slot);
    for (const uint32_t slot : m_outside) spread(slot);
    m_rest_on_x = sq_x - sum_x * sum_x / areas > sq_y - sum_y * sum_y / areas;
    m_sort_scratch.clear();
    auto key_of = [&](uint32_t slot) { return sorted ? sort_key(slot) : group_key(slot); };
    for (const uint64_t key : m_rest_keys)
        if (const uint32_t slot = uint32_t(key); m_slot_rest_at[slot] != k_none) m_sort_scratch.push_back(key_of(slot));
    const uint8_t* const still = m_slot_carry.data();
    for (const uint32_t slot : m_outside)
        if (still[slot]) m_sort_scratch.push_back(key_of(slot));
    m_rest_keys.swap(m_sort_scratch);
    if (!insertion_sort(m_rest_keys.data(), m_rest_keys.size())) radix_sort<4>(m_rest_keys, m_sort_scratch, 32);
    // Sorted, the few areas far wider than most along the axis are laid out apart: the movers
    // ask the narrow ones for themselves, the wide ones ask for the movers.
    const size_t n = m_rest_keys.size();
    m_widths.clear();
    for (const uint64_t key : m_rest_keys) {
        const float w = width_of(uint32_t(key));
        m_widths.push_back(w == w ? w : k_inf);  // an area at infinity has no width that orders
    }
    float wide = k_inf;
    if (sorted && n > 0) {
        std::nth_element(m_widths.begin(), m_widths.begin() + ptrdiff_t(n / 2), m_widths.end());
        wide = 4 * m_widths[n / 2];
    }
    size_t narrow = 0;
    for (const uint64_t key : m_rest_keys) narrow += !(width_of(uint32_t(key)) > wide);
    const size_t wide_at = narrow + detail::k_sweep_padding, total = wide_at + (n - narrow) + detail::k_sweep_padding;
    for (auto* v : {&m_lo_a, &m_hi_a, &m_lo_b, &m_hi_b, &m_c_a, &m_c_b, &m_r}) v->resize(total);
    m_sw_circle.resize(total);
    for (auto* v : {&m_sw_owner, &m_sw_tag, &m_sw_listen, &m_sw_slot}) v->resize(total);
    m_rest_reach.resize(narrow);
    size_t thin = 0, broad = wide_at;
    float reach = -k_inf;
    for (const uint64_t key : m_rest_keys) {
        const uint32_t slot = uint32_t(key);
        const size_t at = width_of(slot) > wide ? broad++ : thin++;
        place(at, slot);
        m_slot_rest_at[slot] = uint32_t(at);
        if (at < narrow) m_rest_reach[at] = reach = std::max(reach, m_hi_a[at]);
    }
    pad(narrow);
    pad(broad);
    m_padded_end = SIZE_MAX;
    if (!sorted) fill_blocks(0, narrow);
    m_rest_narrow = narrow;
    m_rest_wide_at = wide_at;
    m_rest_wide_end = broad;
    // For all pairs the movers follow the rest at once: each asks for all the lanes before it.
    m_movers_at = sorted ? total : narrow;
    m_rest_holes = 0;
    m_rest_sorted = sorted;
}

float Triggers::width_of(uint32_t slot) const {
    const auto& b = m_slot_bounds[slot];
    return m_rest_on_x ? b.max_x - b.min_x : b.max_y - b.min_y;
}

void Triggers::sort_movers(bool sorted) {
    // The movers' keys in the last pass's order, then those that were not in it: areas mostly
    // rest or move a little, so an insertion sort has little left to do. Past a budget of
    // moves the radix sort takes over; either leaves the movers in order of their start.
    const uint64_t pass = m_pass;
    const uint64_t* const slot_pass = m_slot_pass.data();
    const uint32_t* const rest_at = m_slot_rest_at.data();
    uint64_t* const laid = m_slot_laid.data();
    m_sort_scratch.resize(m_outside.size());
    uint64_t* const keys = m_sort_scratch.data();
    size_t count = 0;
    auto lay = [&](uint32_t slot) {
        laid[slot] = pass;
        keys[count] = sort_key(slot);
        count += rest_at[slot] == k_none && heard_at_all(slot);
    };
    if (sorted)
        for (const uint64_t key : m_sort_keys)
            if (const uint32_t slot = uint32_t(key); slot_pass[slot] == pass && laid[slot] != pass && rest_at[slot] == k_none) lay(slot);
    // For all pairs, the still ones first: they meet the rest and one another as they did, so
    // they ask for nothing and only the movers after them ask for them.
    const uint8_t* const still = m_slot_carry.data();
    if (!sorted)
        for (const uint32_t slot : m_outside)
            if (still[slot]) lay(slot);
    for (const uint32_t slot : m_outside)
        if (laid[slot] != pass) lay(slot);
    m_sort_scratch.resize(count);
    m_sort_keys.swap(m_sort_scratch);
    if (sorted && !insertion_sort(m_sort_keys.data(), m_sort_keys.size())) radix_sort<4>(m_sort_keys, m_sort_scratch, 32);
}

void Triggers::ask(bool sorted) {
    // The movers' lanes, then the queries. Sorted: a mover asks for the movers after it and
    // for the narrow rest from the first lane that may reach it (the lanes before end, all
    // of them, before it starts); a wide lane of the rest asks for the movers from the first
    // that may reach it. So each pair is asked once, and a query whose first lane starts after
    // its area ends is not made. For all pairs, a mover asks for all the lanes before it:
    // the rest, the still areas outside it (laid out first) and the movers before it.
    const size_t movers = m_sort_keys.size(), at0 = m_movers_at, end = at0 + movers;
    // The lanes only grow: no scan reads past its run's padding, and a size that went down and
    // up again would clear them anew.
    if (m_lo_a.size() < end + detail::k_sweep_padding) {
        for (auto* v : {&m_lo_a, &m_hi_a, &m_lo_b, &m_hi_b, &m_c_a, &m_c_b, &m_r}) v->resize(end + detail::k_sweep_padding);
        m_sw_circle.resize(end + detail::k_sweep_padding);
        for (auto* v : {&m_sw_owner, &m_sw_tag, &m_sw_listen, &m_sw_slot}) v->resize(end + detail::k_sweep_padding);
    }
    m_mover_reach.resize(movers);
    float reach = -k_inf;
    for (size_t k = 0; k < movers; ++k) {
        place(at0 + k, uint32_t(m_sort_keys[k]));
        m_mover_reach[k] = reach = std::max(reach, m_hi_a[at0 + k]);
    }
    // The padding after the movers is still there when as many moved as in the pass before.
    if (end != m_padded_end) pad(end);
    m_padded_end = end;
    if (!sorted) fill_blocks(at0, end);
    const size_t narrow = m_rest_narrow, wide_at = m_rest_wide_at, wide_end = m_rest_wide_end;
    m_queries.resize(2 * movers + (wide_end - wide_at));
    detail::SweepQuery* const queries = m_queries.data();
    const float *const lo_a = m_lo_a.data(), *const hi_a = m_hi_a.data();
    const float* const rest_reach = m_rest_reach.data();
    const float* const mover_reach = m_mover_reach.data();
    const uint32_t* const lane_slot = m_sw_slot.data();
    const uint8_t* const still = m_slot_carry.data();
    const uint32_t move_end = uint32_t(end), narrow_end = uint32_t(narrow);
    size_t asked = 0, from = 0;
    for (size_t k = 0; k < movers; ++k) {
        const uint32_t at = uint32_t(at0 + k);
        if (!sorted) {
            queries[asked] = {at, 0, at};
            asked += (at > 0) & !still[uint32_t(m_sort_keys[k])];
            continue;
        }
        queries[asked] = {at, at + 1, move_end};
        asked += lo_a[at + 1] < hi_a[at];
        while (from < narrow && !(rest_reach[from] > lo_a[at])) ++from;
        queries[asked] = {at, uint32_t(from), narrow_end};
        asked += from < narrow && lo_a[from] < hi_a[at];
    }
    size_t first = 0;
    for (size_t w = wide_at; sorted && w < wide_end; ++w) {
        while (first < movers && !(mover_reach[first] > lo_a[w])) ++first;
        queries[asked] = {uint32_t(w), uint32_t(at0 + first), move_end};
        asked += (lane_slot[w] != k_none) & (first < movers) && lo_a[at0 + first] < hi_a[w];
    }
    m_queries.resize(asked);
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

void Triggers::sweep(bool sorted) {
    // Eight lanes where the CPU has AVX2, four (SSE2) otherwise; both give the same pairs.
    const detail::SweepLanes lanes{m_lo_a.data(), m_hi_a.data(), m_lo_b.data(), m_hi_b.data(), m_c_a.data(), m_c_b.data(),
                                   m_r.data(), m_sw_circle.data(), m_sw_owner.data(), m_sw_tag.data(), m_sw_listen.data(),
                                   m_block_tag.data(), m_block_listen.data()};
    static const bool wide = detail::sweep_avx2_usable();
    const detail::SweepQuery* const queries = m_queries.data();
    const size_t count = m_queries.size();
    detail::SweepOut out{m_found_i.data(), m_found.data(), m_found.size(), 0};
    for (size_t from = 0;;) {
        from = wide ? detail::sweep_avx2(lanes, queries, count, from, sorted, out)
                    : detail::sweep_baseline(lanes, queries, count, from, sorted, out);
        if (from >= count) break;
        m_found.resize(2 * m_found.size() + m_lo_a.size() + detail::k_sweep_padding);  // grows while a screen warms up
        m_found_i.resize(m_found.size());
        out.i = m_found_i.data();
        out.j = m_found.data();
        out.capacity = m_found.size();
    }
    m_found_count = out.count;
}

void Triggers::find_pairs() {
    m_found_count = 0;
    m_queries.clear();
    // Nothing moved: every pair is as it was.
    if (m_gathered < 2 || m_moving == 0) return;
    const bool sorted = m_gathered >= k_sweep_from;
    // A rebuild costs a pass over the rest; holes and still areas outside it cost each pass a little.
    if (sorted != m_rest_sorted || m_rest_holes + m_joining > 8 + m_gathered / 16) rebuild_rest(sorted);
    sort_movers(sorted);
    if (m_sort_keys.empty()) return;
    ask(sorted);
    if (!m_queries.empty()) sweep(sorted);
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
    // Every area tested, and none trusted at the next pass: the pairs kept are the last pass's.
    m_retest_all = true;
    gather();
    find_pairs();
    m_retest_all = true;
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
    const uint8_t* carry = m_slot_carry.data();
    uint64_t quiet_stays = 0;
    for (size_t i = 0; i < old; ++i) {
        const uint64_t key = created[i];
        const uint32_t lo = uint32_t(key >> 32), hi = uint32_t(key);
        // A pair of two still areas was not tested: it stays, and goes on among this pass's.
        const size_t bit = pair_bit(rows, key);
        const bool carried = carry[lo] & carry[hi];
        now[bit >> 6] |= uint64_t(carried) << (bit & 63);
        const bool ended = !has(now, bit);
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
