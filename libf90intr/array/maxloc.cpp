// MAXLOC: the worker __maxloc and its 16 typed entries (_MAXLOC_<type>
// without DIM, _MAXLOC__<type> with a DIM position).
#include "array/location.h"

namespace {
// Declared before the macro expansions below, and inside an anonymous namespace so that this file
// and minloc.cpp can each define kDirection under the same name without a link clash; this one
// picks Dir::Max.
constexpr auto kDirection = f90::extremum::Dir::Max;
}

// The entries differ only by element kind. _I and _J both take F90_ELEM_I8. _S takes R8, _D takes
// R16 and _S4 takes R4, so the suffix letter does not give the element width.
F90_LOCATION_WORKER(__maxloc, maxloc_worker)
F90_LOCATION_ENTRY(_MAXLOC_I4, maxloc_i4, F90_ELEM_I4)
F90_LOCATION_DIM_ENTRY(_MAXLOC__I4, maxloc_dim_i4, F90_ELEM_I4)
F90_LOCATION_ENTRY(_MAXLOC_I2, maxloc_i2, F90_ELEM_I2)
F90_LOCATION_DIM_ENTRY(_MAXLOC__I2, maxloc_dim_i2, F90_ELEM_I2)
F90_LOCATION_ENTRY(_MAXLOC_I1, maxloc_i1, F90_ELEM_I1)
F90_LOCATION_DIM_ENTRY(_MAXLOC__I1, maxloc_dim_i1, F90_ELEM_I1)
F90_LOCATION_ENTRY(_MAXLOC_I, maxloc_i, F90_ELEM_I8)
F90_LOCATION_DIM_ENTRY(_MAXLOC__I, maxloc_dim_i, F90_ELEM_I8)
F90_LOCATION_ENTRY(_MAXLOC_J, maxloc_j, F90_ELEM_I8)
F90_LOCATION_DIM_ENTRY(_MAXLOC__J, maxloc_dim_j, F90_ELEM_I8)
F90_LOCATION_ENTRY(_MAXLOC_S, maxloc_s, F90_ELEM_R8)
F90_LOCATION_DIM_ENTRY(_MAXLOC__S, maxloc_dim_s, F90_ELEM_R8)
F90_LOCATION_ENTRY(_MAXLOC_D, maxloc_d, F90_ELEM_R16)
F90_LOCATION_DIM_ENTRY(_MAXLOC__D, maxloc_dim_d, F90_ELEM_R16)
F90_LOCATION_ENTRY(_MAXLOC_S4, maxloc_s4, F90_ELEM_R4)
F90_LOCATION_DIM_ENTRY(_MAXLOC__S4, maxloc_dim_s4, F90_ELEM_R4)
