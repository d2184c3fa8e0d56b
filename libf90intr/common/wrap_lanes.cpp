// The choice of the wrap-around lanes' row for the level in force.
#include "common/wrap_lanes.h"

#include "cpu.h"

namespace f90::wrap {

const Lanes* wrap_lanes() {
  static constexpr const Lanes* kByIsa[] = {
      nullptr,        // scalar: the callers' element loops
      &kLanesSse2,    // sse2
      &kLanesSse2,    // sse3
      &kLanesSse2,    // ssse3
      &kLanesAvx2,    // avx2
      &kLanesAvx512,  // avx512
  };
  return kByIsa[static_cast<int>(cpu::isa())];
}

}  // namespace f90::wrap
