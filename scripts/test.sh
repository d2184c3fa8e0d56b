#!/usr/bin/env bash
# Sets up, builds and runs every test three times: a normal build, the same
# build again with the CPU level capped at the plain C++ reference paths
# (F90_ISA=scalar), and an AddressSanitizer + UndefinedBehaviorSanitizer
# build; then a bounded fuzzing run, split among the CPU level caps. F90_JOBS
# sets the number of parallel jobs (default: every processor).
# A build tree with no tests in it fails (ctest --no-tests=error).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${F90_JOBS:-$(nproc)}
scripts/setup.sh
# The benchmarks and the demo are built too, so that neither falls behind.
scripts/build.sh normal -DF90_BUILD_TESTS=ON -DF90_BUILD_EXAMPLES=ON -DF90_BUILD_BENCH=ON
# The exhaustive REAL*4 sweeps run one 64th of their arguments here, a slice
# chosen by the commit, so that successive commits cover them all
# (F90_SWEEP_SLICE=k/n names one; F90_LONG_TESTS=1 runs them whole).
slice=${F90_SWEEP_SLICE:-}
if [[ -z $slice ]] && head=$(git rev-parse HEAD 2>/dev/null); then
  slice=$((0x${head:0:8} % 64))/64
fi
echo "exhaustive REAL*4 sweeps: slice ${slice:-none}"
(cd build && F90_SWEEP_SLICE=$slice ctest --output-on-failure --no-tests=error -j"$jobs")
# The same suite on the reference paths of every family with lanes (the
# tests that run each level in turn run none above the cap).
(cd build && F90_ISA=scalar ctest --output-on-failure --no-tests=error -j"$jobs")
scripts/build.sh sanitize -DF90_BUILD_TESTS=ON
# i386 ASan: no leak checking (results belong to callers); an allocator that
# returns null as _F90ALLOC may; SIGFPE left to the tests that expect it.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:allocator_may_return_null=1:handle_sigfpe=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
(cd build-asan && ctest --output-on-failure --no-tests=error -j"$jobs")
# Bounded fuzzing of the array procedures (fuzz/), the runs split among the
# reference paths, SSE2, AVX2 and the CPU's own level.
fuzz/run.sh --runs 20000 --caps scalar,sse2,avx2,native
