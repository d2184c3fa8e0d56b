// The lane kernels in 64-byte lanes (AVX-512 F, BW, VL and DQ), for those
// that gain by them:
// - integer extremes: vpmaxsq/vpminsq, where AVX2 has only a compare and a
//   blend for 64-bit elements (REAL runs take the same build: their NaN
//   test is one compare into a mask register);
// - location searches of columns: the comparisons' masks in mask registers
//   select the rows (one instruction a vector, no vector register held by a
//   mask);
// - column counts: each 64-byte load reads one line;
// - REAL*16 columns: eight columns a pair of vectors, half the instructions
//   a row, and the comparisons' masks in mask registers.
// find_equal, the runs of LOGICAL elements, the value searches of columns
// and the REAL*16 filter keep the 32-byte lanes (their comparison masks as
// 64-byte vectors GCC builds lane by lane).
#include "array/lanes_columns.h"
#include "array/lanes_isa.h"
#include "array/lanes_kernels.h"
#include "array/lanes_r16.h"

namespace f90::lanes {

using namespace kernels;

template <class T, bool Max>
F90_LANES_AVX512 void extreme_avx512(const T* p, int32_t n, T& best, bool& nan) {
  extreme_k<64, T, Max>(p, n, best, nan);
}
template <class T, Rule R>
F90_LANES_AVX512 void locations_avx512(const char* p, ptrdiff_t step, int32_t k0, int32_t rows, int32_t ncol,
                          const T* first, T* best, int32_t* at) {
  columns_k<64, T, R, true>(p, step, k0, rows, ncol, first, best, at);
}
template <uint32_t B>
F90_LANES_AVX512 void count_columns_avx512(const char* p, ptrdiff_t step, int32_t rows, int32_t ncol,
                              bool truth, uint32_t* count) {
  count_columns_k<64, B>(p, step, rows, ncol, truth, count);
}
template <bool Greatest, bool Loc>
F90_LANES_AVX512 void r16_columns_avx512(const char* p, ptrdiff_t step, int32_t k0, int32_t rows,
                            int32_t ncol, R16Rule takes, const char* first, char* cur,
                            int32_t* at) {
  r16_columns_k<64, Greatest, Loc>(p, step, k0, rows, ncol, takes, first, cur, at);
}

#define ELEMENT(T)                                                        \
  template void extreme_avx512<T, true>(const T*, int32_t, T&, bool&);   \
  template void extreme_avx512<T, false>(const T*, int32_t, T&, bool&);
F90_LANES_ELEMENTS(ELEMENT)
#undef ELEMENT
#define COLUMNS(T, R)                                                                        \
  template void locations_avx512<T, R>(const char*, ptrdiff_t, int32_t, int32_t, int32_t,    \
                                       const T*, T*, int32_t*);
F90_LANES_COLUMN_RULES(COLUMNS)
#undef COLUMNS
#define LOGICAL(B) \
  template void count_columns_avx512<B>(const char*, ptrdiff_t, int32_t, int32_t, bool, uint32_t*);
F90_LANES_LOGICALS(LOGICAL)
#undef LOGICAL
template void r16_columns_avx512<false, false>(const char*, ptrdiff_t, int32_t, int32_t, int32_t,
                                               R16Rule, const char*, char*, int32_t*);
template void r16_columns_avx512<false, true>(const char*, ptrdiff_t, int32_t, int32_t, int32_t,
                                              R16Rule, const char*, char*, int32_t*);
template void r16_columns_avx512<true, false>(const char*, ptrdiff_t, int32_t, int32_t, int32_t,
                                              R16Rule, const char*, char*, int32_t*);
template void r16_columns_avx512<true, true>(const char*, ptrdiff_t, int32_t, int32_t, int32_t,
                                             R16Rule, const char*, char*, int32_t*);

}  // namespace f90::lanes
