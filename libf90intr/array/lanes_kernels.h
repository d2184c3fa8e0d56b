// The lane kernels' common ground and the kernels of contiguous runs, as
// templates over the vector width W in bytes (16, 32, 64).
//
// Each kernel is written once, over GCC vector types of W bytes, and built
// once per instruction set: lanes_sse2.cpp (W = 16), lanes_avx2.cpp (W = 32)
// and lanes_avx512.cpp (W = 64) wrap them in functions of their target. The
// kernel bodies are always inlined into those wrappers, so every vector
// operation is compiled for the wrapper's instruction set; nothing outside a
// wrapper sees a vector type. The loops take four vectors a step, with
// independent accumulators, and finish the run element by element.
// lanes.h says what each computes and why its comparisons are the x87's.
#pragma once

// The intrinsics' header declares the target builtins the kernels use.
#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "array/lanes.h"
#include "array/lanes_tuning.h"
#include "common/mask.h"

#if defined(__GNUC__) && !defined(__clang__)
// Vector types only cross always-inlined calls inside one kernel.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace f90::lanes::kernels {


#define LANES_INLINE [[gnu::always_inline]] inline

template <class T, int W>
struct VecOf {
  typedef T type __attribute__((vector_size(W)));
};
template <class T, int W>
using Vec = typename VecOf<T, W>::type;

