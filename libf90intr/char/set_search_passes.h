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

// A pass thirty-two bytes a step over a step policy K: K(set, stop) holds
// the step's constants and k.mask(p) gives the stop bits of the 32 bytes at
// p (bit i for byte i); the bytes after the last whole step go byte by byte.
// Each instruction set's entry points are compiled whole (flatten) for their
// target, so that the policy's functions are inlined into them.
template <class K>
inline uint32_t first_stop_by(const Byte* s, uint32_t n, const SetBits& set, Stop stop) {
  const K k(set, stop);
  uint32_t i = 0;
  for (; n - i >= 32; i += 32) {
    const uint32_t m = k.mask(s + i);
    if (m != 0) return i + static_cast<uint32_t>(__builtin_ctz(m)) + 1;
  }
  const uint32_t rest = first_stop(s + i, n - i, set, stop);
  return rest != 0 ? i + rest : 0;
}

template <class K>
inline uint32_t last_stop_by(const Byte* s, uint32_t n, const SetBits& set, Stop stop) {
  const K k(set, stop);
  for (; n >= 32; n -= 32) {
    const uint32_t m = k.mask(s + n - 32);
    if (m != 0) return n - 32 + static_cast<uint32_t>(31 - __builtin_clz(m)) + 1;
  }
  return last_stop(s, n, set, stop);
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
