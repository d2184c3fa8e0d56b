// GEMM kernels of COMPLEX*16 and COMPLEX*8, x87 arithmetic, no conjugation.
//
// Inner-product order: the real sum gains ar*br - ai*bi and the imaginary
// sum ar*bi + ai*br, both in x87 registers, stored (real part first) once.
// Column order: re = (ar*br - ai*bi) + C.re and im = (ai*br + ar*bi) + C.im,
// each rounded at its store; a B element is skipped when neither part
// compares ordered and unequal with zero.
#include "matrix/gemm_loops.h"
#include "matrix/gemm_terms.h"
#include "matrix/kernels.h"
#include "matrix/lanes.h"
#include "x87.h"

using namespace f90::matrix;

// Both take lanes of doubles where they give the same bits
// (matrix/lanes.cpp).
void cgemmx(F90_GEMM_PARAMS) {
  const GemmCall g = F90_GEMM_READ;
  const uint16_t cw = x87::get_cw();
  if (!lanes_exact(g, LaneElem::complex16, cw) || !lanes_gemm(g, LaneElem::complex16, cw))
    gemm<ComplexKind<double>>(g);
}
void c4gemmx(F90_GEMM_PARAMS) {
  const GemmCall g = F90_GEMM_READ;
  const uint16_t cw = x87::get_cw();
  if (!lanes_exact(g, LaneElem::complex8, cw) || !lanes_gemm(g, LaneElem::complex8, cw))
    gemm<ComplexKind<float>>(g);
}
