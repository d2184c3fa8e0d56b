// The stretch walk of the line tiles (shift_plan.h), written once: the
// plain kernel (shift_route.cpp) and the SSE2 one (shift_sse2.cpp)
// instantiate it with their own element lanes `L`:
//   L::kSimd                        false: elements move one by one
//   L::gather<K, kStream>(d, sk, off, count, ahead)
//                                   `count` contiguous results from sk + off[i]
//   L::fill<K, kStream>(d, value, count)
//                                   `count` contiguous results set to one value
//   L::pairs<K>(d, space, count, bases)
//                                   an index of a short stretch, 16 bytes at a time
//   L::strided8(d, ds, s, ss, len)  a phase of a line of 8-byte elements
// Everything here is always inlined into the kernel that instantiates it,
// so that it is compiled for that kernel's instruction set.
#pragma once

#include <algorithm>
#include <cstring>

#include "array/copy_kind.h"
#include "array/shift_plan.h"

namespace f90 {

// Elements one by one: the plain kernels and the reference path.
struct PlainLanes {
  static constexpr bool kSimd = false;
  template <uint32_t K, bool kStream>
  static void gather(char*, const char*, const ptrdiff_t*, ptrdiff_t, ptrdiff_t) {}
  template <uint32_t K, bool kStream>
  static void fill(char*, const char*, ptrdiff_t) {}
  template <uint32_t K>
  static ptrdiff_t pairs(char*, const TileSpace&, ptrdiff_t, const uintptr_t*) { return 0; }
  static void strided8(char*, ptrdiff_t, const char*, ptrdiff_t, int32_t) {}
};

// A line's phase at index k (0 before p1, 1 before p2, else 2), without
// branches: neighbouring lines change phase at unrelated indices.
[[gnu::always_inline]] inline int phase_at(const TileLine& l, int32_t k) {
  return (k >= l.p1) * (1 + (k >= l.p2));
}

// The `count` lines of a tile line by line, each phase a strided run
// (8-byte elements through L::strided8 where L has lanes), in 32-bit counts
// and steps: lines and indices fit 32 bits. The reference path moves each
// line this way too (shift_lines.h).
template <uint32_t K, class L>
[[gnu::always_inline]] inline void move_line_phases(char* dst, ptrdiff_t rs, const char* src, ptrdiff_t as,
                                                    int32_t n, const TileLine& line, uint32_t bytes,
                                                    unsigned char fill) {
  const int32_t start[4] = {0, line.p1, line.p2, n};
  for (int q = 0; q < 3; ++q) {
    const int32_t from = start[q], len = std::min(start[q + 1], n) - from;
    if (len <= 0) continue;
    const TilePhase& p = line.phase[q];
    char* d = dst + from * rs;
    if (p.kind == TilePhase::from_array) {
      const char* s = src + from * as + p.off;
      if constexpr (L::kSimd && K == 8) {
        L::strided8(d, rs, s, as, len);
      } else {
        Mover<K>::line(d, rs, s, as, len, bytes);
      }
    } else if (p.kind == TilePhase::fixed_value) {
      if constexpr (L::kSimd && K == 8) {
        L::strided8(d, rs, p.element, 0, len);
      } else {
        Mover<K>::fill(d, rs, p.element, len, bytes);
      }
    } else if (rs == static_cast<ptrdiff_t>(bytes)) {
      std::memset(d, fill, static_cast<size_t>(len) * bytes);
    } else {
      for (int32_t k = len; k > 0; --k, d += rs) std::memset(d, fill, bytes);
    }
  }
}

template <uint32_t K, class L>
[[gnu::always_inline]] inline void by_line_body(const TilePlan& p, const TileLine* line, char* dst,
                                                const char* src, int64_t count) {
  const ptrdiff_t r0 = p.r0, rs = p.rs, as = p.as;
  const int32_t n = static_cast<int32_t>(p.n);
  const uint32_t bytes = p.bytes;
  const unsigned char fill = p.fill;
  for (const TileLine* const end = line + count; line != end; ++line, dst += r0)
    move_line_phases<K, L>(dst, rs, src, as, n, *line, bytes, fill);
}

// Line b of a tile, whose phase ends at index k, takes the source of its
// phase at k (`regroup` set when its kind of source changes); returns its
// phase.
[[gnu::always_inline]] inline int take_phase(TileSpace& space, ptrdiff_t b, int32_t k, bool& regroup) {
  const TileLine& l = space.line[b];
  const int q = phase_at(l, k);
  const TilePhase& p = l.phase[q];
  const TilePhase& was = l.phase[space.phase[b]];
  regroup |= (p.kind != was.kind) | (p.kind == TilePhase::fixed_value && p.element != was.element);
  space.phase[b] = static_cast<uint8_t>(q);
  space.off[b] = p.off;
  return q;
}

// Brings a tile to the stretch that starts at index k: the lines whose
// phase changes at k (every line at k = 0, as the tile starts with next
// and phase 0) take their new source (ARRAY offset in space.off). Returns
// the index where the stretch ends, the first index > k where some line
// changes phase (at most n); `regroup` becomes true when some line's kind
// of source changed (the runs are stale).
[[gnu::always_inline]] inline int64_t tile_stretch(TileSpace& space, int64_t count, int64_t k, int64_t n,
                                                   bool& regroup) {
  const int32_t k32 = static_cast<int32_t>(k), n32 = static_cast<int32_t>(n);
  int32_t end = n32;
  for (ptrdiff_t b = 0, c = static_cast<ptrdiff_t>(count); b < c; ++b) {
    int32_t next = space.next[b];
    if (next <= k32) {
      const TileLine& l = space.line[b];
      const int q = take_phase(space, b, k32, regroup);
      next = q == 0 ? l.p1 : q == 1 ? l.p2 : n32;
      space.next[b] = next;
    }
    end = next < end ? next : end;
  }
  return end;
}

// Lists every line's phase changes at indices 1 .. n-1 by index, so that a
// tile of short lines (plan.events) finds each stretch's lines and end
// without a pass over all its lines per stretch (tile_stretch).
[[gnu::always_inline]] inline void plan_events(TileSpace& space, int64_t count, int64_t n) {
  std::memset(space.changes_at, 0xFF, static_cast<size_t>(n + 1) * sizeof space.changes_at[0]);
  const int32_t n32 = static_cast<int32_t>(n);
  const auto add = [&](int32_t k, int e) {
    space.then[e] = space.changes_at[k];
    space.changes_at[k] = static_cast<int16_t>(e);
  };
  for (int b = 0, c = static_cast<int>(count); b < c; ++b) {
    const TileLine& l = space.line[b];
    if (l.p1 > 0 && l.p1 < n32) add(l.p1, 2 * b);
    if (l.p2 > l.p1 && l.p2 > 0 && l.p2 < n32) add(l.p2, 2 * b + 1);
  }
}

// tile_stretch from the lists of plan_events.
[[gnu::always_inline]] inline int64_t events_stretch(TileSpace& space, int64_t count, int64_t k, int64_t n,
                                                     bool& regroup) {
  const int32_t k32 = static_cast<int32_t>(k), n32 = static_cast<int32_t>(n);
  if (k32 == 0) {  // the tile's first stretch: its runs are planned anew
    for (ptrdiff_t b = 0, c = static_cast<ptrdiff_t>(count); b < c; ++b) {
      const TileLine& l = space.line[b];
      const int q = phase_at(l, 0);
      space.phase[b] = static_cast<uint8_t>(q);
      space.off[b] = l.phase[q].off;
    }
  } else {
    for (int e = space.changes_at[k32]; e >= 0; e = space.then[e]) take_phase(space, e >> 1, k32, regroup);
  }
  int32_t end = k32 + 1;
  while (end < n32 && space.changes_at[end] < 0) ++end;
  return end;
}

// Merges the lines of a tile into runs of neighbours with the same kind of
// source in their current phase (space.run); returns how many. The open
// run's source and first line stay in registers (counting in the table
// chained a store and a reload per line).
[[gnu::always_inline]] inline int64_t tile_runs(TileSpace& space, int64_t count) {
  const int32_t c = static_cast<int32_t>(count);
  int32_t r = 0, first = 0;
  TilePhase from = space.line[0].phase[space.phase[0]];
  for (int32_t b = 1; b < c; ++b) {
    const TilePhase& p = space.line[b].phase[space.phase[b]];
    if (p.kind == from.kind && (p.kind != TilePhase::fixed_value || p.element == from.element)) continue;
    space.run[r++] = {first, b - first, from, 0, 0, 0};
    first = b;
    from = p;
  }
  space.run[r++] = {first, c - first, from, 0, 0, 0};
  return r;
}

// Line b's source at a short stretch's index: bases[kind] + the phase's
// offset, where ARRAY's lines take the index's ARRAY address plus their
// offset, a boundary value its own address (bases[fixed_value] 0), and
// fill bytes a K-byte element of them (their offset 0).
[[gnu::always_inline]] inline const char* short_source(const TileSpace& space, ptrdiff_t b, const uintptr_t* bases) {
  const TilePhase& p = space.line[b].phase[space.phase[b]];
  return reinterpret_cast<const char*>(bases[p.kind] + static_cast<uintptr_t>(p.off));
}

// Indices k .. end-1 of a tile element by element, each from its line's
// phase, without a branch on the phase's kind (short_source): neighbouring
// lines enter EOSHIFT's boundary at different indices, and a test of each
// line's kind is mispredicted. With lanes, 4- and 8-byte elements of a
// contiguous result are stored 16 bytes at a time.
template <uint32_t K, class L>
[[gnu::always_inline]] inline void move_short(char* dst, ptrdiff_t r0, ptrdiff_t rs, const char* src, ptrdiff_t as,
                                              int64_t k, int64_t end, const TileSpace& space, ptrdiff_t count,
                                              unsigned char fill) {
  static_assert(TilePhase::from_array == 0 && TilePhase::fixed_value == 1 && TilePhase::fill_bytes == 2);
  char fill_element[K];
  std::memset(fill_element, fill, K);
  uintptr_t bases[3] = {0, 0, reinterpret_cast<uintptr_t>(fill_element)};
  for (; k < end; ++k) {
    char* d = dst + k * rs;
    bases[0] = reinterpret_cast<uintptr_t>(src + k * as);
    ptrdiff_t b = 0;
    if constexpr (L::kSimd && (K == 4 || K == 8)) {
      if (r0 == static_cast<ptrdiff_t>(K)) {
        b = L::template pairs<K>(d, space, count, bases);
        d += b * K;
      }
    }
    for (; b < count; ++b, d += r0) Mover<K>::one(d, short_source(space, b, bases), K);
  }
}

// One tile of `count` lines (space.line) stretch by stretch. With
// m.merge the long stretches move merged groups (AVX-512, merge_run), with
// m.quads a single gathered run four indices at a time and with m.wide
// fills 32 bytes a store (AVX2): out-of-line kernels of their own files.
template <uint32_t K, bool kStream, class L>
[[gnu::always_inline]] inline void move_tile_body(const TilePlan& p, TileSpace& space, char* dst, const char* src,
                                                  int64_t count, TileMoves m) {
  const ptrdiff_t r0 = p.r0, rs = p.rs, as = p.as;
  const int64_t n = p.n;
  const uint32_t bytes = p.bytes;
  const unsigned char fill = p.fill;
  const ShiftTuning& t = *p.tuning;
  const ptrdiff_t ahead = m.prefetch ? static_cast<ptrdiff_t>(t.fetch_ahead * as) : 0;
  const int64_t merge_stretch = t.merge_stretch, short_stretch = t.short_stretch;
  const bool packed = K != 0 && r0 == static_cast<ptrdiff_t>(K);  // result lines contiguous
  int64_t runs = 0;
  bool regroup = true;
  const bool events = p.events;
  if (events) {
    plan_events(space, count, n);
  } else {
    std::memset(space.next, 0, static_cast<size_t>(count) * sizeof space.next[0]);
    std::memset(space.phase, 0, static_cast<size_t>(count));
  }
  for (int64_t k = 0; k < n;) {
    const int64_t end = events ? events_stretch(space, count, k, n, regroup) : tile_stretch(space, count, k, n, regroup);
    if (regroup && end - k < short_stretch) {  // element by element, each from its line's phase
      if constexpr (K != 0) {
        move_short<K, L>(dst, r0, rs, src, as, k, end, space, static_cast<ptrdiff_t>(count), fill);
        k = end;
        continue;
      }
      for (; k < end; ++k) {
        char* d = dst + k * rs;
        const char* sk = src + k * as;
        for (int64_t b = 0; b < count; ++b, d += r0) {
          const TilePhase& ph = space.line[b].phase[space.phase[b]];
          if (ph.kind == TilePhase::from_array) {
            Mover<K>::one(d, sk + space.off[b], bytes);
          } else if (ph.kind == TilePhase::fixed_value) {
            Mover<K>::one(d, ph.element, bytes);
          } else {
            std::memset(d, fill, bytes);
          }
        }
      }
      continue;
    }
    if (regroup) runs = tile_runs(space, count);
    regroup = false;
    bool merging = false;
    if constexpr (L::kSimd && (K == 4 || K == 8)) {
      merging = m.merge && end - k >= merge_stretch;
      if (merging) plan_merges<K>(space, runs, dst, (rs & 63) == 0);
    }
    if constexpr (L::kSimd && K == 8 && !kStream) {  // a single run gathered: four indices at a time
      if (m.quads && runs == 1 && space.run[0].from.kind == TilePhase::from_array &&
          !(merging && space.run[0].groups != 0))
        for (; end - k >= 4; k += 4) gather_quads(dst + k * rs, src + k * as, space.off, count, rs);
    }
    const TileRun* const run0 = space.run;
    const ptrdiff_t* const off0 = space.off;
    for (; k < end; ++k) {
      char* dk = dst + k * rs;
      const char* sk = src + k * as;
      for (int64_t r = 0; r < runs; ++r) {
        const TileRun& run = run0[r];
        const ptrdiff_t* off = off0 + run.first;
        char* d = dk + run.first * r0;
        if (run.from.kind == TilePhase::from_array) {
          if constexpr (L::kSimd && (K == 4 || K == 8)) {
            if (merging && run.groups != 0) {
              merge_run<K, kStream>(dk, sk, off0, run, space.group + run.group0, ahead);
              continue;
            }
          }
          if constexpr (L::kSimd) {
            if (packed) {
              L::template gather<K, kStream>(d, sk, off, run.count, ahead);
              continue;
            }
          }
          for (int32_t i = 0; i < run.count; ++i, d += r0) Mover<K>::one(d, sk + off[i], bytes);
        } else if (run.from.kind == TilePhase::fixed_value) {
          if constexpr (L::kSimd) {
            if constexpr (!kStream && (K == 4 || K == 8)) {
              if (packed && m.wide) {
                fill_lines_wide<K>(d, run.from.element, run.count);
                continue;
              }
            }
            if (packed) {
              L::template fill<K, kStream>(d, run.from.element, run.count);
              continue;
            }
          }
          Mover<K>::fill(d, r0, run.from.element, run.count, bytes);
        } else if (packed) {
          std::memset(d, fill, static_cast<size_t>(run.count) * K);
        } else {
          for (int32_t i = 0; i < run.count; ++i, d += r0) std::memset(d, fill, bytes);
        }
      }
    }
  }
}

}  // namespace f90
