// The REAL*16 kernels of the searches (lanes.h says what the filter, the
// mirror bound and the clear outcome are, and why each is exact), as
// templates over the vector width W (lanes_kernels.h says how they are
// built).
#pragma once

#include "array/lanes_kernels.h"
#include "value/float_bits.h"

#if defined(__GNUC__) && !defined(__clang__)
// Vector types only cross always-inlined calls inside one kernel.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace f90::lanes::kernels {

// ---- REAL*16 ----------------------------------------------------------------

LANES_INLINE bool tame(uint64_t hi, uint64_t lo) {
  if (((hi | lo) << 1) == 0) return true;  // both parts zeros
  const int eh = fp::exponent_field(fp::from_bits<double>(hi));
  return eh >= 1 && eh <= 2046 && eh - fp::exponent_field(fp::from_bits<double>(lo)) >= 55;
}

// The high parts of the pair of vectors at q into hi, the low parts into lo:
// one unpack each, so lane k holds element r16_element<W>(k) of the pair.
template <int W>
LANES_INLINE void r16_split(const char* q, Vec<double, W>& hi, Vec<double, W>& lo) {
  using D = Vec<double, W>;
  const D a = load<D>(q), b = load<D>(q + W);
  if constexpr (W == 16) {
    hi = __builtin_shufflevector(a, b, 0, 2);
    lo = __builtin_shufflevector(a, b, 1, 3);
  } else if constexpr (W == 32) {
    hi = __builtin_shufflevector(a, b, 0, 4, 2, 6);
    lo = __builtin_shufflevector(a, b, 1, 5, 3, 7);
  } else {
    hi = __builtin_shufflevector(a, b, 0, 8, 2, 10, 4, 12, 6, 14);
    lo = __builtin_shufflevector(a, b, 1, 9, 3, 11, 5, 13, 7, 15);
  }
}

// r16_split's inverse: the elements back at q, their bits unchanged.
template <int W>
LANES_INLINE void r16_join(char* q, Vec<double, W> hi, Vec<double, W> lo) {
  if constexpr (W == 16) {
    store(q, __builtin_shufflevector(hi, lo, 0, 2));
    store(q + W, __builtin_shufflevector(hi, lo, 1, 3));
  } else if constexpr (W == 32) {
    store(q, __builtin_shufflevector(hi, lo, 0, 4, 2, 6));
    store(q + W, __builtin_shufflevector(hi, lo, 1, 5, 3, 7));
  } else {
    store(q, __builtin_shufflevector(hi, lo, 0, 8, 2, 10, 4, 12, 6, 14));
    store(q + W, __builtin_shufflevector(hi, lo, 1, 9, 3, 11, 5, 13, 7, 15));
  }
}

// |v|: the sign bits cleared.
template <int W>
LANES_INLINE Vec<double, W> r16_abs(Vec<double, W> v) {
  using S = Vec<int64_t, W>;
  return (Vec<double, W>)((S)v & (S{} + INT64_MAX));
}

// One bit per 64-bit lane, from each lane's sign: one movmskpd. (Clang
// checks a builtin's instruction set where it is written, not where it is
// inlined: its builds, the sanitizers' and the fuzzers', take the lanes one
// by one.)
template <int W>
LANES_INLINE int lane_bits(Vec<int64_t, W> m) {
#if defined(__GNUC__) && !defined(__clang__)
  if constexpr (W == 16)
    return __builtin_ia32_movmskpd((Vec<double, 16>)m);
  else if constexpr (W == 32)
    return __builtin_ia32_movmskpd256((Vec<double, 32>)m);
#endif
  int bits = 0;
  for (int k = 0; k < W / 8; ++k) bits |= (m[k] < 0 ? 1 : 0) << k;
  return bits;
}

