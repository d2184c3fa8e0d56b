// The SSE2 kernels of the line tiles (shift_plan.h): the stretch walk and
// the line-by-line moves with 4- to 32-byte elements through SSE2
// registers. Neighbouring lines' 4- and 8-byte elements are interleaved
// into 16-byte stores (shift_sse2.h), streamed past the caches for a large
// result; 8-byte elements of a line move in one load and one store each,
// where the plain form moves two words.
#include "array/shift_sse2.h"

#include "array/shift_tile_body.h"

namespace f90 {

namespace {

struct Sse2Lanes {
  static constexpr bool kSimd = true;

  template <uint32_t K, bool kStream>
  [[gnu::target("sse2")]] static void gather(char* d, const char* sk, const ptrdiff_t* off,
                                                                 ptrdiff_t count, ptrdiff_t ahead) {
    gather_lines<K, kStream>(d, sk, off, count, ahead);
  }

  template <uint32_t K, bool kStream>
  [[gnu::target("sse2")]] static void fill(char* d, const char* value, ptrdiff_t count) {
    fill_lines<K, kStream>(d, value, count);
  }

  // The lines of one index of a short stretch, 16 bytes at a time (4- or
  // 8-byte elements, contiguous result); returns how many it moved.
  template <uint32_t K>
  [[gnu::target("sse2")]] static ptrdiff_t pairs(char* d, const TileSpace& space,
                                                                     ptrdiff_t count, const uintptr_t* bases) {
    constexpr ptrdiff_t kPer = 16 / K;
    ptrdiff_t b = 0;
    for (; count - b >= kPer; b += kPer, d += 16)
      store16<false>(d, gather16<K>([&](int j) { return short_source(space, b + j, bases); }));
    return b;
  }

  // `len` 8-byte elements from s (byte stride ss; 0 repeats one) to d
  // (byte stride ds) through an SSE2 register.
  [[gnu::target("sse2")]] static void strided8(char* d, ptrdiff_t ds, const char* s,
                                                                   ptrdiff_t ss, int32_t len) {
    for (; len > 0; --len, d += ds, s += ss) _mm_storel_epi64(reinterpret_cast<__m128i*>(d), load_low<8>(s));
  }
};

template <uint32_t K, bool kStream>
[[gnu::target("sse2")]] void tiles_sse2(const TilePlan& p, TileSpace space, char* dst, const char* src, int64_t count,
                                        TileMoves m) {
  move_tile_body<K, kStream, Sse2Lanes>(p, space, dst, src, count, m);
  if constexpr (kStream) _mm_sfence();
}

[[gnu::target("sse2")]] void by_line_sse2(const TilePlan& p, TileSpace space, char* dst, const char* src,
                                          int64_t count) {
  by_line_body<8, Sse2Lanes>(p, space.line, dst, src, count);
}

}  // namespace

template <uint32_t K, bool kStream>
void move_tile_sse2(const TilePlan& p, TileSpace space, char* dst, const char* src, int64_t count, TileMoves m) {
  tiles_sse2<K, kStream>(p, space, dst, src, count, m);
}

void move_tile_by_line_sse2(const TilePlan& p, TileSpace space, char* dst, const char* src, int64_t count) {
  by_line_sse2(p, space, dst, src, count);
}

template void move_tile_sse2<4, false>(const TilePlan&, TileSpace, char*, const char*, int64_t, TileMoves);
template void move_tile_sse2<4, true>(const TilePlan&, TileSpace, char*, const char*, int64_t, TileMoves);
template void move_tile_sse2<8, false>(const TilePlan&, TileSpace, char*, const char*, int64_t, TileMoves);
template void move_tile_sse2<8, true>(const TilePlan&, TileSpace, char*, const char*, int64_t, TileMoves);
template void move_tile_sse2<16, false>(const TilePlan&, TileSpace, char*, const char*, int64_t, TileMoves);
template void move_tile_sse2<32, false>(const TilePlan&, TileSpace, char*, const char*, int64_t, TileMoves);

}  // namespace f90
