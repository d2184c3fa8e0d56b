// The AVX2 kernels of the line tiles (shift_plan.h), which the SSE2
// stretch walk calls where the CPU has AVX2: boundary fills 32 bytes a
// store, and a gathered run of 8-byte lines four indices at a time.
#include "array/shift_sse2.h"
#include "array/shift_plan.h"

namespace f90 {

// Unstreamed fills 32 bytes a store: a 256 KiB EOSHIFT fills a third of
// its result, and 16-byte stores filled cached lines at a third of the
// rate of 32-byte ones.
namespace {

template <uint32_t K>
[[gnu::target("avx2")]] void fill_wide(char* dk, const char* value, ptrdiff_t count) {
  static_assert(K == 4 || K == 8);
  constexpr ptrdiff_t kPer = 32 / K;
  const __m256i v = _mm256_broadcastsi128_si256(gather16<K>([&](int) { return value; }));
  for (; count >= kPer; count -= kPer, dk += 32) store32<false>(dk, v);
  fill_lines<K, false>(dk, value, count);
}


// The element at p in the low half of a vector, and into the high half of
// v (a load and a load-merge: gather16's two loads and an interleave made
// a 256 KiB CSHIFT 0.33 of memcpy against 0.39 so).
[[gnu::target("avx2"), gnu::always_inline]] inline __m128d low8(const char* p) {
  return _mm_load_sd(reinterpret_cast<const double*>(p));
}
[[gnu::target("avx2"), gnu::always_inline]] inline __m128d high8(__m128d v, const char* p) {
  return _mm_loadh_pd(v, reinterpret_cast<const double*>(p));
}

// Indices k to k + 3 of `count` lines of 8-byte elements as the gathers
// (not streamed), ARRAY's columns as far apart as the result's (`rs`): each
// line's offset is loaded once for the four indices, four lines' elements
// built into 32-byte stores. The loads are integer-free double loads that
// move bits unchanged (no arithmetic touches them).
[[gnu::target("avx2")]] void quads(char* dk, const char* sk, const ptrdiff_t* off, ptrdiff_t count, ptrdiff_t rs) {
  const ptrdiff_t r2 = 2 * rs, r3 = 3 * rs;
  const ptrdiff_t* const end = off + count;
  for (; end - off >= 4; off += 4, dk += 32) {
    const char* q = sk + off[0];
    __m128d a0 = low8(q), a1 = low8(q + rs), a2 = low8(q + r2), a3 = low8(q + r3);
    q = sk + off[1];
    a0 = high8(a0, q), a1 = high8(a1, q + rs), a2 = high8(a2, q + r2), a3 = high8(a3, q + r3);
    q = sk + off[2];
    __m128d b0 = low8(q), b1 = low8(q + rs), b2 = low8(q + r2), b3 = low8(q + r3);
    q = sk + off[3];
    b0 = high8(b0, q), b1 = high8(b1, q + rs), b2 = high8(b2, q + r2), b3 = high8(b3, q + r3);
    _mm256_storeu_pd(reinterpret_cast<double*>(dk), _mm256_insertf128_pd(_mm256_castpd128_pd256(a0), b0, 1));
    _mm256_storeu_pd(reinterpret_cast<double*>(dk + rs), _mm256_insertf128_pd(_mm256_castpd128_pd256(a1), b1, 1));
    _mm256_storeu_pd(reinterpret_cast<double*>(dk + r2), _mm256_insertf128_pd(_mm256_castpd128_pd256(a2), b2, 1));
    _mm256_storeu_pd(reinterpret_cast<double*>(dk + r3), _mm256_insertf128_pd(_mm256_castpd128_pd256(a3), b3, 1));
  }
  for (; off != end; ++off, dk += 8)
    for (ptrdiff_t j = 0; j < r3 + rs; j += rs) Mover<8>::one(dk + j, sk + *off + j, 8);
}

}  // namespace

template <uint32_t K>
void fill_lines_wide(char* dk, const char* value, ptrdiff_t count) {
  fill_wide<K>(dk, value, count);
}

template void fill_lines_wide<4>(char*, const char*, ptrdiff_t);
template void fill_lines_wide<8>(char*, const char*, ptrdiff_t);

void gather_quads(char* dk, const char* sk, const ptrdiff_t* off, ptrdiff_t count, ptrdiff_t rs) {
  quads(dk, sk, off, count, rs);
}

}  // namespace f90
