// Lines of CSHIFT and EOSHIFT along a DIM other than the first: what the
// routines tell the tile engine (each line's phases), the geometry of one
// call (TilePlan), the tuning table, the tile area, and the kernels by
// instruction set.
//
// The lines move in tiles of up to tile_lines neighbours along dimension 0,
// index by index along DIM: for each index k, element k of every line of
// the tile, so that the result is written in runs of neighbouring elements
// (never one element per cache line of lines far apart, which a
// power-of-two stride would map to one cache set). Each line has up to
// three phases along DIM, each from ARRAY at a fixed offset from the index,
// or a fixed value: CSHIFT's two runs, or EOSHIFT's boundary, run and
// boundary. Between the indices where some line changes phase (a stretch),
// every line's source is fixed: the tile is then a few runs of
// neighbouring lines of one kind, and the inner loop of a run from ARRAY is
// one load of an offset and one element move per line.
//
// The kernels (shift_route.cpp chooses, per tile):
//   reference   each line on its own, phase by phase (shift_lines.h): every
//               DIM, any CPU; small tiles, and lines that do not tile
//   tiles       the stretches above, plain C++ (shift_route.cpp)
//   sse2        the same with 4- to 32-byte elements through SSE2 registers,
//               neighbouring lines' elements interleaved into 16-byte
//               stores, streamed past the caches (shift_sse2.cpp)
//   avx2        32-byte fills, four indices of 8-byte lines at a time
//               (shift_avx2.cpp)
//   avx512      merged groups of 64 result bytes (shift_avx512.cpp) and
//               bands of lines (shift_bands.cpp)
// Every kernel moves bits only (loads, interleaves, blends and stores):
// each gives its reference path's result for every bit pattern.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpu.h"

