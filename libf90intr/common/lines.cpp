// The choice between walking the lines of a reduction one by one and in
// blocks of neighbouring lines (lines.h).
#include "common/lines.h"

namespace f90 {

bool block_lines(int d, const Lines& lines, Blocks& b) {
  auto mag = [](int64_t s) { return s < 0 ? -s : s; };
  int across = -1;
  for (int i = 0; i < lines.rank; ++i)
    if (i != d && lines.extent[i] > 1 &&
        (across < 0 || mag(lines.src.stride[i]) < mag(lines.src.stride[across])))
      across = i;
  if (across < 0 || mag(lines.src.stride[across]) >= mag(lines.src.stride[d])) return false;

  b.n = lines.extent[d];
  b.src_step = lines.src.stride[d];
  b.mask_step = lines.mask.stride[d];
  b.across = across < d ? across : across - 1;
  Lines& r = b.lines;
  r.rank = lines.rank - 1;
  r.src.base = lines.src.base;
  r.mask.base = lines.mask.base;
  r.res.base = lines.res.base;
  for (int i = 0, j = 0; i < lines.rank; ++i) {
    if (i == d) continue;
    r.extent[j] = lines.extent[i];
    r.src.stride[j] = lines.src.stride[i];
    r.mask.stride[j] = lines.mask.stride[i];
    r.res.stride[j] = lines.res.stride[i];
    ++j;
  }
  return true;
}

}  // namespace f90
