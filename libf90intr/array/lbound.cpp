// LBOUND(ARRAY [, DIM]): lower bounds, 1 for an empty dimension.
#include "array/inquiry.h"

namespace {

// Shared by the three DIM entries: ARRAY must be present, and when checked_dim returns a negative
// dimension the result is 0 rather than a lower bound.
int32_t lbound32(F90ArrayDescriptor* array, const int32_t* dim) {
  const f90::Desc a(array);
  f90::check_present(a);
  const int d = f90::checked_dim(a, dim);
  return d < 0 ? 0 : f90::lower_bound(a, d);
}

}  // namespace

// Without DIM, the result gets one lower bound for each dimension of ARRAY, filled in through
// store_dimension_values.
void lbound_of(F90ArrayDescriptor* result, F90ArrayDescriptor* array) {
  const f90::Desc a(array);
  f90::store_dimension_values(f90::Desc(result), a, f90::EmptyShape::kAllocateZero,
                              [&](int i) { return f90::lower_bound(a, i); });
}

int32_t lbound_dim(F90ArrayDescriptor* array, const int32_t* dim) { return lbound32(array, dim); }
int32_t lbound_dim_4(F90ArrayDescriptor* array, const int32_t* dim) { return lbound32(array, dim); }
// The 8-byte form still computes in 32 bits and only widens the value on return.
int64_t lbound_dim_8(F90ArrayDescriptor* array, const int32_t* dim) { return lbound32(array, dim); }