namespace f90 {

// The tuning of the line tiles, one row per constant, each with the
// benchmark (bench/shift_bench.cpp) and the figure that set it. Ratios are
// of memcpy at the same size, REAL*8 lines along DIM 2 of near-square
// matrices, shifts n / 3 + line % 7 (runs of 16 equal shifts in the _runs_
// benchmarks).
struct ShiftTuning {
  int64_t tile_lines;          // lines of a tile (bands or gathers within the caches)
  int64_t far_tile_lines;      // lines of a tile of gathers past the caches
  int64_t tiles_from_lines;    // fewer lines across dimension 0: the reference path
  int64_t small_tile;          // tiles of at most this many elements move line by line
  int64_t short_stretch;       // mixed stretches shorter than this move element by element
  int64_t event_indices;       // lines this short list their phase changes by index
  int64_t merge_stretch;       // stretches this long move merged groups (AVX-512)
  int64_t fetch_ahead;         // indices ahead whose sources a large move fetches
  int64_t quad_columns_below;  // four indices at a time where ARRAY's columns lie closer (AVX2)
  int64_t band_columns;        // entries of the bands' column table
  int64_t band_chunk;          // indices a band moves before the next band's turn
  int64_t gather_from_bytes;   // results of gather_from_bytes ..
  int64_t gather_below_bytes;  //   gather_below_bytes move no bands
  int64_t band_stream_bytes;   // bands of results this large are streamed
};

inline constexpr ShiftTuning kShiftTuning = {
    // BM_cshift_runs_sizes/4194304: the tiles' edges cost two masked bands;
    // 512 lines 0.70, 256 0.55, 128 0.38.
    .tile_lines = 512,
    // BM_cshift_sizes/16777216 to /268435456 (F90_ISA=avx2, the gathers):
    // 256 lines 1.3-1.8 times as fast as 1024, 1.2-1.4 times as 512; within
    // the caches 512 and 1024 even, 256 slightly slower.
    .far_tile_lines = 256,
    // A tile of one line is that line: nothing to interleave.
    .tiles_from_lines = 2,
    // BM_cshift_sizes/4096 and /16384: a tile this small is in the
    // first-level cache whatever its order, and the line-by-line order
    // needs no stretches planned.
    .small_tile = 4096,
    // BM_eoshift_sizes/262144: lines entering the boundary one after
    // another; element by element there, where the branch on each line's
    // kind had cost a sixth of the time.
    .short_stretch = 8,
    // BM_cshift_sizes/65536 to /262144: a pass over every line per stretch
    // had been a tenth to a fifth of the time; limited by the 16-bit lists.
    .event_indices = 1024,
    // BM_cshift_runs_sizes/262144 to /4194304: planning a tile's groups
    // costs about one index gathered, so at most a sixteenth more; a group
    // of one source 1.7-2.4 times as fast as the gather, of two 1.1-1.9.
    .merge_stretch = 16,
    // BM_cshift_sizes/268435456 (F90_ISA=avx2): 8 best, 4 slower, 16 within
    // the noise; non-temporal fetches 0.59-0.62 against 0.49-0.60 plain.
    .fetch_ahead = 8,
    // BM_cshift_sizes/262144 (F90_ISA=avx2): columns 2 KiB apart 0.52-0.53
    // against 0.46-0.47 index by index; 4 KiB or more apart 0.45 against
    // 0.57-0.60 (too few first-level cache sets).
    .quad_columns_below = 4096,
    // BM_cshift_runs_sizes/268435456 at 4096-element lines, seven shifts a
    // band: 0.80 with the table refilled per chunk, 0.32 in line gathers.
    .band_columns = 4103,
    // BM_cshift_sizes/262144: chunks of 7 0.46, 14 0.57, 21 0.59, 28 0.50,
    // whole lines 0.50-0.53; 32 lost at 4 MiB (0.58 against 0.80).
    .band_chunk = 21,
    // BM_cshift_sizes, BM_cshift_runs_sizes, BM_eoshift_sizes, bands against
    // gathers: 256 KiB 0.45 / 0.37, 1 MiB 0.64 / 0.71 (runs 0.68 / 0.81,
    // EOSHIFT 0.74 / 0.93), 4 MiB 0.80 / 0.59, 16 MiB 0.81 / 0.34.
    .gather_from_bytes = int64_t{512} << 10,
    .gather_below_bytes = int64_t{4} << 20,
    // BM_cshift_sizes/67108864: streamed 1.15-1.22 against 0.73-0.74; at
    // 4 and 16 MiB streaming lost (0.56 against 0.70, 0.52 against 0.59).
    .band_stream_bytes = int64_t{32} << 20,
};

// The tuning each routine uses: kShiftTuning, which the tests lower to run
// every kernel with small operands. Each is defined in its routine's file,
// so that a test program that sets it takes that routine (and the CPU level
// it reads, cpu::set_cap) from the static archive.
F90_HIDDEN extern ShiftTuning cshift_tuning;
F90_HIDDEN extern ShiftTuning eoshift_tuning;

// Shapes of the kernels rather than tunings: a merged group reads at most
// two columns of ARRAY, and a band's window of at most seven columns and
// its result fill the eight vector registers of 32-bit code.
inline constexpr int kMergeSources = 2;
inline constexpr int kBandWindow = 7;

struct TilePhase {
  enum Kind : uint8_t { from_array, fixed_value, fill_bytes } kind;
  union {
    ptrdiff_t off;        // from_array: bytes from the index's ARRAY address (line's own included)
    const char* element;  // fixed_value: the value
  };
};

// One line: phase 0 on [0, p1), phase 1 on [p1, p2), phase 2 on [p2, n)
// (extents along DIM fit 32 bits). `shift`: at index k the line reads
// ARRAY's column k + shift (CSHIFT's reduced shift, wrapping at n;
// EOSHIFT's clamped one, whose columns outside 0 .. n-1 are its boundary,
// phase 0), which the bands of lines use.
struct TileLine {
  int32_t p1, p2;
  TilePhase phase[3];
  int32_t shift;
};

// How the lines end, for the bands: wrapping round (CSHIFT), in the
// boundary (EOSHIFT), or not moved in bands.
enum class BandEnds : uint8_t { none, wrap, boundary };

// The kernels of the line tiles that each instruction-set level offers,
// beyond the plain ones (shift_route.cpp: kShiftKernels).
struct ShiftKernels {
  bool sse2;    // stretches and lines through SSE2 registers (shift_sse2.cpp)
  bool avx2;    // 32-byte fills and quads (shift_avx2.cpp)
  bool avx512;  // merged groups (shift_avx512.cpp) and bands of lines (shift_bands.cpp)
};

// The geometry of one call's tiles, and the kernels its route allows.
// Result line b of a tile at dst + b * r0, its element k at + k * rs;
// ARRAY's at src + k * as + (the phase's offset). A fill phase stores
// `fill` in every byte of its elements.
struct TilePlan {
  const ShiftTuning* tuning;  // the routine's
  ptrdiff_t r0, rs, a0, as;  // byte strides of the result and ARRAY along dimension 0 and DIM
  int64_t n;                 // extent along DIM
  uint32_t bytes;            // of an element
  unsigned char fill;
  ShiftKernels kernels;      // what the level in force offers
  int64_t lines;             // of a tile (at most the lines across dimension 0)
  bool large;                // the result is at least kStreamBytes
  BandEnds bands;            // none where the lines do not move in bands
  bool band_stream;          // bands' results streamed past the caches
  bool events;               // n <= event_indices
};

// Neighbouring lines [first, first + count) of a tile with the same kind
// of source over a stretch (and, for fixed_value, the same value). A
// from_array run of a merged stretch (plan_merges) is `head` lines
// gathered, then `groups` groups of 64 result bytes (MergeGroup group0 on),
// then the rest gathered.
struct TileRun {
  int32_t first, count;
  TilePhase from;
  int32_t group0;
  int16_t groups, head;
};

// 64 bytes of neighbouring result lines (8 of 8-byte elements, 16 of 4-byte
// ones, from `line` of the tile on) over a stretch, when the lines read at
// most kMergeSources columns of ARRAY: source j is the 64 bytes at `at[j]`
// from ARRAY's address of the index (line 0 of the tile), its lane l being
// line `line` + l's element in that column, and the lines that read it are
// the bits of mask[j]. count 0: the lines read more columns and are
// gathered.
struct MergeGroup {
  int32_t at[kMergeSources];
  int32_t line;  // the group's first line in the tile
  uint16_t mask[kMergeSources];
  int32_t count;
};

// One band of 64 / K lines: its least shift, how many consecutive shifts
// its lines span (0: not moved as a band), and per window slot j = 1 ..
// w-1 the 32-bit lanes of the lines whose shift is smin + j.
struct BandPlan {
  int32_t smin, w;
  uint16_t mask[kBandWindow];  // mask[kBandWindow - 1]: the lanes of the band's lines in the tile
};

// Neighbouring lines of a tile that no band moved.
struct BandRest {
  int32_t first, count;
};

// The per-line tables of one tile, sized for the call (tile_space_bytes):
// each line's phases; over the current stretch its phase, the index where
// that ends and its ARRAY offset (from_array lines); the stretch's runs and
// merged groups; the phase changes by index (events: a list per index of
// entries 2b, line b's p1, and 2b + 1, its p2, -1 ending it); the bands,
// their boundary values (EOSHIFT: 64 bytes per band, lane l line l's), the
// byte offset from a band's ARRAY address of each column they read, and
// the runs of lines between the bands.
// Tables a call cannot use are null.
struct TileSpace {
  TileLine* line;
  uint8_t* phase;
  int32_t* next;
  ptrdiff_t* off;
  TileRun* run;
  MergeGroup* group;
  int16_t* changes_at;
  int16_t* then;
  BandPlan* band;
  char* ends;  // 64-byte aligned
  int32_t* columns;
  int64_t columns_size;
  BandRest* rest;
};

// Where the tables of a call's tile area lie: byte offsets from the area's
// first 64-byte boundary (kNone: a table the call cannot use), and the
// area's bytes with 64 for that boundary. A call whose tiles all move line
// by line keeps only the lines.
struct TileArea {
  static constexpr uint32_t kNone = UINT32_MAX;
  uint32_t bytes;
  uint32_t line, phase, next, off, run, group, changes_at, then, band, ends, columns, rest;
  uint32_t columns_size;
};

// The tables of a call's tile area at `area`.
inline void tile_space_at(const TileArea& a, char* area, TileSpace& s) {
  char* const at = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(area) + 63) & ~uintptr_t{63});
  const auto table = [at](uint32_t off) { return off == TileArea::kNone ? nullptr : at + off; };
  s.line = reinterpret_cast<TileLine*>(table(a.line));
  s.phase = reinterpret_cast<uint8_t*>(table(a.phase));
  s.next = reinterpret_cast<int32_t*>(table(a.next));
  s.off = reinterpret_cast<ptrdiff_t*>(table(a.off));
  s.run = reinterpret_cast<TileRun*>(table(a.run));
  s.group = reinterpret_cast<MergeGroup*>(table(a.group));
  s.changes_at = reinterpret_cast<int16_t*>(table(a.changes_at));
  s.then = reinterpret_cast<int16_t*>(table(a.then));
  s.band = reinterpret_cast<BandPlan*>(table(a.band));
  s.ends = table(a.ends);
  s.columns = reinterpret_cast<int32_t*>(table(a.columns));
  s.columns_size = a.columns_size;
  s.rest = reinterpret_cast<BandRest*>(table(a.rest));
}

