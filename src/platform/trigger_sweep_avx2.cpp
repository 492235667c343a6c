// Built with AVX2 enabled (see src/CMakeLists.txt); reached only where the CPU has it.
#include "platform/trigger_sweep.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "platform/trigger_sweep_kernel.h"
#endif

namespace pk::detail {

#if defined(__AVX2__)
namespace {
// Lanes are kept as bytes: 256 rows of 8 take 2 KB, where int32_t would take 8 KB. pack() widens a
// row as it loads it.
alignas(8) constexpr PackTable<8, uint8_t> k_pack8 = make_pack_table<8, uint8_t>();

// The eight-lane counterpart of Sse. A vector that starts at a run's last area reads seven entries
// past it, which k_sweep_padding covers.
struct Avx {
    using F = __m256;
    using I = __m256i;
    static constexpr size_t lanes = 8;
    static constexpr unsigned all = 0xFF;
    static F load(const float* p) { return _mm256_loadu_ps(p); }
    static I loadi(const int32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static I loadi(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static F set1(float v) { return _mm256_set1_ps(v); }
    static I set1i(int32_t v) { return _mm256_set1_epi32(v); }
    // An ordered compare: a NaN on either side gives false, as the scalar < does.
    static F lt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static F and_(F a, F b) { return _mm256_and_ps(a, b); }
    static F andnot(F a, F b) { return _mm256_andnot_ps(a, b); }  // ~a & b
    static F add(F a, F b) { return _mm256_add_ps(a, b); }
    static F sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F eqi(I a, I b) { return _mm256_castsi256_ps(_mm256_cmpeq_epi32(a, b)); }
    // Two circle flags of -1 give a lane of all ones, any box gives zeros, so the result serves
    // directly as a mask.
    static F andi(I a, I b) { return _mm256_castsi256_ps(_mm256_and_si256(a, b)); }
    static I band(I a, I b) { return _mm256_and_si256(a, b); }
    static I bor(I a, I b) { return _mm256_or_si256(a, b); }
    static unsigned mask(F a) { return unsigned(_mm256_movemask_ps(a)); }
    // Stores the hit lanes' indices at `out` (a whole vector: the rest is overwritten later).
    static void store(uint32_t* out, I v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v); }
    static unsigned pack(uint32_t* out, unsigned hits, uint32_t first) {
        // For hits 0x91 and first 16 the row starts 0, 4, 7: the stored indices start 16, 20, 23
        // and the count is 3.
        const I lanes = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(k_pack8.lane[hits])));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_add_epi32(lanes, _mm256_set1_epi32(int32_t(first))));
        return k_pack8.count[hits];
    }
};
}  // namespace

size_t sweep_avx2(const SweepLanes& s, const SweepQuery* queries, size_t count, size_t from, bool sorted, SweepOut& out) {
    return sweep_kernel<Avx>(s, queries, count, from, sorted, out);
}
#else
// Keeps the symbol defined in a build without AVX2. sweep_avx2_usable() asks about the CPU, not
// about how this was built, so calls can still arrive here.
size_t sweep_avx2(const SweepLanes& s, const SweepQuery* queries, size_t count, size_t from, bool sorted, SweepOut& out) {
    return sweep_baseline(s, queries, count, from, sorted, out);
}
#endif

}  // namespace pk::detail
