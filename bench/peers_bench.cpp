// The reductions side by side with gfortran -m32 -O2's own intrinsics
// (gfortran_reductions.f90) on the same operands, at 4 KiB, 256 KiB and
// 32 MiB of source: BM_peer_<row>/f90/<bytes> against
// BM_peer_<row>/gfortran/<bytes>, and both against BM_reference_memchr at
// the same size (a read-only scan of as many bytes). Rank-2 operands are
// near-square (matrix_of); DOT_PRODUCT's size counts both operands.
// Everything runs under the library's control word (0x127f).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "control_word.h"
#include "descriptor_builder.h"
#include "f90/dotprod.h"
#include "f90/f90.h"
#include "memory_sizes.h"

#ifdef F90_BENCH_GFORTRAN
extern "C" {
// These are the gfortran-compiled peers: element count or extents first, then plain arrays; the
// rank-2 forms write into a caller-supplied result r.
int32_t gf_sum_i4(int32_t n, const int32_t* a);
void gf_sum_i4_dim1(int32_t m, int32_t n, const int32_t* a, int32_t* r);
void gf_sum_i4_dim2(int32_t m, int32_t n, const int32_t* a, int32_t* r);
void gf_sum_r8_dim1(int32_t m, int32_t n, const double* a, double* r);
void gf_sum_r8_dim2(int32_t m, int32_t n, const double* a, double* r);
int32_t gf_dot_i4(int32_t n, const int32_t* a, const int32_t* b);
int32_t gf_maxval_i4(int32_t n, const int32_t* a);
int32_t gf_minloc_r8(int32_t n, const double* a);
int32_t gf_count_l4(int32_t n, const int32_t* m);
int32_t gf_any_l4(int32_t n, const int32_t* m);
}
#endif

namespace {

using f90test::ElemType;
using f90test::TestArray;

// Source sizes of 4096, 262,144 and 33,554,432 bytes, passed as range(0) to every benchmark below.
void sizes(benchmark::internal::Benchmark* b) { b->Arg(4 << 10)->Arg(256 << 10)->Arg(32 << 20); }

// The operands of one size: a contiguous array of `bytes` bytes, its
// elements also as a plain vector for gfortran.
template <class T>
struct Operand {
  // v holds bytes / sizeof(T) elements, for example 1024 INTEGER*4 at 4 KiB. The descriptor array
  // a is shaped by extents alone.
  std::vector<T> v;
  TestArray a;
  Operand(int64_t bytes, std::vector<int32_t> extents, unsigned seed, int mod)
      : v(bytes / sizeof(T)), a(type(), extents) {
    std::mt19937 bits(seed);
    // Values are bits() % mod shifted down by mod / 2, so mod = 1000 gives integers in [-500,
    // 499]; for double they are the same integers converted.
    for (auto& x : v) x = static_cast<T>(static_cast<int32_t>(bits() % mod) - mod / 2);
    // Each element of v is copied into the descriptor array in linear order, so both forms hold
    // the same values.
    for (size_t k = 0; k < v.size(); ++k) a.set_linear<T>(static_cast<int64_t>(k), v[k]);
  }
  static ElemType type() {
    // An 8-byte T is taken as REAL*8 and any other T as INTEGER*4; only double and int32_t are
    // used here.
    return sizeof(T) == 8 ? ElemType::real(8) : ElemType::integer(4);
  }
};

template <class F>
void timed(benchmark::State& state, F&& f) {
  // The timing loop runs inside under_cw, so the control word is set for every timed call and not
  // for the operand setup.
  f90test::under_cw(f90test::kCwLibrary, [&] {
    for (auto _ : state) {
      f();
      benchmark::ClobberMemory();
    }
  });
  // Bytes are the source size in range(0) per iteration, whatever the operand count, so
  // DOT_PRODUCT's two halves add up to that size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// ---- SUM of a whole INTEGER*4 array --------------------------------------
void BM_peer_sum0_i4_f90(benchmark::State& state) {
  // One element per 4 bytes, values from seed 1 with mod 2^20; the gfortran form uses the same
  // seed and mod, so both sum the same numbers.
  Operand<int32_t> x(state.range(0), {static_cast<int32_t>(state.range(0) / 4)}, 1, 1 << 20);
  timed(state, [&] { benchmark::DoNotOptimize(_SUM0_I4(x.a.desc(), nullptr, nullptr)); });
}
BENCHMARK(BM_peer_sum0_i4_f90)->Name("BM_peer_sum0_i4/f90")->Apply(sizes);

// ---- SUM along DIM=1 and DIM=2, INTEGER*4 and REAL*8 ----------------------
template <class T, class Entry>
void along_f90(benchmark::State& state, Entry fn, int32_t dim) {
  const auto s = f90bench::matrix_of(state.range(0), sizeof(T));
  Operand<T> x(state.range(0), {s.m, s.n}, 2, 1000);
  // The result has one element per column (s.n) for DIM = 1 and one per row (s.m) for DIM = 2.
  TestArray r(Operand<T>::type(), {dim == 1 ? s.n : s.m});
  // dim is passed by address and the final argument is null.
  timed(state, [&] { fn(r.desc(), x.a.desc(), &dim, nullptr); });
}
void BM_peer_sum_i4_dim1_f90(benchmark::State& state) { along_f90<int32_t>(state, _SUM_I4, 1); }
void BM_peer_sum_i4_dim2_f90(benchmark::State& state) { along_f90<int32_t>(state, _SUM_I4, 2); }
void BM_peer_sum_r8_dim1_f90(benchmark::State& state) { along_f90<double>(state, _SUM_S, 1); }
void BM_peer_sum_r8_dim2_f90(benchmark::State& state) { along_f90<double>(state, _SUM_S, 2); }
BENCHMARK(BM_peer_sum_i4_dim1_f90)->Name("BM_peer_sum_i4_dim1/f90")->Apply(sizes);
BENCHMARK(BM_peer_sum_i4_dim2_f90)->Name("BM_peer_sum_i4_dim2/f90")->Apply(sizes);
BENCHMARK(BM_peer_sum_r8_dim1_f90)->Name("BM_peer_sum_r8_dim1/f90")->Apply(sizes);
BENCHMARK(BM_peer_sum_r8_dim2_f90)->Name("BM_peer_sum_r8_dim2/f90")->Apply(sizes);

// ---- DOT_PRODUCT of two INTEGER*4 vectors ------------------------------------
void BM_peer_dot_i4_f90(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0) / 8);
  // Each operand gets half the bytes, and n = bytes / 8 is its element count: at 4 KiB, two
  // operands of 2048 bytes, 512 elements each.
  Operand<int32_t> a(state.range(0) / 2, {n}, 3, 1 << 16), b(state.range(0) / 2, {n}, 4, 1 << 16);
  timed(state, [&] { benchmark::DoNotOptimize(MX_DOT_I4I4(a.a.desc(), b.a.desc())); });
}
BENCHMARK(BM_peer_dot_i4_f90)->Name("BM_peer_dot_i4/f90")->Apply(sizes);

