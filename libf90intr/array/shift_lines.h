// Lines of CSHIFT and EOSHIFT that each have their own shift (or, for
// EOSHIFT, boundary): the routines describe each line's phases
// (shift_plan.h: TileLine), and the lines move either one at a time (the
// reference path: every DIM, any CPU) or, along a DIM other than the first,
// in tiles of neighbouring lines (shift_route.cpp).
#pragma once

#include <array>
#include <cstdlib>

#include "array/shift.h"
#include "array/shift_plan.h"
#include "array/shift_tile_body.h"

namespace f90 {

// The geometry of a call's tiles and the layout of its tile area
// (shift_route.cpp), with the routine's tuning, fill byte and how its
// lines end.
void plan_line_tiles(const ShiftSetup& st, const ShiftTuning& tuning, unsigned char fill, BandEnds ends,
                     TilePlan& plan, TileArea& area);

// The tile area of a call at most this large lives on the stack (results
// of up to about 64 KiB), a larger one on the heap: bench/shift_bench.cpp:
// BM_cshift_sizes/4096 ran at 0.83 of its former speed with 2 KiB here,
// its 3.4 KiB area then taken from the heap, and at 1.02 with 16 KiB.
inline constexpr int64_t kLocalTileArea = 16384;

// The lines of ARRAY along DIM. `arrays` starts with the result, ARRAY and
// SHIFT; describe(o, count, line) fills the TileLine of each of `count`
// neighbouring lines along dimension 0 whose first has origins `o` (its
// ARRAY offsets from o[1]; a loop of its own, whose constants stay in
// registers: a call per line reloaded them after every store). `t`: the
// routine's tuning; `fill`: the byte of fill_bytes phases; `ends`: how the
// lines end, for the bands.
template <uint32_t K, size_t N, class Describe>
void move_shift_lines(const ShiftSetup& st, const std::array<WalkArray*, N>& arrays, Describe&& describe,
                      const ShiftTuning& t, unsigned char fill, BandEnds ends) {
  if (st.dim != 0 && st.extent[0] >= t.tiles_from_lines) {
    TilePlan plan;
    TileArea layout;
    plan_line_tiles(st, t, fill, ends, plan, layout);
    char local[kLocalTileArea];
    char* const area = layout.bytes <= kLocalTileArea ? local : static_cast<char*>(std::malloc(layout.bytes));
    if (area != nullptr) {  // else the reference path, which needs no area
      TileSpace space;
      tile_space_at(layout, area, space);
      int32_t ext[F90_MAX_RANK] = {};
      st.walk_extents(ext);
      walk_blocks(st.rank, 0, ext, arrays, plan.lines, [&](const std::array<char*, N>& o, int64_t count) {
        describe(o, static_cast<ptrdiff_t>(count), space.line);
        move_tile<K>(plan, space, o[0], o[1], count);
      });
      if (area != local) std::free(area);
      return;
    }
  }
  // The reference path: each line phase by phase, strided runs.
  const ptrdiff_t rs = static_cast<ptrdiff_t>(st.result.stride[st.dim]);
  const ptrdiff_t as = static_cast<ptrdiff_t>(st.array.stride[st.dim]);
  const int32_t n = static_cast<int32_t>(st.n());
  const uint32_t bytes = st.bytes();
  walk_lines(st.rank, st.dim, st.extent, arrays, [&](const std::array<char*, N>& o) {
    TileLine line;
    describe(o, 1, &line);
    move_line_phases<K, PlainLanes>(o[0], rs, o[1], as, n, line, bytes, fill);
  });
}

}  // namespace f90
