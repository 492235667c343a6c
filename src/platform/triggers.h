#pragma once
// Trigger areas and the trigger pass.
//
// - An area is a circle or an axis-aligned box on an object, taken from the object's world
//   transform at the moment of the pass; it counts only while enabled and active.
// - The pass finds overlapping pairs with a uniform grid (each query row scanned as one span),
//   sorts them, and diffs against the previous pass: enter, stay and exit are dispatched after
//   the pairs are known, in pair creation order.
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
    uint32_t m_live_index = UINT32_MAX;  // position among the live areas of the pass
    bool m_registered = false;
};

class Triggers {
public:
    Triggers();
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
    size_t pair_count() const { return m_pairs.size(); }
    size_t area_count() const { return m_live; }
    // Pairs found by brute force over the same areas (tests compare the two).
    std::vector<uint64_t> brute_force_pairs() const;
    std::vector<uint64_t> grid_pairs();

    struct Stats { uint64_t enters = 0, stays = 0, exits = 0; };
    Stats stats;

private:
    struct Pair { uint64_t key; uint32_t created; };
    struct Entry { TriggerArea::Bounds b; uint32_t slot; bool circle; const Object* owner; };
    void gather();
    void find_pairs(std::vector<uint64_t>& out);
    void dispatch(TriggerArea* a, TriggerArea* b, int kind);
    bool listens_for_stay(uint32_t slot) const;

    std::vector<TriggerArea*> m_areas;   // by serial slot; null when removed
    std::vector<uint32_t> m_free_slots;
    size_t m_live = 0;
    std::vector<uint32_t> m_live_slots;  // registered areas that are enabled on active objects
    std::vector<Entry> m_brute;          // scratch of brute_force_pairs(out)
    std::vector<Entry> m_entries;        // active this pass
    struct CellRect { int x0, y0, x1, y1; };
    std::vector<CellRect> m_cell_rect;
    // An area in one of its cells: its bounds, its entry, the cell's column and the area's
    // first cell (where its pairs are reported).
    struct CellItem { float min_x, min_y, max_x, max_y; uint32_t index; int16_t cell_x, x0, y0; };
    std::vector<uint32_t> m_cell_start, m_cell_fill;
    std::vector<CellItem> m_cell_items;
    std::vector<uint64_t> m_now, m_fresh;
    std::vector<Pair> m_pairs, m_next_pairs;
    struct Event { uint32_t created; uint32_t a, b; int kind; };
    std::vector<Event> m_events;
    std::vector<uint8_t> m_seen;
    std::vector<uint32_t> m_table;
    uint32_t m_next_created = 1;
};

}  // namespace pk
