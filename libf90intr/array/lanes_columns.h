// The column kernels of the searches (lanes.h: columns, count_columns):
// per-column extremes and their rows, and per-column LOGICAL counts, over a
// block of neighbouring lines, as templates over the vector width W
// (lanes_kernels.h says how they are built).
#pragma once

#include "array/lanes_kernels.h"

#if defined(__GNUC__) && !defined(__clang__)
// Vector types only cross always-inlined calls inside one kernel.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace f90::lanes::kernels {

// ---- Columns -----------------------------------------------------------------

// A location search asks for its rows ahead of their loads: with kRows
// rows a power of two apart, the hardware's prefetchers left the loads
// waiting on L2 and beyond. Rows of 4- and 8-byte elements are read in runs
// of 16 KiB (a block's lines): each row kLocationAheadBytes ahead, into L1.
// The 1- and 2-byte kinds' runs are 4-8 KiB: the row of the next chunk,
// into L2. Past the block or the array, a prefetch faults nothing.
// Every line of the Bytes a row gives a step (two or three for 64-byte
// lanes).
template <class T, int Bytes>
LANES_INLINE void ahead(const char* x, ptrdiff_t step) {
#pragma GCC unroll 3
  for (int b = 0; b < Bytes; b += 64) {
    if constexpr (sizeof(T) >= 4)
      __builtin_prefetch(x + b + kLocationAheadBytes);
    else
      __builtin_prefetch(x + b + kRows * step, 0, 2);
  }
}

template <class T, Rule R>
LANES_INLINE bool takes(T c, T x) {
  switch (R) {
    case Rule::integer_max: return x > c;
    case Rule::integer_min: return x < c;
    case Rule::real_max: return !(c >= x);
    case Rule::real_min: return c > x;
  }
  return false;
}

// Lane masks of the same rule (all ones where x takes c's place).
template <Rule R, class V>
LANES_INLINE auto takes_lanes(V c, V x) {
  if constexpr (R == Rule::integer_max) return x > c;
  if constexpr (R == Rule::integer_min) return x < c;
  if constexpr (R == Rule::real_max) return !(c >= x);
  if constexpr (R == Rule::real_min) return c > x;
}

// A search for a location needs only the value of each column's current
// element, not its bits: the next current value is a maximum (minimum) that
// is computed apart from the mask, so that the chain from one row to the
// next is a single operation. real_max: c > x ? c : x takes x for a NaN c
// and for a NaN x, and an x equal to c leaves the same value; real_min:
// x < c ? x : c keeps c for a NaN x (a NaN c stays: nothing replaces it).
template <Rule R, class V>
LANES_INLINE V next_value(V c, V x) {
  if constexpr (R == Rule::integer_max) return x > c ? x : c;
  if constexpr (R == Rule::integer_min) return x < c ? x : c;
  if constexpr (R == Rule::real_max) return c > x ? c : x;
  if constexpr (R == Rule::real_min) return x < c ? x : c;
}

