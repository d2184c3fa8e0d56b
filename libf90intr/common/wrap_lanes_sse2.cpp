// The wrap-around lanes in SSE2's 16-byte vectors (the bodies: wrap_lanes_kernels.h).
#include "common/wrap_lanes_kernels.h"

F90_WRAP_LANES_ROW(kLanesSse2, "sse2", 16)