// ---- MAXVAL, MINLOC, COUNT, ANY --------------------------------------------------
void BM_peer_maxval_i4_f90(benchmark::State& state) {
  Operand<int32_t> x(state.range(0), {static_cast<int32_t>(state.range(0) / 4)}, 5, 1 << 30);
  timed(state, [&] { benchmark::DoNotOptimize(_MAXVAL0_I4(x.a.desc(), nullptr, nullptr)); });
}
BENCHMARK(BM_peer_maxval_i4_f90)->Name("BM_peer_maxval_i4/f90")->Apply(sizes);

void BM_peer_minloc_r8_f90(benchmark::State& state) {
  Operand<double> x(state.range(0), {static_cast<int32_t>(state.range(0) / 8)}, 6, 1 << 30);
  // The result is a rank-1, one-element INTEGER*4 array, one location for the rank-1 source.
  TestArray r(ElemType::integer(4), {1});
  timed(state, [&] { _MINLOC_S(r.desc(), x.a.desc(), nullptr); });
}
BENCHMARK(BM_peer_minloc_r8_f90)->Name("BM_peer_minloc_r8/f90")->Apply(sizes);

// LOGICAL*4 operands, one in three true (COUNT) or all false (ANY reads
// every element).
struct Truths {
  std::vector<int32_t> v;
  TestArray a;
  Truths(int64_t bytes, bool some) : v(bytes / 4), a(ElemType::logical(4), {static_cast<int32_t>(bytes / 4)}) {
    for (size_t k = 0; k < v.size(); ++k) {
      // With some set, elements 0, 3, 6 and so on are true, and v and the descriptor array hold
      // the same values.
      v[k] = some && k % 3 == 0 ? 1 : 0;
      a.set_linear<int32_t>(static_cast<int64_t>(k), v[k]);
    }
  }
};
void BM_peer_count_l4_f90(benchmark::State& state) {
  Truths m(state.range(0), true);
  timed(state, [&] { benchmark::DoNotOptimize(_COUNT0_4(m.a.desc(), nullptr)); });
}
void BM_peer_any_l4_f90(benchmark::State& state) {
  Truths m(state.range(0), false);
  timed(state, [&] { benchmark::DoNotOptimize(_ANY0_4(m.a.desc(), nullptr)); });
}
BENCHMARK(BM_peer_count_l4_f90)->Name("BM_peer_count_l4/f90")->Apply(sizes);
BENCHMARK(BM_peer_any_l4_f90)->Name("BM_peer_any_l4/f90")->Apply(sizes);

