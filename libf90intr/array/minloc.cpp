// MINLOC: the worker __minloc and its 16 typed entries (_MINLOC_<type>
// without DIM, _MINLOC__<type> with a DIM position).
#include "array/location.h"

namespace {
// Declared before the macro expansions below, and inside an anonymous namespace so that this file
// and maxloc.cpp can each define kDirection under the same name without a link clash; this one
// picks Dir::Min.
constexpr auto kDirection = f90::extremum::Dir::Min;
}

// The entries differ only by element kind. _I and _J both take F90_ELEM_I8. _S takes R8, _D takes
// R16 and _S4 takes R4, so the suffix letter does not give the element width.
F90_LOCATION_WORKER(__minloc, minloc_worker)
F90_LOCATION_ENTRY(_MINLOC_I4, minloc_i4, F90_ELEM_I4)
F90_LOCATION_DIM_ENTRY(_MINLOC__I4, minloc_dim_i4, F90_ELEM_I4)
F90_LOCATION_ENTRY(_MINLOC_I2, minloc_i2, F90_ELEM_I2)
F90_LOCATION_DIM_ENTRY(_MINLOC__I2, minloc_dim_i2, F90_ELEM_I2)
F90_LOCATION_ENTRY(_MINLOC_I1, minloc_i1, F90_ELEM_I1)
F90_LOCATION_DIM_ENTRY(_MINLOC__I1, minloc_dim_i1, F90_ELEM_I1)
F90_LOCATION_ENTRY(_MINLOC_I, minloc_i, F90_ELEM_I8)
F90_LOCATION_DIM_ENTRY(_MINLOC__I, minloc_dim_i, F90_ELEM_I8)
F90_LOCATION_ENTRY(_MINLOC_J, minloc_j, F90_ELEM_I8)
F90_LOCATION_DIM_ENTRY(_MINLOC__J, minloc_dim_j, F90_ELEM_I8)
F90_LOCATION_ENTRY(_MINLOC_S, minloc_s, F90_ELEM_R8)
F90_LOCATION_DIM_ENTRY(_MINLOC__S, minloc_dim_s, F90_ELEM_R8)
F90_LOCATION_ENTRY(_MINLOC_D, minloc_d, F90_ELEM_R16)
F90_LOCATION_DIM_ENTRY(_MINLOC__D, minloc_dim_d, F90_ELEM_R16)
F90_LOCATION_ENTRY(_MINLOC_S4, minloc_s4, F90_ELEM_R4)
F90_LOCATION_DIM_ENTRY(_MINLOC__S4, minloc_dim_s4, F90_ELEM_R4)
