// GEMM kernels of the integer kinds. C has the kind of A, the wider operand.
//
// INTEGER*4/2/1: elements sign-extended to 32 bits, products and sums in
// wrapping 32-bit arithmetic, C stored cut to its width: every C(i,j) is the
// exact sum modulo 2^width, read as signed. INTEGER*8: B sign-extended to 64
// bits, each product the low 64 bits of the two's-complement product, sums
// modulo 2^64. Wrapping arithmetic gives the same bits in any order, so the
// loop-order rule only decides how memory is walked.
#include "matrix/gemm_loops.h"
#include "matrix/gemm_terms.h"
#include "matrix/kernels.h"
#include "matrix/lanes.h"

using namespace f90::matrix;

namespace {

// INTEGER*1/2/4: lanes of 32-bit integers where the CPU has them
// (matrix/lanes.cpp), else the plain loops.
template <class TA, class TB>
void small_int_gemm(const GemmCall& g) {
  if (!int_lanes_gemm<TA, TB>(g)) gemm<IntegerKind<TA, TB>>(g);
}

}  // namespace

void i4gemmx(F90_GEMM_PARAMS) { small_int_gemm<int32_t, int32_t>(F90_GEMM_READ); }
void i4i2gemmx(F90_GEMM_PARAMS) { small_int_gemm<int32_t, int16_t>(F90_GEMM_READ); }
void i4i1gemmx(F90_GEMM_PARAMS) { small_int_gemm<int32_t, int8_t>(F90_GEMM_READ); }
void i2gemmx(F90_GEMM_PARAMS) { small_int_gemm<int16_t, int16_t>(F90_GEMM_READ); }
void i2i1gemmx(F90_GEMM_PARAMS) { small_int_gemm<int16_t, int8_t>(F90_GEMM_READ); }
void i1gemmx(F90_GEMM_PARAMS) { small_int_gemm<int8_t, int8_t>(F90_GEMM_READ); }
void jgemmx(F90_GEMM_PARAMS) { gemm<Integer8Kind<int64_t>>(F90_GEMM_READ); }
void ji4gemmx(F90_GEMM_PARAMS) { gemm<Integer8Kind<int32_t>>(F90_GEMM_READ); }
void ji2gemmx(F90_GEMM_PARAMS) { gemm<Integer8Kind<int16_t>>(F90_GEMM_READ); }
void ji1gemmx(F90_GEMM_PARAMS) { gemm<Integer8Kind<int8_t>>(F90_GEMM_READ); }
