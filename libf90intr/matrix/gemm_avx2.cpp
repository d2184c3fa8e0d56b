// The lane GEMM's micro-kernels in AVX2 registers: four doubles a lane
// vector, micro-tiles of 4 x 6 (real) and 4 x 2 (complex) elements, which
// with the A vector and the B element keep all eight vector registers of
// 32-bit code busy and nothing spilled. Multiplies and adds stay separate
// (no FMA: the file's target leaves it out and contraction is off).
#include <immintrin.h>

#include <cstdint>

#include "matrix/lanes.h"

#pragma GCC push_options
#pragma GCC target("avx2,no-fma")

#include "matrix/lane_tiles.h"

namespace f90::matrix {
namespace {

struct Avx2 {
  using E = double;
  using T = __m256d;
  static constexpr int kLanes = 4;
  static T zero() { return _mm256_setzero_pd(); }
  static T load(const double* p) { return _mm256_loadu_pd(p); }
  static void store(double* p, T v) { _mm256_storeu_pd(p, v); }
  static T bcast(const double* p) { return _mm256_broadcast_sd(p); }
  static T add(T x, T y) { return _mm256_add_pd(x, y); }
  static T sub(T x, T y) { return _mm256_sub_pd(x, y); }
  static T mul(T x, T y) { return _mm256_mul_pd(x, y); }
  static T single(T v) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(v)); }
  static T load_single(const float* p) { return _mm256_cvtps_pd(_mm_loadu_ps(p)); }
  static T abs(T v) {
    return _mm256_and_pd(v, _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff)));
  }
  static T max(T x, T y) { return _mm256_max_pd(x, y); }
  static T min(T x, T y) { return _mm256_min_pd(x, y); }
  static T unordered(T v) { return _mm256_cmp_pd(v, v, _CMP_UNORD_Q); }
  static T zero_to_inf(T v) {
    return _mm256_or_pd(
        v, _mm256_and_pd(_mm256_cmp_pd(v, zero(), _CMP_EQ_OQ), _mm256_set1_pd(__builtin_inf())));
  }
  static T or_(T x, T y) { return _mm256_or_pd(x, y); }
};

// Eight 32-bit integers (the integer products).
struct Avx2Int {
  using E = int32_t;
  using T = __m256i;
  static constexpr int kLanes = 8;
  static T zero() { return _mm256_setzero_si256(); }
  static T load(const int32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const T*>(p)); }
  static void store(int32_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<T*>(p), v); }
  static T bcast(const int32_t* p) { return _mm256_set1_epi32(*p); }
  static T add(T x, T y) { return _mm256_add_epi32(x, y); }
  static T mul(T x, T y) { return _mm256_mullo_epi32(x, y); }
};

}  // namespace

extern const LaneKernels kLanesAvx2 = {
    cpu::Isa::avx2, Avx2::kLanes, 6, 2,
    lane_tiles::real_tile<Avx2, 6, false>, lane_tiles::real_tile<Avx2, 6, true>,
    lane_tiles::complex_tile<Avx2, 2, false>, lane_tiles::complex_tile<Avx2, 2, true>,
    lane_tiles::scan_run<Avx2, false>, lane_tiles::scan_run<Avx2, true>,
    Avx2Int::kLanes, lane_tiles::real_tile<Avx2Int, 6, false>};

}  // namespace f90::matrix

#pragma GCC pop_options