// G neighbouring vectors of columns j .. j + G * L - 1 through rows
// r .. r + nr - 1 (row k0 + k + q at r + q * step): G independent chains of
// compare and select, so that their latencies overlap. The current values
// come from `first` at row row0 - 1 when it is given (the row before, laid
// out as a row), else from best and at.
// Rows are kept in `at` as P (32-bit rows, or the span rows of
// narrow_locations), in lanes as wide as the elements' (at least 32 bits
// but for those span rows), so that the comparison's mask selects them as
// it stands.
template <int W, class T, Rule R, bool Loc, int G, class P>
LANES_INLINE void column_group(const char* r, ptrdiff_t step, int32_t row0, int32_t nr,
                               int32_t j, const T* first, T* best, P* at) {
  using V = Vec<T, W>;
  constexpr int32_t L = W / sizeof(T);
  using E = std::conditional_t<sizeof(T) == 8, int64_t, std::conditional_t<sizeof(T) == 4, int32_t, P>>;
  using A = Vec<E, L * sizeof(E)>;
  using AP = Vec<P, L * sizeof(P)>;
  V c[G];
  A a[G];
#pragma GCC unroll 4
  for (int g = 0; g < G; ++g) {
    c[g] = load<V>((first != nullptr ? first : best) + j + g * L);
    if constexpr (Loc)
      a[g] = first != nullptr ? A{} + E(row0 - 1)
                              : __builtin_convertvector(load<AP>(at + j + g * L), A);
  }
  if constexpr (Loc) {
    // Narrow rows in 64-byte lanes: each row's vector is loaded once into a
    // register (folded into both the comparison and the extreme, it was read
    // twice, and the loads bounded the loop; the empty asm keeps GCC from
    // folding it, clang's fuzzing builds take the plain form). The rows step
    // by a 32-bit constant taken from memory (each lane's row stays below
    // its width's top, so no carry crosses a lane), which leaves the eighth
    // register for the row's vector. No rows are asked for ahead: these
    // blocks' rows span at most a few MiB, and the requests cost more than
    // they saved (a quarter slower at 1-4 MiB).
    constexpr bool kOnce = W == 64 && sizeof(T) < 4;
    A row = A{} + E(row0);
    for (int32_t q = 0; q < nr; ++q) {
      const char* x0 = r + q * step + j * ptrdiff_t{sizeof(T)};
      if constexpr (!kOnce) ahead<T, G * W>(x0, step);
#pragma GCC unroll 4
      for (int g = 0; g < G; ++g) {
        V x = load<V>(x0 + g * W);
#ifndef __clang__
        if constexpr (kOnce) asm("" : "+v"(x));
#endif
        a[g] = __builtin_convertvector(takes_lanes<R>(c[g], x), A) ? row : a[g];
        c[g] = next_value<R>(c[g], x);
      }
      if constexpr (kOnce) {
        using D = Vec<uint32_t, W>;
        row = (A)((D)row + ~uint32_t{0} / ((uint32_t{1} << 8 * sizeof(E)) - 1));
      } else {
        row += 1;
      }
    }
  } else {
    // Values only: a full chunk's rows unrolled (the caller passes
    // nr == kRows as a constant), one pointer stepping down the rows.
    const char* x0 = r + j * ptrdiff_t{sizeof(T)};
#pragma GCC unroll 8
    for (int32_t q = 0; q < nr; ++q, x0 += step)
#pragma GCC unroll 4
      for (int g = 0; g < G; ++g) {
        const V x = load<V>(x0 + g * W);
        c[g] = takes_lanes<R>(c[g], x) ? x : c[g];
      }
  }
#pragma GCC unroll 4
  for (int g = 0; g < G; ++g) {
    store(best + j + g * L, c[g]);
    if constexpr (Loc) store(at + j + g * L, __builtin_convertvector(a[g], AP));
  }
}

