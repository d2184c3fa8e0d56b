// Entry points of the element-order construction intrinsics, for the
// library's own tests. Every argument is passed by address; an absent
// optional argument is a null pointer.
#pragma once

#include <cstdint>

#include "f90/descriptor.h"
#include "symbols.h"

namespace f90 {

// PACK(ARRAY, MASK [, VECTOR]); MASK is rank 0 or ARRAY's shape.
F90_API void pack(F90ArrayDescriptor* result, F90ArrayDescriptor* array, F90ArrayDescriptor* mask,
                  F90ArrayDescriptor* vector) F90_SYMBOL(_PACK);

// UNPACK(VECTOR, MASK, FIELD); FIELD is rank 0 or MASK's shape.
F90_API void unpack(F90ArrayDescriptor* result, F90ArrayDescriptor* vector, F90ArrayDescriptor* mask,
                    F90ArrayDescriptor* field) F90_SYMBOL(_UNPACK);

// RESHAPE(SOURCE, SHAPE [, PAD] [, ORDER]).
F90_API void reshape(F90ArrayDescriptor* result, F90ArrayDescriptor* source, F90ArrayDescriptor* shape,
                     F90ArrayDescriptor* pad, F90ArrayDescriptor* order) F90_SYMBOL(_RESHAPE);

// SPREAD(SOURCE, DIM, NCOPIES).
F90_API void spread(F90ArrayDescriptor* result, F90ArrayDescriptor* source, const int32_t* dim,
                    const int32_t* ncopies) F90_SYMBOL(_SPREAD);

}  // namespace f90