// One bit per lane of a < b (a <= b with OrEqual), as lane_bits of the
// comparison, which 64-byte lanes make in a mask register (in lanes GCC
// would compare them one by one on the x87).
template <int W, bool OrEqual = false>
LANES_INLINE int less_bits(Vec<double, W> a, Vec<double, W> b) {
#if defined(__GNUC__) && !defined(__clang__)
  if constexpr (W == 64)  // the predicates of < and <=; rounding as in MXCSR
    return __builtin_ia32_cmppd512_mask(a, b, OrEqual ? 2 : 1, 0xff, 4);
#endif
  return lane_bits<W>((Vec<int64_t, W>)(OrEqual ? a <= b : a < b));
}

// The filter of lanes.h over a pair of vectors at q, which hold P = W / 8
// elements: a bit set in the lane of each element passed over (x.hi +
// 4|x.lo| below c, greatest; x.hi - 4|x.lo| above c, least).
template <int W, bool Greatest>
LANES_INLINE int r16_pass(const char* q, Vec<double, W> c) {
  using D = Vec<double, W>;
  D hi, lo;
  r16_split<W>(q, hi, lo);
  const D mag = r16_abs<W>(lo) * (D{} + 4.0);
  return Greatest ? less_bits<W>(hi + mag, c) : less_bits<W>(c, hi - mag);
}

// The element of a pair held in lane k (the unpacks interleave the two
// vectors within each 16-byte part): 0 2 1 3 for 32-byte lanes, 0 4 1 5 2 6
// 3 7 for 64-byte lanes.
template <int W>
LANES_INLINE int r16_element(int k) {
  return (k & 1) * (W / 16) + (k >> 1);
}
// Its inverse: the lane that holds element e of a pair.
template <int W>
LANES_INLINE int r16_lane(int e) {
  return e < W / 16 ? 2 * e : 2 * (e - W / 16) + 1;
}

// The first element of the pair at q that the filter does not pass over,
// P when it passes over all.
template <int W, bool Greatest>
LANES_INLINE int32_t r16_first_in_pair(const char* q, Vec<double, W> c) {
  constexpr int P = W / 8;
  const auto m = r16_pass<W, Greatest>(q, c);
  int first = P;
  for (int k = 0; k < P; ++k)
    if ((m >> k & 1) == 0 && r16_element<W>(k) < first) first = r16_element<W>(k);
  return first;
}

template <int W, bool Greatest>
LANES_INLINE int32_t r16_first_candidate_k(const char* p, int32_t n, double ch) {
  using D = Vec<double, W>;
  constexpr int32_t P = W / 8;  // elements a pair of vectors
  constexpr int32_t G = 4;      // pairs a test
  // Copied into the lanes, not added to a zero vector: that would be an x87
  // addition, rounded to the caller's precision control.
  D c;
  for (int k = 0; k < P; ++k) c[k] = ch;
  int32_t i = 0;
  for (; n - i >= G * P; i += G * P) {
    const char* q = p + i * ptrdiff_t{16};
    const auto m = (r16_pass<W, Greatest>(q, c) & r16_pass<W, Greatest>(q + 2 * W, c)) &
                   (r16_pass<W, Greatest>(q + 4 * W, c) & r16_pass<W, Greatest>(q + 6 * W, c));
    if (m != (1 << P) - 1) break;
  }
  // The group that holds a candidate, or the last elements copied after
  // elements that every current value passes over (infinite high parts of
  // the sign that loses), pair by pair.
  const char* q = p + i * ptrdiff_t{16};
  alignas(32) char rest[G * P * 16];
  if (n - i < G * P) {
    const double pad[2] = {Greatest ? -__builtin_inf() : __builtin_inf(), 0.0};
    for (int32_t k = 0; k < G * P; ++k) std::memcpy(rest + k * 16, pad, 16);
    std::memcpy(rest, q, (n - i) * size_t{16});
    q = rest;
  }
  for (int32_t k = 0; k < G * P; k += P) {
    const int32_t e = r16_first_in_pair<W, Greatest>(q + k * 16, c);
    if (e < P) return i + k + e < n ? i + k + e : n;
  }
  return n;
}

// Whether the high part of the element at p is infinite or a NaN.
LANES_INLINE bool r16_special(const char* p) {
  return (load<uint32_t>(p + 4) & 0x7ff00000u) == 0x7ff00000u;
}