// A location search over a pair of neighbouring vectors of 8-byte elements
// (REAL*8, INTEGER*8) whose rows share one vector of 32-bit lanes (64-bit
// row lanes spill: 32-bit code has eight vector registers): per row, the
// two comparison masks are narrowed into one (a 32-bit shuffle of both,
// within 16-byte halves for W = 32, so the rows' lanes hold the columns in
// that order: put back when `at` is read and written), and one selection of
// the rows serves both.
template <int W, class T, Rule R>
LANES_INLINE void column_pair(const char* r, ptrdiff_t step, int32_t row0, int32_t nr, int32_t j,
                              const T* first, T* best, int32_t* at) {
  using V = Vec<T, W>;
  using A = Vec<int32_t, W>;
  constexpr int32_t L = W / sizeof(T);
  const auto order = [](A v) {
    if constexpr (W == 32)
      return __builtin_shufflevector(v, v, 0, 1, 4, 5, 2, 3, 6, 7);
    else
      return v;
  };
  const T* const from = first != nullptr ? first : best;
  V c0 = load<V>(from + j), c1 = load<V>(from + j + L);
  A a = first != nullptr ? A{} + (row0 - 1) : order(load<A>(at + j));
  A row = A{} + row0;
  for (int32_t q = 0; q < nr; ++q, row += 1) {
    const char* x0 = r + q * step + j * ptrdiff_t{sizeof(T)};
    const V x = load<V>(x0), y = load<V>(x0 + W);
    ahead<T, 2 * W>(x0, step);
    const auto t0 = takes_lanes<R>(c0, x), t1 = takes_lanes<R>(c1, y);
    const A m0 = (A)t0, m1 = (A)t1;
    // Shuffled as float lanes: one shufps (as 32-bit integers, three
    // instructions).
    using F = Vec<float, W>;
    A m;
    if constexpr (W == 32)
      m = (A)__builtin_shufflevector((F)m0, (F)m1, 0, 2, 8, 10, 4, 6, 12, 14);
    else
      m = (A)__builtin_shufflevector((F)m0, (F)m1, 0, 2, 4, 6);
    a = m < 0 ? row : a;
    if constexpr (std::is_integral_v<T>) {
      // INTEGER*8 has no lane minimum: the mask's own selection (a second
      // comparison otherwise, for the least).
      c0 = t0 ? x : c0;
      c1 = t1 ? y : c1;
    } else {
      c0 = next_value<R>(c0, x);
      c1 = next_value<R>(c1, y);
    }
  }
  store(best + j, c0);
  store(best + j + L, c1);
  store(at + j, order(a));
}

// `Loc`: keep the row of each column's current element in `at`. With
// `first`, the first chunk takes each column's current value from there, at
// row k0 - 1, and best and at are only written (rows > 0).
template <int W, class T, Rule R, bool Loc, class P>
LANES_INLINE void columns_pass(const char* p, ptrdiff_t step, int32_t k0, int32_t rows,
                               int32_t ncol, const T* first, T* best, P* at) {
  constexpr int32_t L = W / sizeof(T);
  if constexpr (W == 64) {
    // The columns before the first whose element starts a W-byte line, and
    // those after the last whole vector, in 16-byte lanes: the others'
    // loads then read whole lines (a load across two lines takes two of the
    // cache's reads, and rows a multiple of 4 KiB apart all cross at the
    // same place).
    int32_t head = static_cast<int32_t>((-reinterpret_cast<uintptr_t>(p) & (W - 1)) / sizeof(T));
    head = head < ncol ? head : ncol;
    const int32_t tail = (ncol - head) % L;
    if (head > 0) columns_pass<16, T, R, Loc>(p, step, k0, rows, head, first, best, at);
    if (tail > 0)
      columns_pass<16, T, R, Loc>(p + (ncol - tail) * ptrdiff_t{sizeof(T)}, step, k0, rows, tail,
                                  first != nullptr ? first + ncol - tail : nullptr,
                                  best + ncol - tail, at + ncol - tail);
    p += head * ptrdiff_t{sizeof(T)};
    if (first != nullptr) first += head;
    best += head;
    at += head;
    ncol -= head + tail;
  }
  // With rows too, 32-bit code has eight vector registers; three vectors a
  // step in 64-byte lanes of integers, whose comparisons and extremes take
  // the row's vectors from memory as they stand (REAL ones keep them in a
  // register, and the third vector spills).
  constexpr int G = !Loc ? 4 : W == 64 && std::is_integral_v<T> ? 3 : 2;
  // kRows rows at a time: each vector of current values is loaded and
  // stored once per kRows rows, which are read as kRows ascending streams.
  for (int32_t k = 0; k < rows; k += kRows) {
    const int32_t nr = rows - k < kRows ? rows - k : kRows;
    const char* r = p + k * step;
    const T* const from = k == 0 ? first : nullptr;
    int32_t j = 0;
    // (64-byte lanes keep the comparisons' masks in mask registers, and
    // 64-bit rows fit beside them.)
    if constexpr (Loc && sizeof(T) == 8 && W < 64) {
      for (; ncol - j >= 2 * L; j += 2 * L)
        column_pair<W, T, R>(r, step, k0 + k, nr, j, from, best, at);
    } else {
      if (!Loc && nr == kRows)  // a full chunk of a value search: rows unrolled
        for (; ncol - j >= G * L; j += G * L)
          column_group<W, T, R, Loc, G>(r, step, k0 + k, kRows, j, from, best, at);
      else
        for (; ncol - j >= G * L; j += G * L)
          column_group<W, T, R, Loc, G>(r, step, k0 + k, nr, j, from, best, at);
    }
    for (; ncol - j >= L; j += L)
      column_group<W, T, R, Loc, 1>(r, step, k0 + k, nr, j, from, best, at);
    for (; j < ncol; ++j) {
      if (from != nullptr)
        take_first(reinterpret_cast<const char*>(from + j), 1, sizeof(T), static_cast<P>(k0 - 1),
                   best + j, Loc ? at + j : nullptr);
      for (int32_t q = 0; q < nr; ++q) {
        const char* x = r + q * step + j * ptrdiff_t{sizeof(T)};
        T xv, cv;
        std::memcpy(&xv, x, sizeof xv);
        std::memcpy(&cv, best + j, sizeof cv);
        if (takes<T, R>(cv, xv)) {
          std::memcpy(best + j, x, sizeof(T));
          if constexpr (Loc) at[j] = static_cast<P>(k0 + k + q);
        }
      }
    }
  }
}

