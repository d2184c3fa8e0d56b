// The AVX-512 merged groups of the line tiles (shift_plan.h), which the
// SSE2 stretch walk calls where the CPU has AVX-512 and the lines are
// contiguous in the result and in ARRAY: over a long stretch, each 64
// result bytes whose lines read at most two columns of ARRAY move as one or
// two 64-byte loads (masked to their lines) and one store, where the
// gathers move each element on its own. Measured on 8-byte elements
// (bench/shift_bench.cpp: BM_cshift_runs_sizes, 256 KiB to 4 MiB), a group
// of one source moved 1.7-2.4 times as fast as the gather, of two 1.1-1.9
// times, of three 0.8-1.45 times and of seven 0.5-0.8 times (each source is
// a 64-byte load; the lower figures where ARRAY's columns are not 64-byte
// aligned): hence two sources at most. Blending two sources from plain AVX2
// loads, 32 bytes at a time, was as fast in a bare loop but 0.85 times as
// fast in these tiles. Masked loads never read another source's lanes:
// loads and stores only, so every bit pattern passes.
#include "array/shift_plan.h"
#include "array/shift_sse2.h"

namespace f90 {

namespace {

// `merged` with the lanes of source j of a merged group loaded.
template <uint32_t K>
[[gnu::target("avx512f,avx512bw,avx512vl"), gnu::always_inline]] inline __m512i merge_source(
    __m512i merged, const char* s, const MergeGroup& g, int j) {
  if constexpr (K == 8) return _mm512_mask_loadu_epi64(merged, static_cast<__mmask8>(g.mask[j]), s + g.at[j]);
  return _mm512_mask_loadu_epi32(merged, g.mask[j], s + g.at[j]);
}

// One merged group at index k: `s` is ARRAY's address of the index (line 0
// of the tile), `d` the group's result. Lanes of another source are never
// read (masked loads); one source is a plain 64-byte copy. Streamed with
// kStream (d 64-byte aligned); `ahead` as in gather_lines.
template <uint32_t K, bool kStream>
[[gnu::target("avx512f,avx512bw,avx512vl"), gnu::always_inline]] inline void merge_group(
    char* d, const char* s, const MergeGroup& g, ptrdiff_t ahead) {
  static_assert(kMergeSources == 2);
  if (ahead != 0)
    for (int j = 0; j < g.count; ++j) _mm_prefetch(s + ahead + g.at[j], _MM_HINT_NTA);
  if (g.count == 1) {  // two 32-byte halves: 1.1-1.2 times as fast as one 64-byte move (256 KiB-1 MiB)
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + g.at[0]));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + g.at[0] + 32));

    if constexpr (kStream) {
      _mm256_stream_si256(reinterpret_cast<__m256i*>(d), lo);
      _mm256_stream_si256(reinterpret_cast<__m256i*>(d + 32), hi);
    } else {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), lo);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 32), hi);
    }
    return;
  }
  const __m512i r = merge_source<K>(merge_source<K>(_mm512_setzero_si512(), s, g, 0), s, g, 1);
  store64<kStream>(d, r);
}

// Index k of a from_array run with merged groups (plan_merges): its head
// lines gathered, its groups merged or gathered, the rest gathered. `dk`,
// `sk` and `off` are the tile's result and ARRAY addresses at the index and
// its ARRAY offsets. Each group holds its own places, so that the loop steps
// one pointer and keeps it in registers (stepping a pointer per array
// spilled them to the stack, and the stores waited on the reloads).
template <uint32_t K, bool kStream>
[[gnu::target("avx512f,avx512bw,avx512vl")]] void merge_lines(char* dk, const char* sk, const ptrdiff_t* off,
                                                            const TileRun& run, const MergeGroup* g, ptrdiff_t ahead) {
  constexpr int32_t kLanes = 64 / K;
  gather_lines<K, kStream>(dk + run.first * K, sk, off + run.first, run.head, ahead);
  const MergeGroup* const last = g + run.groups;
  for (; g != last; ++g) {
    if (g->count != 0) {
      merge_group<K, kStream>(dk + g->line * K, sk, *g, ahead);
    } else {
      gather_lines<K, kStream>(dk + g->line * K, sk, off + g->line, kLanes, ahead);
    }
  }
  const int32_t rest = run.first + run.head + run.groups * kLanes;
  gather_lines<K, kStream>(dk + rest * K, sk, off + rest, run.first + run.count - rest, ahead);
}

