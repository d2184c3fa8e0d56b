// The route of the line tiles (shift_plan.h): the geometry of a call, the
// tile area sized for it, and which kernel moves each tile; the plain C++
// kernels, always built.
//
// Per tile, in this order:
//   bands of lines (AVX-512)  4- or 8-byte lines contiguous in the result
//                             and ARRAY, bands chosen for the call (below);
//                             the lines of no band go on down this list
//   line by line              a tile of at most small_tile elements
//   SSE2 stretches            4- to 32-byte elements, with AVX2 fills and
//                             quads and AVX-512 merged groups where the CPU
//                             has them and the geometry fits
//   plain stretches           everything else (CHARACTER, 1- and 2-byte
//                             elements, a CPU without SSE2)
#include <cstdlib>
#include <cstring>

#include "array/shift.h"
#include "array/shift_tile_body.h"

namespace f90 {

namespace {

// Bytes of each table of the tile area, in the order they are laid out.
struct AreaSizes {
  int64_t line, phase, next, off, run, group, changes_at, then, band, ends, columns, rest;
};

void area_sizes(const TilePlan& p, int64_t lines, bool by_line, AreaSizes& a) {
  a = AreaSizes{};
  a.line = lines * int64_t{sizeof(TileLine)};
  if (by_line) return;
  a.phase = lines;
  a.next = lines * int64_t{sizeof(int32_t)};
  a.off = lines * int64_t{sizeof(ptrdiff_t)};
  a.run = lines * int64_t{sizeof(TileRun)};
  const bool lanes4or8 = p.bytes == 4 || p.bytes == 8;
  if (lanes4or8 && p.isa == cpu::Isa::avx512) a.group = (lines / 8 + 1) * int64_t{sizeof(MergeGroup)};
  if (p.events) {
    a.changes_at = (p.n + 1) * int64_t{sizeof(int16_t)};
    a.then = 2 * lines * int64_t{sizeof(int16_t)};
  }
  if (p.bands != BandEnds::none) {
    const int64_t bands = lines / 8 + 2;
    a.band = bands * int64_t{sizeof(BandPlan)};
    if (p.bands == BandEnds::boundary) a.ends = bands * 64;
    // A band reads at most the n + 1 columns of its shifts' spread beyond
    // n (CSHIFT: shifts 0 .. n-1; EOSHIFT: -n .. n).
    a.columns = std::min(p.tuning->band_columns, 3 * p.n + 2) * int64_t{sizeof(int32_t)};
    a.rest = bands * int64_t{sizeof(BandRest)};
  }
}

constexpr int64_t round64(int64_t b) { return (b + 63) & ~int64_t{63}; }

template <uint32_t K>
void move_tile_lines(const TilePlan& p, TileSpace& space, char* dst, const char* src, int64_t count) {
  constexpr bool kLanes4or8 = K == 4 || K == 8;
  const bool packed = kLanes4or8 && p.r0 == static_cast<ptrdiff_t>(K);
  const bool stream =
      packed && p.large && (p.rs & 15) == 0 && (reinterpret_cast<uintptr_t>(dst) & 15) == 0;
  const bool merge = packed && p.a0 == static_cast<ptrdiff_t>(K) && (!stream || (p.rs & 63) == 0) &&
                     p.isa == cpu::Isa::avx512;
  if (count * p.n <= p.tuning->small_tile) {
    if (K == 8 && p.isa >= cpu::Isa::sse2) {
      move_tile_by_line_sse2(p, space, dst, src, count);
    } else {
      move_tile_by_line<K>(p, space, dst, src, count);
    }
  } else if (K >= 4 && p.isa >= cpu::Isa::sse2) {
    if constexpr (kLanes4or8) {
      if (stream) {
        move_tile_sse2<K, true>(p, space, dst, src, count, {true, true, merge, false, false});
        return;
      }
    }
    const bool avx2 = p.isa >= cpu::Isa::avx2;
    const bool quads = K == 8 && packed && p.rs == p.as && p.rs > 0 && p.rs < p.tuning->quad_columns_below && avx2;
    if constexpr (K >= 4) move_tile_sse2<K, false>(p, space, dst, src, count, {false, p.large, merge, quads, avx2});
  } else {
    move_tile_plain<K>(p, space, dst, src, count);
  }
}

}  // namespace

int64_t tile_space_bytes(const TilePlan& p, int64_t lines, bool by_line) {
  AreaSizes a;
  area_sizes(p, lines, by_line, a);
  int64_t total = 64;
  for (int64_t b : {a.line, a.phase, a.next, a.off, a.run, a.group, a.changes_at, a.then, a.band, a.ends, a.columns,
                    a.rest})
    total += round64(b);
  return total;
}

void tile_space_at(const TilePlan& p, int64_t lines, bool by_line, char* area, TileSpace& s) {
  AreaSizes a;
  area_sizes(p, lines, by_line, a);
  char* at = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(area) + 63) & ~uintptr_t{63});
  const auto take = [&](int64_t b) -> char* {
    char* t = b > 0 ? at : nullptr;
    at += round64(b);
    return t;
  };
  s = TileSpace{};
  s.line = reinterpret_cast<TileLine*>(take(a.line));
  s.phase = reinterpret_cast<uint8_t*>(take(a.phase));
  s.next = reinterpret_cast<int32_t*>(take(a.next));
  s.off = reinterpret_cast<ptrdiff_t*>(take(a.off));
  s.run = reinterpret_cast<TileRun*>(take(a.run));
  s.group = reinterpret_cast<MergeGroup*>(take(a.group));
  s.changes_at = reinterpret_cast<int16_t*>(take(a.changes_at));
  s.then = reinterpret_cast<int16_t*>(take(a.then));
  s.band = reinterpret_cast<BandPlan*>(take(a.band));
  s.ends = take(a.ends);
  s.columns = reinterpret_cast<int32_t*>(take(a.columns));
  s.columns_size = a.columns / int64_t{sizeof(int32_t)};
  s.rest = reinterpret_cast<BandRest*>(take(a.rest));
}