// Elements P * L .. P * L + L - 1 of v, L = sizeof...(I).
template <int P, class V, size_t... I>
LANES_INLINE auto piece(V v, std::index_sequence<I...>) {
  return __builtin_shufflevector(v, v, (P * sizeof...(I) + I)...);
}

// Pieces P .. of the 16-bit span rows h into the 32-bit rows at out.
template <int W, int P, class H>
LANES_INLINE void span_pieces(H h, int32_t* out, Vec<int32_t, W> origin, bool all) {
  using A = Vec<int32_t, W>;
  constexpr int L = W / 4;
  if constexpr (P * L < int(sizeof(H) / 2)) {
    const A s = __builtin_convertvector(piece<P>(h, std::make_index_sequence<L>()), A);
    store(out + P * L, s < 0 && !all ? load<A>(out + P * L) : s + origin);
    span_pieces<W, P + 1>(h, out, origin, all);
  }
}

// out[j] = origin + span[j] for the columns whose span row is not -1 (none
// taken in the span); out[j] unchanged for the others, unless `all` (the
// first span of a search from the row before it: its row, origin - 1). The
// rows are widened
// 16 bytes at a time (a vector of 32-bit lanes' worth for 64-byte lanes),
// through 16-bit lanes, each vector of 32-bit lanes from a 16-byte one (the
// compiler widens a shorter vector element by element).
template <int W, class T>
LANES_INLINE void span_rows(const T* span, int32_t n, int32_t origin, bool all, int32_t* out) {
  constexpr int32_t E = (W / 4 * sizeof(T) > 16 ? W / 4 * sizeof(T) : 16) / sizeof(T);
  const Vec<int32_t, W> o = Vec<int32_t, W>{} + origin;
  int32_t j = 0;
  for (; n - j >= E; j += E)
    span_pieces<W, 0>(__builtin_convertvector(load<Vec<T, E * sizeof(T)>>(span + j),
                                              Vec<int16_t, 2 * E>),
                      out + j, o, all);
  for (; j < n; ++j)
    if (all || span[j] >= 0) out[j] = origin + span[j];
}

