// The lane kernels' entries (array/lanes.h): the plain C++ reference path of
// each kernel, and one table per family that picks its kernel for the level
// a caller passes. The reference path is right on any CPU and is what each
// lane kernel (lanes_sse2.cpp, lanes_avx2.cpp, lanes_avx512.cpp) must give,
// bit for bit, where lanes.h says the bits are fixed (tests/intr/array/
// lanes_test.cpp runs every level against it and against its own models).
#include "array/lanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "array/lanes_isa.h"
#include "array/lanes_columns.h"
#include "array/lanes_kernels.h"
#include "array/lanes_r16.h"
#include "common/mask.h"

namespace f90::lanes {

using kernels::take_first;

// ---- The reference path ------------------------------------------------------

template <class T, bool Max>
void extreme_ref(const T* p, int32_t n, T& best, bool& nan) {
  // Real types start from the infinity opposite the search, so any non-NaN element replaces it;
  // integer types start from p[0]. Elements are read through memcpy, so p needs no alignment. With
  // Max over {NaN, 3, 5}: r = -inf, the NaN sets nan, 3 replaces -inf, 5 replaces 3, so best = 5
  // and nan = true. An all-NaN real input leaves best at the starting infinity.
  constexpr bool real = std::is_floating_point_v<T>;
  T r;
  if constexpr (real)
    r = Max ? -__builtin_inf() : __builtin_inf();
  else
    std::memcpy(&r, p, sizeof r);
  nan = false;
  for (int32_t i = 0; i < n; ++i) {
    T x;
    std::memcpy(&x, p + i, sizeof x);
    // A NaN is only flagged, never compared, so it can neither become r nor block a later element;
    // the strict comparison keeps the first of equal values.
    if (real && std::isnan(x))
      nan = true;
    else if (Max ? x > r : x < r)
      r = x;
  }
  best = r;
}

// Gives the index of the first element that compares == to v, or n when none does, so n doubles as
// "not found". Under IEEE comparison a NaN v never matches and -0.0 matches 0.0.
template <class T>
int32_t find_equal_ref(const T* p, int32_t n, const T& v) {
  for (int32_t i = 0; i < n; ++i) {
    T x;
    std::memcpy(&x, p + i, sizeof x);
    if (x == v) return i;
  }
  return n;
}

// Element i sits at p + i * B; the total counts the elements whose Logical<B>::truth holds, in 64
// bits so that it cannot wrap for any int64_t count.
template <uint32_t B>
uint64_t count_true_ref(const char* p, int64_t n) {
  uint64_t total = 0;
  for (int64_t i = 0; i < n; ++i) total += Logical<B>::truth(p + i * B) ? 1 : 0;
  return total;
}

// Gives the first index whose truth equals Want, or n when none does; Want = false finds the first
// false element.
template <uint32_t B, bool Want>
int64_t find_truth_ref(const char* p, int64_t n) {
  for (int64_t i = 0; i < n; ++i)
    if (Logical<B>::truth(p + i * B) == Want) return i;
  return n;
}

// p points at row k0 of ncol adjacent columns of T, and each next row is step bytes on. With first
// set, take_first seeds best (and at, for location searches) from that row as row k0 - 1. Then
// each element that kernels::takes<T, R> accepts over the column's current best replaces it, and
// at[j] records its row: the element at k = 2 with k0 = 5 gives at[j] = 7.
template <class T, Rule R, bool Loc>
void columns_ref(const char* p, ptrdiff_t step, int32_t k0, int32_t rows, int32_t ncol,
                 const T* first, T* best, int32_t* at) {
  if (first != nullptr)
    take_first(reinterpret_cast<const char*>(first), ncol, sizeof(T), k0 - 1, best,
               Loc ? at : nullptr);
  for (int32_t j = 0; j < ncol; ++j) {
    const char* x = p + j * ptrdiff_t{sizeof(T)};
    for (int32_t k = 0; k < rows; ++k, x += step) {
      T c, v;
      std::memcpy(&c, best + j, sizeof c);
      std::memcpy(&v, x, sizeof v);
      if (!kernels::takes<T, R>(c, v)) continue;
      std::memcpy(best + j, x, sizeof(T));
      if constexpr (Loc) at[j] = k0 + k;
    }
  }
}

// Stores at[j] + origin as a 4-byte int at out + 4 * j, through memcpy so out needs no alignment;
// at = {0, 3} with origin 1 stores 1 and 4.
void offset_rows_ref(const int32_t* at, int32_t n, int32_t origin, char* out) {
  for (int32_t j = 0; j < n; ++j) {
    const int32_t row = at[j] + origin;
    std::memcpy(out + 4 * j, &row, 4);
  }
}

// Adds to count rather than setting it, so the caller zeroes it once and can carry counts over
// several blocks of rows. Element (k, j) is at p + k * step + j * B.
template <uint32_t B>
void count_columns_ref(const char* p, ptrdiff_t step, int32_t rows, int32_t ncol, bool truth,
                       uint32_t* count) {
  for (int32_t j = 0; j < ncol; ++j)
    for (int32_t k = 0; k < rows; ++k)
      count[j] += Logical<B>::truth(p + k * step + j * ptrdiff_t{B}) == truth ? 1 : 0;
}

// Without the filter every element is a candidate.
template <bool Greatest>
int32_t r16_first_candidate_ref(const char*, int32_t, double) {
  return 0;
}

// Gives the first index of the 16-byte elements for which kernels::r16_special holds, or n when
// none does.
int32_t r16_first_special_ref(const char* p, int32_t n) {
  int32_t i = 0;
  while (i < n && !kernels::r16_special(p + i * ptrdiff_t{16})) ++i;
  return i;
}

// Every element to the rule, in row order.
template <bool Greatest, bool Loc>
void r16_columns_ref(const char* p, ptrdiff_t step, int32_t k0, int32_t rows, int32_t ncol,
                     R16Rule takes, const char* first, char* cur, int32_t* at) {
  // Works like columns_ref on 16-byte elements: cur holds each column's current value 16 bytes
  // apart, and the takes callback compares raw bytes in place of kernels::takes.
  if (first != nullptr) take_first(first, ncol, 16, k0 - 1, cur, Loc ? at : nullptr);
  for (int32_t j = 0; j < ncol; ++j) {
    char* const c = cur + j * ptrdiff_t{16};
    for (int32_t k = 0; k < rows; ++k) {
      const char* x = p + k * step + j * ptrdiff_t{16};
      if (!takes(c, x)) continue;
      std::memcpy(c, x, 16);
      if constexpr (Loc) at[j] = k0 + k;
    }
  }
}

// ---- The tables ----------------------------------------------------------------

namespace {

// A family's kernel at each level (scalar, sse2, sse3, ssse3, avx2,
// avx512): the reference path, then the 16-, 32- and 64-byte lanes (SSE3
// and SSSE3 add nothing the lanes use).
template <class Fn>
struct ByLevel {
  // Indexed by the Isa value, so the enumerators must run 0 to 5 in the order above. The sse2
  // kernel fills slots 1 to 3, so the sse3 and ssse3 levels run the 16-byte lanes.
  Fn at[6];
  constexpr ByLevel(Fn ref, Fn sse2, Fn avx2, Fn avx512)
      : at{ref, sse2, sse2, sse2, avx2, avx512} {}
  Fn operator[](Isa isa) const { return at[static_cast<uint8_t>(isa)]; }
};

template <class T>
using ExtremeFn = void (*)(const T*, int32_t, T&, bool&);
template <class T, bool Max>
constexpr ByLevel<ExtremeFn<T>> kExtreme{extreme_ref<T, Max>, extreme_sse2<T, Max>,
                                         extreme_avx2<T, Max>, extreme_avx512<T, Max>};

template <class T>
using FindEqualFn = int32_t (*)(const T*, int32_t, const T&);
// Only kExtreme, kLocations, kCountColumns and kR16Columns have a kernel of their own at avx512;
// this table and the others repeat the avx2 kernel there.
template <class T>
constexpr ByLevel<FindEqualFn<T>> kFindEqual{find_equal_ref<T>, find_equal_sse2<T>,
                                             find_equal_avx2<T>, find_equal_avx2<T>};

using CountTrueFn = uint64_t (*)(const char*, int64_t);
template <uint32_t B>
constexpr ByLevel<CountTrueFn> kCountTrue{count_true_ref<B>, count_true_sse2<B>,
                                          count_true_avx2<B>, count_true_avx2<B>};

using FindTruthFn = int64_t (*)(const char*, int64_t);
template <uint32_t B, bool Want>
constexpr ByLevel<FindTruthFn> kFindTruth{find_truth_ref<B, Want>, find_truth_sse2<B, Want>,
                                          find_truth_avx2<B, Want>, find_truth_avx2<B, Want>};

// Value searches keep the 32-byte lanes at avx512; location searches take
// the 64-byte ones (for blocks up to kWideLocationBytes: columns()).
template <class T>
using ColumnsFn = void (*)(const char*, ptrdiff_t, int32_t, int32_t, int32_t, const T*, T*,
                           int32_t*);
template <class T, Rule R>
constexpr ByLevel<ColumnsFn<T>> kValues{columns_ref<T, R, false>, columns_sse2<T, R, false>,
                                        columns_avx2<T, R, false>, columns_avx2<T, R, false>};
template <class T, Rule R>
constexpr ByLevel<ColumnsFn<T>> kLocations{columns_ref<T, R, true>, columns_sse2<T, R, true>,
                                           columns_avx2<T, R, true>, locations_avx512<T, R>};

using OffsetRowsFn = void (*)(const int32_t*, int32_t, int32_t, char*);
constexpr ByLevel<OffsetRowsFn> kOffsetRows{offset_rows_ref, offset_rows_sse2, offset_rows_avx2,
                                            offset_rows_avx2};

using CountColumnsFn = void (*)(const char*, ptrdiff_t, int32_t, int32_t, bool, uint32_t*);
// For 1-byte LOGICAL the avx512 slot takes the 64-byte kernel only when
// kernels::kWideCountsOfBytes is set; otherwise it falls back to the avx2 one.
template <uint32_t B>
constexpr ByLevel<CountColumnsFn> kCountColumns{
    count_columns_ref<B>, count_columns_sse2<B>, count_columns_avx2<B>,
    B != 1 || kernels::kWideCountsOfBytes ? count_columns_avx512<B> : count_columns_avx2<B>};

using R16CandidateFn = int32_t (*)(const char*, int32_t, double);
template <bool Greatest>
constexpr ByLevel<R16CandidateFn> kR16Candidate{
    r16_first_candidate_ref<Greatest>, r16_first_candidate_sse2<Greatest>,
    r16_first_candidate_avx2<Greatest>, r16_first_candidate_avx2<Greatest>};

using R16SpecialFn = int32_t (*)(const char*, int32_t);
constexpr ByLevel<R16SpecialFn> kR16Special{r16_first_special_ref, r16_first_special_sse2,
                                            r16_first_special_avx2, r16_first_special_avx2};

using R16ColumnsFn = void (*)(const char*, ptrdiff_t, int32_t, int32_t, int32_t, R16Rule,
                              const char*, char*, int32_t*);
template <bool Greatest, bool Loc>
constexpr ByLevel<R16ColumnsFn> kR16Columns{
    r16_columns_ref<Greatest, Loc>, r16_columns_sse2<Greatest, Loc>,
    r16_columns_avx2<Greatest, Loc>, r16_columns_avx512<Greatest, Loc>};

// Stores the SSE control and status register to memory with stmxcsr; the target attribute lets the
// instruction compile where SSE is not enabled for the whole file.
[[gnu::target("sse")]] uint32_t mxcsr() {
  uint32_t v;
  __asm__ volatile("stmxcsr %0" : "=m"(v));
  return v;
}

}  // namespace

// ---- The entries ---------------------------------------------------------------

Isa isa() { return cpu::isa(); }

// Like isa(), but drops to the reference path whenever MXCSR has its denormals-are-zero bit set,
// whatever the CPU level.
Isa real_isa() {
  const Isa i = isa();
  constexpr uint32_t kDenormalsAreZero = 0x40;
  return i == Isa::scalar || (mxcsr() & kDenormalsAreZero) != 0 ? Isa::scalar : i;
}

// The first 8 bytes of the element are taken as hi and the next 8 as lo, and kernels::tame decides
// on the pair.
bool r16_tame(const char* p) {
  uint64_t hi, lo;
  std::memcpy(&hi, p, 8);
  std::memcpy(&lo, p + 8, 8);
  return kernels::tame(hi, lo);
}

// The leading 8 bytes of c are read as a double and handed to the kernel as its threshold. At the
// scalar level the result is always 0, so every element is a candidate.
int32_t r16_first_candidate(Isa isa, const char* p, int32_t n, const char* c, bool greatest) {
  double ch;
  std::memcpy(&ch, c, 8);
  return (greatest ? kR16Candidate<true>[isa] : kR16Candidate<false>[isa])(p, n, ch);
}

int32_t r16_first_special(Isa isa, const char* p, int32_t n) { return kR16Special[isa](p, n); }

void r16_columns(Isa isa, const char* p, ptrdiff_t row_step, int32_t k0, int32_t rows,
                 int32_t ncol, bool greatest, R16Rule takes, const char* first, char* current,
                 int32_t* at) {
  // Four instantiations, chosen by greatest and by whether at is given; a null at means a
  // value-only search, and no row is recorded.
  const R16ColumnsFn fn = greatest ? (at != nullptr ? kR16Columns<true, true>[isa]
                                                    : kR16Columns<true, false>[isa])
                                   : (at != nullptr ? kR16Columns<false, true>[isa]
                                                    : kR16Columns<false, false>[isa]);
  fn(p, row_step, k0, rows, ncol, takes, first, current, at);
}

template <class T, bool Max>
void extreme(Isa isa, const T* p, int32_t n, T& best, bool& nan) {
  kExtreme<T, Max>[isa](p, n, best, nan);
}

template <class T>
int32_t find_equal(Isa isa, const T* p, int32_t n, const T& v) {
  return kFindEqual<T>[isa](p, n, v);
}

template <uint32_t B>
uint64_t count_true(Isa isa, const char* p, int64_t n) {
  return kCountTrue<B>[isa](p, n);
}

template <uint32_t B>
int64_t find_truth(Isa isa, const char* p, int64_t n, bool want) {
  // want only picks the instantiation; the kernel itself is chosen by level as usual.
  return (want ? kFindTruth<B, true>[isa] : kFindTruth<B, false>[isa])(p, n);
}

// Each column's start from `first` where the kernels cannot take it as it
// stands: with no rows to run, or under real_min when a first element is a
// NaN (which the rule never takes: the column starts from its first element
// that is not, at that row; a column of NaNs keeps its first at k0 - 1).
// Then the kernels start from best and at.
template <class T, Rule R>
static bool start_columns(Isa isa, const char* p, ptrdiff_t step, int32_t k0, int32_t rows,
                          int32_t ncol, const T* first, T* best, int32_t* at) {
  // Under real_min the smallest value of the first row is discarded; the call is made only for its
  // nan flag. Other rules leave nan false.
  bool nan = false;
  if constexpr (R == Rule::real_min) {
    T least;
    extreme<T, false>(isa, first, ncol, least, nan);
  }
  // With rows to run and no NaN in the first row, the kernels can seed from first themselves, so
  // nothing is done here.
  if (rows > 0 && !nan) return false;
  take_first(reinterpret_cast<const char*>(first), ncol, sizeof(T), k0 - 1, best, at);
  if constexpr (R == Rule::real_min) {
    // The nan test in the loop condition skips this scan when the seeding happened only because
    // rows is 0.
    for (int32_t j = 0; nan && j < ncol; ++j) {
      if (!std::isnan(best[j])) continue;
      const char* x = p + j * ptrdiff_t{sizeof(T)};
      for (int32_t k = 0; k < rows; ++k, x += step) {
        T v;
        std::memcpy(&v, x, sizeof(T));
        // A column's NaN is replaced by its first non-NaN element in this block, and the break
        // stops there; later rows are left to the kernels.
        if (std::isnan(v)) continue;
        std::memcpy(best + j, x, sizeof(T));
        if (at != nullptr) at[j] = k0 + k;
        break;
      }
    }
  }
  // True tells columns() that best and at are already set, so it clears first and the kernel does
  // not seed again over the NaN fix-ups.
  return true;
}

template <class T, Rule R>
void columns(Isa isa, const char* p, ptrdiff_t row_step, int32_t k0, int32_t rows,
             int32_t ncol, const char* first_row, T* best, int32_t* at) {
  const T* first = reinterpret_cast<const T*>(first_row);
  // The ncol > 0 test keeps start_columns from reading an empty first row.
  if (first != nullptr && ncol > 0 &&
      start_columns<T, R>(isa, p, row_step, k0, rows, ncol, first, best, at))
    first = nullptr;
  // A value-only search goes straight to kValues, which never uses the 64-byte lanes.
  if (at == nullptr) return kValues<T, R>[isa](p, row_step, k0, rows, ncol, first, best, at);
  // Blocks of rows from memory keep the 32-byte lanes (lanes_tuning.h).
  const int64_t span = int64_t{rows} * (row_step < 0 ? -row_step : row_step);
  const int64_t wide_bytes =
      sizeof(T) == 8 ? kernels::kWideLocationBytes8 : kernels::kWideLocationBytes;
  // The test relies on the enumerators being in level order, so that any level at or above avx512
  // is caught.
  if (isa >= Isa::avx512 && span > wide_bytes) isa = Isa::avx2;
  kLocations<T, R>[isa](p, row_step, k0, rows, ncol, first, best, at);
}

void offset_rows(Isa isa, const int32_t* at, int32_t n, int32_t origin, char* out) {
  kOffsetRows[isa](at, n, origin, out);
}

// Counts accumulate into count as in count_columns_ref, at whatever level runs.
template <uint32_t B>
void count_columns(Isa isa, const char* p, ptrdiff_t row_step, int32_t rows, int32_t ncol,
                   bool truth, uint32_t* count) {
  kCountColumns<B>[isa](p, row_step, rows, ncol, truth, count);
}

// The reference path and the entries for each element type and LOGICAL width.
#define ELEMENT(T)                                                          \
  template void extreme_ref<T, true>(const T*, int32_t, T&, bool&);         \
  template void extreme_ref<T, false>(const T*, int32_t, T&, bool&);        \
  template int32_t find_equal_ref<T>(const T*, int32_t, const T&);          \
  template void extreme<T, true>(Isa, const T*, int32_t, T&, bool&);        \
  template void extreme<T, false>(Isa, const T*, int32_t, T&, bool&);       \
  template int32_t find_equal<T>(Isa, const T*, int32_t, const T&);
// The templates are defined only in this file, so each element type that F90_LANES_ELEMENTS lists
// has to be instantiated here for callers in other files to link.
F90_LANES_ELEMENTS(ELEMENT)
#undef ELEMENT
#define COLUMNS(T, R)                                                                        \
  template void columns_ref<T, R, false>(const char*, ptrdiff_t, int32_t, int32_t, int32_t,  \
                                         const T*, T*, int32_t*);                            \
  template void columns_ref<T, R, true>(const char*, ptrdiff_t, int32_t, int32_t, int32_t,   \
                                        const T*, T*, int32_t*);                             \
  template void columns<T, R>(Isa, const char*, ptrdiff_t, int32_t, int32_t, int32_t,        \
                              const char*, T*, int32_t*);
F90_LANES_COLUMN_RULES(COLUMNS)
#undef COLUMNS
#define LOGICAL(B)                                                                         \
  template uint64_t count_true_ref<B>(const char*, int64_t);                               \
  template int64_t find_truth_ref<B, true>(const char*, int64_t);                          \
  template int64_t find_truth_ref<B, false>(const char*, int64_t);                         \
  template void count_columns_ref<B>(const char*, ptrdiff_t, int32_t, int32_t, bool,       \
                                     uint32_t*);                                           \
  template uint64_t count_true<B>(Isa, const char*, int64_t);                              \
  template int64_t find_truth<B>(Isa, const char*, int64_t, bool);                         \
  template void count_columns<B>(Isa, const char*, ptrdiff_t, int32_t, int32_t, bool,      \
                                 uint32_t*);
F90_LANES_LOGICALS(LOGICAL)
#undef LOGICAL
template int32_t r16_first_candidate_ref<true>(const char*, int32_t, double);
// The reference paths for 16-byte reals are instantiated for each Greatest and Loc, so
// lanes_test.cpp and the other lane files can link against them.
template int32_t r16_first_candidate_ref<false>(const char*, int32_t, double);
template void r16_columns_ref<false, false>(const char*, ptrdiff_t, int32_t, int32_t, int32_t,
                                            R16Rule, const char*, char*, int32_t*);
template void r16_columns_ref<false, true>(const char*, ptrdiff_t, int32_t, int32_t, int32_t,
                                           R16Rule, const char*, char*, int32_t*);
template void r16_columns_ref<true, false>(const char*, ptrdiff_t, int32_t, int32_t, int32_t,
                                           R16Rule, const char*, char*, int32_t*);
template void r16_columns_ref<true, true>(const char*, ptrdiff_t, int32_t, int32_t, int32_t,
                                          R16Rule, const char*, char*, int32_t*);

}  // namespace f90::lanes