void plan_line_tiles(const ShiftSetup& st, const ShiftTuning& t, unsigned char fill, BandEnds ends, TilePlan& p) {
  p = TilePlan{};
  p.tuning = &t;
  p.r0 = static_cast<ptrdiff_t>(st.result.stride[0]);
  p.rs = static_cast<ptrdiff_t>(st.result.stride[st.dim]);
  p.a0 = static_cast<ptrdiff_t>(st.array.stride[0]);
  p.as = static_cast<ptrdiff_t>(st.array.stride[st.dim]);
  p.n = st.n();
  p.bytes = st.bytes();
  p.fill = fill;
  p.isa = cpu::isa();
  const int64_t result = st.result_bytes();
  p.large = result >= kStreamBytes;
  p.events = p.n <= t.event_indices;
  // Bands where the lines are contiguous 4- or 8-byte elements, but at the
  // sizes where the gathers do better.
  const bool gathers = result >= t.gather_from_bytes && result < t.gather_below_bytes;
  const ptrdiff_t k = static_cast<ptrdiff_t>(p.bytes);
  const bool lanes = (k == 4 || k == 8) && p.r0 == k && p.a0 == k;
  p.bands = lanes && !gathers && p.isa == cpu::Isa::avx512 ? ends : BandEnds::none;
  p.band_stream = result >= t.band_stream_bytes;
  p.lines = p.large && p.bands == BandEnds::none ? t.far_tile_lines : t.tile_lines;
}

template <uint32_t K>
void move_tile_plain(const TilePlan& p, TileSpace& space, char* dst, const char* src, int64_t count) {
  move_tile_body<K, false, PlainLanes>(p, space, dst, src, count, TileMoves{});
}

template <uint32_t K>
void move_tile_by_line(const TilePlan& p, TileSpace& space, char* dst, const char* src, int64_t count) {
  by_line_body<K, PlainLanes>(p, space.line, dst, src, count);
}

template <uint32_t K>
void move_tile(const TilePlan& p, TileSpace& space, char* dst, const char* src, int64_t count) {
  if constexpr (K == 4 || K == 8) {
    if (p.bands != BandEnds::none) {
      const int32_t runs = move_bands<K>(p, space, dst, src, count);
      if (runs >= 0) {
        // The lines of no band, each run from the area's first line (their
        // ARRAY offsets are from the tile's own ARRAY address).
        for (int32_t i = 0; i < runs; ++i) {
          const BandRest r = space.rest[i];
          std::memmove(space.line, space.line + r.first, static_cast<size_t>(r.count) * sizeof(TileLine));
          move_tile_lines<K>(p, space, dst + r.first * static_cast<ptrdiff_t>(K), src, r.count);
        }
        return;
      }
    }
  }
  move_tile_lines<K>(p, space, dst, src, count);
}

template void move_tile<0>(const TilePlan&, TileSpace&, char*, const char*, int64_t);
template void move_tile<1>(const TilePlan&, TileSpace&, char*, const char*, int64_t);
template void move_tile<2>(const TilePlan&, TileSpace&, char*, const char*, int64_t);
template void move_tile<4>(const TilePlan&, TileSpace&, char*, const char*, int64_t);
template void move_tile<8>(const TilePlan&, TileSpace&, char*, const char*, int64_t);
template void move_tile<16>(const TilePlan&, TileSpace&, char*, const char*, int64_t);
template void move_tile<32>(const TilePlan&, TileSpace&, char*, const char*, int64_t);

}  // namespace f90