// A location search of 1- or 2-byte elements keeps its rows in lanes of
// the element's own width: as rows within a span of rows short enough for
// them (a multiple of kRows), and `at` takes a span's rows once at its end.
// From `first`, the first span starts there, at span row -1.
template <int W, class T, Rule R>
LANES_INLINE void narrow_locations(const char* p, ptrdiff_t step, int32_t k0, int32_t rows,
                                   int32_t ncol, const T* first, T* best, int32_t* at) {
  constexpr int32_t kSpan = (int32_t{1} << (8 * sizeof(T) - 1)) / kRows * kRows - kRows;
  alignas(32) T span[kSpanColumns];
  for (int32_t j0 = 0; j0 < ncol; j0 += kSpanColumns) {
    const int32_t nc = ncol - j0 < kSpanColumns ? ncol - j0 : kSpanColumns;
    for (int32_t s = 0; s < rows; s += kSpan) {
      const bool fresh = s == 0 && first != nullptr;
      if (!fresh) std::memset(span, 0xff, nc * sizeof(T));
      columns_pass<W, T, R, true>(p + s * step + j0 * ptrdiff_t{sizeof(T)}, step, 0,
                                  rows - s < kSpan ? rows - s : kSpan, nc,
                                  fresh ? first + j0 : nullptr, best + j0, span);
      span_rows<W>(span, nc, k0 + s, fresh, at + j0);
    }
  }
}

template <int W, class T, Rule R, bool Loc>
LANES_INLINE void columns_k(const char* p, ptrdiff_t step, int32_t k0, int32_t rows,
                            int32_t ncol, const T* first, T* best, int32_t* at) {
  if constexpr (Loc && sizeof(T) < 4)
    narrow_locations<W, T, R>(p, step, k0, rows, ncol, first, best, at);
  else
    columns_pass<W, T, R, Loc>(p, step, k0, rows, ncol, first, best, at);
}

// The lanes h .. h + W/4 of a (signed 1- or 2-byte counts, h a multiple
// of W/4) as 32-bit lanes, one sign extension: vpmovsxbd/vpmovsxwd, or in
// 16-byte lanes each lane unpacked onto itself and shifted down (GCC 12's
// __builtin_convertvector widens bytes, and all but 64-byte vectors of
// words, element by element). Below 64-byte lanes the counts come from the
// 16 bytes that hold them, moved to the bottom by pshufd.
template <int W, class E, class S>
LANES_INLINE Vec<int32_t, W> widen(const S& a, int32_t h) {
  constexpr int P = W / 4 * int(sizeof(E));  // bytes widened
  using C = Vec<int32_t, W>;
  const char* const at = reinterpret_cast<const char*>(&a) + h * sizeof(E);
#if defined(__GNUC__) && !defined(__clang__)
  if constexpr (P >= 16) {  // words in 64-byte lanes (bytes keep 32-byte ones: count_columns)
    Vec<E, P> part;
    std::memcpy(&part, at, P);
    return __builtin_convertvector(part, C);
  } else {
    using Q = Vec<int32_t, 16>;
    Q q;
    const int32_t off = int32_t(h * sizeof(E)) % 16;
    std::memcpy(&q, at - off, 16);
    const int32_t k = off / 4;
    using X = Vec<std::conditional_t<sizeof(E) == 1, char, short>, 16>;
    const auto part = (X)__builtin_shuffle(q, Q{k, k + 1, k + 2, k + 3});
    if constexpr (W == 32 && sizeof(E) == 1) return __builtin_ia32_pmovsxbd256(part);
    if constexpr (W == 32 && sizeof(E) == 2) return __builtin_ia32_pmovsxwd256(part);
    if constexpr (W == 16 && sizeof(E) == 1) {
      const auto pairs = (Vec<short, 16>)__builtin_ia32_punpcklbw128(part, part);
      return __builtin_ia32_psradi128((Q)__builtin_ia32_punpcklwd128(pairs, pairs), 24);
    }
    if constexpr (W == 16 && sizeof(E) == 2)
      return __builtin_ia32_psradi128((Q)__builtin_ia32_punpcklwd128(part, part), 16);
  }
#else
  Vec<E, P> part;
  std::memcpy(&part, at, P);
  return __builtin_convertvector(part, C);
#endif
}

