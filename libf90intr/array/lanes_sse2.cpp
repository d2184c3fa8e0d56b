// The lane kernels in 16-byte lanes (SSE2): every kernel of lanes.h.
#include "array/lanes_columns.h"
#include "array/lanes_isa.h"
#include "array/lanes_kernels.h"
#include "array/lanes_r16.h"

namespace f90::lanes {

using namespace kernels;

// Each wrapper fixes W at 16 and forwards to its kernel. As templates, they are emitted only by
// the explicit instantiations at the end of the file.
template <class T, bool Max>
F90_LANES_SSE2 void extreme_sse2(const T* p, int32_t n, T& best, bool& nan) {
  extreme_k<16, T, Max>(p, n, best, nan);
}
template <class T>
F90_LANES_SSE2 int32_t find_equal_sse2(const T* p, int32_t n, const T& v) {
  return find_equal_k<16>(p, n, v);
}
template <uint32_t B>
F90_LANES_SSE2 uint64_t count_true_sse2(const char* p, int64_t n) {
  return count_true_k<16, B>(p, n);
}
template <uint32_t B, bool Want>
F90_LANES_SSE2 int64_t find_truth_sse2(const char* p, int64_t n) {
  return find_truth_k<16, B, Want>(p, n);
}
// The COLUMNS macro below instantiates this for both values of Loc, once for each type and rule
// pair that F90_LANES_COLUMN_RULES passes it.
template <class T, Rule R, bool Loc>
F90_LANES_SSE2 void columns_sse2(const char* p, ptrdiff_t step, int32_t k0, int32_t rows, int32_t ncol,
                          const T* first, T* best, int32_t* at) {
  columns_k<16, T, R, Loc>(p, step, k0, rows, ncol, first, best, at);
}
// This is not a template, so it needs no explicit instantiation below. The same holds for
// r16_first_special_sse2.
F90_LANES_SSE2 void offset_rows_sse2(const int32_t* at, int32_t n, int32_t origin, char* out) {
  offset_rows_k<16>(at, n, origin, out);
}
// The LOGICAL macro instantiates this once for each B, next to count_true_sse2 and both Want
// values of find_truth_sse2.
template <uint32_t B>
F90_LANES_SSE2 void count_columns_sse2(const char* p, ptrdiff_t step, int32_t rows, int32_t ncol,
                                bool truth, uint32_t* count) {
  count_columns_k<16, B>(p, step, rows, ncol, truth, count);
}
// With W = 16, a pair of vectors holds P = 2 elements, and one test covers G * P = 8 elements (128
// bytes). A tail shorter than 8 is padded with infinities of the losing sign, so the result is an
// index below n, or n itself.
template <bool Greatest>
F90_LANES_SSE2 int32_t r16_first_candidate_sse2(const char* p, int32_t n, double ch) {
  return r16_first_candidate_k<16, Greatest>(p, n, ch);
}
// Each step tests four elements (two pairs, P = 2) for an infinite or NaN high part. From the
// first step that fails, and through the tail, the exact index is found element by element.
F90_LANES_SSE2 int32_t r16_first_special_sse2(const char* p, int32_t n) {
  return r16_first_special_k<16>(p, n);
}
// Here a pair of vectors holds two columns, and a pass takes 512 / 2 = 256 pairs. With an odd
// ncol, say 5, nv is 4: columns 0 to 3 go through the lanes, and column 4 goes row by row through
// the rule.
template <bool Greatest, bool Loc>
F90_LANES_SSE2 void r16_columns_sse2(const char* p, ptrdiff_t step, int32_t k0, int32_t rows,
                              int32_t ncol, R16Rule takes, const char* first, char* cur,
                              int32_t* at) {
  r16_columns_k<16, Greatest, Loc>(p, step, k0, rows, ncol, takes, first, cur, at);
}

// For each element type the list macro passes, this instantiates both directions of extreme_sse2
// and also find_equal_sse2.
#define ELEMENT(T)                                                               \
  template void extreme_sse2<T, true>(const T*, int32_t, T&, bool&);         \
  template void extreme_sse2<T, false>(const T*, int32_t, T&, bool&);        \
  template int32_t find_equal_sse2<T>(const T*, int32_t, const T&);
F90_LANES_ELEMENTS(ELEMENT)
#undef ELEMENT
#define COLUMNS(T, R)                                                                      \
  template void columns_sse2<T, R, false>(const char*, ptrdiff_t, int32_t, int32_t, int32_t, \
                                          const T*, T*, int32_t*);                         \
  template void columns_sse2<T, R, true>(const char*, ptrdiff_t, int32_t, int32_t, int32_t,  \
                                         const T*, T*, int32_t*);
F90_LANES_COLUMN_RULES(COLUMNS)
#undef COLUMNS
#define LOGICAL(B)                                                                          \
  template uint64_t count_true_sse2<B>(const char*, int64_t);                             \
  template int64_t find_truth_sse2<B, true>(const char*, int64_t);                        \
  template int64_t find_truth_sse2<B, false>(const char*, int64_t);                       \
  template void count_columns_sse2<B>(const char*, ptrdiff_t, int32_t, int32_t, bool, uint32_t*);
F90_LANES_LOGICALS(LOGICAL)
#undef LOGICAL
template int32_t r16_first_candidate_sse2<true>(const char*, int32_t, double);
template int32_t r16_first_candidate_sse2<false>(const char*, int32_t, double);
// These instantiate all four combinations of Greatest and Loc: greatest or least searches, for
// values or for locations.
template void r16_columns_sse2<false, false>(const char*, ptrdiff_t, int32_t, int32_t, int32_t,
                                             R16Rule, const char*, char*, int32_t*);
template void r16_columns_sse2<false, true>(const char*, ptrdiff_t, int32_t, int32_t, int32_t,
                                            R16Rule, const char*, char*, int32_t*);
template void r16_columns_sse2<true, false>(const char*, ptrdiff_t, int32_t, int32_t, int32_t,
                                            R16Rule, const char*, char*, int32_t*);
template void r16_columns_sse2<true, true>(const char*, ptrdiff_t, int32_t, int32_t, int32_t,
                                           R16Rule, const char*, char*, int32_t*);

}  // namespace f90::lanes