// Moves one tile of `count` lines described in space.line (the route).
template <uint32_t K>
void move_tile(const TilePlan& p, TileSpace space, char* dst, const char* src, int64_t count);

// What the route passes the stretch kernels beside the plan, per tile.
struct TileMoves {
  bool stream;    // 4- or 8-byte elements stored past the caches (dst and rs 16-byte aligned)
  bool prefetch;  // sources fetched fetch_ahead indices ahead
  bool merge;     // merged groups (AVX-512): lines contiguous in the result and ARRAY
  bool quads;     // four indices at a time (AVX2; 8-byte lines, ARRAY's columns as far apart as the result's)
  bool wide;      // 32-byte fills (AVX2)
};

// The kernels, one file per instruction set. The stretch kernels and the
// line-by-line ones take a tile as move_tile does. Each file defines these
// as calls of its own kernels, which carry their instruction set's target
// attribute (given on a template declared before, the attribute is not
// applied to the definition).
template <uint32_t K>
void move_tile_plain(const TilePlan& p, TileSpace space, char* dst, const char* src, int64_t count);
template <uint32_t K>
void move_tile_by_line(const TilePlan& p, TileSpace space, char* dst, const char* src, int64_t count);
template <uint32_t K, bool kStream>
void move_tile_sse2(const TilePlan& p, TileSpace space, char* dst, const char* src, int64_t count,
                    TileMoves m);
