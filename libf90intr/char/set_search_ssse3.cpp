// SCAN and VERIFY's passes thirty-two bytes a step as two SSSE3 steps.
//
// Vector step, sixteen bytes: pshufb of the two 16-byte rows of the set's
// table by the low nibble gives the table byte of every input byte (each row
// answering for its half of the code range), and pshufb of the bit masks
// 1 << (hi & 7) by the high nibble gives the bit to test. A byte is in SET
// when the two share a bit; movemask turns the answers into a bit mask whose
// lowest (highest) stop is the first (last) position. The bytes after the
// last whole step go through the byte-by-byte pass.
#include <immintrin.h>

#include "char/set_search_passes.h"

namespace f90::chars {
namespace {

// Bit i set when byte i of the 16 at p is NOT in the set. A shuffle index
// with bit 7 set gives 0, so byte & 0x8F looks up row 0 for codes 0-127
// only, and the same index with bit 7 flipped row 1 for codes 128-255 only.
[[gnu::target("ssse3")]] inline uint32_t outside_mask(const Byte* p, __m128i row0, __m128i row1,
                                                      __m128i bit_of) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i index = _mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0x8F)));
  const __m128i row = _mm_or_si128(
      _mm_shuffle_epi8(row0, index),
      _mm_shuffle_epi8(row1, _mm_xor_si128(index, _mm_set1_epi8(static_cast<char>(0x80)))));
  const __m128i hi = _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(15));
  const __m128i hit = _mm_and_si128(row, _mm_shuffle_epi8(bit_of, hi));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(hit, _mm_setzero_si128())));
}

struct Vectors {
  __m128i row0, row1, bit_of;
  uint32_t flip;  // XOR turning "outside" bits of 32 bytes into stop bits
};

[[gnu::target("ssse3")]] Vectors vectors(const SetBits& set, Stop stop) {
  return {_mm_load_si128(reinterpret_cast<const __m128i*>(set.row)),
          _mm_load_si128(reinterpret_cast<const __m128i*>(set.row + 16)),
          _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128),
          stop == Stop::in_set ? 0xFFFFFFFFu : 0u};
}

// Stop bits of the 32 bytes at p (bit i for byte i).
[[gnu::target("ssse3")]] inline uint32_t stop_mask_32(const Byte* p, const Vectors& k) {
  return (outside_mask(p, k.row0, k.row1, k.bit_of) |
          outside_mask(p + 16, k.row0, k.row1, k.bit_of) << 16) ^
         k.flip;
}

}  // namespace

[[gnu::target("ssse3")]] uint32_t first_stop_ssse3(const Byte* s, uint32_t n, const SetBits& set,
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

[[gnu::target("ssse3")]] uint32_t last_stop_ssse3(const Byte* s, uint32_t n, const SetBits& set,
                                                  Stop stop) {
  const Vectors k = vectors(set, stop);
  for (; n >= 32; n -= 32) {
    const uint32_t m = stop_mask_32(s + n - 32, k);
    if (m != 0) return n - 32 + static_cast<uint32_t>(31 - __builtin_clz(m)) + 1;
  }
  return last_stop(s, n, set, stop);
}

}  // namespace f90::chars
