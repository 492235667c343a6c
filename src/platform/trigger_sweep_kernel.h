#pragma once
// The sweep kernel, written once over a vector type V (see trigger_sweep.h for what it does).
//
// Included only by the file that instantiates it for one instruction set, and everything here
// has internal linkage: a copy built for AVX2 must never be picked up by baseline code. For the
// same reason the kernel calls no library code, only V and plain arithmetic.
#include "platform/trigger_sweep.h"

namespace pk::detail {
namespace {

template <class V>
size_t sweep_kernel(const SweepLanes& s, size_t from, SweepOut& out) {
    using F = typename V::F;
    using I = typename V::I;
    constexpr size_t lanes = V::lanes;
    uint64_t* const pairs = out.pairs;
    size_t count = out.count;
    for (size_t i = from; i + 1 < s.n; ++i) {
        // Room for every later area and a vector's spill, so the scan itself checks nothing.
        if (count + (s.n - i) + lanes > out.capacity) {
            out.count = count;
            return i;
        }
        const F a0 = V::set1(s.lo_a[i]), a1 = V::set1(s.hi_a[i]);
        const F b0 = V::set1(s.lo_b[i]), b1 = V::set1(s.hi_b[i]);
        const F ca = V::set1(s.c_a[i]), cb = V::set1(s.c_b[i]), r = V::set1(s.r[i]);
        const I own = V::set1i(int32_t(s.owner[i])), round = V::set1i(s.circle[i]);
        const uint64_t row = uint64_t(i) << 32;
        for (size_t j = i + 1;; j += lanes) {
            // Sorted on a, so the first area that starts after i ends closes the scan.
            const F starts = V::lt(V::load(s.lo_a + j), a1);
            F box = V::and_(starts, V::lt(a0, V::load(s.hi_a + j)));
            box = V::and_(box, V::lt(V::load(s.lo_b + j), b1));
            box = V::and_(box, V::lt(b0, V::load(s.hi_b + j)));
            box = V::andnot(V::eqi(V::loadi(s.owner + j), own), box);  // one object never pairs
            const F da = V::sub(ca, V::load(s.c_a + j)), db = V::sub(cb, V::load(s.c_b + j));
            const F rr = V::add(r, V::load(s.r + j));
            const F close = V::lt(V::add(V::mul(da, da), V::mul(db, db)), V::mul(rr, rr));
            const F both_round = V::andi(round, V::loadi(s.circle + j));
            const unsigned hits = V::mask(V::andnot(V::andnot(close, both_round), box));
            // Each lane is written; only a hit moves the end on.
            const uint64_t at = row | j;
            for (size_t k = 0; k < lanes; ++k) {
                pairs[count] = at + k;
                count += (hits >> k) & 1;
            }
            if (V::mask(starts) != V::all) break;
        }
    }
    out.count = count;
    return s.n;
}

}  // namespace
}  // namespace pk::detail
