// SCAN and VERIFY's passes thirty-two bytes a step with AVX2: the SSSE3
// step of set_search_ssse3.cpp on a whole 32-byte vector. vpshufb looks up
// within each 128-bit lane, so the rows and bit masks are repeated in both
// lanes. The bytes after the last whole step go through the byte-by-byte
// pass.
#include <immintrin.h>

#include "char/set_search_passes.h"

namespace f90::chars {
namespace {

struct Vectors {
  __m256i row0, row1, bit_of;
  uint32_t flip;  // XOR turning "outside" bits into stop bits
};

[[gnu::target("avx2")]] Vectors vectors(const SetBits& set, Stop stop) {
  return {_mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(set.row))),
          _mm256_broadcastsi128_si256(
              _mm_load_si128(reinterpret_cast<const __m128i*>(set.row + 16))),
          _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8,
                           16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128),
          stop == Stop::in_set ? 0xFFFFFFFFu : 0u};
}

// Stop bits of the 32 bytes at p (bit i for byte i).
[[gnu::target("avx2")]] inline uint32_t stop_mask_32(const Byte* p, const Vectors& k) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i index = _mm256_and_si256(v, _mm256_set1_epi8(static_cast<char>(0x8F)));
  const __m256i row = _mm256_or_si256(
      _mm256_shuffle_epi8(k.row0, index),
      _mm256_shuffle_epi8(k.row1,
                          _mm256_xor_si256(index, _mm256_set1_epi8(static_cast<char>(0x80)))));
  const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(15));
  const __m256i hit = _mm256_and_si256(row, _mm256_shuffle_epi8(k.bit_of, hi));
  return static_cast<uint32_t>(
             _mm256_movemask_epi8(_mm256_cmpeq_epi8(hit, _mm256_setzero_si256()))) ^
         k.flip;
}

}  // namespace

[[gnu::target("avx2")]] uint32_t first_stop_avx2(const Byte* s, uint32_t n, const SetBits& set,
                                                 Stop stop) {
  const Vectors k = vectors(set, stop);
  uint32_t i = 0;
  for (; n - i >= 32; i += 32) {
    const uint32_t m = stop_mask_32(s + i, k);
    if (m != 0) return i + static_cast<uint32_t>(__builtin_ctz(m)) + 1;
  }
  const uint32_t rest = first_stop(s + i, n - i, set, stop);
  return rest != 0 ? i + rest : 0;
}

[[gnu::target("avx2")]] uint32_t last_stop_avx2(const Byte* s, uint32_t n, const SetBits& set,
                                                Stop stop) {
  const Vectors k = vectors(set, stop);
  for (; n >= 32; n -= 32) {
    const uint32_t m = stop_mask_32(s + n - 32, k);
    if (m != 0) return n - 32 + static_cast<uint32_t>(31 - __builtin_clz(m)) + 1;
  }
  return last_stop(s, n, set, stop);
}

}  // namespace f90::chars
