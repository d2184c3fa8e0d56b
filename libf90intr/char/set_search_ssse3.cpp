// SCAN and VERIFY's passes thirty-two bytes a step as two SSSE3 steps.
//
// Vector step, sixteen bytes: pshufb of the two 16-byte rows of the set's
// table by the low nibble gives the table byte of every input byte (each row
// answering for its half of the code range), and pshufb of the bit masks
// 1 << (hi & 7) by the high nibble gives the bit to test. A byte is in SET
// when the two share a bit; movemask turns the answers into a bit mask whose
// lowest (highest) stop is the first (last) position.
#include <immintrin.h>

#include "char/set_search_passes.h"

namespace f90::chars {
namespace {

struct Ssse3Step {
  __m128i row0, row1, bit_of;
  uint32_t flip;  // XOR turning "outside" bits of 32 bytes into stop bits

  [[gnu::target("ssse3")]] Ssse3Step(const SetBits& set, Stop stop)
      : row0(_mm_load_si128(reinterpret_cast<const __m128i*>(set.row))),
        row1(_mm_load_si128(reinterpret_cast<const __m128i*>(set.row + 16))),
        bit_of(_mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128)),
        flip(stop == Stop::in_set ? 0xFFFFFFFFu : 0u) {}

  // Bit i set when byte i of the 16 at p is NOT in the set. A shuffle index
  // with bit 7 set gives 0, so byte & 0x8F looks up row 0 for codes 0-127
  // only, and the same index with bit 7 flipped row 1 for codes 128-255 only.
  [[gnu::target("ssse3")]] uint32_t outside(const Byte* p) const {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i index = _mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0x8F)));
    const __m128i row = _mm_or_si128(
        _mm_shuffle_epi8(row0, index),
        _mm_shuffle_epi8(row1, _mm_xor_si128(index, _mm_set1_epi8(static_cast<char>(0x80)))));
    const __m128i hi = _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(15));
    const __m128i hit = _mm_and_si128(row, _mm_shuffle_epi8(bit_of, hi));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(hit, _mm_setzero_si128())));
  }

  [[gnu::target("ssse3")]] uint32_t mask(const Byte* p) const {
    return (outside(p) | outside(p + 16) << 16) ^ flip;
  }
};

}  // namespace

[[gnu::target("ssse3"), gnu::flatten]] uint32_t first_stop_ssse3(const Byte* s, uint32_t n,
                                                                 const SetBits& set, Stop stop) {
  return first_stop_by<Ssse3Step>(s, n, set, stop);
}

[[gnu::target("ssse3"), gnu::flatten]] uint32_t last_stop_ssse3(const Byte* s, uint32_t n,
                                                                const SetBits& set, Stop stop) {
  return last_stop_by<Ssse3Step>(s, n, set, stop);
}

}  // namespace f90::chars
