// The micro-kernels of the lane GEMM (matrix/lanes.cpp), written once over a
// vector of doubles V and instantiated by each instruction-set file
// (matrix/gemm_sse2.cpp, gemm_avx2.cpp, gemm_avx512.cpp), which includes
// this header after its own `#pragma GCC target`.
//
// One micro-tile is V::kLanes rows by NR columns of C; each lane is one C
// element (one part of a complex one), never a piece of one. Over the kc
// terms of a packed block, each running value takes s + a.b, or for a
// complex one re + (ar.br - ai.bi) and im + (ar.bi + ai.br): the x87
// kernel's order of terms and of operations, a multiply and a separate add
// (never a fused multiply-add, which rounds once where the x87 rounds
// twice). With kRound the running value is rounded to REAL*4 and widened
// again after every term: what a REAL*4 store between terms leaves.
//
// The running values start from +0 (`first`) or from the micro-tile's
// slots in w, where the previous block of terms left them, and go back there.
//
// Packed layouts (doubles, every REAL*4 value widened exactly):
//   a: per term, the tile's kLanes A elements (complex: kLanes real parts,
//      then kLanes imaginary parts);
//   b: per term, the tile's NR B elements (complex: re, im of each);
//   w: per column, kLanes running values (complex: kLanes re, kLanes im).
// The integer products take real_tile with V a vector of 32-bit integers
// (E = int32_t): wrapping adds and the low 32 bits of each product, which
// give the same bits in any order.
//
// V gives: E (double or int32_t), T, kLanes, zero(), load(p), store(p, v),
// bcast(p), add, sub, mul, single(v) (each lane rounded to REAL*4 and widened back), and for
// the operand scan load_single(p) (kLanes REAL*4 values widened), abs(v),
// max(v, w) and min(v, w) (w when either is NaN), unordered(v) (all ones,
// a NaN pattern, in a NaN lane), zero_to_inf(v) (+Inf in a zero lane) and
// or_(v, w).
#pragma once

#include <cstdint>

#include "matrix/lanes.h"

namespace f90::matrix::lane_tiles {

template <class V, int NR, bool kRound>
void real_tile(int32_t kc, const typename V::E* a, const typename V::E* b, typename V::E* w,
               bool first) {
  using T = typename V::T;
  constexpr int L = V::kLanes;
  T s[NR];
#pragma GCC unroll 8
  for (int j = 0; j < NR; ++j) s[j] = first ? V::zero() : V::load(w + j * L);
  for (int32_t l = 0; l < kc; ++l, a += L, b += NR) {
    const T x = V::load(a);
#pragma GCC unroll 8
    for (int j = 0; j < NR; ++j) {
      s[j] = V::add(s[j], V::mul(x, V::bcast(b + j)));
      if constexpr (kRound) s[j] = V::single(s[j]);
    }
  }
#pragma GCC unroll 8
  for (int j = 0; j < NR; ++j) V::store(w + j * L, s[j]);
}

template <class V, int NR, bool kRound>
void complex_tile(int32_t kc, const double* a, const double* b, double* w, bool first) {
  using T = typename V::T;
  constexpr int L = V::kLanes;
  T re[NR], im[NR];
#pragma GCC unroll 8
  for (int j = 0; j < NR; ++j) {
    re[j] = first ? V::zero() : V::load(w + 2 * j * L);
    im[j] = first ? V::zero() : V::load(w + (2 * j + 1) * L);
  }
  for (int32_t l = 0; l < kc; ++l, a += 2 * L, b += 2 * NR) {
    const T ar = V::load(a), ai = V::load(a + L);
#pragma GCC unroll 8
    for (int j = 0; j < NR; ++j) {
      const T br = V::bcast(b + 2 * j), bi = V::bcast(b + 2 * j + 1);
      re[j] = V::add(re[j], V::sub(V::mul(ar, br), V::mul(ai, bi)));
      im[j] = V::add(im[j], V::add(V::mul(ar, bi), V::mul(ai, br)));
      if constexpr (kRound) re[j] = V::single(re[j]), im[j] = V::single(im[j]);
    }
  }
#pragma GCC unroll 8
  for (int j = 0; j < NR; ++j) {
    V::store(w + 2 * j * L, re[j]);
    V::store(w + (2 * j + 1) * L, im[j]);
  }
}

// The operand scan over one contiguous run of `count` parts (REAL*8, or
// REAL*4 widened exactly), merged into r (matrix/lanes.h). Magnitudes tell
// the exponents: a NaN or an infinity shows as nan or as an infinite
// largest, a REAL*8 subnormal as a smallest below 2^-1022.

template <class V, bool kSingle>
void scan_run(uintptr_t p, int32_t count, RunScan& r) {
  using T = typename V::T;
  constexpr int L = V::kLanes;
  constexpr uint32_t kSize = kSingle ? 4 : 8;
  T big = V::zero(), small = V::zero_to_inf(V::zero()), nan = V::zero();
  int32_t i = 0;
  for (; i + L <= count; i += L, p += L * kSize) {
    T x;
    if constexpr (kSingle)
      x = V::load_single(reinterpret_cast<const float*>(p));
    else
      x = V::load(reinterpret_cast<const double*>(p));
    const T ax = V::abs(x);
    nan = V::or_(nan, V::unordered(x));
    big = V::max(ax, big);
    small = V::min(V::zero_to_inf(ax), small);
  }
  double lanes[3][L];
  V::store(lanes[0], big), V::store(lanes[1], small), V::store(lanes[2], nan);
  double largest = 0, smallest = __builtin_inf();
  bool any_nan = false;
  for (int q = 0; q < L; ++q) {
    if (lanes[0][q] > largest) largest = lanes[0][q];
    if (lanes[1][q] < smallest) smallest = lanes[1][q];
    any_nan |= lanes[2][q] != lanes[2][q];
  }
  for (; i < count; ++i, p += kSize) {  // the run's tail, one part at a time
    double x;
    if constexpr (kSingle) {
      float f;
      __builtin_memcpy(&f, reinterpret_cast<const void*>(p), 4);
      x = f;
    } else {
      __builtin_memcpy(&x, reinterpret_cast<const void*>(p), 8);
    }
    const double ax = __builtin_fabs(x);
    any_nan |= x != x;
    if (ax > largest) largest = ax;
    if (ax != 0 && ax < smallest) smallest = ax;
  }
  r.largest = largest > r.largest ? largest : r.largest;
  r.smallest = smallest < r.smallest ? smallest : r.smallest;
  r.nan |= any_nan;
}

}  // namespace f90::matrix::lane_tiles
