// The lane GEMM's micro-kernels in AVX-512 registers: eight doubles a lane
// vector, micro-tiles of 8 x 6 (real) and 8 x 2 (complex) elements, which
// with the A vector and the B element keep all eight vector registers of
// 32-bit code busy and nothing spilled. Multiplies and adds stay separate
// (no FMA: the file's target leaves it out and contraction is off).
#include <immintrin.h>

#include <cstdint>

#include "matrix/lanes.h"

#pragma GCC push_options
#pragma GCC target("avx512f,no-fma")

#include "matrix/lane_tiles.h"

namespace f90::matrix {
namespace {

struct Avx512 {
  using E = double;
  using T = __m512d;
  static constexpr int kLanes = 8;
  static T zero() { return _mm512_setzero_pd(); }
  static T load(const double* p) { return _mm512_loadu_pd(p); }
  static void store(double* p, T v) { _mm512_storeu_pd(p, v); }
  static T bcast(const double* p) { return _mm512_set1_pd(*p); }
  static T add(T x, T y) { return _mm512_add_pd(x, y); }
  static T sub(T x, T y) { return _mm512_sub_pd(x, y); }
  static T mul(T x, T y) { return _mm512_mul_pd(x, y); }
  // (The maskz forms: the plain ones start from an undefined register.)
  static T single(T v) { return _mm512_maskz_cvtps_pd(0xff, _mm512_maskz_cvtpd_ps(0xff, v)); }
  static T load_single(const float* p) { return _mm512_maskz_cvtps_pd(0xff, _mm256_loadu_ps(p)); }
  static T abs(T v) { return _mm512_abs_pd(v); }
  static T max(T x, T y) { return _mm512_maskz_max_pd(0xff, x, y); }
  static T min(T x, T y) { return _mm512_maskz_min_pd(0xff, x, y); }
  static T unordered(T v) {
    return _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(v, v, _CMP_UNORD_Q),
                               _mm512_castsi512_pd(_mm512_set1_epi64(-1)));
  }
  static T zero_to_inf(T v) {
    return _mm512_mask_blend_pd(_mm512_cmp_pd_mask(v, zero(), _CMP_EQ_OQ), v,
                                _mm512_set1_pd(__builtin_inf()));
  }
  static T or_(T x, T y) {
    return _mm512_castsi512_pd(_mm512_or_si512(_mm512_castpd_si512(x), _mm512_castpd_si512(y)));
  }
};

// Sixteen 32-bit integers (the integer products).
struct Avx512Int {
  using E = int32_t;
  using T = __m512i;
  static constexpr int kLanes = 16;
  static T zero() { return _mm512_setzero_si512(); }
  static T load(const int32_t* p) { return _mm512_loadu_si512(p); }
  static void store(int32_t* p, T v) { _mm512_storeu_si512(p, v); }
  static T bcast(const int32_t* p) { return _mm512_set1_epi32(*p); }
  static T add(T x, T y) { return _mm512_add_epi32(x, y); }
  static T mul(T x, T y) { return _mm512_mullo_epi32(x, y); }
};

}  // namespace

extern const LaneKernels kLanesAvx512 = {
    cpu::Isa::avx512, Avx512::kLanes, 6, 2,
    lane_tiles::real_tile<Avx512, 6, false>, lane_tiles::real_tile<Avx512, 6, true>,
    lane_tiles::complex_tile<Avx512, 2, false>, lane_tiles::complex_tile<Avx512, 2, true>,
    lane_tiles::scan_run<Avx512, false>, lane_tiles::scan_run<Avx512, true>,
    Avx512Int::kLanes, lane_tiles::real_tile<Avx512Int, 6, false>};

}  // namespace f90::matrix

#pragma GCC pop_options
