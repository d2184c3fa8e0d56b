// What the MATMUL driver spends around its kernel on a caller's result, at
// N = 2 (where the driver's fixed work shows) and N = 250: the driver on a
// separate result against the kernel called directly on the same storage
// (the difference is _premult, the result checks and the overlap test), and
// the driver on a result that is operand A's own storage (the product formed
// in a temporary and copied back). Items are terms (N^3); compare items/s.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "f90/descriptor.h"
#include "f90/matmul.h"

namespace {

F90ArrayDescriptor square(void* base, int32_t n) {
  return {base, 64, f90_flags(2, 1, F90_OBJ_PLAIN), f90_type_word(F90_TYPE_REAL, 64, 0, 0),
          nullptr, 0, {{1, n, 2}, {1, n, 2 * n}}};
}

struct Operands {
  int32_t n;
  std::vector<double> a, b, c;
  explicit Operands(int32_t size)
      : n(size), a(static_cast<size_t>(size) * size), b(a.size()), c(a.size()) {
    // Every element of B is 1/N, so that C = A.B into A's storage keeps A's
    // values bounded over the iterations (row means); no element of B is
    // zero, so the kernel does all N^3 terms.
    for (size_t k = 0; k < a.size(); ++k) {
      a[k] = static_cast<double>(k % 7) - 3;
      b[k] = 1.0 / size;
    }
  }
};

void terms(benchmark::State& state, int64_t n) { state.SetItemsProcessed(state.iterations() * n * n * n); }

void BM_MATMUL_SS_result_kernel(benchmark::State& state) {
  Operands d(static_cast<int32_t>(state.range(0)));
  const int32_t one = 1;
  for (auto _ : state) {
    _SGEMMX(&d.n, &d.n, &d.n, d.a.data(), &one, &d.n, d.b.data(), &one, &d.n, d.c.data(), &one, &d.n);
    benchmark::ClobberMemory();
  }
  terms(state, d.n);
}

// The driver on a separate result, or (into_a) on A's own storage.
void BM_MATMUL_SS_result(benchmark::State& state, bool into_a) {
  Operands d(static_cast<int32_t>(state.range(0)));
  F90ArrayDescriptor a = square(d.a.data(), d.n), b = square(d.b.data(), d.n),
                  c = square(into_a ? d.a.data() : d.c.data(), d.n);
  for (auto _ : state) {
    _MATMUL_SS(&c, &a, &b, nullptr);
    benchmark::ClobberMemory();
  }
  terms(state, d.n);
}

BENCHMARK(BM_MATMUL_SS_result_kernel)->Arg(2)->Arg(250);
BENCHMARK_CAPTURE(BM_MATMUL_SS_result, separate, false)->Arg(2)->Arg(250);
BENCHMARK_CAPTURE(BM_MATMUL_SS_result, is_A, true)->Arg(2)->Arg(250);

}  // namespace
