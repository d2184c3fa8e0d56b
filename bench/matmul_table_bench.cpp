// The MATMUL table: _MATMUL_SS, _MATMUL_S4S4, _MATMUL_CC, _MATMUL_C4C4 and
// _MATMUL_I4I4 on contiguous N x N operands (small integers / 8; small
// integers for INTEGER*4), N = 250, 1000 and 2000, under the control words
// 0x127f and 0x037f, called through descriptors with a caller-supplied
// result as compiled code calls them; and, when the build found gfortran
// -m32, gfortran -O2's MATMUL of the same arrays measured in the same run.
//
// Counters: FLOP (2 N^3 operations a product, 8 N^3 for complex ones;
// integer operations for INTEGER*4); `gfortran`, the rate of gfortran's
// MATMUL on the same operands (the best of a few calls made just before;
// CPU time, as the benchmark's own rates);
// `ratio`, ours over gfortran's; `x87_limit`, ours over the x87
// multiply-add limit (matmul_limits.h). N = 2000 runs one iteration:
//   build/bench/f90bench --benchmark_filter=BM_MATMUL_table
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "f90/descriptor.h"
#include "f90/matmul.h"
#include "matmul_limits.h"
#include "x87.h"

#if defined(F90_BENCH_GFORTRAN)
extern "C" {
void gf_matmul_r8(int32_t n, const void* a, const void* b, void* c);
void gf_matmul_r4(int32_t n, const void* a, const void* b, void* c);
void gf_matmul_c8(int32_t n, const void* a, const void* b, void* c);
void gf_matmul_c4(int32_t n, const void* a, const void* b, void* c);
void gf_matmul_i4(int32_t n, const void* a, const void* b, void* c);
}
#endif

namespace {

using Gfortran = void(int32_t, const void*, const void*, void*);

enum class Elem { r8, r4, c16, c8, i4 };

struct Entry {
  F90MatmulDriver* ours;
  Gfortran* gfortran;
  Elem elem;
  uint32_t code, bits;
  double ops_per_term;
};

// One entry's operands: N x N elements of `bits` bits, A and B filled with
// values in [-99, 99] (/ 8 for real and complex parts).
struct Operands {
  std::vector<uint32_t> a, b, c;
  Operands(const Entry& e, int32_t n) {
    const size_t words = size_t(n) * n * (e.bits / 32);
    a.resize(words), b.resize(words), c.resize(words);
    fill(e.elem, a, 1), fill(e.elem, b, 2);
  }
  static void fill(Elem elem, std::vector<uint32_t>& v, uint32_t seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> u(-99, 99);
    switch (elem) {
      case Elem::r8: case Elem::c16:
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
          const double x = u(gen) / 8.0;
          std::memcpy(&v[i], &x, 8);
        }
        break;
      case Elem::r4: case Elem::c8:
        for (auto& w : v) {
          const float x = static_cast<float>(u(gen)) / 8.0f;
          std::memcpy(&w, &x, 4);
        }
        break;
      case Elem::i4:
        for (auto& w : v) w = static_cast<uint32_t>(u(gen));
        break;
    }
  }
};

F90ArrayDescriptor square(void* base, const Entry& e, int32_t n) {
  const int32_t unit = static_cast<int32_t>(e.bits / 32);
  return {base, e.bits, f90_flags(2, 1, F90_OBJ_PLAIN), f90_type_word(e.code, e.bits, 0, 0),
          nullptr, 0, {{1, n, unit}, {1, n, unit * n}}};
}

// This thread's CPU time, the clock the benchmark's rates use too (the
// machine may be shared: wall time would count other programs' turns).
double cpu_seconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

#if defined(F90_BENCH_GFORTRAN)
// gfortran's rate on these operands: the best of three calls (two at
// N = 2000), under 0x127f; cached per entry and N.
double gfortran_rate(const Entry& e, int32_t n, Operands& d) {
  static std::map<std::pair<const void*, int32_t>, double> cache;
  const auto key = std::make_pair(reinterpret_cast<const void*>(e.gfortran), n);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const uint16_t saved = x87::get_cw();
  x87::set_cw(x87::CW_NEAREST_DOUBLE);
  double best = 1e30;
  for (int rep = 0; rep < (n >= 2000 ? 2 : 3); ++rep) {
    const double t0 = cpu_seconds();
    e.gfortran(n, d.a.data(), d.b.data(), d.c.data());
    best = std::min(best, cpu_seconds() - t0);
  }
  x87::set_cw(saved);
  return cache[key] = e.ops_per_term * n * double(n) * n / best;
}
#endif