// G neighbouring vectors of columns j .. through the nr rows at r (step
// apart): each row adds its false elements to a lane of the element's own
// width (at most kRows, so even byte lanes hold the sum). 4- and 8-byte
// elements add the chunk's sum to the column counts, one 32-bit lane per
// column; 1- and 2-byte ones to their narrow sums at `part` (the chunk
// that starts a stretch stores it there), which count_columns_k widens into
// the counts once a stretch.
template <int W, uint32_t B, int G>
LANES_INLINE void count_group(const char* r, ptrdiff_t step, int32_t nr, int32_t j, bool truth,
                              uint32_t* count, char* part, bool first) {
  using LL = LogicalLanes<W, B>;
  using V = typename LL::V;
  constexpr int32_t L = LL::kElems;
  using C = Vec<int32_t, 4 * L>;  // one count per column
  // The sum as signed lanes of the element's width: an 8-byte element's
  // lane is (-falses, 0), which narrows to -falses.
  using S = Vec<std::conditional_t<B == 8, int64_t, std::make_signed_t<typename LL::U>>, W>;
  V acc[G] = {};
  const char* x = r + j * ptrdiff_t{B};
  for (int32_t q = 0; q < nr; ++q, x += step) {
    // 32- and 64-byte lanes: each row 1 KiB ahead, one prefetch a line
    // (the 8 rows' runs cross a page every 4 KiB, where the hardware's
    // prefetchers start afresh; from memory they left the loads waiting).
    if constexpr (W >= 32)
#pragma GCC unroll 4
      for (int g = 0; g < G; g += 64 / W > 1 ? 64 / W : 1) __builtin_prefetch(x + g * W + kCountAheadBytes);
#pragma GCC unroll 4
    for (int g = 0; g < G; ++g) acc[g] += LL::false_mask(x + g * W);
  }
#pragma GCC unroll 4
  for (int g = 0; g < G; ++g) {
    if constexpr (B < 4) {
      char* const at = part + (j + g * L) * ptrdiff_t{B};
      store(at, first ? acc[g] : load<V>(at) + acc[g]);
    } else {
      // acc holds -falses: COUNT adds nr - falses, ANY/ALL's false count falses.
      const C neg = __builtin_convertvector((S)acc[g], C);
      const C base = C{} + (truth ? nr : 0);
      store(count + j + g * L, load<C>(count + j + g * L) + (truth ? base + neg : -neg));
    }
  }
}

// The narrow sums of columns j .. j + n (n a multiple of W / B) over `rows`
// rows into their counts, a vector of W bytes at a time.
template <int W, uint32_t B>
LANES_INLINE void widen_sums(const char* part, int32_t j, int32_t n, int32_t rows, bool truth,
                             uint32_t* count) {
  using E = std::make_signed_t<typename LogicalLanes<W, B>::U>;
  using S = Vec<E, W>;
  using CW = Vec<int32_t, W>;
  constexpr int32_t L = W / int32_t{B};
  for (int32_t e = j + n; j < e; j += L) {
    const S a = load<S>(part + j * ptrdiff_t{B});
#pragma GCC unroll 4
    for (int32_t h = 0; h < L; h += W / 4) {
      const CW neg = widen<W, E>(a, h);
      uint32_t* const out = count + j + h;
      store(out, load<CW>(out) + (truth ? CW{} + rows + neg : -neg));
    }
  }
}

// 1- and 2-byte elements: columns in blocks of kNarrowColumns, rows in
// stretches of kNarrowRows whose sums (-128 at the least) a byte still
// holds. Widening each 8-row chunk's sums into the 32-bit counts had loaded
// and stored as many bytes of counts as a chunk of LOGICAL*1 reads.
inline constexpr int32_t kNarrowRows = 128;
static_assert(kNarrowRows % kRows == 0 && kNarrowRows <= 128, "a stretch's sums fit a signed byte");

