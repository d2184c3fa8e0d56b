// The AVX-512 bands of lines of the line tiles (shift_plan.h).
//
// Where the result's lines and ARRAY's are contiguous (4- or 8-byte
// elements), 64 bytes of neighbouring lines (a band: 8
// lines of 8-byte elements, 16 of 4-byte ones) whose shifts span w <= 7
// consecutive values smin .. smin + w - 1 read, at index k, only the w
// ARRAY columns k + smin .. k + smin + w - 1 of the band. The band keeps
// these w 64-byte column slices in registers while k advances: per 64
// result bytes one slice is loaded (the column entering the window), the
// lanes of each line picked from the slice of its shift by w - 1 masked
// blends (masks fixed for the band), and 64 bytes stored. The loop is
// unrolled w times, so that the window turns by renaming the registers.
// A band reads column c at the offset columns[c] from its ARRAY address:
// c mod n times ARRAY's stride along DIM for CSHIFT; for EOSHIFT the same
// within 0 .. n-1, and outside it the tile's buffer of boundary values,
// laid out 64 bytes a band at ARRAY's band spacing, so that one table
// serves every band of the tile. Loads, blends and stores only: every bit
// pattern passes.
//
// The indices are walked in chunks of band_chunk (the tuning table) over all bands of the
// tile: with columns a power of two apart, walking one band along all n
// indices puts every slice it reads and every 64 bytes it writes in the
// same one or two first-level cache sets, and the misses do not overlap;
// a short chunk spreads them over the bands, at w - 1 slices reloaded per
// band and chunk. (Measured stand-alone at 256 KiB: chunks of 7 0.46 of
// memcpy, 14 0.57, 21 0.59, 28 0.50, whole lines 0.50-0.53. In the tiles:
// 14 within 0.05 of 21 either way from 64 KiB to 16 MiB, 32 lost at 4 MiB,
// 0.58 against 0.80; chunks of equal length, the last no shorter, gained
// nothing.)
//
// At 256 KiB (256 lines of 128 REAL*8, columns 2 KiB apart, everything in
// the second-level cache) the kernel's stores limit it. Measured on the
// kernel alone, ratio to memcpy: with its loads served from the first-level
// cache 0.55-0.62, with its stores kept there 0.58-0.86, both 0.78-0.96
// (six blends per 64 bytes of a band of seven shifts, two a cycle), neither
// 0.58-0.70; stores alone in a chunk's order, 64 bytes per band and column,
// 0.87-0.91 against 1.26 in sequence, 1.08 two neighbouring lines at a time
// (band_pair_kernel), 1.14 four. Where ARRAY lies off the result's 64-byte
// boundaries (heap blocks do: the benchmark's ARRAY is 16 bytes off) every
// slice load spans two lines: 0.46-0.52 against 0.58-0.70 aligned.
// Measured and lost: fetching the next band's slices (prefetcht0) or result
// lines (prefetchw) one or two bands ahead, 0.52-0.63 against 0.70, also
// with chunks of 10 to 128; bands in descending order; loads of aligned
// lines joined by valignd (a kernel per offset, 47 KB of code): +0-15%
// alone, within 0.03 either way in the tiles; results written to a buffer
// in the first-level cache and copied out in runs of 2, 4 or 8 bands or
// whole columns, 0.35-0.51 against 0.46-0.59; streamed stores 0.27; all
// the bands of a chunk in one call (the window primed in the loop), +5-10%
// alone, and shorter chunks then gained nothing. A band of seven shifts
// holds all eight vector registers, so bands move two at a time only where
// their windows are short.
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "array/shift_plan.h"

