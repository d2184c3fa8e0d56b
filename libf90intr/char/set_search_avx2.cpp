// SCAN and VERIFY's passes thirty-two bytes a step with AVX2: the SSSE3
// step of set_search_ssse3.cpp on a whole 32-byte vector. vpshufb looks up
// within each 128-bit lane, so the rows and bit masks are repeated in both
// lanes.
#include <immintrin.h>

#include "char/set_search_passes.h"

namespace f90::chars {
namespace {

struct Avx2Step {
  __m256i row0, row1, bit_of;
  uint32_t flip;  // XOR turning "outside" bits into stop bits

  [[gnu::target("avx2")]] Avx2Step(const SetBits& set, Stop stop)
      : row0(_mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(set.row)))),
        row1(_mm256_broadcastsi128_si256(
            _mm_load_si128(reinterpret_cast<const __m128i*>(set.row + 16)))),
        bit_of(_mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2,
                                4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128)),
        flip(stop == Stop::in_set ? 0xFFFFFFFFu : 0u) {}

  [[gnu::target("avx2")]] uint32_t mask(const Byte* p) const {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i index = _mm256_and_si256(v, _mm256_set1_epi8(static_cast<char>(0x8F)));
    const __m256i row = _mm256_or_si256(
        _mm256_shuffle_epi8(row0, index),
        _mm256_shuffle_epi8(row1, _mm256_xor_si256(index, _mm256_set1_epi8(static_cast<char>(0x80)))));
    const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(15));
    const __m256i hit = _mm256_and_si256(row, _mm256_shuffle_epi8(bit_of, hi));
    return static_cast<uint32_t>(
               _mm256_movemask_epi8(_mm256_cmpeq_epi8(hit, _mm256_setzero_si256()))) ^
           flip;
  }
};

}  // namespace

[[gnu::target("avx2"), gnu::flatten]] uint32_t first_stop_avx2(const Byte* s, uint32_t n,
                                                               const SetBits& set, Stop stop) {
  return first_stop_by<Avx2Step>(s, n, set, stop);
}

[[gnu::target("avx2"), gnu::flatten]] uint32_t last_stop_avx2(const Byte* s, uint32_t n,
                                                              const SetBits& set, Stop stop) {
  return last_stop_by<Avx2Step>(s, n, set, stop);
}

}  // namespace f90::chars