// The columns of a group of 64 / K lines whose ARRAY offsets are off[0 ..]
// (line l's less l * K is its column's): m's sources and masks, or count 0
// for more than two columns. Lanes compared all at once: a loop over the
// lines, its tests mispredicted where neighbours read different columns,
// was a tenth of a 256 KiB shift in runs of equal shifts.
template <uint32_t K>
[[gnu::target("avx512f,avx512bw,avx512vl"), gnu::always_inline]] inline void group_sources(const ptrdiff_t* off,
                                                                                      MergeGroup& m) {
  static_assert(sizeof(ptrdiff_t) == 4 && kMergeSources == 2);
  constexpr uint32_t kAll = (1u << (64 / K)) - 1;
  uint32_t mask0, mask1 = 0;
  int32_t at1 = 0;
  if constexpr (K == 8) {
    const __m256i at = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(off)),
                                        _mm256_setr_epi32(0, 8, 16, 24, 32, 40, 48, 56));
    mask0 = _mm256_cmpeq_epi32_mask(at, _mm256_set1_epi32(off[0]));
    if (mask0 != kAll) {
      const int l = __builtin_ctz(~mask0);
      at1 = static_cast<int32_t>(off[l] - l * 8);
      mask1 = _mm256_cmpeq_epi32_mask(at, _mm256_set1_epi32(at1));
    }
  } else {
    const __m512i at = _mm512_sub_epi32(
        _mm512_loadu_si512(off), _mm512_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60));
    mask0 = _mm512_cmpeq_epi32_mask(at, _mm512_set1_epi32(off[0]));
    if (mask0 != kAll) {
      const int l = __builtin_ctz(~mask0);
      at1 = static_cast<int32_t>(off[l] - l * 4);
      mask1 = _mm512_cmpeq_epi32_mask(at, _mm512_set1_epi32(at1));
    }
  }
  m.at[0] = static_cast<int32_t>(off[0]);
  m.at[1] = at1;
  m.mask[0] = static_cast<uint16_t>(mask0);
  m.mask[1] = static_cast<uint16_t>(mask1);
  m.count = (mask0 | mask1) != kAll ? 0 : mask1 != 0 ? 2 : 1;
}

// Plans the from_array runs of a stretch as merged groups (every run's
// `groups` 0 where none merges). The run's lines are contiguous in the
// result and in ARRAY (their ARRAY offsets less the line's own place, line
// b's at b * K, are the column offsets). With `align` (rs a multiple of 64:
// required for streamed results) the groups start at the result's 64-byte
// boundaries (`dst`: the tile's result at index 0), `head` lines gathered
// before them: a 64-byte store across two cache lines costs the merge most
// of its gain. AVX-512 only (move_tile's `merge`), so that group_sources is
// inlined: a call per group was a thirtieth of a 256 KiB CSHIFT in which no
// group merges.
template <uint32_t K>
[[gnu::target("avx512f,avx512bw,avx512vl")]] void plan_groups(TileSpace space, int64_t runs, const char* dst,
                                                              bool align) {
  constexpr int32_t kLanes = 64 / K;
  int32_t next = 0;
  for (int64_t r = 0; r < runs; ++r) {
    TileRun& run = space.run[r];
    run.groups = 0;
    if (run.from.kind != TilePhase::from_array) continue;
    const uintptr_t at = reinterpret_cast<uintptr_t>(dst + run.first * K);
    const int32_t head = align ? static_cast<int32_t>((-at & 63) / K) : 0;
    const int32_t groups = run.count > head ? (run.count - head) / kLanes : 0;
    bool any = false;
    for (int32_t g = 0; g < groups; ++g) {
      MergeGroup& m = space.group[next + g];
      m.line = run.first + head + g * kLanes;
      group_sources<K>(space.off + m.line, m);
      any = any || m.count != 0;
    }
    if (!any) continue;
    run.group0 = next;
    run.groups = static_cast<int16_t>(groups);
    run.head = static_cast<int16_t>(head);
    next += groups;
  }
}

}  // namespace

template <uint32_t K>
void plan_merges(TileSpace space, int64_t runs, const char* dst, bool align) {
  plan_groups<K>(space, runs, dst, align);
}

template <uint32_t K, bool kStream>
void merge_run(char* dk, const char* sk, const ptrdiff_t* off, const TileRun& run, const MergeGroup* g,
               ptrdiff_t ahead) {
  merge_lines<K, kStream>(dk, sk, off, run, g, ahead);
}

template void plan_merges<4>(TileSpace, int64_t, const char*, bool);
template void plan_merges<8>(TileSpace, int64_t, const char*, bool);
template void merge_run<4, false>(char*, const char*, const ptrdiff_t*, const TileRun&, const MergeGroup*, ptrdiff_t);
template void merge_run<4, true>(char*, const char*, const ptrdiff_t*, const TileRun&, const MergeGroup*, ptrdiff_t);
template void merge_run<8, false>(char*, const char*, const ptrdiff_t*, const TileRun&, const MergeGroup*, ptrdiff_t);
template void merge_run<8, true>(char*, const char*, const ptrdiff_t*, const TileRun&, const MergeGroup*, ptrdiff_t);

}  // namespace f90
