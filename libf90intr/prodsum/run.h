// One run of terms of SUM or PRODUCT into an accumulator: the innermost loop
// of the whole-array walk and of the wrap-around kinds' lines along DIM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "common/mask.h"
#include "common/wrap_lanes.h"
#include "prodsum/kinds.h"

namespace f90::prodsum {

// Whether the wrap-around lanes serve kind K (kinds.h).
template <class K>
constexpr bool lanes_serve() {
  if constexpr (requires { K::kLanes; })
    return K::kLanes;
  else
    return false;
}

// A contiguous run of n >= kTuning.min_run terms (and a MASK of the
// elements' own width, contiguous too) through the wrap-around lanes, into
// a; false, with nothing done, where they do not serve.
template <class K, class M>
inline bool lane_run(typename K::Work& a, const char* p, ptrdiff_t ps, const char* m,
                     ptrdiff_t ms, int32_t n) {
  if constexpr (!lanes_serve<K>()) {
    return false;
  } else {
    constexpr bool kMasked = !std::is_same_v<M, NoMask>;
    constexpr int w = wrap::width_index(K::kBytes);
    if constexpr (kMasked) {
      // A masked sum, with a MASK of the element's own width (1, 2, 4).
      if constexpr (K::kOp != Op::sum || M::kBytes != K::kBytes || K::kBytes > 4) return false;
    }
    if (ps != ptrdiff_t{K::kBytes} || (kMasked && ms != ptrdiff_t{K::kBytes}) ||
        n < wrap::kTuning.min_run)
      return false;
    const wrap::Lanes* lanes = wrap::wrap_lanes();
    if (lanes == nullptr) return false;
    uint64_t v;
    if constexpr (kMasked)
      v = lanes->masked_sum[w < 3 ? w : 0](p, m, n);
    else if constexpr (K::kOp == Op::sum)
      v = lanes->sum[w](p, n);
    else
      v = lanes->product[w < 3 ? w : 0](p, n);
    a = K::combine(a, static_cast<typename K::Work>(v));
    return true;
  }
}

// One run of n terms (byte strides ps, ms), the accumulator kept in a local
// for the run.
template <class K, class M>
inline void run(typename K::Work& acc, const char* p, ptrdiff_t ps, const char* m, ptrdiff_t ms,
                int32_t n) {
  typename K::Work a = acc;
  if (!lane_run<K, M>(a, p, ps, m, ms, n)) {
    if constexpr (std::is_same_v<M, NoMask> &&
                  requires(typename K::Work & w, const char* q, ptrdiff_t s, int32_t c) {
                    K::unmasked(w, q, s, c);
                  }) {
      K::unmasked(a, p, ps, n);
    } else if constexpr (requires { K::kWraps; }) {
      // Wrapping terms: a false MASK element turns its term into the
      // identity, without a branch on each element's truth.
      using Work = typename K::Work;
      Work id;
      K::identity(id);
      for (; n > 0; --n, p += ps, m += ms) {
        const Work keep = Work{0} - static_cast<Work>(M::truth(m));
        a = K::combine(a, (K::read(p) & keep) | (id & ~keep));
      }
    } else {
      for (; n > 0; --n, p += ps, m += ms)
        if (M::truth(m)) K::term(a, p);
    }
  }
  K::end_run(a);
  acc = a;
}

}  // namespace f90::prodsum
