// The bodies of the wrap-around lanes (wrap_lanes.h), written once over GCC
// vector types of W bytes and U, the unsigned type of the element's width.
// Included only by the per-instruction-set files, whose wrappers carry the
// target attribute: the bodies are always inlined into them, so every vector
// operation is compiled for that instruction set and no vector type crosses
// a call.
//
// The loops take four vectors a step into independent accumulators, then
// one vector a step, then element by element; the accumulators are folded
// at the end. Loads and stores go through memcpy: no alignment is assumed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/wrap_lanes.h"

#if defined(__GNUC__) && !defined(__clang__)
// Vector types only cross always-inlined calls inside one wrapper.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace f90::wrap::kernels {

template <class U, int W>
struct VecOf {
  typedef U type __attribute__((vector_size(W)));
};

template <class V>
[[gnu::always_inline]] inline V load(const char* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class V>
[[gnu::always_inline]] inline void store(char* p, V v) {
  std::memcpy(p, &v, sizeof v);
}

// The folds: a term from x (and y: the second operand, or the MASK).
enum class Fold { add, mul, masked_add, dot, or_and };

template <Fold F>
inline constexpr bool kPaired = F != Fold::add && F != Fold::mul;

// All ones where y is non-zero, on lanes or on one element.
template <class T>
[[gnu::always_inline]] inline T ones_where(T y) {
  if constexpr (std::is_integral_v<T>)
    return y != 0 ? static_cast<T>(~T{0}) : T{0};
  else
    return (T)(y != 0);
}

// One term into an accumulator, on lanes (V) or on one element (Wide<U>:
// no promotion to int, whose products could overflow).
template <Fold F, class T>
[[gnu::always_inline]] inline T step(T acc, T x, T y) {
  if constexpr (F == Fold::add) return acc + x;
  if constexpr (F == Fold::mul) return acc * x;
  if constexpr (F == Fold::dot) return acc + x * y;
  if constexpr (F == Fold::or_and) return acc | (x & y);
  if constexpr (F == Fold::masked_add) return acc + (x & ones_where(y));
}

// An element's unsigned type widened to at least 32 bits.
template <class U>
using Wide = std::conditional_t<(sizeof(U) < 4), uint32_t, U>;

// Two accumulators into one.
template <Fold F, class T>
[[gnu::always_inline]] inline T merge(T a, T b) {
  if constexpr (F == Fold::mul) return a * b;
  if constexpr (F == Fold::or_and) return a | b;
  return a + b;
}

// The lanes of a folded into one value: the upper half folded onto the
// lower down to 16 bytes (narrower vectors could be given MMX registers on
// i386), then lane by lane.
template <Fold F, class U, int W>
[[gnu::always_inline]] inline Wide<U> fold_lanes(typename VecOf<U, W>::type a) {
  if constexpr (W > 16) {
    using H = typename VecOf<U, W / 2>::type;
    H lo, hi;
    std::memcpy(&lo, &a, W / 2);
    std::memcpy(&hi, reinterpret_cast<const char*>(&a) + W / 2, W / 2);
    return fold_lanes<F, U, W / 2>(merge<F>(lo, hi));
  } else {
    Wide<U> s = a[0];
#pragma GCC unroll 16
    for (int k = 1; k < W / static_cast<int>(sizeof(U)); ++k) s = merge<F>(s, Wide<U>{a[k]});
    return s;
  }
}

// Fold F over x[0..n) (and y[0..n)), modulo 2^(8 * sizeof(U)).
template <Fold F, class U, int W>
[[gnu::always_inline]] inline uint64_t fold_run(const char* x, const char* y, int32_t n) {
  using V = typename VecOf<U, W>::type;
  constexpr int32_t L = W / sizeof(U);
  constexpr U id = F == Fold::mul ? U{1} : U{0};
  V a0 = V{} + id, a1 = a0, a2 = a0, a3 = a0;
  const char* const y0 = y;
  int32_t i = 0;
  auto at = [&](const char* base, int32_t k) { return base + ptrdiff_t{k} * sizeof(U); };
  auto second = [&](int32_t k) -> V {
    if constexpr (kPaired<F>) return load<V>(at(y0, k));
    return V{};
  };
  for (; i + 4 * L <= n; i += 4 * L) {
    a0 = step<F>(a0, load<V>(at(x, i)), second(i));
    a1 = step<F>(a1, load<V>(at(x, i + L)), second(i + L));
    a2 = step<F>(a2, load<V>(at(x, i + 2 * L)), second(i + 2 * L));
    a3 = step<F>(a3, load<V>(at(x, i + 3 * L)), second(i + 3 * L));
  }
  for (; i + L <= n; i += L) a0 = step<F>(a0, load<V>(at(x, i)), second(i));
  Wide<U> s = fold_lanes<F, U, W>(merge<F>(merge<F>(a0, a1), merge<F>(a2, a3)));
  for (; i < n; ++i) {
    U u, v = 0;
    std::memcpy(&u, at(x, i), sizeof u);
    if constexpr (kPaired<F>) std::memcpy(&v, at(y0, i), sizeof v);
    s = step<F>(s, Wide<U>{u}, Wide<U>{v});
  }
  return static_cast<U>(s);
}

// acc[j] = acc[j] op row[j] for j < n, for `rows` rows `step` bytes apart:
// a strip of four vectors of accumulators stays in registers while every
// row passes under it.
template <Fold F, class U, int W>
[[gnu::always_inline]] inline void fold_rows(char* acc, const char* p, ptrdiff_t step_bytes,
                                            int32_t rows, int32_t n) {
  using V = typename VecOf<U, W>::type;
  constexpr int32_t L = W / sizeof(U);
  constexpr ptrdiff_t kU = sizeof(U);
  int32_t j = 0;
  for (; j + 4 * L <= n; j += 4 * L) {
    char* const out = acc + j * kU;
    V a0 = load<V>(out), a1 = load<V>(out + W), a2 = load<V>(out + 2 * W),
      a3 = load<V>(out + 3 * W);
    const char* q = p + j * kU;
    for (int32_t k = 0; k < rows; ++k, q += step_bytes) {
      a0 = step<F>(a0, load<V>(q), V{});
      a1 = step<F>(a1, load<V>(q + W), V{});
      a2 = step<F>(a2, load<V>(q + 2 * W), V{});
      a3 = step<F>(a3, load<V>(q + 3 * W), V{});
    }
    store(out, a0);
    store(out + W, a1);
    store(out + 2 * W, a2);
    store(out + 3 * W, a3);
  }
  for (; j + L <= n; j += L) {
    char* const out = acc + j * kU;
    V a = load<V>(out);
    const char* q = p + j * kU;
    for (int32_t k = 0; k < rows; ++k, q += step_bytes) a = step<F>(a, load<V>(q), V{});
    store(out, a);
  }
  for (; j < n; ++j) {
    char* const out = acc + j * kU;
    U a;
    std::memcpy(&a, out, sizeof a);
    Wide<U> w = a;
    const char* q = p + j * kU;
    for (int32_t k = 0; k < rows; ++k, q += step_bytes) {
      U u;
      std::memcpy(&u, q, sizeof u);
      w = step<F>(w, Wide<U>{u}, Wide<U>{0});
    }
    a = static_cast<U>(w);
    std::memcpy(out, &a, sizeof a);
  }
}

}  // namespace f90::wrap::kernels