template <int W, uint32_t B>
LANES_INLINE void count_columns_k(const char* p, ptrdiff_t step, int32_t rows, int32_t ncol,
                                  bool truth, uint32_t* count) {
  constexpr int32_t L = LogicalLanes<W, B>::kElems;
  // kCountVectors vectors a step (independent sums); kRows rows at a time,
  // as columns_k walks them.
  constexpr int G = kCountVectors;
  constexpr int32_t kBlock = B < 4 ? kNarrowColumns : INT32_MAX;
  constexpr int32_t kStretch = B < 4 ? kNarrowRows : INT32_MAX;
  // The narrow sums lie kNarrowSumsOffset from the rows' columns modulo
  // 4 KiB: a store to a sum and a load of its column at the same offset in
  // a page wait on each other.
  char room[B < 4 ? kNarrowColumns * B + 4096 : 1];
  char* part = nullptr;
  if constexpr (B < 4)
    part = room + ((reinterpret_cast<uintptr_t>(p) + kNarrowSumsOffset - reinterpret_cast<uintptr_t>(room)) & 4095);
  for (int32_t c = 0; c < ncol; c += kBlock) {
    const int32_t nc = ncol - c < kBlock ? ncol - c : kBlock;
    const char* const pc = p + c * ptrdiff_t{B};
    uint32_t* const cc = count + c;
    // 64-byte lanes: the columns before the first row's first line
    // boundary in 16-byte vectors, so that each 64-byte load reads one line
    // (one across two costs two loads).
    int32_t head = 0;
    if constexpr (W == 64) {
      const int32_t mis = int32_t(reinterpret_cast<uintptr_t>(pc) % 64);
      if (mis % 16 == 0 && mis != 0 && nc >= (64 - mis) / int32_t{B} + G * L)
        head = (64 - mis) / int32_t{B};
    }
    // Columns the lanes take: the head, then whole vectors, then 16-byte
    // vectors (a misaligned block leaves 64 - 16 bytes of a row past its
    // 64-byte ones, and an element loop along a column walks its rows).
    const int32_t vectors = head + (nc - head) / L * L;
    const int32_t narrow = vectors + (nc - vectors) / (16 / B) * (16 / B);
    for (int32_t k0 = 0; k0 < rows; k0 += kStretch) {
      const int32_t stretch = rows - k0 < kStretch ? rows - k0 : kStretch;
      for (int32_t k = k0; k < k0 + stretch; k += kRows) {
        const int32_t nr = k0 + stretch - k < kRows ? k0 + stretch - k : kRows;
        const char* r = pc + k * step;
        const bool first = k == k0;
        int32_t j = 0;
        for (; j < head; j += 16 / B) count_group<16, B, 1>(r, step, nr, j, truth, cc, part, first);
        for (; vectors - j >= G * L; j += G * L)
          count_group<W, B, G>(r, step, nr, j, truth, cc, part, first);
        for (; j < vectors; j += L) count_group<W, B, 1>(r, step, nr, j, truth, cc, part, first);
        if constexpr (W > 16)
          for (; j < narrow; j += 16 / B) count_group<16, B, 1>(r, step, nr, j, truth, cc, part, first);
        for (; j < nc; ++j)
          for (int32_t q = 0; q < nr; ++q)
            cc[j] += Logical<B>::truth(r + q * step + j * ptrdiff_t{B}) == truth ? 1 : 0;
      }
      if constexpr (B < 4) {
        widen_sums<16, B>(part, 0, head, stretch, truth, cc);
        widen_sums<W, B>(part, head, vectors - head, stretch, truth, cc);
        widen_sums<16, B>(part, vectors, narrow - vectors, stretch, truth, cc);
      }
    }
  }
}

}  // namespace f90::lanes::kernels
