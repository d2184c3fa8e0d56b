// The SSE2 lanes of the line tiles, which the SSE2 stretch kernel
// (shift_sse2.cpp) and the AVX-512 merged groups (shift_avx512.cpp) share:
// neighbouring lines' 4- and 8-byte elements loaded one by one and
// interleaved into 16-byte stores. Loads, interleaves and stores only, so
// every bit pattern passes.
#pragma once

#include <immintrin.h>

#include "array/copy_kind.h"

namespace f90 {

// Element k of `count` lines whose result elements are contiguous (line i's
// at dk + i * K) and which all take ARRAY's elements (line i's at sk +
// off[i]). 4- and 8-byte elements are interleaved into 16-byte stores
// (streamed past the caches with kStream: dk is then K-aligned, and the
// elements before the first 16-byte boundary move one by one). `ahead` > 0
// asks for the source of index k + ahead, one cache line per 64 result
// bytes, to be fetched now: past the caches the lines of a tile come from
// columns far apart, each only a few KiB long, which the hardware
// prefetchers follow badly. The fetch is non-temporal: a source line serves
// only the next few indices, while it sits in the first-level cache, and
// need not displace the outer caches' contents.
template <uint32_t K, bool kStream>
[[gnu::target("sse2")]] inline void gather_lines(char* dk, const char* sk, const ptrdiff_t* off, ptrdiff_t count,
                                                 ptrdiff_t ahead) {
  const ptrdiff_t* const end = off + count;
  if constexpr (K == 4 || K == 8) {
    constexpr ptrdiff_t kLine = 64 / K, kPer = 16 / K;
    if (ahead != 0)
      for (const ptrdiff_t* p = off; p < end; p += kLine) {  // a hint: it may point past ARRAY, and never faults
        const uintptr_t at = reinterpret_cast<uintptr_t>(sk) + static_cast<uintptr_t>(ahead + *p);
        _mm_prefetch(reinterpret_cast<const char*>(at), _MM_HINT_NTA);
      }
    if constexpr (kStream)
      for (; off != end && (reinterpret_cast<uintptr_t>(dk) & 15) != 0; ++off, dk += K)
        Mover<K>::one(dk, sk + *off, K);
    for (; end - off >= 2 * kPer; off += 2 * kPer, dk += 32) {
      store16<kStream>(dk, gather16<K>([&](int j) { return sk + off[j]; }));
      store16<kStream>(dk + 16, gather16<K>([&](int j) { return sk + off[kPer + j]; }));
    }
    if (end - off >= kPer) {
      store16<kStream>(dk, gather16<K>([&](int j) { return sk + off[j]; }));
      off += kPer;
      dk += 16;
    }
  }
  for (; off != end; ++off, dk += K) Mover<K>::one(dk, sk + *off, K);
}

// `count` contiguous result elements (K bytes each) set to the element at
// `value`: 4- and 8-byte ones 16 bytes at a time, streamed past the caches
// with kStream as in gather_lines (dk K-aligned).
template <uint32_t K, bool kStream>
[[gnu::target("sse2")]] inline void fill_lines(char* dk, const char* value, ptrdiff_t count) {
  if constexpr (K == 4 || K == 8) {
    constexpr ptrdiff_t kPer = 16 / K;
    if constexpr (kStream)
      for (; count > 0 && (reinterpret_cast<uintptr_t>(dk) & 15) != 0; --count, dk += K) Mover<K>::one(dk, value, K);
    const __m128i v = gather16<K>([&](int) { return value; });
    for (; count >= kPer; count -= kPer, dk += 16) store16<kStream>(dk, v);
  }
  Mover<K>::fill(dk, K, value, count, K);
}

}  // namespace f90
