// REAL*16 and COMPLEX*32 matrix products: _DDGEMMX and _ZGEMMX on square
// column-order matrices of 100 and 200 (the column loop order), against the
// same terms formed by a plain loop that calls the exported double-double
// routines once per operation (_morvex_qmul then _morvex_qadd per REAL*16
// term; the eight calls per COMPLEX*32 term). Items are terms (M.N.K);
// compare items/s.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "f90/matmul.h"
#include "real16/real16.h"

namespace {

// One COMPLEX*32 element as two double-double parts, real part first; vectors of Z are what
// _ZGEMMX receives and what the reference loop reads by member.
struct Z {
  F90DoubleDouble re, im;
};

// Only the two specialisations below are defined, so random_matrix of any other T is declared but
// has no definition.
template <class T>
std::vector<T> random_matrix(int n, uint32_t seed);

template <>
std::vector<F90DoubleDouble> random_matrix<F90DoubleDouble>(int n, uint32_t seed) {
  // Seeding with the caller's value makes the library run and the reference run of the same N see
  // identical operands.
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> u(0.5, 2.0);
  std::vector<F90DoubleDouble> m(static_cast<size_t>(n) * n);
  for (auto& x : m) {
    const double h = u(gen);
    // The high part is uniform in [0.5, 2.0) and the low part is 2^-57 of it (about 6.9e-18 for a
    // high part of 1.0), so every element has a nonzero low part that the arithmetic must carry.
    x = {h, h * 0x1p-57};
  }
  return m;
}

template <>
std::vector<Z> random_matrix<Z>(int n, uint32_t seed) {
  // The imaginary parts use seed + 1, so with seeds 3 and 5 for A and B the four parts come from
  // seeds 3, 4, 5 and 6 and none of them repeats another.
  auto re = random_matrix<F90DoubleDouble>(n, seed), im = random_matrix<F90DoubleDouble>(n, seed + 1);
  std::vector<Z> m(re.size());
  for (size_t i = 0; i < m.size(); ++i) m[i] = {re[i], im[i]};
  return m;
}

void BM_matmul_DDGEMMX(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0)), one = 1;
  auto a = random_matrix<F90DoubleDouble>(n, 1), b = random_matrix<F90DoubleDouble>(n, 2);
  std::vector<F90DoubleDouble> c(a.size());
  for (auto _ : state) {
    // Every argument is passed by address, which is why n and one are named const locals; the same
    // n goes to every size position, so all three matrices are square n x n and packed.
    _DDGEMMX(&n, &n, &n, a.data(), &one, &n, b.data(), &one, &n, c.data(), &one, &n);
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
  // Each product forms n^3 terms: 1,000,000 at n = 100 and 8,000,000 at n = 200. int64_t{n} keeps
  // the product from overflowing 32 bits.
  state.SetItemsProcessed(state.iterations() * int64_t{n} * n * n);
}

// The column order by hand, one _morvex_qmul and one _morvex_qadd per term.
void BM_matmul_DD_reference_calls(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto a = random_matrix<F90DoubleDouble>(n, 1), b = random_matrix<F90DoubleDouble>(n, 2);
  std::vector<F90DoubleDouble> c(a.size());
  for (auto _ : state) {
    for (int j = 0; j < n; ++j) {
      // Column j of c is cleared before it is accumulated, because c still holds the previous
      // iteration's product.
      for (int i = 0; i < n; ++i) c[j * n + i] = {0.0, 0.0};
      for (int l = 0; l < n; ++l) {
        // Element (l, j) of column-major B is fetched once per l, and the inner loop then runs
        // down the contiguous columns of A and C.
        const F90DoubleDouble bv = b[j * n + l];
        for (int i = 0; i < n; ++i) {
          F90DoubleDouble p;
          _morvex_qmul(&p, a[l * n + i], bv);
          // c's element is both an input and the output of the add, so the running sum stays in
          // double-double throughout.
          _morvex_qadd(&c[j * n + i], c[j * n + i], p);
        }
      }
    }
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{n} * n * n);
}

void BM_matmul_ZGEMMX(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0)), one = 1;
  auto a = random_matrix<Z>(n, 3), b = random_matrix<Z>(n, 5);
  std::vector<Z> c(a.size());
  for (auto _ : state) {
    _ZGEMMX(&n, &n, &n, a.data(), &one, &n, b.data(), &one, &n, c.data(), &one, &n);
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{n} * n * n);
}

void BM_matmul_Z_reference_calls(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto a = random_matrix<Z>(n, 3), b = random_matrix<Z>(n, 5);
  std::vector<Z> c(a.size());
  for (auto _ : state) {
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) c[j * n + i] = {{0.0, 0.0}, {0.0, 0.0}};
      for (int l = 0; l < n; ++l) {
        const Z bv = b[j * n + l];
        for (int i = 0; i < n; ++i) {
          const Z av = a[l * n + i];
          Z& cv = c[j * n + i];
          F90DoubleDouble p1, p2, r, p3, p4, t;
          // For (ar + i ai)(br + i bi), the real part is ar br - ai bi and the imaginary part is
          // ar bi + br ai. That takes four multiplies, one subtract and three adds, eight calls
          // per term.
          _morvex_qmul(&p1, av.im, bv.im);
          _morvex_qmul(&p2, av.re, bv.re);
          _morvex_qsub(&r, p2, p1);
          _morvex_qmul(&p3, bv.re, av.im);
          _morvex_qmul(&p4, av.re, bv.im);
          _morvex_qadd(&t, p4, p3);
          _morvex_qadd(&cv.re, cv.re, r);
          _morvex_qadd(&cv.im, cv.im, t);
        }
      }
    }
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
  // Items are complex terms, as for _ZGEMMX, so the two Z rates compare directly.
  state.SetItemsProcessed(state.iterations() * int64_t{n} * n * n);
}

BENCHMARK(BM_matmul_DDGEMMX)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_matmul_DD_reference_calls)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_matmul_ZGEMMX)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_matmul_Z_reference_calls)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
