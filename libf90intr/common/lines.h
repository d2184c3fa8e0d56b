// The lines of a reduction along DIM, walked one by one or in blocks of
// neighbouring lines: the one engine of MAXVAL/MINVAL, MAXLOC/MINLOC,
// ALL/ANY/COUNT and the integer SUM/PRODUCT along DIM.
//
// A reduction along DIM turns each line of the reduced array (the elements
// along DIM at fixed indices in every other dimension) into one result
// element. Lines holds the reduced array, a MASK walked alongside and the
// result (stride 0 along DIM) as byte strides per dimension of the reduced
// array. reduce_lines() then either hands the reduction a block layout
// (Blocks: the same lines, one dimension shorter, with DIM's strides kept
// apart) when some other dimension is closer-packed in memory than DIM, so
// that a row of neighbouring lines is read at a time; or, when the caller
// declines the blocks, calls it once per line with the line's origins.
// Either way every line sees its elements in DIM order.
#pragma once

#include <array>
#include <cstdint>

#include "common/descriptor.h"
#include "common/walk.h"

namespace f90 {

// Contiguous runs of at least this many elements go to the lane kernels;
// shorter ones cost less in the element loops than the calls.
inline constexpr int32_t kLaneRun = 64;

// The lines of a reduction. `src` is the reduced array (the MASK itself for
// ALL, ANY and COUNT), `mask` a MASK walked with it (base null and strides 0
// when there is none), `res` the result, stride 0 along DIM.
struct Lines {
  int rank = 0;
  int32_t extent[F90_MAX_RANK] = {};
  WalkArray src{}, mask{}, res{};
};

// Lays out the lines along the 0-based dimension `dim` of `src`, walked
// with a MASK at `mask_base` and a result whose dimension j is the source's
// j-th dimension other than DIM. The byte strides come from src_stride(i)
// and mask_stride(i) for source dimension i, and from res_stride(j) for
// result dimension j < `res_rank` (0 beyond it: a caller's result of lower
// rank is not read past its rank).
template <class SrcStride, class MaskStride, class ResStride>
void lay_out_lines(Lines& l, Desc src, char* mask_base, char* res_base, int res_rank, int dim,
                   SrcStride&& src_stride, MaskStride&& mask_stride, ResStride&& res_stride) {
  l.rank = src.rank();
  l.src.base = src.base();
  l.mask.base = mask_base;
  l.res.base = res_base;
  for (int i = 0, j = 0; i < l.rank; ++i) {
    l.extent[i] = src.extent(i);
    l.src.stride[i] = src_stride(i);
    l.mask.stride[i] = mask_stride(i);
    if (i == dim) continue;
    l.res.stride[i] = j < res_rank ? res_stride(j) : 0;
    ++j;
  }
}

// Lines along DIM as a shape of rank one less, for reducing a block of
// neighbouring lines at once: `across` is the dimension (of the reduced
// shape) walked inside the block, and the DIM strides step every line of
// the block forward together.
struct Blocks {
  Lines lines;  // the source's shape without DIM
  int across = 0;
  int32_t n = 0;                        // elements per line (extent along DIM)
  int64_t src_step = 0, mask_step = 0;  // byte strides along DIM
};

// True (and `b` laid out) when the lines along the 0-based dimension `d` are
// better reduced in blocks: some other dimension of more than one element is
// closer-packed in the source than DIM itself; the closest-packed one is
// walked across.
bool block_lines(int d, const Lines& lines, Blocks& b);

// The element loop of one block of nb neighbouring lines, origins o (source,
// MASK, result): row by row along DIM, and across the block inside each
// row, f(j, p, k) for the element p at DIM index k of line j when its MASK
// element is true (M::truth; NoMask: every element).
template <class M, class F>
inline void block_rows(const Blocks& b, const std::array<char*, 3>& o, int32_t nb, F&& f) {
  const int64_t ss = b.lines.src.stride[b.across], ms = b.lines.mask.stride[b.across];
  const char* row = o[0];
  const char* mask_row = o[1];
  for (int32_t k = 0; k < b.n; ++k, row += b.src_step, mask_row += b.mask_step) {
    const char* q = row;
    const char* qm = mask_row;
    for (int32_t j = 0; j < nb; ++j, q += ss, qm += ms)
      if (M::truth(qm)) f(j, q, k);
  }
}

// The engine. With a block layout, blocks(Blocks&) first: it returns false
// when it cannot serve (then the lines are walked one by one). Otherwise
// line(origins) for every line along d, origins the std::array<char*, 3> of
// the line's first source, MASK and result element.
template <class BlockFn, class LineFn>
void reduce_lines(Lines& lines, int d, BlockFn&& blocks, LineFn&& line) {
  Blocks b;
  if (block_lines(d, lines, b) && blocks(b)) return;
  walk_lines(lines.rank, d, lines.extent,
             std::array<WalkArray*, 3>{&lines.src, &lines.mask, &lines.res}, line);
}

}  // namespace f90