void BM_MATMUL_table(benchmark::State& state, Entry e) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const uint16_t cw = static_cast<uint16_t>(state.range(1));
  Operands d(e, n);
  F90ArrayDescriptor a = square(d.a.data(), e, n), b = square(d.b.data(), e, n),
                  c = square(d.c.data(), e, n);
#if defined(F90_BENCH_GFORTRAN)
  const double theirs = gfortran_rate(e, n, d);
#endif
  const uint16_t saved = x87::get_cw();
  x87::set_cw(cw);
  for (auto _ : state) {
    e.ours(&c, &a, &b, nullptr);
    benchmark::ClobberMemory();
  }
  x87::set_cw(saved);
  const double ops = e.ops_per_term * n * double(n) * n * double(state.iterations());
  state.counters["FLOP"] = benchmark::Counter(ops, benchmark::Counter::kIsRate);  // "12.3G/s"
  if (e.elem != Elem::i4)
    state.counters["x87_limit"] =
        benchmark::Counter(ops / f90bench::x87_peak(), benchmark::Counter::kIsRate);
#if defined(F90_BENCH_GFORTRAN)
  state.counters["gfortran"] = theirs;  // "12.3G"
  state.counters["ratio"] =
      benchmark::Counter(ops / theirs, benchmark::Counter::kIsRate);
#endif
}

#if defined(F90_BENCH_GFORTRAN)
#define F90_GF(fn) fn
#else
#define F90_GF(fn) nullptr
#endif

const Entry kSS{_MATMUL_SS, F90_GF(gf_matmul_r8), Elem::r8, F90_TYPE_REAL, 64, 2.0};
const Entry kS4S4{_MATMUL_S4S4, F90_GF(gf_matmul_r4), Elem::r4, F90_TYPE_REAL, 32, 2.0};
const Entry kCC{_MATMUL_CC, F90_GF(gf_matmul_c8), Elem::c16, F90_TYPE_COMPLEX, 128, 8.0};
const Entry kC4C4{_MATMUL_C4C4, F90_GF(gf_matmul_c4), Elem::c8, F90_TYPE_COMPLEX, 64, 8.0};
const Entry kI4I4{_MATMUL_I4I4, F90_GF(gf_matmul_i4), Elem::i4, F90_TYPE_INTEGER, 32, 2.0};
#undef F90_GF

// One iteration at N = 2000 (a second or more), a few below.
void table_small(benchmark::internal::Benchmark* b) {
  for (int cw : {0x127f, 0x037f})
    for (int n : {250, 1000}) b->Args({n, cw});
  b->ArgNames({"n", "cw"})->Unit(benchmark::kMillisecond)->MinTime(0.3);
}
void table_large(benchmark::internal::Benchmark* b) {
  for (int cw : {0x127f, 0x037f}) b->Args({2000, cw});
  b->ArgNames({"n", "cw"})->Unit(benchmark::kMillisecond)->Iterations(1);
}

#define F90_TABLE_ROW(entry, name)                                                      \
  BENCHMARK_CAPTURE(BM_MATMUL_table, name, entry)->Apply(table_small);                  \
  BENCHMARK_CAPTURE(BM_MATMUL_table, name, entry)->Apply(table_large)
F90_TABLE_ROW(kSS, _MATMUL_SS);
F90_TABLE_ROW(kS4S4, _MATMUL_S4S4);
F90_TABLE_ROW(kCC, _MATMUL_CC);
F90_TABLE_ROW(kC4C4, _MATMUL_C4C4);
F90_TABLE_ROW(kI4I4, _MATMUL_I4I4);
#undef F90_TABLE_ROW

}  // namespace
