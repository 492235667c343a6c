#pragma once
// Trigger areas and the trigger pass.
//
// - An area is a circle or an axis-aligned box on an object, taken from the object's world
//   transform at the moment of the pass; it counts only while enabled and active.
// - Broad phase: sort and sweep. The live areas are radix-sorted on the axis they spread
//   wider along and laid out in flat arrays in that order; each area is tested, four at a
//   time, against those that start before it ends: box, owner and shape test in one go.
// - The pass's pairs come out sorted by key (areas ranked by slot, a counting sort on the lower
//   one) and are merged linearly with the last pass's sorted pairs; enter, stay and exit are
//   dispatched after the pairs are known, in pair creation order.
// - A destroyed area sends exit to the other side at once, while its object can still be read.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace pk { class Object; }

namespace pk {

class Runtime;

class TriggerArea : public Component {
public:
    enum class Shape : uint8_t { Circle, Box };
    Shape shape = Shape::Circle;
    Vec2 offset;       // local units
    float radius = 0.5f;
    Vec2 size{1, 1};   // box width and height, local units

    TriggerArea() { m_is_area = true; }
    void awake() override;
    void on_destroy() override;

    // World-space bounds as of the last pass.
    struct Bounds { float min_x, min_y, max_x, max_y; float cx, cy, r; };
    Bounds world_bounds() const;
    bool overlaps(const TriggerArea& other) const;
    uint32_t serial() const { return m_serial; }

private:
    friend class Triggers;
    uint32_t m_serial = 0;
    bool m_registered = false;
    bool m_in_live = false;  // among the live areas of the pass
};

class Triggers {
public:
    Triggers();
    // Kept for callers of the uniform grid this pass used to run; the sweep needs no cell size.
    float cell_size = 2.0f;

    void add(TriggerArea* a);
    void remove(TriggerArea* a);  // sends exits for its live pairs
    void pass();
    // An area's object became active or inactive, or the area was enabled or disabled: the
    // pass gathers only live areas, so parked pool objects cost it nothing.
    void set_live(TriggerArea& a, bool live);
    // The pairs overlapping as of the last pass, sorted (benchmarks compare them).
    void current_pairs(std::vector<uint64_t>& out) const;
    // Brute force into `out`, reusing the scratch of earlier calls (no allocation once warm).
    void brute_force_pairs(std::vector<uint64_t>& out);
    size_t pair_count() const { return m_known.size(); }
    size_t area_count() const { return m_live; }
    // Pairs found by brute force over the same areas (tests compare the two).
    std::vector<uint64_t> brute_force_pairs() const;
    // Pairs found by the broad and narrow phase over the areas as they stand, sorted.
    std::vector<uint64_t> grid_pairs();

    struct Stats { uint64_t enters = 0, stays = 0, exits = 0; };
    Stats stats;

private:
    struct Entry { TriggerArea::Bounds b; uint32_t slot; bool circle; const Object* owner; };
    // A pair as of the last pass: its key and its place in creation order (m_created).
    struct Known { uint64_t key; uint32_t created; };
    void gather();
    void find_pairs(std::vector<uint64_t>& out);
    void order_sweep();
    void sweep();
    bool shapes_meet(uint32_t p, uint32_t q) const;
    void sort_found(std::vector<uint64_t>& out);
    void dispatch(TriggerArea* a, TriggerArea* b, int kind);

    std::vector<TriggerArea*> m_areas;   // by serial slot; null when removed
    std::vector<uint32_t> m_free_slots;
    size_t m_live = 0;
    std::vector<uint32_t> m_live_slots;  // live areas (enabled, on active objects), by slot
    std::vector<Entry> m_brute;          // scratch of brute_force_pairs(out)

    // This pass's areas by rank (their order among the live slots): ranks ascend with slots,
    // so pairs sorted by rank are sorted by key.
    std::vector<uint32_t> m_slot_rank;   // by slot; k_none unless gathered this pass
    std::vector<uint8_t> m_slot_stay;    // by slot: its object listens for stays
    std::vector<uint32_t> m_rank_slot;
    std::vector<TriggerArea::Bounds> m_bounds;
    std::vector<int32_t> m_circle;       // -1 for a circle, 0 for a box
    std::vector<uint32_t> m_owner;       // the object's slot: areas of one object never pair
    bool m_spread_on_x = false;          // the centres spread wider along x than along y

    // The sweep: the areas in sweep order (axis a is swept, axis b tested), padded so four
    // lanes can always be read, and the ranks they came from.
    std::vector<uint64_t> m_sort_keys, m_sort_scratch;
    std::vector<float> m_lo_a, m_hi_a, m_lo_b, m_hi_b, m_c_a, m_c_b, m_r;
    std::vector<int32_t> m_sw_circle;    // -1 for a circle, 0 for a box
    std::vector<uint32_t> m_sw_owner;    // the object's slot: areas of one object never pair
    std::vector<uint32_t> m_sw_rank;
    std::vector<uint64_t> m_found, m_found_by_hi;  // pairs that overlap: sweep indices, then ranks
    size_t m_found_count = 0;
    std::vector<uint32_t> m_count_lo, m_count_hi;

    std::vector<uint64_t> m_now;
    std::vector<Known> m_known, m_next_known;  // sorted by key
    // Pair keys in creation order, with holes (k_gone) where pairs ended; squeezed when the
    // holes outnumber the pairs. A bit per entry marks this pass's events, read back in order.
    std::vector<uint64_t> m_created;
    size_t m_holes = 0;
    std::vector<uint64_t> m_event_bits;
    std::vector<uint8_t> m_event_kind;
    std::vector<uint32_t> m_events;            // creation indices, in order
    std::vector<uint32_t> m_remap;
    void squeeze_created();
};

}  // namespace pk