template <int W>
LANES_INLINE int32_t r16_first_special_k(const char* p, int32_t n) {
  using D = Vec<double, W>;
  constexpr int32_t P = W / 8;
  int32_t i = 0;
  for (; n - i >= 2 * P; i += 2 * P) {
    D hi, lo, hi2;
    r16_split<W>(p + i * ptrdiff_t{16}, hi, lo);
    r16_split<W>(p + (i + P) * ptrdiff_t{16}, hi2, lo);
    const D inf = D{} + __builtin_inf();
    if (lane_bits<W>((r16_abs<W>(hi) < inf) & (r16_abs<W>(hi2) < inf)) != (1 << P) - 1) break;
  }
  for (; i < n; ++i)
    if (r16_special(p + i * ptrdiff_t{16})) return i;
  return n;
}

// Sets the limits that a column's current element c gives the filter and
// the mirror bound: c.hi when c is tame, else the infinity that nothing
// passes under (the filter's); c.hi when c is tame and |c.hi| >= 2^-900,
// else the infinity that nothing wins over (the mirror bound's). Bits are
// copied, not values: no trip through the x87 stack.
template <bool Greatest>
LANES_INLINE void r16_set_limits(double* limit, double* win, const char* c) {
  uint64_t hi, lo;
  std::memcpy(&hi, c, 8);
  std::memcpy(&lo, c + 8, 8);
  const uint64_t inf = 0x7ff0000000000000ull, sign = 0x8000000000000000ull;
  const bool t = tame(hi, lo);
  const uint64_t l = t ? hi : inf | (Greatest ? sign : 0);
  const uint64_t w = t && fp::exponent_field(fp::from_bits<double>(hi)) >= 1023 - 900
                         ? hi
                         : inf | (Greatest ? 0 : sign);
  std::memcpy(limit, &l, 8);
  std::memcpy(win, &w, 8);
}

// The better of hi and best in the search's direction: hi when it is
// greater (least: less), else best, so a NaN hi leaves best. One maxpd or
// minpd, whose latency is the chain of a chunk's rows (a compare and a blend
// would be twice as long); the clang builds take the blend.
template <int W, bool Greatest>
LANES_INLINE Vec<double, W> r16_better(Vec<double, W> hi, Vec<double, W> best) {
#if defined(__GNUC__) && !defined(__clang__)
  if constexpr (W == 16)
    return Greatest ? __builtin_ia32_maxpd(hi, best) : __builtin_ia32_minpd(hi, best);
  else if constexpr (W == 32)
    return Greatest ? __builtin_ia32_maxpd256(hi, best) : __builtin_ia32_minpd256(hi, best);
  else  // the last operand: MXCSR's rounding (no rounding happens here)
    return Greatest ? __builtin_ia32_maxpd512_mask(hi, best, best, 0xff, 4)
                    : __builtin_ia32_minpd512_mask(hi, best, best, 0xff, 4);
#else
  return (Greatest ? hi > best : hi < best) ? hi : best;
#endif
}

// What a pair of columns has seen of its rows so far, for the clear outcome
// of lanes.h: per column (lanes in r16_element order) the high part of the
// first element y of the best high part, the next best high part of the
// others (the current element's own when it is finite; NaN high parts left
// out), y's low part (value searches) or row (location searches, -1: the
// current element; 32-bit code has eight vector registers, too few for
// both), and the sum of the low parts' magnitudes.
// In 64-byte lanes y's low part is kept in `lo`, which each row updates in
// memory, by a masked store: location searches would need a ninth vector
// in registers, and would otherwise gather it from y's row, which has left
// L1 by then (12% of a 256 KiB search); value searches keep their state in
// registers that way (with the low part in a fifth, GCC spilled next and
// sum inside the row loop), so lo_or_row is then unused.
struct R16NoLow {};
template <int W, bool Loc>
struct R16Seen {
  Vec<double, W> best, next, lo_or_row, sum;
  [[no_unique_address]] std::conditional_t<W == 64, Vec<double, W>, R16NoLow> lo;
};

