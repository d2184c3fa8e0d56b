// The lane kernels of each instruction set, as lanes.cpp's tables find
// them: lanes_sse2.cpp (16-byte lanes), lanes_avx2.cpp (32-byte lanes) and
// lanes_avx512.cpp (64-byte lanes, for the kernels that gain by them), each
// built for its target, and the plain C++ reference path of lanes.cpp. The
// arguments are those of the lanes.h entries of the same name; the extra
// template parameters pick the direction (Max, Greatest), the truth looked
// for (Want) and whether rows are kept (Loc).
#pragma once

#include <cstddef>
#include <cstdint>

#include "array/lanes.h"

// Each build's target, on its declarations and definitions alike (a
// function declared without the target it is defined with would be another
// version of it).
#define F90_LANES_SSE2 [[gnu::target("sse2")]]
#define F90_LANES_AVX2 [[gnu::target("avx2")]]
#define F90_LANES_AVX512 [[gnu::target("avx512f,avx512bw,avx512vl,avx512dq")]]

namespace f90::lanes {

// Plain C++ (lanes.cpp): right on any CPU, and the model the others match.
template <class T, bool Max>
void extreme_ref(const T* p, int32_t n, T& best, bool& nan);
template <class T>
int32_t find_equal_ref(const T* p, int32_t n, const T& v);
template <uint32_t B>
uint64_t count_true_ref(const char* p, int64_t n);
template <uint32_t B, bool Want>
int64_t find_truth_ref(const char* p, int64_t n);
template <class T, Rule R, bool Loc>
void columns_ref(const char* p, ptrdiff_t step, int32_t k0, int32_t rows, int32_t ncol,
                 const T* first, T* best, int32_t* at);
void offset_rows_ref(const int32_t* at, int32_t n, int32_t origin, char* out);
template <uint32_t B>
void count_columns_ref(const char* p, ptrdiff_t step, int32_t rows, int32_t ncol, bool truth,
                       uint32_t* count);
template <bool Greatest>
int32_t r16_first_candidate_ref(const char* p, int32_t n, double ch);
int32_t r16_first_special_ref(const char* p, int32_t n);
template <bool Greatest, bool Loc>
void r16_columns_ref(const char* p, ptrdiff_t step, int32_t k0, int32_t rows, int32_t ncol,
                     R16Rule takes, const char* first, char* cur, int32_t* at);

// SSE2 (lanes_sse2.cpp).
template <class T, bool Max>
F90_LANES_SSE2 void extreme_sse2(const T* p, int32_t n, T& best, bool& nan);
template <class T>
F90_LANES_SSE2 int32_t find_equal_sse2(const T* p, int32_t n, const T& v);
template <uint32_t B>
F90_LANES_SSE2 uint64_t count_true_sse2(const char* p, int64_t n);
template <uint32_t B, bool Want>
F90_LANES_SSE2 int64_t find_truth_sse2(const char* p, int64_t n);
template <class T, Rule R, bool Loc>
F90_LANES_SSE2 void columns_sse2(const char* p, ptrdiff_t step, int32_t k0, int32_t rows, int32_t ncol,
                  const T* first, T* best, int32_t* at);
F90_LANES_SSE2 void offset_rows_sse2(const int32_t* at, int32_t n, int32_t origin, char* out);
template <uint32_t B>
F90_LANES_SSE2 void count_columns_sse2(const char* p, ptrdiff_t step, int32_t rows, int32_t ncol, bool truth,
                        uint32_t* count);
template <bool Greatest>
F90_LANES_SSE2 int32_t r16_first_candidate_sse2(const char* p, int32_t n, double ch);
F90_LANES_SSE2 int32_t r16_first_special_sse2(const char* p, int32_t n);
template <bool Greatest, bool Loc>
F90_LANES_SSE2 void r16_columns_sse2(const char* p, ptrdiff_t step, int32_t k0, int32_t rows, int32_t ncol,
                      R16Rule takes, const char* first, char* cur, int32_t* at);

// AVX2 (lanes_avx2.cpp).
template <class T, bool Max>
F90_LANES_AVX2 void extreme_avx2(const T* p, int32_t n, T& best, bool& nan);
template <class T>
F90_LANES_AVX2 int32_t find_equal_avx2(const T* p, int32_t n, const T& v);
template <uint32_t B>
F90_LANES_AVX2 uint64_t count_true_avx2(const char* p, int64_t n);
template <uint32_t B, bool Want>
F90_LANES_AVX2 int64_t find_truth_avx2(const char* p, int64_t n);
template <class T, Rule R, bool Loc>
F90_LANES_AVX2 void columns_avx2(const char* p, ptrdiff_t step, int32_t k0, int32_t rows, int32_t ncol,
                  const T* first, T* best, int32_t* at);
F90_LANES_AVX2 void offset_rows_avx2(const int32_t* at, int32_t n, int32_t origin, char* out);
template <uint32_t B>
F90_LANES_AVX2 void count_columns_avx2(const char* p, ptrdiff_t step, int32_t rows, int32_t ncol, bool truth,
                        uint32_t* count);
template <bool Greatest>
F90_LANES_AVX2 int32_t r16_first_candidate_avx2(const char* p, int32_t n, double ch);
F90_LANES_AVX2 int32_t r16_first_special_avx2(const char* p, int32_t n);
template <bool Greatest, bool Loc>
F90_LANES_AVX2 void r16_columns_avx2(const char* p, ptrdiff_t step, int32_t k0, int32_t rows, int32_t ncol,
                      R16Rule takes, const char* first, char* cur, int32_t* at);

// AVX-512 F, BW, VL and DQ (lanes_avx512.cpp): the extremes, the location
// searches of columns, the column counts and the REAL*16 columns; the other
// kernels keep the 32-byte lanes at that level.
template <class T, bool Max>
F90_LANES_AVX512 void extreme_avx512(const T* p, int32_t n, T& best, bool& nan);
template <class T, Rule R>
F90_LANES_AVX512 void locations_avx512(const char* p, ptrdiff_t step, int32_t k0, int32_t rows, int32_t ncol,
                      const T* first, T* best, int32_t* at);
template <uint32_t B>
F90_LANES_AVX512 void count_columns_avx512(const char* p, ptrdiff_t step, int32_t rows, int32_t ncol, bool truth,
                          uint32_t* count);
template <bool Greatest, bool Loc>
F90_LANES_AVX512 void r16_columns_avx512(const char* p, ptrdiff_t step, int32_t k0, int32_t rows, int32_t ncol,
                        R16Rule takes, const char* first, char* cur, int32_t* at);

}  // namespace f90::lanes

// The element types and LOGICAL widths the kernels are built for (each
// lanes_*.cpp instantiates its templates for these).
#define F90_LANES_ELEMENTS(X) X(int8_t) X(int16_t) X(int32_t) X(int64_t) X(float) X(double)
#define F90_LANES_COLUMN_RULES(X)                                                           \
  X(int8_t, Rule::integer_max) X(int8_t, Rule::integer_min) X(int16_t, Rule::integer_max)   \
  X(int16_t, Rule::integer_min) X(int32_t, Rule::integer_max) X(int32_t, Rule::integer_min) \
  X(int64_t, Rule::integer_max) X(int64_t, Rule::integer_min) X(float, Rule::real_max)      \
  X(float, Rule::real_min) X(double, Rule::real_max) X(double, Rule::real_min)
#define F90_LANES_LOGICALS(X) X(1) X(2) X(4) X(8)
