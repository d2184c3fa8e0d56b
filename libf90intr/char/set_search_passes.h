// The passes of SCAN and VERIFY over a string, one per instruction set
// (set_search.cpp chooses among them), and the byte-by-byte pass that is
// their reference and finishes their runs.
//
// A pass returns the 1-based position of the first (last: the backward
// pass) byte of s[0..n) that stops the search, 0 when none does.
#pragma once

#include <cstdint>

#include "char/set_search.h"

namespace f90::chars {

inline bool stops(const SetBits& set, Byte c, Stop stop) {
  return set.has(c) == (stop == Stop::in_set);
}

inline uint32_t first_stop(const Byte* s, uint32_t n, const SetBits& set, Stop stop) {
  for (uint32_t i = 0; i < n; ++i)
    if (stops(set, s[i], stop)) return i + 1;
  return 0;
}

inline uint32_t last_stop(const Byte* s, uint32_t n, const SetBits& set, Stop stop) {
  for (; n > 0; --n)
    if (stops(set, s[n - 1], stop)) return n;
  return 0;
}

// Thirty-two bytes a step: two SSSE3 steps (set_search_ssse3.cpp), or one
// AVX2 step (set_search_avx2.cpp). Declared with the target they are
// defined with.
[[gnu::target("ssse3")]] uint32_t first_stop_ssse3(const Byte* s, uint32_t n, const SetBits& set,
                                                   Stop stop);
[[gnu::target("ssse3")]] uint32_t last_stop_ssse3(const Byte* s, uint32_t n, const SetBits& set,
                                                  Stop stop);
[[gnu::target("avx2")]] uint32_t first_stop_avx2(const Byte* s, uint32_t n, const SetBits& set,
                                                 Stop stop);
[[gnu::target("avx2")]] uint32_t last_stop_avx2(const Byte* s, uint32_t n, const SetBits& set,
                                                Stop stop);

}  // namespace f90::chars
