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
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "array/shift.h"
#include "array/shift_tile_body.h"

namespace f90 {

namespace {

// The kernels by instruction-set level (cpu::Isa order).
constexpr ShiftKernels kShiftKernels[] = {
    {false, false, false},  // scalar
    {true, false, false},   // sse2
    {true, false, false},   // sse3
    {true, false, false},   // ssse3
    {true, true, false},    // avx2
    {true, true, true},     // avx512
};
static_assert(std::size(kShiftKernels) == static_cast<size_t>(cpu::Isa::avx512) + 1);

constexpr uint32_t round64(uint32_t b) { return (b + 63) & ~uint32_t{63}; }

// Lays out the tile area of a call whose tiles hold up to `lines` lines
// (sizes fit 32 bits: lines, the stretch lists' n and the column table are
// bounded by the tuning).
void plan_tile_area(const TilePlan& p, uint32_t lines, bool by_line, TileArea& a) {
  uint32_t at = 0;
  const auto take = [&](uint32_t bytes) {
    const uint32_t off = bytes > 0 ? at : TileArea::kNone;
    at += round64(bytes);
    return off;
  };
  const bool tables = !by_line, events = tables && p.events, bands = tables && p.bands != BandEnds::none;
  const uint32_t band_count = lines / 8 + 2;
  a.line = take(lines * uint32_t{sizeof(TileLine)});
  a.phase = take(tables ? lines : 0);
  a.next = take(tables ? lines * uint32_t{sizeof(int32_t)} : 0);
  a.off = take(tables ? lines * uint32_t{sizeof(ptrdiff_t)} : 0);
  a.run = take(tables ? lines * uint32_t{sizeof(TileRun)} : 0);
  const bool groups = tables && (p.bytes == 4 || p.bytes == 8) && p.kernels.avx512;
  a.group = take(groups ? (lines / 8 + 1) * uint32_t{sizeof(MergeGroup)} : 0);
  a.changes_at = take(events ? static_cast<uint32_t>(p.n + 1) * uint32_t{sizeof(int16_t)} : 0);
  a.then = take(events ? 2 * lines * uint32_t{sizeof(int16_t)} : 0);
  a.band = take(bands ? band_count * uint32_t{sizeof(BandPlan)} : 0);
  a.ends = take(bands && p.bands == BandEnds::boundary ? band_count * 64 : 0);
  // A band reads at most the n + 1 columns of its shifts' spread beyond n
  // (CSHIFT: shifts 0 .. n-1; EOSHIFT: -n .. n).
  a.columns_size = bands ? static_cast<uint32_t>(std::min(p.tuning->band_columns, 3 * p.n + 2)) : 0;
  a.columns = take(a.columns_size * uint32_t{sizeof(int32_t)});
  a.rest = take(bands ? band_count * uint32_t{sizeof(BandRest)} : 0);
  a.bytes = at + 64;
}

template <uint32_t K>
void move_tile_lines(const TilePlan& p, TileSpace space, char* dst, const char* src, int64_t count) {
  constexpr bool kLanes4or8 = K == 4 || K == 8;
  const bool packed = kLanes4or8 && p.r0 == static_cast<ptrdiff_t>(K);
  const bool stream =
      packed && p.large && (p.rs & 15) == 0 && (reinterpret_cast<uintptr_t>(dst) & 15) == 0;
  const bool merge = packed && p.a0 == static_cast<ptrdiff_t>(K) && (!stream || (p.rs & 63) == 0) &&
                     p.kernels.avx512;
  if (count * p.n <= p.tuning->small_tile) {
    if (K == 8 && p.kernels.sse2) {
      move_tile_by_line_sse2(p, space, dst, src, count);
    } else {
      move_tile_by_line<K>(p, space, dst, src, count);
    }
  } else if (K >= 4 && p.kernels.sse2) {
    if constexpr (kLanes4or8) {
      if (stream) {
        move_tile_sse2<K, true>(p, space, dst, src, count, {true, true, merge, false, false});
        return;
      }
    }
    const bool avx2 = p.kernels.avx2;
    const bool quads = K == 8 && packed && p.rs == p.as && p.rs > 0 && p.rs < p.tuning->quad_columns_below && avx2;
    if constexpr (K >= 4) move_tile_sse2<K, false>(p, space, dst, src, count, {false, p.large, merge, quads, avx2});
  } else {
    move_tile_plain<K>(p, space, dst, src, count);
  }
}

}  // namespace

void plan_line_tiles(const ShiftSetup& st, const ShiftTuning& t, unsigned char fill, BandEnds ends, TilePlan& p,
                     TileArea& area) {
  p.tuning = &t;  // every field set below: a cleared plan cost a rep stos per call
  p.r0 = static_cast<ptrdiff_t>(st.result.stride[0]);
  p.rs = static_cast<ptrdiff_t>(st.result.stride[st.dim]);
  p.a0 = static_cast<ptrdiff_t>(st.array.stride[0]);
  p.as = static_cast<ptrdiff_t>(st.array.stride[st.dim]);
  p.n = st.n();
  p.bytes = st.bytes();
  p.fill = fill;
  p.kernels = kShiftKernels[static_cast<int>(cpu::isa())];
  const int64_t result = st.result_bytes();
  p.large = result >= kStreamBytes;
  // Bands where the lines are contiguous 4- or 8-byte elements, but at the
  // sizes where the gathers do better.
  const bool gathers = result >= t.gather_from_bytes && result < t.gather_below_bytes;
  const ptrdiff_t k = static_cast<ptrdiff_t>(p.bytes);
  const bool lanes = (k == 4 || k == 8) && p.r0 == k && p.a0 == k;
  p.bands = lanes && !gathers && p.kernels.avx512 ? ends : BandEnds::none;
  p.band_stream = result >= t.band_stream_bytes;
  p.lines = std::min<int64_t>(p.large && p.bands == BandEnds::none ? t.far_tile_lines : t.tile_lines, st.extent[0]);
  p.events = p.n <= t.event_indices && 2 * p.lines <= INT16_MAX;  // the lists hold 16-bit line entries
  const bool by_line = p.bands == BandEnds::none && p.lines * p.n <= t.small_tile;
  plan_tile_area(p, static_cast<uint32_t>(p.lines), by_line, area);
}

template <uint32_t K>
void move_tile_plain(const TilePlan& p, TileSpace space, char* dst, const char* src, int64_t count) {
  move_tile_body<K, false, PlainLanes>(p, space, dst, src, count, TileMoves{});
}

template <uint32_t K>
void move_tile_by_line(const TilePlan& p, TileSpace space, char* dst, const char* src, int64_t count) {
  by_line_body<K, PlainLanes>(p, space.line, dst, src, count);
}

template <uint32_t K>
void move_tile(const TilePlan& p, TileSpace space, char* dst, const char* src, int64_t count) {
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

template void move_tile<0>(const TilePlan&, TileSpace, char*, const char*, int64_t);
template void move_tile<1>(const TilePlan&, TileSpace, char*, const char*, int64_t);
template void move_tile<2>(const TilePlan&, TileSpace, char*, const char*, int64_t);
template void move_tile<4>(const TilePlan&, TileSpace, char*, const char*, int64_t);
template void move_tile<8>(const TilePlan&, TileSpace, char*, const char*, int64_t);
template void move_tile<16>(const TilePlan&, TileSpace, char*, const char*, int64_t);
template void move_tile<32>(const TilePlan&, TileSpace, char*, const char*, int64_t);

}  // namespace f90
