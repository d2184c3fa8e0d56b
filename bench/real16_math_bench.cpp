// REAL*16 EXP, LOG, SQRT and the power x**y, per call, against the C
// library's long double functions (64-bit x87 significand) and libquadmath's
// __float128 functions (113-bit software arithmetic) in the same run. The
// arguments cycle through a small table so that no call repeats its
// predecessor's work.
#include <benchmark/benchmark.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>

#include "f90/f90.h"
#include "entry.h"

using morvex::F90DoubleDouble;


namespace {

// kArgs must be a power of two, because run wraps the index with & (kArgs - 1).
constexpr int kArgs = 64;

struct Args {
  F90DoubleDouble dd[kArgs], dd_exp[kArgs];
  long double ld[kArgs], ld_exp[kArgs];
  __float128 q[kArgs], q_exp[kArgs];
  Args() {
    for (int i = 0; i < kArgs; ++i) {
      // The high parts step by 1.91 from 0.37, all positive, so LOG, SQRT and the power base stay
      // in their real domain.
      const double hi = 0.37 + 1.91 * i;        // 0.37 .. 120.7
      // The low part is hi * 2^-60 times a multiplier from -3 to 3 following i % 7, and it is zero
      // whenever i % 7 == 3.
      const double lo = hi * 0x1p-60 * ((i % 7) - 3);
      dd[i] = {hi, lo};
      ld[i] = static_cast<long double>(hi) + lo;
      q[i] = static_cast<__float128>(hi) + lo;
      // The power's exponent is an exact double: its low part is zero, and the long double and
      // __float128 forms get the same value.
      const double e = -2.5 + 0.08 * i;          // exponents -2.5 .. 2.54
      dd_exp[i] = {e, 0.0};
      ld_exp[i] = e;
      q_exp[i] = e;
    }
  }
};
// The table is built once at static initialisation, so filling it is never timed.
const Args args;

template <class F>
void run(benchmark::State& state, F f) {
  int i = 0;
  for (auto _ : state) {
    f(i);
    // The index cycles 0 to 63 and then back to 0, because 64 & 63 is 0.
    i = (i + 1) & (kArgs - 1);
  }
  // One item per call, so items/s is calls per second.
  state.SetItemsProcessed(state.iterations());
}

void BM_real16_expl(benchmark::State& s) {
  run(s, [](int i) {
    F90DoubleDouble r;
    // Both halves are scaled by 0.05, so EXP sees about 0.0185 to 6.035. The libc and quadmath
    // forms scale by the same factor.
    _morvex_expl(&r, {args.dd[i].hi * 0.05, args.dd[i].lo * 0.05});
    benchmark::DoNotOptimize(r);
  });
}
void BM_libc_expl(benchmark::State& s) {
  run(s, [](int i) { benchmark::DoNotOptimize(expl(args.ld[i] * 0.05L)); });
}
void BM_quadmath_expq(benchmark::State& s) {
  run(s, [](int i) { benchmark::DoNotOptimize(expq(args.q[i] * static_cast<__float128>(0.05))); });
}

void BM_real16_logl(benchmark::State& s) {
  run(s, [](int i) {
    F90DoubleDouble r;
    _morvex_logl(&r, args.dd[i]);
    benchmark::DoNotOptimize(r);
  });
}
void BM_libc_logl(benchmark::State& s) {
  run(s, [](int i) { benchmark::DoNotOptimize(logl(args.ld[i])); });
}
void BM_quadmath_logq(benchmark::State& s) {
  run(s, [](int i) { benchmark::DoNotOptimize(logq(args.q[i])); });
}

void BM_real16_sqrtl(benchmark::State& s) {
  run(s, [](int i) {
    F90DoubleDouble r;
    _morvex_sqrtl(&r, args.dd[i]);
    benchmark::DoNotOptimize(r);
  });
}
void BM_libc_sqrtl(benchmark::State& s) {
  run(s, [](int i) { benchmark::DoNotOptimize(sqrtl(args.ld[i])); });
}
void BM_quadmath_sqrtq(benchmark::State& s) {
  run(s, [](int i) { benchmark::DoNotOptimize(sqrtq(args.q[i])); });
}

void BM_real16_powl(benchmark::State& s) {
  run(s, [](int i) {
    F90DoubleDouble r;
    // Pairs base i with exponent i, so a base near 120 meets an exponent near 2.5 and a small base
    // meets a negative exponent.
    _morvex_powl(&r, args.dd[i], args.dd_exp[i]);
    benchmark::DoNotOptimize(r);
  });
}
void BM_libc_powl(benchmark::State& s) {
  run(s, [](int i) { benchmark::DoNotOptimize(powl(args.ld[i], args.ld_exp[i])); });
}
void BM_quadmath_powq(benchmark::State& s) {
  run(s, [](int i) { benchmark::DoNotOptimize(powq(args.q[i], args.q_exp[i])); });
}

// Registered in threes per function, so each REAL*16 result sits next to its libc and quadmath
// counterparts.
BENCHMARK(BM_real16_expl);
BENCHMARK(BM_libc_expl);
BENCHMARK(BM_quadmath_expq);
BENCHMARK(BM_real16_logl);
BENCHMARK(BM_libc_logl);
BENCHMARK(BM_quadmath_logq);
BENCHMARK(BM_real16_sqrtl);
BENCHMARK(BM_libc_sqrtl);
BENCHMARK(BM_quadmath_sqrtq);
BENCHMARK(BM_real16_powl);
BENCHMARK(BM_libc_powl);
BENCHMARK(BM_quadmath_powq);

}  // namespace
