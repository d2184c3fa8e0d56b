// The one CPU-feature module: which instruction sets the fast paths may use.
//
// Each library probes the CPU once, when it is loaded (a constructor in its
// cpu.cpp calls cpu::init()), and keeps the answer in one hidden byte. Every
// fast path asks cpu::isa() or cpu::has(level); nothing else in the libraries
// asks the CPU. Until the constructor has run, the level is Isa::scalar: the
// plain C++ reference paths, which are always built and right on any CPU.
//
// The levels are ordered: each one implies every level before it.
//   scalar   no SIMD: the reference paths (and the x87 for REAL work)
//   sse2     16-byte integer and double lanes
//   sse3     adds fisttp (a truncating x87 store that needs no mode switch)
//   ssse3    adds pshufb (byte shuffles)
//   avx2     32-byte integer lanes (and AVX)
//   avx512   64-byte lanes: AVX-512 F, BW, VL and DQ together
//
// The cap: the environment variable F90_ISA, read once at load time, lowers
// the level to one of the names above ("native" or unset: no cap); a test or
// a benchmark lowers or restores it with cpu::set_cap(). A cap never raises
// the level above what the CPU has. Results never depend on the level: every
// lane kernel gives the bits of its reference path.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "symbols.h"

namespace cpu {

enum class Isa : uint8_t { scalar, sse2, sse3, ssse3, avx2, avx512 };

// The level this library's fast paths use now (CPU, then cap).
F90_HIDDEN extern Isa g_isa;
// What the CPU has, before any cap.
F90_HIDDEN extern Isa g_cpu_isa;
// Whether AVX-512's compressing store to memory runs at the speed of a
// plain store (false on AMD family 19h, whose AVX-512 cores run its memory
// form many times slower; there PACK's AVX2 and SSE2 forms are faster).
F90_HIDDEN extern bool g_fast_compress_store;

inline Isa isa() { return g_isa; }
inline bool has(Isa level) { return g_isa >= level; }
inline bool fast_compress_store() { return has(Isa::avx512) && g_fast_compress_store; }

// The CPU's own level, by libgcc's CPU model (filled in at load time).
inline Isa probe() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
      __builtin_cpu_supports("avx2"))
    return Isa::avx512;
  if (__builtin_cpu_supports("avx2")) return Isa::avx2;
  if (__builtin_cpu_supports("ssse3")) return Isa::ssse3;
  if (__builtin_cpu_supports("sse3")) return Isa::sse3;
  if (__builtin_cpu_supports("sse2")) return Isa::sse2;
  return Isa::scalar;
}

// The level a name stands for ("scalar", "sse2", ... "avx512"); `fallback`
// for null, "native" or a name not in the list.
inline Isa parse(const char* name, Isa fallback) {
  static constexpr const char* kNames[] = {"scalar", "sse2", "sse3", "ssse3", "avx2", "avx512"};
  if (name == nullptr) return fallback;
  for (uint8_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i)
    if (std::strcmp(name, kNames[i]) == 0) return static_cast<Isa>(i);
  return fallback;
}

inline const char* name(Isa level) {
  static constexpr const char* kNames[] = {"scalar", "sse2", "sse3", "ssse3", "avx2", "avx512"};
  return kNames[static_cast<uint8_t>(level)];
}

// Caps the level at `cap` (never above the CPU's); set_cap(Isa::avx512)
// takes any cap away. Returns the level in force before, so that a test can
// put it back. Not thread-safe: for tests and benchmarks between calls.
inline Isa set_cap(Isa cap) {
  const Isa before = g_isa;
  g_isa = cap < g_cpu_isa ? cap : g_cpu_isa;
  return before;
}

// The load-time probe, with the F90_ISA cap.
inline void init() {
  g_cpu_isa = probe();
  g_isa = g_cpu_isa;
  g_fast_compress_store = !__builtin_cpu_is("amdfam19h");
  set_cap(parse(std::getenv("F90_ISA"), Isa::avx512));
}

}  // namespace cpu
