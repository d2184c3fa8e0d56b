#!/usr/bin/env bash
# Sets up, builds and runs the benchmarks.
#   scripts/bench.sh [--quick]  one size of every benchmark family and the
#                               references (memcpy, memchr, the x87 rates,
#                               libm), then a table of each family's ratio to
#                               its reference, all measured in the same run
#                               (about a minute and a half)
#   scripts/bench.sh --full     every benchmark at every size (about 35 minutes)
# Further arguments go to the benchmark program (e.g. --benchmark_filter=memcpy).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=quick
case "${1:-}" in
  --quick) shift ;;
  --full) mode=full; shift ;;
esac
scripts/setup.sh --bench
scripts/build.sh normal -DF90_BUILD_BENCH=ON -DF90_BUILD_TESTS=OFF
if [ "$mode" = full ]; then
  echo "bench: every benchmark at every size, about 35 minutes (--quick: one size each)"
  exec build/bench/f90bench --benchmark_counters_tabular=true "$@"
fi
exec python3 scripts/bench_quick.py build/bench/f90bench "$@"