// The seen state of a pair whose current elements are at c.
template <int W, bool Greatest, bool Loc>
LANES_INLINE R16Seen<W, Loc> r16_seen_start(const char* c) {
  using D = Vec<double, W>;
  using S = Vec<int64_t, W>;
  const D inf = D{} + __builtin_inf();
  D hi, lo;
  r16_split<W>(c, hi, lo);
  // A current element whose high part is not finite stands for none taken.
  const auto finite = r16_abs<W>(hi) < inf;
  R16Seen<W, Loc> s{finite ? hi : (Greatest ? -inf : inf), Greatest ? -inf : inf,
                    Loc ? (D)(S{} - 1) : lo, finite ? r16_abs<W>(lo) : D{}, {}};
  if constexpr (W == 64) s.lo = lo;
  return s;
}

// The nr rows at x (step apart) into the seen state; `rows` holds each
// row's number in every lane (location searches).
template <int W, bool Greatest, bool Loc>
LANES_INLINE void r16_seen_rows(R16Seen<W, Loc>& s, const char* x, ptrdiff_t step, int32_t nr,
                                const Vec<int64_t, W>* rows) {
  using D = Vec<double, W>;
  D best = s.best, next = s.next, third = s.lo_or_row, sum = s.sum;
  // Two rows a step: fewer loop instructions beside the row's nine.
#pragma GCC unroll 2
  for (int32_t q = 0; q < nr; ++q) {
    D hi, lo;
    // The hardware prefetchers start a row's run afresh at every page.
    __builtin_prefetch(x + q * step + kR16AheadBytes);
    if constexpr (W == 64) __builtin_prefetch(x + q * step + kR16AheadBytes + 64);  // two lines a row
    r16_split<W>(x + q * step, hi, lo);
    const auto wins = Greatest ? hi > best : hi < best;
    if constexpr (W == 64) {
#if defined(__GNUC__) && !defined(__clang__)
      // The same compare as wins, into a mask.
      __builtin_ia32_storeupd512_mask(
          reinterpret_cast<double*>(&s.lo), lo,
          Greatest ? __builtin_ia32_cmppd512_mask(best, hi, 1, 0xff, 4)
                   : __builtin_ia32_cmppd512_mask(hi, best, 1, 0xff, 4));
#else
      s.lo = wins ? lo : s.lo;
#endif
    }
    // The loser of hi and best (hi when it is a NaN, which then leaves next).
    next = r16_better<W, Greatest>(r16_better<W, !Greatest>(best, hi), next);
    best = r16_better<W, Greatest>(hi, best);
    if constexpr (Loc || W < 64) third = wins ? (Loc ? (D)rows[q] : lo) : third;
    sum += r16_abs<W>(lo);
  }
  s.best = best;
  s.next = next;
  if constexpr (Loc || W < 64) s.lo_or_row = third;
  s.sum = sum;
}

