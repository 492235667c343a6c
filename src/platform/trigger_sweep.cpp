/*
 * Collects the pairs of areas that meet, four lanes at a time when built with SSE2 and one at a
 * time otherwise. Sse only gives the intrinsics the names sweep_kernel expects; the scalar version
 * spells the same tests out. Both append after out.count and write the new count back before they
 * return, also when they stop early for lack of room.
 */
#include "platform/trigger_sweep.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "platform/trigger_sweep_kernel.h"
#endif

namespace pk::detail {

#if defined(__SSE2__)
namespace {
// Each row is four int32_t, 16 bytes, so with the table aligned every row suits the aligned load
// in pack().
alignas(16) constexpr PackTable<4, int32_t> k_pack4 = make_pack_table<4, int32_t>();

struct Sse {
    using F = __m128;
    using I = __m128i;
    static constexpr size_t lanes = 4;
    static constexpr unsigned all = 0xF;
    static F load(const float* p) { return _mm_loadu_ps(p); }
    static I loadi(const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static I loadi(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static F set1(float v) { return _mm_set1_ps(v); }
    static I set1i(int32_t v) { return _mm_set1_epi32(v); }
    static F lt(F a, F b) { return _mm_cmplt_ps(a, b); }
    static F and_(F a, F b) { return _mm_and_ps(a, b); }
    static F andnot(F a, F b) { return _mm_andnot_ps(a, b); }  // ~a & b
    static F add(F a, F b) { return _mm_add_ps(a, b); }
    static F sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F eqi(I a, I b) { return _mm_castsi128_ps(_mm_cmpeq_epi32(a, b)); }
    static F andi(I a, I b) { return _mm_castsi128_ps(_mm_and_si128(a, b)); }
    static I band(I a, I b) { return _mm_and_si128(a, b); }
    static I bor(I a, I b) { return _mm_or_si128(a, b); }
    // Takes each lane's top bit, lane 0 lowest; the compares fill a lane with ones or zeros, so
    // one bit tells.
    static unsigned mask(F a) { return unsigned(_mm_movemask_ps(a)); }
    // Stores the hit lanes' indices at `out` (a whole vector: the rest is overwritten later).
    static void store(uint32_t* out, I v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v); }
    // With hits 0b1010 and first 20 the row is {1, 3, 0, 0}: it stores 21, 23, 20, 20 and returns
    // 2, so the next store starts over the two spare entries.
    static unsigned pack(uint32_t* out, unsigned hits, uint32_t first) {
        const I lanes = _mm_load_si128(reinterpret_cast<const __m128i*>(k_pack4.lane[hits]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi32(lanes, _mm_set1_epi32(int32_t(first))));
        return k_pack4.count[hits];
    }
};
}  // namespace

size_t sweep_baseline(const SweepLanes& s, const SweepQuery* queries, size_t count, size_t from, bool sorted, SweepOut& out) {
    return sweep_kernel<Sse>(s, queries, count, from, sorted, out);
}
#else
size_t sweep_baseline(const SweepLanes& s, const SweepQuery* queries, size_t query_count, size_t from, bool sorted, SweepOut& out) {
    size_t count = out.count;
    for (size_t q = from; q < query_count; ++q) {
        const size_t i = queries[q].i, start = queries[q].start, end = queries[q].end;
        // Checked before any pair of this query is written, so resuming at q repeats none. No
        // vector spill is added here, as only real hits are stored.
        if (count + (end - start) > out.capacity) {
            out.count = count;
            return q;
        }
        for (size_t j = start; j < end; ++j) {
            if (!sorted && !((s.listen[i] & s.block_tag[j / k_sweep_block]) | (s.block_listen[j / k_sweep_block] & s.tag[i]))) continue;
            // In a sorted run the later areas start no earlier, so none of them can meet i either.
            if (!(s.lo_a[j] < s.hi_a[i])) {
                if (sorted) break;
                continue;
            }
            if (!(s.lo_a[i] < s.hi_a[j] && s.lo_b[j] < s.hi_b[i] && s.lo_b[i] < s.hi_b[j]) || s.owner[i] == s.owner[j]) continue;
            if (!((s.listen[i] & s.tag[j]) | (s.listen[j] & s.tag[i]))) continue;
            // Circles are -1 and boxes 0, so this holds for two circles only. Centres 3 and 4
            // apart with radii summing to 5 give 25 < 25: touching is not meeting.
            if (s.circle[i] & s.circle[j]) {
                const float da = s.c_a[i] - s.c_a[j], db = s.c_b[i] - s.c_b[j], rr = s.r[i] + s.r[j];
                if (!(da * da + db * db < rr * rr)) continue;
            }
            out.i[count] = uint32_t(i);
            out.j[count++] = uint32_t(j);
        }
    }
    out.count = count;
    return query_count;
}
#endif

bool sweep_avx2_usable() {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    static const bool usable = __builtin_cpu_supports("avx2");
    return usable;
#else
    return false;
#endif
}

}  // namespace pk::detail