// A vector, or one element, read as bytes (any alignment).
template <class V>
LANES_INLINE V load(const void* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class V>
LANES_INLINE void store(void* p, V v) {
  std::memcpy(p, &v, sizeof v);
}

// Whether any lane of a comparison mask is set.
template <int W, class M>
LANES_INLINE bool nonzero(M m) {
  const auto w = (Vec<uint32_t, W>)m;
  uint32_t a = 0;
  for (int k = 0; k < W / 4; ++k) a |= w[k];
  return a != 0;
}

// x takes the place of c in the extreme's direction (scalars and lanes).
template <bool Max, class V>
LANES_INLINE V pick(V c, V x) {
  if constexpr (Max)
    return x > c ? x : c;
  else
    return x < c ? x : c;
}

// The lanes where x or y holds a NaN: a mask vector, or at W = 64 one bit a
// lane from one unordered compare into a mask register (GCC would build the
// 64-byte mask vectors lane by lane). has_nan tells whether an OR of them
// has any. The bits keep the mask's own width: GCC 12 can widen a 16-bit
// mask by a 16-bit store into a 32-bit slot (seen at -O1), leaving the
// upper half as it was.
template <int W, class V>
LANES_INLINE auto nan_lanes(V x, V y) {
#if defined(__GNUC__) && !defined(__clang__)
  using E = std::remove_cvref_t<decltype(x[0])>;
  if constexpr (W == 64 && std::is_same_v<E, double>)
    return __builtin_ia32_cmppd512_mask(x, y, 3, 0xff, 4);
  else if constexpr (W == 64 && std::is_same_v<E, float>)
    return __builtin_ia32_cmpps512_mask(x, y, 3, 0xffff, 4);
  else
#endif
    return (x != x) | (y != y);
}
template <int W, class M>
LANES_INLINE bool has_nan(M m) {
  if constexpr (std::is_integral_v<M>)
    return m != 0;
  else
    return nonzero<W>(m);
}

// The extreme of v's lanes, halving the vector (for REAL lanes GCC keeps
// the order of a lane loop: one x87 compare a lane). Which of equal values
// comes out does not matter (extreme's contract).
template <bool Max, int W, class T>
LANES_INLINE T lanes_extreme(Vec<T, W> v) {
  if constexpr (W > 16) {
    Vec<T, W / 2> lo, hi;
    std::memcpy(&lo, &v, W / 2);
    std::memcpy(&hi, reinterpret_cast<const char*>(&v) + W / 2, W / 2);
    return lanes_extreme<Max, W / 2, T>(pick<Max>(lo, hi));
  } else {
    T r = v[0];
    for (int k = 1; k < W / int(sizeof(T)); ++k) r = pick<Max>(r, T(v[k]));
    return r;
  }
}

template <int W, class T, bool Max>
LANES_INLINE void extreme_k(const T* p, int32_t n, T& best, bool& nan) {
  using V = Vec<T, W>;
  constexpr int32_t L = W / sizeof(T);
  constexpr bool real = std::is_floating_point_v<T>;
  // REAL lanes start from the infinity that every element but a NaN beats
  // or equals; integer lanes from the first vector of elements, or none
  // (zeros, not read) in a run shorter than a vector: a broadcast of the
  // first element GCC builds lane by lane at W = 64.
  T init;
  V b0{};
  if constexpr (real) {
    init = Max ? -__builtin_inf() : __builtin_inf();
    b0 += init;
  } else {
    init = load<T>(p);
    if (n >= L) b0 = load<V>(p);
  }
  // Two accumulators, each taking the extreme of a pair of vectors a step:
  // few enough registers for 32-bit code to keep every vector in one.
  V b1 = b0;
  decltype(nan_lanes<W>(b0, b0)) un{};
  int32_t i = 0;
  // 64-byte lanes: the first vector as it lies, then vectors from the first
  // line boundary on (a load across two lines costs two: 15-25% slower
  // from DRAM). The elements taken twice change no extreme.
  if constexpr (W == 64) {
    const uintptr_t mis = reinterpret_cast<uintptr_t>(p) % 64;
    if (n >= 2 * L && mis % sizeof(T) == 0) {
      const V x = load<V>(p);
      b0 = pick<Max>(b0, x);
      if constexpr (real) un |= nan_lanes<W>(x, x);
      i = int32_t((64 - mis) % 64 / sizeof(T));
    }
  }
  for (; n - i >= 4 * L; i += 4 * L) {
    const V x0 = load<V>(p + i), x1 = load<V>(p + i + L), x2 = load<V>(p + i + 2 * L),
            x3 = load<V>(p + i + 3 * L);
    if constexpr (real)
      un |= nan_lanes<W>(x0, x1) | nan_lanes<W>(x2, x3);
    b0 = pick<Max>(b0, pick<Max>(x0, x1));
    b1 = pick<Max>(b1, pick<Max>(x2, x3));
  }
  for (; n - i >= L; i += L) {
    const V x = load<V>(p + i);
    b0 = pick<Max>(b0, x);
    if constexpr (real) un |= nan_lanes<W>(x, x);
  }
  b0 = pick<Max>(b0, b1);
  T r = init;
  if (real || n >= L) r = pick<Max>(r, lanes_extreme<Max, W, T>(b0));
  bool seen = real && has_nan<W>(un);
  for (; i < n; ++i) {
    const T x = load<T>(p + i);
    if (real && x != x)
      seen = true;
    else
      r = pick<Max>(r, x);
  }
  best = r;
  nan = seen;
}

template <int W, class T>
LANES_INLINE int32_t find_equal_k(const T* p, int32_t n, T v) {
  using V = Vec<T, W>;
  constexpr int32_t L = W / sizeof(T);
  const V vv = V{} + v;
  int32_t i = 0;
  for (; n - i >= 4 * L; i += 4 * L) {
    const auto m = (load<V>(p + i) == vv) | (load<V>(p + i + L) == vv) |
                   (load<V>(p + i + 2 * L) == vv) | (load<V>(p + i + 3 * L) == vv);
    if (nonzero<W>(m)) break;
  }
  for (; i < n; ++i)
    if (load<T>(p + i) == v) return i;
  return n;
}

// Columns 0 .. n - 1 take their current elements (`bytes` bytes each) from
// `first`, at row `row` (at null: rows not kept).
template <class P>
LANES_INLINE void take_first(const char* first, int32_t n, size_t bytes, P row, void* best,
                             P* at) {
  std::memcpy(best, first, n * bytes);
  if (at != nullptr) std::fill_n(at, n, row);
}

// ---- LOGICAL lanes -----------------------------------------------------------

// The lanes of B-byte LOGICAL elements: U is the lane type, and mask(x) has
// an all-ones lane for every true element. 8-byte elements use 32-bit lanes:
// the even lane holds the truth of the element (either word non-zero), the
// odd lane is 0; `valid` marks the lanes that stand for elements.
template <int W, uint32_t B>
struct LogicalLanes {
  using U = std::conditional_t<B == 1, uint8_t, std::conditional_t<B == 2, uint16_t, uint32_t>>;
  using V = Vec<U, W>;
  static constexpr int32_t kElems = W / B;  // elements per vector
  LANES_INLINE static V mask(const char* p) {
    if constexpr (B == 8) {
      const auto x = load<Vec<uint64_t, W>>(p);
      const V w = (V)(x | (x >> 32));
      return (V)(w != 0) & valid();
    } else {
      return (V)(load<V>(p) != 0);
    }
  }
  // All ones for every false element.
  LANES_INLINE static V false_mask(const char* p) {
    if constexpr (B == 8) {
      const auto x = load<Vec<uint64_t, W>>(p);
      const V w = (V)(x | (x >> 32));
      return (V)(w == 0) & valid();
    } else {
      return (V)(load<V>(p) == 0);
    }
  }
  LANES_INLINE static V valid() {
    V v = {};
    for (int k = 0; k < W / int(sizeof(U)); ++k) v[k] = B == 8 && (k & 1) ? 0 : U(~U{0});
    return v;
  }
};

template <int W, uint32_t B>
LANES_INLINE uint64_t count_true_k(const char* p, int64_t n) {
  using LL = LogicalLanes<W, B>;
  using V = typename LL::V;
  constexpr int64_t L = LL::kElems;
  // A lane gains at most 4 a step: byte lanes are summed every 63 steps,
  // 16-bit lanes every 16383.
  constexpr int64_t kSteps = B == 1 ? 63 : B == 2 ? 16383 : int64_t{1} << 28;
  uint64_t total = 0;
  int64_t i = 0;
  while (n - i >= 4 * L) {
    int64_t steps = (n - i) / (4 * L);
    if (steps > kSteps) steps = kSteps;
    V acc = {};
    for (; steps > 0; --steps, i += 4 * L) {
      const char* q = p + i * B;
      acc -= (LL::mask(q) + LL::mask(q + W)) + (LL::mask(q + 2 * W) + LL::mask(q + 3 * W));
    }
    for (int k = 0; k < W / int(sizeof(typename LL::U)); ++k) total += acc[k];
  }
  for (; i < n; ++i) total += Logical<B>::truth(p + i * B) ? 1 : 0;
  return total;
}

template <int W, uint32_t B, bool Want>
LANES_INLINE int64_t find_truth_k(const char* p, int64_t n) {
  using LL = LogicalLanes<W, B>;
  using V = typename LL::V;
  constexpr int64_t L = LL::kElems;
  const V flip = Want ? V{} : LL::valid();
  // Eight vectors a step, one test of the lanes for all of them.
  int64_t i = 0;
  for (; n - i >= 8 * L; i += 8 * L) {
    const char* q = p + i * B;
    V m = ((LL::mask(q) ^ flip) | (LL::mask(q + W) ^ flip)) |
          ((LL::mask(q + 2 * W) ^ flip) | (LL::mask(q + 3 * W) ^ flip));
    q += 4 * W;
    m |= ((LL::mask(q) ^ flip) | (LL::mask(q + W) ^ flip)) |
         ((LL::mask(q + 2 * W) ^ flip) | (LL::mask(q + 3 * W) ^ flip));
    if (nonzero<W>(m)) break;
  }
  for (; i < n; ++i)
    if (Logical<B>::truth(p + i * B) == Want) return i;
  return n;
}
template <int W>
LANES_INLINE void offset_rows_k(const int32_t* at, int32_t n, int32_t origin, char* out) {
  using A = Vec<int32_t, W>;
  constexpr int32_t L = W / 4;
  const A o = A{} + origin;
  int32_t j = 0;
  for (; n - j >= 2 * L; j += 2 * L) {
    store(out + 4 * j, load<A>(at + j) + o);
    store(out + 4 * (j + L), load<A>(at + j + L) + o);
  }
  for (; j < n; ++j) store(out + 4 * j, at[j] + origin);
}

}  // namespace f90::lanes::kernels