void move_tile_by_line_sse2(const TilePlan& p, TileSpace space, char* dst, const char* src, int64_t count);

// AVX2 (shift_avx2.cpp): `count` contiguous K-byte result elements set to
// the element at `value`; and indices k .. k+3 of `count` 8-byte lines as
// the gathers (not streamed), ARRAY's columns `rs` apart like the result's.
template <uint32_t K>
void fill_lines_wide(char* dk, const char* value, ptrdiff_t count);
void gather_quads(char* dk, const char* sk, const ptrdiff_t* off, ptrdiff_t count, ptrdiff_t rs);

// AVX-512 (shift_avx512.cpp): plans a stretch's merged groups, and moves
// index k of a from_array run that has them (see there).
template <uint32_t K>
void plan_merges(TileSpace space, int64_t runs, const char* dst, bool align);
template <uint32_t K, bool kStream>
void merge_run(char* dk, const char* sk, const ptrdiff_t* off, const TileRun& run, const MergeGroup* g,
               ptrdiff_t ahead);

// AVX-512 (shift_bands.cpp): moves a tile's bands of lines and lists the
// lines left over in space.rest; returns how many runs of them, or -1 with
// nothing moved where no band fits (see there).
template <uint32_t K>
int32_t move_bands(const TilePlan& p, TileSpace space, char* dst, const char* src, int64_t count);

}  // namespace f90
