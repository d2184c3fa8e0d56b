// The wrap-around lanes in AVX-512's 64-byte vectors (the bodies: wrap_lanes_kernels.h).
#include "common/wrap_lanes_kernels.h"

F90_WRAP_LANES_ROW(kLanesAvx512, "avx512f,avx512bw,avx512vl,avx512dq", 64)