// The row of one instruction set: TARGET its target attribute, W its vector
// bytes, NAME the row's name. Each entry is a wrapper with the attribute
// around one body of the templates above.
#define F90_WRAP_LANES_ROW(NAME, TARGET, W)                                                    \
  namespace f90::wrap {                                                                        \
  namespace {                                                                                  \
  using kernels::Fold;                                                                         \
  template <Fold F, class U>                                                                   \
  [[gnu::target(TARGET)]] uint64_t run(const char* p, int32_t n) {                             \
    return kernels::fold_run<F, U, W>(p, nullptr, n);                                          \
  }                                                                                            \
  template <Fold F, class U>                                                                   \
  [[gnu::target(TARGET)]] uint64_t pair(const char* a, const char* b, int32_t n) {             \
    return kernels::fold_run<F, U, W>(a, b, n);                                                \
  }                                                                                            \
  template <Fold F, class U>                                                                   \
  [[gnu::target(TARGET)]] void rows(char* acc, const char* p, ptrdiff_t s, int32_t k,          \
                                    int32_t n) {                                               \
    kernels::fold_rows<F, U, W>(acc, p, s, k, n);                                              \
  }                                                                                            \
  }                                                                                            \
  const Lanes NAME{                                                                            \
      {run<Fold::add, uint8_t>, run<Fold::add, uint16_t>, run<Fold::add, uint32_t>,            \
       run<Fold::add, uint64_t>},                                                              \
      {run<Fold::mul, uint8_t>, run<Fold::mul, uint16_t>, run<Fold::mul, uint32_t>},           \
      {pair<Fold::masked_add, uint8_t>, pair<Fold::masked_add, uint16_t>,                      \
       pair<Fold::masked_add, uint32_t>},                                                      \
      {rows<Fold::add, uint8_t>, rows<Fold::add, uint16_t>, rows<Fold::add, uint32_t>,         \
       rows<Fold::add, uint64_t>},                                                             \
      {rows<Fold::mul, uint8_t>, rows<Fold::mul, uint16_t>, rows<Fold::mul, uint32_t>},        \
      {pair<Fold::dot, uint8_t>, pair<Fold::dot, uint16_t>, pair<Fold::dot, uint32_t>},        \
      {pair<Fold::or_and, uint8_t>, pair<Fold::or_and, uint16_t>, pair<Fold::or_and, uint32_t>, \
       pair<Fold::or_and, uint64_t>},                                                          \
  };                                                                                           \
  }