// The end of a pair's rows x (step apart; row numbers from row0): when
// every column's outcome is clear (lanes.h), y is what the rule ends on,
// and the columns take it (current elements at c, rows at `at`): true.
// Otherwise nothing is written. When `fresh` (r16_columns from `first`),
// the rows are row0 - 1 for a current element that stays (at holds
// nothing yet), and a location search leaves c alone.
template <int W, bool Greatest, bool Loc>
LANES_INLINE bool r16_seen_end(const R16Seen<W, Loc>& s, const char* x, ptrdiff_t step, char* c,
                               int32_t* at, int32_t row0, bool fresh) {
  using D = Vec<double, W>;
  constexpr int P = W / 8;
  const D four = D{} + 4.0, mag = r16_abs<W>(s.best);
  const int clear = (Greatest ? less_bits<W>(s.next + s.sum * four, s.best)
                              : less_bits<W>(s.best, s.next - s.sum * four)) &
                    less_bits<W>(s.sum, D{} + 0x1p1000) &
                    less_bits<W, true>(D{} + 0x1p-900, mag) &
                    less_bits<W>(mag, D{} + __builtin_inf());
  if (clear != (1 << P) - 1) return false;
  if constexpr (Loc) {
    using A = Vec<int32_t, W / 2>;
    using I = Vec<int32_t, W>;
    // y's rows in column order, and (but at W = 64, which kept them) y's
    // low parts in lane order, built in registers (a vector load of
    // scalars just stored would wait for them).
    A took;
    if constexpr (W == 16)
      took = __builtin_shufflevector((I)s.lo_or_row, (I)s.lo_or_row, 0, 2);
    else if constexpr (W == 32)
      took = __builtin_shufflevector((I)s.lo_or_row, (I)s.lo_or_row, 0, 4, 2, 6);
    else
      took = __builtin_shufflevector((I)s.lo_or_row, (I)s.lo_or_row, 0, 4, 8, 12, 2, 6, 10, 14);
    auto lo_of = [&](int e) {
      return load<double>((took[e] >= 0 ? x + took[e] * step : c) + e * 16 + 8);
    };
    // From `first`, c is scratch: the rows are the outcome.
    if (!fresh) {
      if constexpr (W == 16) {
        const double l0 = lo_of(0), l1 = lo_of(1);
        r16_join<W>(c, s.best, D{l0, l1});
      } else if constexpr (W == 32) {
        const double l0 = lo_of(0), l1 = lo_of(1), l2 = lo_of(2), l3 = lo_of(3);
        r16_join<W>(c, s.best, D{l0, l2, l1, l3});
      } else {
        r16_join<W>(c, s.best, s.lo);
      }
    }
    store(at, took >= 0 ? took + row0 : fresh ? A{} + (row0 - 1) : load<A>(at));
  } else if constexpr (W == 64) {
    r16_join<W>(c, s.best, s.lo);
  } else {
    r16_join<W>(c, s.best, s.lo_or_row);
  }
  return true;
}

// The filter and the mirror bound of lanes.h over the same chunk, for a
// pair whose outcome is not clear: a test of the filter over the pair's nr
// rows, then row by row; an element the filter does not pass over goes to
// rule(x, e, row, clear) (element x of the pair's column e), which takes
// it when the mirror bound says so (clear) or _morvex_qcompare does, and
// says whether it did.
template <int W, bool Greatest, class Rule>
LANES_INLINE void r16_filter_chunk(const char* x0, ptrdiff_t step, int32_t nr, const char* c,
                                   int32_t row0, Rule rule) {
  using D = Vec<double, W>;
  constexpr int32_t P = W / 8;
  constexpr int all = (1 << P) - 1;
  alignas(32) double lim[P], win[P];
  for (int e = 0; e < P; ++e)
    r16_set_limits<Greatest>(lim + r16_lane<W>(e), win + r16_lane<W>(e), c + e * 16);
  D limit = load<D>(lim);
  auto pass = r16_pass<W, Greatest>(x0, limit);
  for (int32_t q = 1; q < nr; ++q) pass &= r16_pass<W, Greatest>(x0 + q * step, limit);
  if (pass == all) return;
  const D inf = D{} + __builtin_inf(), four = D{} + 4.0;
  for (int32_t q = 0; q < nr; ++q) {
    const char* x = x0 + q * step;
    D hi, lo;
    r16_split<W>(x, hi, lo);
    const D mag = r16_abs<W>(lo) * four, over = load<D>(win);
    const int passed = Greatest ? less_bits<W>(hi + mag, limit) : less_bits<W>(limit, hi - mag);
    if (passed == all) continue;
    const int clear =
        (Greatest ? less_bits<W>(over, hi - mag) : less_bits<W>(hi + mag, over)) &
        less_bits<W>(r16_abs<W>(hi), inf);
    for (int e = 0; e < P; ++e) {
      const int lane = r16_lane<W>(e);
      if ((passed >> lane & 1) == 0 && rule(x + e * 16, e, row0 + q, (clear >> lane & 1) != 0))
        r16_set_limits<Greatest>(lim + lane, win + lane, c + e * 16);
    }
    limit = load<D>(lim);
  }
}

