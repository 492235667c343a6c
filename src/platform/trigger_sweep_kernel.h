#pragma once
// The sweep kernel, written once over a vector type V (see trigger_sweep.h for what it does).
//
// Included only by the file that instantiates it for one instruction set, and everything here
// has internal linkage: a copy built for AVX2 must never be picked up by baseline code. For the
// same reason the kernel calls no library code, only V and plain arithmetic.
#include "platform/trigger_sweep.h"

namespace pk::detail {
namespace {

// For each mask of `Lanes` hits: the lanes that hit, first to last, and how many.
template <int Lanes, class T>
struct PackTable {
    T lane[1 << Lanes][Lanes];
    uint8_t count[1 << Lanes];
};

template <int Lanes, class T>
constexpr PackTable<Lanes, T> make_pack_table() {
    PackTable<Lanes, T> t{};
    for (int mask = 0; mask < (1 << Lanes); ++mask) {
        int n = 0;
        for (int k = 0; k < Lanes; ++k)
            if (mask & (1 << k)) t.lane[mask][n++] = T(k);
        t.count[mask] = uint8_t(n);
    }
    return t;
}

template <class V, bool Sorted>
size_t sweep_kernel(const SweepLanes& s, const SweepQuery* queries, size_t query_count, size_t from, SweepOut& out) {
    using F = typename V::F;
    using I = typename V::I;
    constexpr size_t lanes = V::lanes;
    // The arrays as locals: the whole-vector stores may alias anything, and the lanes read
    // through `s` would be read again after each of them.
    const float *const lo_a = s.lo_a, *const hi_a = s.hi_a, *const lo_b = s.lo_b, *const hi_b = s.hi_b;
    const float *const c_a = s.c_a, *const c_b = s.c_b, *const rad = s.r;
    const int32_t* const circle = s.circle;
    const uint32_t* const owner = s.owner;
    const uint32_t *const tag = s.tag, *const listen = s.listen;
    const uint32_t *const block_tag = s.block_tag, *const block_listen = s.block_listen;
    const size_t capacity = out.capacity;
    uint32_t *const first = out.i, *const second = out.j;
    size_t count = out.count;
    for (size_t q = from; q < query_count; ++q) {
        const size_t i = queries[q].i, start = queries[q].start, end = queries[q].end;
        // Room for every area of the run and a vector's spill, so the scan itself checks nothing.
        if (count + (end - start) + lanes > capacity) {
            out.count = count;
            return q;
        }
        const F a0 = V::set1(lo_a[i]), a1 = V::set1(hi_a[i]);
        const F b0 = V::set1(lo_b[i]), b1 = V::set1(hi_b[i]);
        const F ca = V::set1(c_a[i]), cb = V::set1(c_b[i]), r = V::set1(rad[i]);
        const I own = V::set1i(int32_t(owner[i])), round = V::set1i(circle[i]);
        const I self = V::set1i(int32_t(i));
        const I heard = V::set1i(int32_t(listen[i])), named = V::set1i(int32_t(tag[i])), none = V::set1i(0);
        const uint32_t hears = listen[i], called = tag[i];
        for (size_t j = start; j < end; j += lanes) {
            if constexpr (!Sorted) {
                // A vector may straddle two blocks.
                const size_t near = j / k_sweep_block, far = (j + lanes - 1) / k_sweep_block;
                if (!((hears & (block_tag[near] | block_tag[far])) | ((block_listen[near] | block_listen[far]) & called))) continue;
            }
            const F starts = V::lt(V::load(lo_a + j), a1);
            F box = V::and_(starts, V::lt(a0, V::load(hi_a + j)));
            box = V::and_(box, V::lt(V::load(lo_b + j), b1));
            box = V::and_(box, V::lt(b0, V::load(hi_b + j)));
            box = V::andnot(V::eqi(V::loadi(owner + j), own), box);  // one object never pairs
            const I wanted = V::bor(V::band(heard, V::loadi(tag + j)), V::band(V::loadi(listen + j), named));
            box = V::andnot(V::eqi(wanted, none), box);  // nobody on either side would hear of it
            // Sorted on a: the first area that starts after i ends closes the scan.
            const bool last = Sorted && V::mask(starts) != V::all;
            // Most vectors of a long scan meet nothing: the circle test and the packing are
            // skipped. The short scans of sorted runs hit too often for a branch to guess.
            if (!Sorted && !V::mask(box)) continue;
            const F da = V::sub(ca, V::load(c_a + j)), db = V::sub(cb, V::load(c_b + j));
            const F rr = V::add(r, V::load(rad + j));
            const F close = V::lt(V::add(V::mul(da, da), V::mul(db, db)), V::mul(rr, rr));
            const F both_round = V::andi(round, V::loadi(circle + j));
            unsigned hits = V::mask(V::andnot(V::andnot(close, both_round), box));
            if (end - j < lanes) hits &= (1u << (end - j)) - 1;  // the lanes past the run's end
            V::store(first + count, self);
            count += V::pack(second + count, hits, uint32_t(j));
            if (last) break;
        }
    }
    out.count = count;
    return query_count;
}

template <class V>
size_t sweep_kernel(const SweepLanes& s, const SweepQuery* queries, size_t count, size_t from, bool sorted, SweepOut& out) {
    return sorted ? sweep_kernel<V, true>(s, queries, count, from, out) : sweep_kernel<V, false>(s, queries, count, from, out);
}

}  // namespace
}  // namespace pk::detail