namespace f90 {

namespace {

// The band kernels, one per window width w: zmm0 .. zmm(w-1) the window
// (slot j the column k + smin + j), k1 .. k(w-1) the lanes of slot j,
// zmm7 the blended result (k7 the lanes of a band at a tile's edge). `t`
// points at the column table's entry for k + smin; the first w - 1 columns
// are loaded before the loop, each step loads the next and stops after
// `steps` steps.
//
// Assembly, because it beats intrinsics here: the same loops written with
// intrinsics (the window an array unrolled by templates, so that every
// index is a constant) ran at 0.56 of this speed on
// bench/shift_bench.cpp: BM_cshift_sizes/262144, 0.69 at /4194304, 0.64 at
// /16777216, BM_eoshift_sizes/262144 0.61, /4194304 0.58, and
// BM_cshift_runs_sizes/262144 0.91 (medians of three, same run): 32-bit code
// has eight vector registers, a window of seven and its result fill them,
// and the compiler kept the window in memory and reloaded the masks from
// the stack at every step, where these kernels hold them in k1 .. k7.
#define F90_BAND_LD_plain(g) "movl (%[t]), %[x]\n\tvmovdqu64 (%[s],%[x]), %%zmm" #g "\n\taddl $4, %[t]\n\t"
#define F90_BAND_LD_stream(g) F90_BAND_LD_plain(g)
#define F90_BAND_LD_masked(g) \
  "movl (%[t]), %[x]\n\tvmovdqu32 (%[s],%[x]), %%zmm" #g "%{%%k7%}%{z%}\n\taddl $4, %[t]\n\t"
#define F90_BAND_ST_plain(r) "vmovdqu64 %%zmm" #r ", (%[d])\n\t"
#define F90_BAND_ST_stream(r) "vmovntdq %%zmm" #r ", (%[d])\n\t"
#define F90_BAND_ST_masked(r) "vmovdqu32 %%zmm" #r ", (%[d])%{%%k7%}\n\t"
#define F90_BAND_VALID_plain ""
#define F90_BAND_VALID_stream ""
#define F90_BAND_VALID_masked "kmovw %[m7], %%k7\n\t"
#define F90_BAND_LOAD(kd, g) F90_BAND_LD_##kd(g)
#define F90_BAND_MASK(j) "kmovw %[m" #j "], %%k" #j "\n\t"
#define F90_BAND_BASE(a, b) "vpblendmd %%zmm" #b ", %%zmm" #a ", %%zmm7%{%%k1%}\n\t"
#define F90_BAND_BLEND(j, c) "vpblendmd %%zmm" #c ", %%zmm7, %%zmm7%{%%k" #j "%}\n\t"
#define F90_BAND_NEXT(kd, r) F90_BAND_ST_##kd(r) "addl %[rs], %[d]\n\tcmpl %[e], %[t]\n\tjae 2f\n\t"
#define F90_BAND_STEP1(st, a) F90_BAND_LOAD(st, a) F90_BAND_NEXT(st, a)
#define F90_BAND_STEP2(st, a, b) F90_BAND_LOAD(st, b) F90_BAND_BASE(a, b) F90_BAND_NEXT(st, 7)
#define F90_BAND_STEP3(st, a, b, c) F90_BAND_LOAD(st, c) F90_BAND_BASE(a, b) F90_BAND_BLEND(2, c) F90_BAND_NEXT(st, 7)
#define F90_BAND_STEP4(st, a, b, c, d)                                   \
  F90_BAND_LOAD(st, d) F90_BAND_BASE(a, b) F90_BAND_BLEND(2, c) F90_BAND_BLEND(3, d) F90_BAND_NEXT(st, 7)
#define F90_BAND_STEP5(st, a, b, c, d, e)                                                     \
  F90_BAND_LOAD(st, e) F90_BAND_BASE(a, b) F90_BAND_BLEND(2, c) F90_BAND_BLEND(3, d) F90_BAND_BLEND(4, e) \
  F90_BAND_NEXT(st, 7)
#define F90_BAND_STEP6(st, a, b, c, d, e, f)                                                  \
  F90_BAND_LOAD(st, f) F90_BAND_BASE(a, b) F90_BAND_BLEND(2, c) F90_BAND_BLEND(3, d) F90_BAND_BLEND(4, e) \
  F90_BAND_BLEND(5, f) F90_BAND_NEXT(st, 7)
#define F90_BAND_STEP7(st, a, b, c, d, e, f, g)                                               \
  F90_BAND_LOAD(st, g) F90_BAND_BASE(a, b) F90_BAND_BLEND(2, c) F90_BAND_BLEND(3, d) F90_BAND_BLEND(4, e) \
  F90_BAND_BLEND(5, f) F90_BAND_BLEND(6, g) F90_BAND_NEXT(st, 7)
#define F90_BAND_LOOP1(st) F90_BAND_STEP1(st, 0)
#define F90_BAND_LOOP2(st) F90_BAND_STEP2(st, 0, 1) F90_BAND_STEP2(st, 1, 0)
#define F90_BAND_LOOP3(st) F90_BAND_STEP3(st, 0, 1, 2) F90_BAND_STEP3(st, 1, 2, 0) F90_BAND_STEP3(st, 2, 0, 1)
#define F90_BAND_LOOP4(st)                                                             \
  F90_BAND_STEP4(st, 0, 1, 2, 3) F90_BAND_STEP4(st, 1, 2, 3, 0) F90_BAND_STEP4(st, 2, 3, 0, 1) \
  F90_BAND_STEP4(st, 3, 0, 1, 2)
#define F90_BAND_LOOP5(st)                                                                             \
  F90_BAND_STEP5(st, 0, 1, 2, 3, 4) F90_BAND_STEP5(st, 1, 2, 3, 4, 0) F90_BAND_STEP5(st, 2, 3, 4, 0, 1) \
  F90_BAND_STEP5(st, 3, 4, 0, 1, 2) F90_BAND_STEP5(st, 4, 0, 1, 2, 3)
#define F90_BAND_LOOP6(st)                                                                     \
  F90_BAND_STEP6(st, 0, 1, 2, 3, 4, 5) F90_BAND_STEP6(st, 1, 2, 3, 4, 5, 0)                    \
  F90_BAND_STEP6(st, 2, 3, 4, 5, 0, 1) F90_BAND_STEP6(st, 3, 4, 5, 0, 1, 2)                    \
  F90_BAND_STEP6(st, 4, 5, 0, 1, 2, 3) F90_BAND_STEP6(st, 5, 0, 1, 2, 3, 4)
#define F90_BAND_LOOP7(st)                                                                     \
  F90_BAND_STEP7(st, 0, 1, 2, 3, 4, 5, 6) F90_BAND_STEP7(st, 1, 2, 3, 4, 5, 6, 0)              \
  F90_BAND_STEP7(st, 2, 3, 4, 5, 6, 0, 1) F90_BAND_STEP7(st, 3, 4, 5, 6, 0, 1, 2)              \
  F90_BAND_STEP7(st, 4, 5, 6, 0, 1, 2, 3) F90_BAND_STEP7(st, 5, 6, 0, 1, 2, 3, 4)              \
  F90_BAND_STEP7(st, 6, 0, 1, 2, 3, 4, 5)
#define F90_BAND_SETUP1(st) F90_BAND_VALID_##st
#define F90_BAND_SETUP2(st) F90_BAND_SETUP1(st) F90_BAND_MASK(1) F90_BAND_LOAD(st, 0)
#define F90_BAND_SETUP3(st) F90_BAND_SETUP2(st) F90_BAND_MASK(2) F90_BAND_LOAD(st, 1)
#define F90_BAND_SETUP4(st) F90_BAND_SETUP3(st) F90_BAND_MASK(3) F90_BAND_LOAD(st, 2)
#define F90_BAND_SETUP5(st) F90_BAND_SETUP4(st) F90_BAND_MASK(4) F90_BAND_LOAD(st, 3)
#define F90_BAND_SETUP6(st) F90_BAND_SETUP5(st) F90_BAND_MASK(5) F90_BAND_LOAD(st, 4)
#define F90_BAND_SETUP7(st) F90_BAND_SETUP6(st) F90_BAND_MASK(6) F90_BAND_LOAD(st, 5)
#define F90_BAND_ASM(setup, loop)                                                                          \
  asm volatile(setup "1:\n\t" loop "jmp 1b\n2:\n\tvzeroupper\n\t"                                          \
               : [d] "+r"(d), [t] "+r"(t), [x] "=&r"(x)                                                    \
               : [s] "r"(s), [rs] "m"(rs), [e] "m"(end), [m1] "m"(m[0]), [m2] "m"(m[1]), [m3] "m"(m[2]), \
                 [m4] "m"(m[3]), [m5] "m"(m[4]), [m6] "m"(m[5]), [m7] "m"(m[6])                            \
               : "memory", "cc", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "k1", "k2", \
                 "k3", "k4", "k5", "k6", "k7")
#define F90_BAND_WIDTH(w)                                                 \
  if constexpr (W == w) {                                                 \
    if constexpr (kStore == BandStore::plain) {                           \
      F90_BAND_ASM(F90_BAND_SETUP##w(plain), F90_BAND_LOOP##w(plain));    \
    } else if constexpr (kStore == BandStore::stream) {                   \
      F90_BAND_ASM(F90_BAND_SETUP##w(stream), F90_BAND_LOOP##w(stream));  \
    } else {                                                              \
      F90_BAND_ASM(F90_BAND_SETUP##w(masked), F90_BAND_LOOP##w(masked));  \
    }                                                                     \
  }

// `steps` (>= 1) indices of one band of window width W: the result's 64
// bytes at d, rs bytes apart, the band's ARRAY at s, the column table at
// its entry for the first index, the lanes of slots 1 .. W-1 in m[0 ..
// W-2]. kStore: plain stores; streamed (d and rs multiples of 64); or, for
// a band at a tile's edge, only the lanes of m[6] loaded and stored (the
// others may lie outside ARRAY and belong to other tiles' results).
enum class BandStore : uint8_t { plain, stream, masked };
template <int W, BandStore kStore>
[[gnu::target("avx512f")]] void band_kernel(char* d, ptrdiff_t rs, const char* s, const int32_t* t, ptrdiff_t steps,
                                            const uint16_t* m) {
  static_assert(W >= 1 && W <= kBandWindow && kBandWindow == 7);
  const int32_t* const end = t + (W - 1) + steps;
  ptrdiff_t x;
  F90_BAND_WIDTH(1) F90_BAND_WIDTH(2) F90_BAND_WIDTH(3) F90_BAND_WIDTH(4) F90_BAND_WIDTH(5) F90_BAND_WIDTH(6)
  F90_BAND_WIDTH(7)
}

// Two neighbouring whole bands whose shifts span at most two values each
// (a band of one shift reads, masked out, the column after its own): each
// step loads a column slice of each and stores 128 neighbouring bytes.
// zmm0/zmm1 the first band's window (k1 the lanes of its slot 1), zmm2/zmm3
// the second's (k2), zmm6/zmm7 the results; the second band's column table
// entry lies `db` bytes from the first's, its ARRAY 64 bytes further. The
// 64-byte stores of one band go to lines a column apart, in two
// first-level cache sets where the columns lie a power of two apart (see
// band_chunk); two lines at a time moved a 256 KiB CSHIFT in runs of 16
// equal shifts at 0.70 of memcpy in the kernel alone against 0.59 a band at
// a time, and in the library at 0.56-0.59 against 0.53-0.57 (4 MiB 0.88
// against 0.82, 64 MiB 1.20 against 1.03, 256 MiB 0.89 against 0.69).
// Windows of four blended in place (pairs of bands of up to four shifts)
// were slower on such bands, 0.65 against 0.70; four bands of two at a time
// no better, 0.69-0.78 against 0.66-0.81.
#define F90_PAIR_LD(a, b)                                                                                \
  "movl (%[t]), %[x]\n\tvmovdqu64 (%[s],%[x]), %%zmm" #a "\n\tmovl (%[t],%[db]), %[x]\n\tvmovdqu64 64(%[s],%[x]), %%zmm" #b \
  "\n\taddl $4, %[t]\n\t"
#define F90_PAIR_ST_plain "vmovdqu64 %%zmm6, (%[d])\n\tvmovdqu64 %%zmm7, 64(%[d])\n\t"
#define F90_PAIR_ST_stream "vmovntdq %%zmm6, (%[d])\n\tvmovntdq %%zmm7, 64(%[d])\n\t"
#define F90_PAIR_STEP(st, a0, a1, b0, b1)                                                             \
  F90_PAIR_LD(a1, b1) "vpblendmd %%zmm" #a1 ", %%zmm" #a0 ", %%zmm6%{%%k1%}\n\tvpblendmd %%zmm" #b1 ", %%zmm" #b0 \
  ", %%zmm7%{%%k2%}\n\t" F90_PAIR_ST_##st "addl %[rs], %[d]\n\tcmpl %[e], %[t]\n\tjae 2f\n\t"
#define F90_PAIR_ASM(st)                                                                                    \
  asm volatile("kmovw %[m1], %%k1\n\tkmovw %[m2], %%k2\n\t" F90_PAIR_LD(0, 2) "1:\n\t" F90_PAIR_STEP(st, 0, 1, 2, 3) \
               F90_PAIR_STEP(st, 1, 0, 3, 2) "jmp 1b\n2:\n\tvzeroupper\n\t"                                \
               : [d] "+r"(d), [t] "+r"(t), [x] "=&r"(x)                                                     \
               : [s] "r"(s), [db] "r"(db), [rs] "m"(rs), [e] "m"(end), [m1] "m"(m1), [m2] "m"(m2)           \
               : "memory", "cc", "xmm0", "xmm1", "xmm2", "xmm3", "xmm6", "xmm7", "k1", "k2")

// `steps` (>= 1) indices of two neighbouring whole bands as band_kernel
// (plainly stored or streamed): the first band's result at d, ARRAY at s
// and column table entry at t, masks m1 and m2 the lanes of each band's
// slot 1 (0 for a band of one shift).
template <BandStore kStore>
[[gnu::target("avx512f")]] void band_pair_kernel(char* d, ptrdiff_t rs, const char* s, const int32_t* t,
                                                 ptrdiff_t db, ptrdiff_t steps, uint16_t m1, uint16_t m2) {
  static_assert(kStore != BandStore::masked);
  const int32_t* const end = t + 1 + steps;
  ptrdiff_t x;
  if constexpr (kStore == BandStore::plain) {
    F90_PAIR_ASM(plain);
  } else {
    F90_PAIR_ASM(stream);
  }
}
#undef F90_PAIR_ASM
#undef F90_PAIR_STEP
#undef F90_PAIR_ST_stream
#undef F90_PAIR_ST_plain
#undef F90_PAIR_LD
#undef F90_BAND_WIDTH
#undef F90_BAND_ASM
#undef F90_BAND_SETUP1
#undef F90_BAND_SETUP2
#undef F90_BAND_SETUP3
#undef F90_BAND_SETUP4
#undef F90_BAND_SETUP5
#undef F90_BAND_SETUP6
#undef F90_BAND_SETUP7
#undef F90_BAND_LOOP1
#undef F90_BAND_LOOP2
#undef F90_BAND_LOOP3
#undef F90_BAND_LOOP4
#undef F90_BAND_LOOP5
#undef F90_BAND_LOOP6
#undef F90_BAND_LOOP7
#undef F90_BAND_STEP1
#undef F90_BAND_STEP2
#undef F90_BAND_STEP3
#undef F90_BAND_STEP4
#undef F90_BAND_STEP5
#undef F90_BAND_STEP6
#undef F90_BAND_STEP7
#undef F90_BAND_NEXT
#undef F90_BAND_VALID_masked
#undef F90_BAND_VALID_stream
#undef F90_BAND_VALID_plain
#undef F90_BAND_ST_masked
#undef F90_BAND_ST_stream
#undef F90_BAND_ST_plain
#undef F90_BAND_LD_masked
#undef F90_BAND_LD_stream
#undef F90_BAND_LD_plain
#undef F90_BAND_BLEND
#undef F90_BAND_BASE
#undef F90_BAND_MASK
#undef F90_BAND_LOAD

using BandKernel = void (*)(char*, ptrdiff_t, const char*, const int32_t*, ptrdiff_t, const uint16_t*);
template <BandStore kStore>
inline constexpr BandKernel kBandKernels[kBandWindow + 1] = {
    nullptr,
    band_kernel<1, kStore>,
    band_kernel<2, kStore>,
    band_kernel<3, kStore>,
    band_kernel<4, kStore>,
    band_kernel<5, kStore>,
    band_kernel<6, kStore>,
    band_kernel<7, kStore>};

// Plans the bands of a tile whose first line's result is at dst (lines
// contiguous in the result and in ARRAY, K-byte elements): the bands lie
// at the result's 64-byte boundaries, the first from `first` (<= 0: lines
// before the tile take its lanes below -first) and the last ending past
// the tile where its lines do not fill it. Returns the number of bands
// (space.band; w 0 where the shifts span more than kBandWindow) and the
// least and greatest shift of the bands moved, lo > hi when none is.
template <uint32_t K>
[[gnu::always_inline]] inline int32_t plan_bands(const TileSpace& space, int32_t count, const char* dst, int32_t& first, int32_t& lo, int32_t& hi) {
  constexpr int32_t kLines = 64 / K;
  constexpr uint32_t kLane = K == 8 ? 3u : 1u;  // a line's 32-bit lanes
  const uintptr_t at = reinterpret_cast<uintptr_t>(dst);
  const int32_t head = at % K == 0 ? static_cast<int32_t>((-at & 63) / K) : 0;
  first = head > 0 ? head - kLines : 0;
  const int32_t bands = (count - first + kLines - 1) / kLines;
  lo = INT32_MAX, hi = INT32_MIN;
  for (int32_t i = 0; i < bands; ++i) {
    const int32_t b0 = first + i * kLines, j0 = std::max(0, -b0), j1 = std::min(kLines, count - b0);
    const auto shift = [&](int32_t j) { return space.line[b0 + j].shift; };
    int32_t smin = shift(j0), smax = smin;
    for (int32_t j = j0 + 1; j < j1; ++j) smin = std::min(smin, shift(j)), smax = std::max(smax, shift(j));
    BandPlan& p = space.band[i];
    p.w = smax - smin < kBandWindow ? smax - smin + 1 : 0;
    if (p.w == 0) continue;
    p.smin = smin;
    std::memset(p.mask, 0, sizeof p.mask);
    for (int32_t j = j0; j < j1; ++j) {
      const int32_t slot = shift(j) - smin;
      if (slot > 0) p.mask[slot - 1] = static_cast<uint16_t>(p.mask[slot - 1] | kLane << (K / 4 * j));
      p.mask[kBandWindow - 1] = static_cast<uint16_t>(p.mask[kBandWindow - 1] | kLane << (K / 4 * j));
    }
    lo = std::min(lo, smin), hi = std::max(hi, smax);
  }
  return bands;
}

// Moves a tile's bands (chunks of band_chunk indices) and lists the other
// lines, in runs of neighbours, in space.rest; returns how many runs, or -1
// with nothing moved when no band spans at most kBandWindow shifts, or the
// bands' shifts spread so far that the column table would be filled again
// for every few chunks. Result line b at dst + b * K, its element k at +
// k * rs; ARRAY's at src + k * as + b * K. Streamed with p.band_stream (rs
// a multiple of 64) where the bands lie at 64-byte boundaries; the bands at
// the tile's edges move only the tile's lanes.
template <uint32_t K>
[[gnu::target("avx512f")]] int32_t bands_of_tile(const TilePlan& p, TileSpace space, char* dst, const char* src,
                                                 int64_t count) {
  constexpr int32_t kLines = 64 / K;
  constexpr uint16_t kFull = 0xFFFF;
  const ptrdiff_t rs = p.rs, as = p.as;
  const int64_t n = p.n, chunk = p.tuning->band_chunk, table = space.columns_size;
  const int32_t c32 = static_cast<int32_t>(count);
  int32_t first, lo, hi;
  const int32_t bands = plan_bands<K>(space, c32, dst, first, lo, hi);
  // The columns a chunk reads: `reach` past its first index and the spread
  // of the bands' shifts (a band of one shift in a pair reads one more).
  const int64_t spread = int64_t{hi} - lo, reach = spread + 1, width = reach + n;
  if (lo > hi || (width > table && reach + chunk > table / 2)) return -1;
  const int32_t n32 = static_cast<int32_t>(n);
  // Band i's result and ARRAY at index 0 (bases `first` lines before the tile's).
  char* const d0 = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(dst) + static_cast<uintptr_t>(first * K));
  const char* const s0 =
      reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(src) + static_cast<uintptr_t>(first * K));
  const bool stream = p.band_stream && (rs & 63) == 0 && (reinterpret_cast<uintptr_t>(d0) & 63) == 0;
  // columns[i] is the offset of column lo + from + i (the index `from`
  // for the band of the least shift), in 32-bit arithmetic as addresses are.
  int32_t* const columns = space.columns;
  int64_t from = 0, upto = 0;
  const uint32_t step = static_cast<uint32_t>(as);
  const int32_t out = static_cast<int32_t>(reinterpret_cast<uintptr_t>(space.ends) - reinterpret_cast<uintptr_t>(s0));
  const bool wrap = p.bands == BandEnds::wrap;
  // (The entries and columns fit 32 bits: at most `table` entries, columns
  // within -n .. 2n.)
  const auto fill_columns = [&](int64_t k0) {
    from = k0, upto = std::min(width, k0 + table);
    int32_t* const col = columns;
    const int32_t entries = static_cast<int32_t>(upto - from);
    if (wrap) {  // shifts 0 .. n-1
      for (int32_t i = 0, c = static_cast<int32_t>((lo + from) % n32); i < entries; ++i, c = c + 1 == n32 ? 0 : c + 1)
        col[i] = static_cast<int32_t>(static_cast<uint32_t>(c) * step);
    } else {
      for (int32_t i = 0, c = static_cast<int32_t>(lo + from); i < entries; ++i, ++c)
        col[i] = c >= 0 && c < n32 ? static_cast<int32_t>(static_cast<uint32_t>(c) * step) : out;
    }
  };
  if (!wrap) {
    for (int32_t i = 0; i < bands; ++i) {
      if (space.band[i].w == 0) continue;
      const int32_t b0 = first + i * kLines;
      for (int32_t j = std::max(0, -b0), j1 = std::min(kLines, c32 - b0); j < j1; ++j) {
        const TilePhase& ph = space.line[b0 + j].phase[0];
        char* e = space.ends + i * 64 + j * K;
        if (ph.kind == TilePhase::fixed_value) {
          std::memcpy(e, ph.element, K);
        } else {
          std::memset(e, p.fill, K);
        }
      }
    }
  }
  const BandKernel* const whole = stream ? kBandKernels<BandStore::stream> : kBandKernels<BandStore::plain>;
  const BandKernel* const edge = kBandKernels<BandStore::masked>;
  const auto pair = stream ? band_pair_kernel<BandStore::stream> : band_pair_kernel<BandStore::plain>;
  const BandPlan* const band = space.band;
  for (int64_t k0 = 0; k0 < n; k0 += chunk) {
    const ptrdiff_t steps = static_cast<ptrdiff_t>(std::min(chunk, n - k0));
    if (k0 == 0 || k0 + steps + reach > upto) fill_columns(k0);
    char* d = d0 + k0 * rs;
    const char* s = s0;
    for (int32_t i = 0; i < bands; ++i, d += 64, s += 64) {
      const BandPlan& b = band[i];
      if (b.w == 0) continue;
      const int32_t* const t = columns + (k0 - from + b.smin - lo);
      if (b.mask[kBandWindow - 1] != kFull) {
        edge[b.w](d, rs, s, t, steps, b.mask);
        continue;
      }
      if (b.w <= 2 && i + 1 < bands) {
        const BandPlan& q = band[i + 1];
        if (q.w != 0 && q.w <= 2 && q.mask[kBandWindow - 1] == kFull) {
          pair(d, rs, s, t, static_cast<ptrdiff_t>(q.smin - b.smin) * 4, steps, b.mask[0], q.mask[0]);
          ++i, d += 64, s += 64;
          continue;
        }
      }
      whole[b.w](d, rs, s, t, steps, b.mask);
    }
  }
  if (stream) _mm_sfence();
  // The lines of no band: runs between the bands moved.
  int32_t open = 0, runs = 0;
  const auto flush = [&](int32_t end) {
    if (end > open) space.rest[runs++] = {open, end - open};
  };
  for (int32_t i = 0; i < bands; ++i) {
    if (space.band[i].w == 0) continue;
    flush(std::max(0, first + i * kLines));
    open = std::min(c32, first + (i + 1) * kLines);
  }
  flush(c32);
  return runs;
}

}  // namespace

template <uint32_t K>
int32_t move_bands(const TilePlan& p, TileSpace space, char* dst, const char* src, int64_t count) {
  return bands_of_tile<K>(p, space, dst, src, count);
}

template int32_t move_bands<4>(const TilePlan&, TileSpace, char*, const char*, int64_t);
template int32_t move_bands<8>(const TilePlan&, TileSpace, char*, const char*, int64_t);

}  // namespace f90