// REAL*16 columns, P = W / 8 columns a pair of vectors, up to kR16Pairs
// pairs at a time: each pair's seen state goes through all rows, kR16Rows
// rows a chunk (each chunk across the pairs, so that rows are read in long
// runs), and the pairs end on their clear outcome, or, when one has none,
// go through the rows again under the filter and the rule.
template <int W, bool Greatest, bool Loc>
LANES_INLINE void r16_columns_k(const char* p, ptrdiff_t step, int32_t k0, int32_t rows,
                                int32_t ncol, R16Rule takes, const char* first, char* cur,
                                int32_t* at) {
  using S = Vec<int64_t, W>;
  constexpr int32_t P = W / 8;
  constexpr int32_t kR16Pairs = kR16Columns / P;
  R16Seen<W, Loc> seen[kR16Pairs];
  S row_of[kR16Rows];
  const int32_t nv = ncol - ncol % P;  // columns in lanes
  // The current elements of the columns j .. j + n, when they come from
  // `first`, copied in before the rule reads them.
  auto copy_first = [&](int32_t j, int32_t n) {
    if (first != nullptr)
      take_first(first + j * ptrdiff_t{16}, n, 16, k0 - 1, cur + j * ptrdiff_t{16},
                 Loc ? at + j : nullptr);
  };
  // Element x of column j in row `row` to the rule (unless the mirror bound
  // has made the outcome clear); true when it is taken.
  auto rule = [&](const char* x, int32_t j, int32_t row, bool clear) {
    if (!clear && !takes(cur + j * ptrdiff_t{16}, x)) return false;
    std::memcpy(cur + j * ptrdiff_t{16}, x, 16);
    if constexpr (Loc) at[j] = row;
    return true;
  };
  for (int32_t j0 = 0; j0 < nv; j0 += kR16Pairs * P) {
    const int32_t np = (nv - j0 < kR16Pairs * P ? nv - j0 : kR16Pairs * P) / P;
    const char* const p0 = p + j0 * ptrdiff_t{16};
    const char* const c0 = (first != nullptr ? first : cur) + j0 * ptrdiff_t{16};
    for (int32_t i = 0; i < np; ++i)
      seen[i] = r16_seen_start<W, Greatest, Loc>(c0 + i * P * ptrdiff_t{16});
    for (int32_t k = 0; k < rows; k += kR16Rows) {
      const int32_t nr = rows - k < kR16Rows ? rows - k : kR16Rows;
      if constexpr (Loc)
        for (int32_t q = 0; q < nr; ++q) row_of[q] = S{} + (k + q);
      const char* r = p0 + k * step;
      // A whole chunk has a constant row count.
      for (int32_t i = 0; i < np; ++i)
        if (nr == kR16Rows)
          r16_seen_rows<W, Greatest, Loc>(seen[i], r + i * P * ptrdiff_t{16}, step, kR16Rows, row_of);
        else
          r16_seen_rows<W, Greatest, Loc>(seen[i], r + i * P * ptrdiff_t{16}, step, nr, row_of);
    }
    for (int32_t i = 0; i < np; ++i) {
      const int32_t j = j0 + i * P;
      char* const c = cur + j * ptrdiff_t{16};
      if (r16_seen_end<W, Greatest, Loc>(seen[i], p + j * ptrdiff_t{16}, step, c,
                                         Loc ? at + j : nullptr, k0, first != nullptr))
        continue;
      copy_first(j, P);
      for (int32_t k = 0; k < rows; k += kR16Rows)
        r16_filter_chunk<W, Greatest>(p + k * step + j * ptrdiff_t{16}, step,
                                      rows - k < kR16Rows ? rows - k : kR16Rows, c, k0 + k,
                                      [&](const char* x, int e, int32_t row, bool clear) {
                                        return rule(x, j + e, row, clear);
                                      });
    }
  }
  copy_first(nv, ncol - nv);
  for (int32_t j = nv; j < ncol; ++j)
    for (int32_t k = 0; k < rows; ++k) rule(p + k * step + j * ptrdiff_t{16}, j, k0 + k, false);
}

}  // namespace f90::lanes::kernels
