// REAL*8, REAL*4, COMPLEX*16 and COMPLEX*8 products in lanes of doubles
// where they are proven to give the x87's bits (the proof is in
// matrix/lanes.cpp), and the table of micro-kernels per instruction set.
#pragma once

#include <cstdint>

#include "cpu.h"
#include "matrix/kernel.h"

namespace f90::matrix {

// The element kind of A, B and C of a lane product (all three the same).
enum class LaneElem : uint8_t { real8, real4, complex16, complex8 };

// True when the product g, under x87 control word cw, may run in lanes with
// the x87's bits: a lane instruction set, 53-bit precision, operands scanned
// in range, and enough work to pay for the scan and the packing.
bool lanes_exact(const GemmCall& g, LaneElem e, uint16_t cw);

// Runs g in the lanes, in the rounding mode of cw (the caller's MXCSR is
// restored). Only after lanes_exact(g, e, cw). False when the work areas
// could not be had: nothing is stored then, and the caller runs the x87
// kernel.
bool lanes_gemm(const GemmCall& g, LaneElem e, uint16_t cw);

// INTEGER*1/2/4 products (C of A's kind, B of A's kind or a narrower one)
// in lanes of 32-bit integers: wrapping sums give the same bits in any
// order. False when the CPU has no integer lanes (AVX2 and up) or the
// product is too small to pay for packing: the caller runs its own kernel.
template <class TA, class TB>
bool int_lanes_gemm(const GemmCall& g);

// One micro-kernel (matrix/lane_tiles.h): kc terms of a packed block of A
// and of B into one micro-tile of running values in w.
using LaneTile = void (*)(int32_t kc, const double* a, const double* b, double* w, bool first);

// The operand scan of one contiguous run of REAL*8 or REAL*4 parts: the
// largest magnitude, the smallest nonzero one (+Inf when all are zero) and
// whether a NaN was seen, merged into r.
struct RunScan {
  double largest, smallest;
  bool nan;
};
using LaneScan = void (*)(uintptr_t p, int32_t count, RunScan& r);
// The integer micro-kernel: as LaneTile, 32-bit wrapping arithmetic.
using IntTile = void (*)(int32_t kc, const int32_t* a, const int32_t* b, int32_t* w, bool first);

// The micro-kernels of one instruction set: a real and a complex micro-tile
// of rows x cols elements, each with and without the REAL*4 rounding after
// every term; the scan of runs of REAL*8 and of REAL*4 parts; and an
// integer micro-tile of int_rows x real_cols elements (null: none).
struct LaneKernels {
  cpu::Isa isa;
  int32_t rows, real_cols, complex_cols;
  LaneTile real, real_rounded, complex, complex_rounded;
  LaneScan scan8, scan4;
  int32_t int_rows;
  IntTile integer;
};

extern const LaneKernels kLanesSse2;    // matrix/gemm_sse2.cpp
extern const LaneKernels kLanesAvx2;    // matrix/gemm_avx2.cpp
extern const LaneKernels kLanesAvx512;  // matrix/gemm_avx512.cpp

}  // namespace f90::matrix
