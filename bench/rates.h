// Reports a benchmark's bytes per second and, as the counter "terms", the
// terms it combined per second (sums and dot products compare the latter
// with the x87 reference chains).
//
// Counter names: a rate counter is named after what it counts ("terms",
// "FLOP", "madd"), never "/s" or a prefix: Google Benchmark prints it with
// its SI prefix and "/s" ("1.2G/s" under "terms" is 1.2 G terms/s).
// scripts/bench.sh --quick prints GB/s and GFLOP/s in its summary.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace f90bench {

inline void rates(benchmark::State& state, int64_t terms, int64_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
  state.counters["terms"] = benchmark::Counter(static_cast<double>(state.iterations()) * terms,
                                                 benchmark::Counter::kIsRate);
}

}  // namespace f90bench