#ifdef F90_BENCH_GFORTRAN
void BM_peer_sum0_i4_gf(benchmark::State& state) {
  // The descriptor extents are {1} because the gfortran call reads the plain vector v; n comes
  // from v.size(), so it matches the element count of the f90 form.
  Operand<int32_t> x(state.range(0), {1}, 1, 1 << 20);
  const int32_t n = static_cast<int32_t>(x.v.size());
  timed(state, [&] { benchmark::DoNotOptimize(gf_sum_i4(n, x.v.data())); });
}
BENCHMARK(BM_peer_sum0_i4_gf)->Name("BM_peer_sum0_i4/gfortran")->Apply(sizes);

template <class T, class Fn>
void along_gf(benchmark::State& state, Fn fn, int32_t dim) {
  const auto s = f90bench::matrix_of(state.range(0), sizeof(T));
  // The same matrix_of shape, seed 2 and mod 1000 as along_f90, so gfortran reduces the same m x n
  // values into a result of the same length.
  Operand<T> x(state.range(0), {1}, 2, 1000);
  std::vector<T> r(dim == 1 ? s.n : s.m);
  timed(state, [&] { fn(s.m, s.n, x.v.data(), r.data()); });
}
void BM_peer_sum_i4_dim1_gf(benchmark::State& state) { along_gf<int32_t>(state, gf_sum_i4_dim1, 1); }
void BM_peer_sum_i4_dim2_gf(benchmark::State& state) { along_gf<int32_t>(state, gf_sum_i4_dim2, 2); }
void BM_peer_sum_r8_dim1_gf(benchmark::State& state) { along_gf<double>(state, gf_sum_r8_dim1, 1); }
void BM_peer_sum_r8_dim2_gf(benchmark::State& state) { along_gf<double>(state, gf_sum_r8_dim2, 2); }
BENCHMARK(BM_peer_sum_i4_dim1_gf)->Name("BM_peer_sum_i4_dim1/gfortran")->Apply(sizes);
BENCHMARK(BM_peer_sum_i4_dim2_gf)->Name("BM_peer_sum_i4_dim2/gfortran")->Apply(sizes);
BENCHMARK(BM_peer_sum_r8_dim1_gf)->Name("BM_peer_sum_r8_dim1/gfortran")->Apply(sizes);
BENCHMARK(BM_peer_sum_r8_dim2_gf)->Name("BM_peer_sum_r8_dim2/gfortran")->Apply(sizes);

void BM_peer_dot_i4_gf(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0) / 8);
  // Same halving and the same seeds 3 and 4 as the f90 form, so n = bytes / 8 elements per
  // operand.
  Operand<int32_t> a(state.range(0) / 2, {1}, 3, 1 << 16), b(state.range(0) / 2, {1}, 4, 1 << 16);
  timed(state, [&] { benchmark::DoNotOptimize(gf_dot_i4(n, a.v.data(), b.v.data())); });
}
BENCHMARK(BM_peer_dot_i4_gf)->Name("BM_peer_dot_i4/gfortran")->Apply(sizes);

void BM_peer_maxval_i4_gf(benchmark::State& state) {
  // Seed 5 and mod 2^30, as in BM_peer_maxval_i4_f90.
  Operand<int32_t> x(state.range(0), {1}, 5, 1 << 30);
  const int32_t n = static_cast<int32_t>(x.v.size());
  timed(state, [&] { benchmark::DoNotOptimize(gf_maxval_i4(n, x.v.data())); });
}
BENCHMARK(BM_peer_maxval_i4_gf)->Name("BM_peer_maxval_i4/gfortran")->Apply(sizes);

void BM_peer_minloc_r8_gf(benchmark::State& state) {
  // Seed 6 with bytes / 8 doubles, as in BM_peer_minloc_r8_f90.
  Operand<double> x(state.range(0), {1}, 6, 1 << 30);
  const int32_t n = static_cast<int32_t>(x.v.size());
  timed(state, [&] { benchmark::DoNotOptimize(gf_minloc_r8(n, x.v.data())); });
}
BENCHMARK(BM_peer_minloc_r8_gf)->Name("BM_peer_minloc_r8/gfortran")->Apply(sizes);

void BM_peer_count_l4_gf(benchmark::State& state) {
  Truths m(state.range(0), true);
  const int32_t n = static_cast<int32_t>(m.v.size());
  timed(state, [&] { benchmark::DoNotOptimize(gf_count_l4(n, m.v.data())); });
}
void BM_peer_any_l4_gf(benchmark::State& state) {
  Truths m(state.range(0), false);
  const int32_t n = static_cast<int32_t>(m.v.size());
  timed(state, [&] { benchmark::DoNotOptimize(gf_any_l4(n, m.v.data())); });
}
BENCHMARK(BM_peer_count_l4_gf)->Name("BM_peer_count_l4/gfortran")->Apply(sizes);
BENCHMARK(BM_peer_any_l4_gf)->Name("BM_peer_any_l4/gfortran")->Apply(sizes);
#endif

}  // namespace
