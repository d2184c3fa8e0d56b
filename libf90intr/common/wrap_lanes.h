// Lanes for wrap-around integer and LOGICAL work: the sums and products of
// SUM and PRODUCT, the integer and LOGICAL dot products.
//
// Every kernel reads contiguous elements and computes modulo 2^(8 * width)
// in lanes of the element's own width. That is all the callers keep:
// INTEGER*1/2/4 sums and products are defined modulo 2^32 and cut to the
// element's width, and reduction modulo 2^k commutes with addition and
// multiplication, so the low k bits of a 32-bit wrapping sum are the sum
// modulo 2^k of the terms. Wrapping addition and multiplication are
// associative and commutative, so the lanes may take the terms in any
// order and any grouping: the result is the bits of the element loop.
//
// A row of kernels per instruction set (wrap_lanes_sse2.cpp,
// wrap_lanes_avx2.cpp, wrap_lanes_avx512.cpp; the bodies are written once in
// wrap_lanes_kernels.h), chosen by cpu::isa(). At Isa::scalar there is no
// row (wrap_lanes() is null) and the callers run their element loops, which
// are the reference paths.
#pragma once

#include <cstddef>
#include <cstdint>

namespace f90::wrap {

// Index of an element width in the tables: 1, 2, 4, 8 bytes -> 0, 1, 2, 3.
constexpr int width_index(uint32_t bytes) { return bytes == 1 ? 0 : bytes == 2 ? 1 : bytes == 4 ? 2 : 3; }

struct Lanes {
  // Sum (product) of p[0..n), modulo 2^(8 * width), zero-extended. Products
  // for widths 1, 2 and 4 only.
  uint64_t (*sum[4])(const char* p, int32_t n);
  uint64_t (*product[3])(const char* p, int32_t n);
  // Sum of the elements p[i] whose LOGICAL m[i], of the element's own width,
  // is non-zero (widths 1, 2, 4).
  uint64_t (*masked_sum[3])(const char* p, const char* m, int32_t n);
  // Rows into column accumulators: for each of `rows` rows, k rows of
  // `step` bytes apart from p, acc[j] = acc[j] + row[j] (product: *) for
  // j < n, modulo 2^(8 * width); acc holds n elements of the width.
  void (*sum_rows[4])(char* acc, const char* p, ptrdiff_t step, int32_t rows, int32_t n);
  void (*product_rows[3])(char* acc, const char* p, ptrdiff_t step, int32_t rows, int32_t n);
  // Sum of a[i] * b[i], modulo 2^(8 * width), for two operands of one width
  // (1, 2, 4).
  uint64_t (*dot[3])(const char* a, const char* b, int32_t n);
  // OR of a[i] AND b[i] over whole elements of one width (1, 2, 4, 8).
  uint64_t (*or_of_ands[4])(const char* a, const char* b, int32_t n);
};

// The rows (null where the CPU lacks the instruction set).
extern const Lanes kLanesSse2;
extern const Lanes kLanesAvx2;
extern const Lanes kLanesAvx512;

// The row for the level in force (cpu::isa()); null at Isa::scalar.
const Lanes* wrap_lanes();

// Tuning: where the lanes start to pay.
struct Tuning {
  // Contiguous runs shorter than this stay in the element loops (under one
  // AVX-512 vector and its tail). bench/peers_bench.cpp:
  // BM_peer_sum_i4_dim1/f90/4096 (32 x 32, lines of 32 through the lanes):
  // 2.3x the element loop, 1.06x gfortran; shorter runs not measured apart.
  int32_t min_run;
  // Lines along DIM summed a block at a time: at most this many bytes of
  // column accumulators, so a block's row is read in runs of up to 16 KiB.
  // bench/peers_bench.cpp: BM_peer_sum_i4_dim2/f90: 7.6x the former walk at
  // 256 KiB, 4.5x at 32 MiB; 8 and 32 KiB not measured apart.
  int32_t block_bytes;
};
inline constexpr Tuning kTuning{24, 16 << 10};

}  // namespace f90::wrap
