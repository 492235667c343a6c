#pragma once
// Trigger areas and the trigger pass.
//
// - An area is a circle or an axis-aligned box on an object, taken from the object's world
//   transform at the moment of the pass; it counts only while enabled and active.
// - Only pairs some listener can hear are made: one whose object has no trigger component
//   that reacts to the other's tag (Component::listen_for_tags), either way round, is never
//   tracked; an area nobody can hear and whose object hears nothing is not even swept. Each
//   event reaches only the components that hear the other side's tag.
// - An area is still when it was gathered in the pass before with the same bounds, shape,
//   owner, tag and listeners: two still areas meet as they did then.
// - Broad phase: the still areas (the rest) stay laid out in flat arrays from pass to pass;
//   the others (movers) are laid out after them at each pass. Both groups are sorted on the
//   axis the areas spread wider along at the rest's last rebuild (the movers from the last
//   pass's order, mended). Each mover is tested against the movers after it and the rest that
//   starts after it, each area of the rest against the movers after it: a vector of four or
//   eight at a time (trigger_sweep.h), box, owner, listeners and, for two circles, the circle
//   test in one go. Below k_sweep_from areas no sorting pays: each mover is tested against
//   all the areas laid out before it, the rest kept in order of tag and listeners so that
//   whole vectors of areas it cannot hear or be heard by are passed over; a still area outside
//   the rest is laid out first and tests nothing itself. An area of the rest that moves or
//   leaves turns into a hole; the rest is rebuilt, still movers joining it, once holes and
//   still movers are enough to pay for it.
// - A pair of two still areas found in the last pass stays without a test.
// - The pairs are kept as keys in creation order and as one bit per pair of slots, for the
//   last pass and for this one. A pair found sets its bit of this pass; one whose bit of the
//   last pass is clear is new. The walk over creation order then tells the pairs that ended
//   (no bit this pass) from those that stay, and the new ones follow in key order, the only
//   pairs that are sorted. Enter, stay and exit are dispatched after all of that.
// - A destroyed area sends exit to the other side at once, while its object can still be read.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/trigger_sweep.h"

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
    uint32_t m_live_index = UINT32_MAX;  // position among the live areas of the pass
    bool m_registered = false;
};

class Triggers {
public:
    Triggers();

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
    size_t pair_count() const { return m_created.size(); }
    size_t area_count() const { return m_live; }
    // Pairs found by brute force over the same areas (tests compare the two).
    std::vector<uint64_t> brute_force_pairs() const;
    // Pairs found by the sweep and the shape tests over the areas as they stand, sorted.
    std::vector<uint64_t> swept_pairs();

    struct Stats { uint64_t enters = 0, stays = 0, exits = 0; };
    Stats stats;

    // What an area's bounds follow from: its object's local transform and parent (and theirs,
    // up the hierarchy), and its shape. Kept as bits, two floats that lie side by side in one
    // word, so telling whether they changed takes few compares.
    struct Pose {
        uint64_t xy = 0, scale_xy = 0;
        uint32_t rotation = 0;
        const Object* parent = nullptr;
    };
    struct AreaShape {
        uint64_t offset = 0, size = 0;
        uint32_t radius = 0;
        bool circle = false;
    };

private:
    struct Entry { TriggerArea::Bounds b; uint32_t slot; bool circle; const Object* owner; uint32_t tag, listen; };
    struct Event { uint64_t key; int kind; };
    void gather();
    void find_pairs();
    bool held(const Object* o, uint64_t pass);  // o and the objects above it placed as at the pass before
    bool held_above(const Object& o, SlotId parent, uint64_t pass);  // the same of o's parent, whose id was `parent`
    uint64_t sort_key(uint32_t slot) const;
    uint64_t group_key(uint32_t slot) const;  // the order of the rest for all pairs
    void fill_blocks(size_t from, size_t end);
    bool heard_at_all(uint32_t slot) const;
    void leave_rest(uint32_t slot);
    void rebuild_rest(bool sorted);
    float width_of(uint32_t slot) const;  // along the rest's axis
    void place(size_t at, uint32_t slot);
    void pad(size_t from);
    void sort_movers(bool sorted);
    void ask(bool sorted);
    void sweep(bool sorted);
    bool shapes_meet(uint32_t p, uint32_t q) const;  // the test of a circle against a box
    template <class F>
    void for_each_pair(F&& f) const;  // f(key) for each pair the sweep found
    static size_t pair_bit(const uint64_t* rows, uint64_t key);
    static bool has(const uint64_t* bits, size_t bit);
    void brute_force_into(std::vector<Entry>& live, std::vector<uint64_t>& out) const;
    void sort_fresh();
    void dispatch(TriggerArea* a, TriggerArea* b, int kind);

    std::vector<TriggerArea*> m_areas;   // by serial slot; null when removed
    std::vector<uint32_t> m_free_slots;
    size_t m_live = 0;
    std::vector<uint32_t> m_live_slots;  // registered areas that are enabled on active objects
    std::vector<Entry> m_brute;          // scratch of brute_force_pairs(out)

