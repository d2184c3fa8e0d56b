// The lane GEMM's micro-kernels in SSE2 registers: two doubles a lane
// vector, micro-tiles of 2 x 6 (real) and 2 x 2 (complex) elements, which
// with the A vector and the B element keep all eight vector registers of
// 32-bit code busy and nothing spilled. SSE2 has no fused multiply-add.
#include <emmintrin.h>

#include <cstdint>

#include "matrix/lanes.h"

#pragma GCC push_options
#pragma GCC target("sse2")

#include "matrix/lane_tiles.h"

namespace f90::matrix {
namespace {

struct Sse2 {
  using E = double;
  using T = __m128d;
  static constexpr int kLanes = 2;
  static T zero() { return _mm_setzero_pd(); }
  static T load(const double* p) { return _mm_loadu_pd(p); }
  static void store(double* p, T v) { _mm_storeu_pd(p, v); }
  static T bcast(const double* p) { return _mm_load1_pd(p); }
  static T add(T x, T y) { return _mm_add_pd(x, y); }
  static T sub(T x, T y) { return _mm_sub_pd(x, y); }
  static T mul(T x, T y) { return _mm_mul_pd(x, y); }
  static T single(T v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }
  static T load_single(const float* p) {
    return _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(p))));
  }
  static T abs(T v) { return _mm_and_pd(v, _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff))); }
  static T max(T x, T y) { return _mm_max_pd(x, y); }
  static T min(T x, T y) { return _mm_min_pd(x, y); }
  static T unordered(T v) { return _mm_cmpunord_pd(v, v); }
  static T zero_to_inf(T v) {
    return _mm_or_pd(v, _mm_and_pd(_mm_cmpeq_pd(v, zero()), _mm_set1_pd(__builtin_inf())));
  }
  static T or_(T x, T y) { return _mm_or_pd(x, y); }
};

}  // namespace

extern const LaneKernels kLanesSse2 = {
    cpu::Isa::sse2, Sse2::kLanes, 6, 2,
    lane_tiles::real_tile<Sse2, 6, false>, lane_tiles::real_tile<Sse2, 6, true>,
    lane_tiles::complex_tile<Sse2, 2, false>, lane_tiles::complex_tile<Sse2, 2, true>,
    lane_tiles::scan_run<Sse2, false>, lane_tiles::scan_run<Sse2, true>,
    0, nullptr};  // SSE2 has no 32-bit multiply of four lanes

}  // namespace f90::matrix

#pragma GCC pop_options
