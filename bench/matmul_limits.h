// The x87 multiply-add limit the MATMUL benchmarks report against
// (matmul_bench.cpp, matmul_table_bench.cpp), measured once per run.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace f90bench {

// The x87 multiply-add limit, in flops per second: the loop a GEMM kernel
// runs at best, an A element loaded, multiplied by a B element from memory
// (the load folded into fmul) and added into one of seven independent
// accumulators, two flops a term. On a CPU that issues an x87 multiply and
// an x87 add in the same cycle this is two flops per cycle; chains of adds
// alone would show half of it.
inline double x87_peak() {
  static const double peak = [] {
    const double a[7] = {0.5, 0.25, 0.75, 0.5, 0.25, 0.75, 0.5};
    const double b[7] = {2.0, 1.5, 0.5, 1.0, 2.0, 1.5, 0.5};
    const uint32_t iters = 1000000;
    double best = 0;
    for (int rep = 0; rep < 40; ++rep) {  // the best of many: the machine is shared
      const auto t0 = std::chrono::steady_clock::now();
      uint32_t count = iters;
      __asm__ volatile(
          "fldz\n\tfldz\n\tfldz\n\tfldz\n\tfldz\n\tfldz\n\tfldz\n"
          "1:\n\t"
          "fldl (%1)\n\tfmull (%2)\n\tfaddp %%st, %%st(1)\n\t"
          "fldl 8(%1)\n\tfmull 8(%2)\n\tfaddp %%st, %%st(2)\n\t"
          "fldl 16(%1)\n\tfmull 16(%2)\n\tfaddp %%st, %%st(3)\n\t"
          "fldl 24(%1)\n\tfmull 24(%2)\n\tfaddp %%st, %%st(4)\n\t"
          "fldl 32(%1)\n\tfmull 32(%2)\n\tfaddp %%st, %%st(5)\n\t"
          "fldl 40(%1)\n\tfmull 40(%2)\n\tfaddp %%st, %%st(6)\n\t"
          "fldl 48(%1)\n\tfmull 48(%2)\n\tfaddp %%st, %%st(7)\n\t"
          "decl %0\n\t"
          "jnz 1b\n\t"
          "fstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)\n\t"
          "fstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)"
          : "+r"(count)
          : "r"(a), "r"(b)
          : "cc", "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      best = std::max(best, 14.0 * iters / s);
    }
    return best;
  }();
  return peak;
}

}  // namespace f90bench