    // By live area, beside m_live_slots: the area as of the last pass that gathered it, and
    // whether it is still, that is gathered in the pass before too with the same bounds, shape,
    // tag and listeners. Two still areas meet exactly as they did, so their pair is carried
    // over untested. What the gather reads of each area lies in one record, and the records in
    // the order it goes through them: an area that did not move costs it a record read in turn
    // and its area and object, which the record points to some areas ahead.
    struct Seen {
        Pose pose;               // its object's, as of the bounds
        SlotId parent;           // the id of pose.parent then: where to look up whether it moved
        AreaShape shape;
        const TriggerArea* area = nullptr;
        const Object* object = nullptr;
        uint64_t pass = k_never_seen;    // the pass that last gathered it
        uint32_t tag = 0, listen = 0;    // the object's Tag::bit; the tags its listeners hear
        int32_t circle = 0;              // -1 for a circle, 0 for a box
        uint8_t still = 0;
    };
    static constexpr uint64_t k_never_seen = UINT64_MAX;
    std::vector<Seen> m_live_seen;
    // By slot, what the layout and the sweep read of an area, as of the pass that last gathered it.
    std::vector<TriggerArea::Bounds> m_slot_bounds;
    std::vector<int32_t> m_slot_circle;
    std::vector<uint32_t> m_slot_tag, m_slot_listen;
    std::vector<uint64_t> m_slot_pass;   // the pass that last gathered it
    std::vector<uint32_t> m_slot_owner;  // the object's slot: areas of one object never pair
    // Still and gathered in this pass, and its object listens for stays: what the walk over
    // the pairs asks of both sides of each.
    std::vector<uint8_t> m_slot_carry, m_slot_stay;
    std::vector<uint64_t> m_slot_laid;   // the pass that last laid out its sort key
    uint64_t m_pass = 0;
    bool m_retest_all = true;            // the next pass trusts no area to be still
    // By object slot, for the objects above areas: the pose as of the last pass that asked,
    // and whether it and the poses above were as at the pass before.
    struct Held {
        Pose pose;
        SlotId id;
        uint64_t seen = UINT64_MAX;
        bool kept = false;
    };
    std::vector<Held> m_held;
    SlotId m_last_parent;  // the parent asked last in this pass, and its answer
    bool m_last_kept = false;
    std::vector<uint32_t> m_outside;     // this pass's areas outside the rest, in the order gathered
    size_t m_gathered = 0;               // this pass's areas
    size_t m_moving = 0;                 // of them, those that are not still
    size_t m_joining = 0;                // the still ones outside the rest
    uint32_t m_heard = 0;                // the tags any area's listeners hear

    // The scans' lanes: first the rest, still areas kept from pass to pass, then the movers,
    // laid out anew at every pass; each run padded so a whole vector can always be read (see
    // trigger_sweep.h). Each group is sorted on axis a (the rest's axis), or left in any order
    // for all pairs. An area of the rest that moves or leaves becomes a hole (heard by nobody)
    // and goes among the movers; still movers join the rest when it is rebuilt, once holes and
    // still movers are enough to pay for it.
    std::vector<uint64_t> m_sort_keys, m_sort_scratch;  // the movers' sort keys, in sweep order
    std::vector<uint64_t> m_rest_keys;  // the rest's, sorted
    // The rest's lanes: the narrow ones from 0, the wide ones from m_rest_wide_at, each run
    // padded; by narrow lane, the furthest end along the axis of it and the lanes before it.
    size_t m_rest_narrow = 0, m_rest_wide_at = 0, m_rest_wide_end = 0;
    std::vector<float> m_rest_reach, m_mover_reach, m_widths;
    std::vector<uint32_t> m_slot_rest_at;  // by slot: its lane in the rest, or k_none
    size_t m_rest_holes = 0;
    bool m_rest_sorted = false;
    bool m_rest_on_x = false;  // the areas spread wider along x than along y at the last rebuild
    size_t m_movers_at = 0;  // the movers' first lane
    size_t m_padded_end = SIZE_MAX;  // where the movers' padding starts, as of the last pass
    std::vector<float> m_lo_a, m_hi_a, m_lo_b, m_hi_b, m_c_a, m_c_b, m_r;
    std::vector<int32_t> m_sw_circle;
    std::vector<uint32_t> m_sw_owner, m_sw_slot, m_sw_tag, m_sw_listen;
    std::vector<uint32_t> m_block_tag, m_block_listen;  // for all pairs: by block of lanes (trigger_sweep.h)
    std::vector<detail::SweepQuery> m_queries;
    std::vector<uint32_t> m_found_i, m_found;  // the scans' pairs of lane positions (i, j)
    size_t m_found_count = 0;

    // The pairs: keys in creation order, and a bit for each pair of slots (lower slot + the
    // higher's triangle number) set while the pair is in that list.
    std::vector<uint64_t> m_created;
    std::vector<uint64_t> m_pair_bits;
    std::vector<uint64_t> m_pair_found;   // the same, for the pairs found in this pass
    std::vector<uint64_t> m_pair_row;     // by slot: the bit of its pair with slot 0
    std::vector<uint64_t> m_found_fresh;  // the new pairs as found (a buffer that only grows)
    std::vector<uint64_t> m_fresh, m_fresh_scratch;
    std::vector<Event> m_events;
};

}  // namespace pk
