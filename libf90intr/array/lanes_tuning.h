// The tuning of the search lanes (lanes_*.cpp), in one table: each value,
// the benchmark that set it (bench/..., as run by build/bench/f90bench) and
// what it measured there, on the 8-core AVX-512 Xeon the library is tuned
// on (rates from CPU time, pinned to one core, with the reference of the
// same run). Results never depend on these values, only the speed does (a bound
// that a result needs is a static_assert beside the kernel, not a row here).
// Change a row only with a new figure from the benchmark it names.
#pragma once

#include <cstdint>

namespace f90::lanes::kernels {

// Rows a chunk of the column kernels: each vector of current values is
// loaded and stored once a chunk, and a chunk's rows are read as that many
// ascending streams.
//   bench/location_bench.cpp: BM_maxloc_i4_dim2_sizes: 8 rows: 0.89-1.12
//   of BM_reference_memchr's rate from 64 KiB to 4 MiB (one run).
inline constexpr int32_t kRows = 8;

// How far ahead a location search asks for the row it reads next, for rows
// of 4- and 8-byte elements (1- and 2-byte rows ask for the row of the next
// chunk, into L2).
//   bench/location_bench.cpp: BM_maxloc_i4_dim2_sizes: 2 KiB ahead, into L1;
//   4 KiB and more ahead was slower again, 2 KiB did little for 1- and
//   2-byte kinds from L3 and memory.
inline constexpr int32_t kLocationAheadBytes = 2048;

// The largest block (rows x row step) a location search takes through the
// 64-byte lanes, by element size; larger ones keep the 32-byte lanes.
//   bench/location_bench.cpp: BM_location_dim2_kinds: 8-byte elements a
//   quarter faster in 64-byte lanes up to 16 MiB (from L3), a quarter slower
//   at 64 MiB; 1- to 4-byte kinds slower from 16 MiB up.
inline constexpr int64_t kWideLocationBytes8 = int64_t{16} << 20;
inline constexpr int64_t kWideLocationBytes = int64_t{8} << 20;

// Whether LOGICAL*1 column counts take the 64-byte lanes.
//   bench/reductions_bench.cpp: BM_count_l1_dim2_sizes: 64-byte lanes 0.42-0.55
//   of memchr's rate from 256 KiB to 64 MiB, 32-byte ones 0.58-0.68: no.
//   (BM_count_l2_dim2_sizes: LOGICAL*2 0.69-1.12 in 64-byte lanes against
//   0.73-0.85: they take them.)
inline constexpr bool kWideCountsOfBytes = false;

// Vectors a step of the column counts (independent sums).
//   bench/reductions_bench.cpp: BM_count_l4_dim2_sizes: one vector 10%
//   slower in cache in 64-byte lanes, as fast from memory: 2.
inline constexpr int kCountVectors = 2;

// How far ahead the column counts (32- and 64-byte lanes) ask for each row,
// one request a line: the rows cross a page every 4 KiB, where the
// hardware's prefetchers start afresh.
//   bench/reductions_bench.cpp: BM_count_l4_dim2_sizes: 1 KiB ahead; without
//   it the loads from memory waited.
inline constexpr int32_t kCountAheadBytes = 1024;

// Where the narrow (1- and 2-byte) column sums lie: this far from their
// rows' columns modulo 4 KiB, so that a store to a sum and a load of its
// column at the same page offset do not wait on each other.
//   bench/reductions_bench.cpp: BM_count_l2_dim2_sizes: SSE2 LOGICAL*2 0.47
//   of memchr's rate with the sums placed anyhow, 0.63 at 2 KiB.
inline constexpr int32_t kNarrowSumsOffset = 2048;

// Columns a block of narrow column sums (1- and 2-byte elements; the sums
// are widened into the counts once a stretch of rows).
//   bench/reductions_bench.cpp: BM_count_l1_dim2_sizes: widening each
//   chunk's sums had moved as many bytes of counts as the chunk read; with
//   blocks of 4096 columns: 1.00-1.26 of
//   BM_reference_memchr's rate from 256 KiB to 4 MiB (one run).
inline constexpr int32_t kNarrowColumns = 4096;

// Columns a buffer of span rows of the 1- and 2-byte location searches.
//   bench/location_bench.cpp: BM_location_dim2_kinds: 4096: the 1- and 2-byte kinds
//   (kind:0, kind:1) 0.87-1.04 of BM_reference_memchr's rate from 256 KiB to
//   4 MiB (one run).
inline constexpr int32_t kSpanColumns = 4096;

// REAL*16 columns: rows a chunk, columns a pass (their seen states: 16 KiB,
// 20 with low parts) and how far ahead each row is asked for.
//   bench/reductions_bench.cpp: BM_maxval_r16_dim2_sizes: 1 KiB ahead keeps
//   the rows streaming from L2, L3 and memory; with 8 rows and 512 columns:
//   0.75-0.79 of BM_reference_memchr's rate from 64 KiB to 1 MiB, 1.07 at
//   4 MiB (one run).
inline constexpr int32_t kR16Rows = 8;
inline constexpr int32_t kR16Columns = 512;
inline constexpr int32_t kR16AheadBytes = 1024;

}  // namespace f90::lanes::kernels
