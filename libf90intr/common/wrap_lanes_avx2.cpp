// The wrap-around lanes in AVX2's 32-byte vectors (the bodies: wrap_lanes_kernels.h).
#include "common/wrap_lanes_kernels.h"

F90_WRAP_LANES_ROW(kLanesAvx2, "avx2", 32)
