#pragma once
// The trigger pass's scans over lanes of areas, for each instruction set it has a kernel for.
//
// - The areas lie in flat arrays, in runs each followed by k_sweep_padding entries that start
//   after everything ends, so a kernel may always read a whole vector past a run's end.
// - A query asks for the areas j in [start, end) that meet area i; a kernel writes them as
//   pairs (i, j): the box test on both axes (strict, as bounds_overlap), the owner test, the
//   listener test (one side hears the other's tag: listen[i] & tag[j] or listen[j] & tag[i]),
//   and for two circles the circle test. A circle against a box passes on its bounds; the
//   caller tests it.
// - Sorted: the run from start is sorted on axis a, so the scan ends at the first area that
//   starts after i ends, or at end. Otherwise every area up to end is tested (the all-pairs
//   path of small scenes), but a vector whose blocks (k_sweep_block lanes each, from lane 0)
//   hold no tag i hears and no listener of i's tag is passed over unread: laid out by tag, most
//   of a small scene is nothing to a given area.
// - The hits of a vector are packed with a table (the lanes that hit, for each mask of hits)
//   and stored as a whole vector, i beside them; the end moves on by the number of hits.
// - It stops before a query whose hits might not fit in `capacity` and returns that query, so
//   the caller can grow the buffer and go on from there.
#include <cstddef>
#include <cstdint>

namespace pk::detail {

inline constexpr size_t k_sweep_padding = 8;
inline constexpr size_t k_sweep_block = 8;

struct SweepLanes {
    const float *lo_a, *hi_a, *lo_b, *hi_b, *c_a, *c_b, *r;
    const int32_t* circle;  // -1 for a circle, 0 for a box
    const uint32_t* owner;
    const uint32_t *tag, *listen;  // Tag::bit of the area's object; the tags its listeners hear
    // By block of lanes, the tags and the listeners' tags of its areas together (or more):
    // read by the all-pairs scans only, up to the block of their last lane plus one.
    const uint32_t *block_tag, *block_listen;
};

struct SweepQuery {
    uint32_t i, start, end;
};

struct SweepOut {
    uint32_t *i, *j;  // the pairs, as two arrays of `capacity`
    size_t capacity;
    size_t count;
};

// Four lanes with SSE2 (every x86-64), else one at a time.
size_t sweep_baseline(const SweepLanes& lanes, const SweepQuery* queries, size_t count, size_t from, bool sorted, SweepOut& out);
// Eight lanes; call it only where sweep_avx2_usable().
size_t sweep_avx2(const SweepLanes& lanes, const SweepQuery* queries, size_t count, size_t from, bool sorted, SweepOut& out);
bool sweep_avx2_usable();

}  // namespace pk::detail
