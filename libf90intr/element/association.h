// ASSOCIATED(POINTER [, TARGET]) and NULL(MOLD): descriptor words only.
#pragma once

#include <cstdint>

#include "common/descriptor.h"

// Returns 1 when POINTER is associated, and also with TARGET when TARGET is non-null, else 0; a
// null TARGET stands for an absent one.
F90_API int32_t associated(F90ArrayDescriptor* pointer, F90ArrayDescriptor* target)
    F90_SYMBOL(_ASSOCIATED);
// Gives the same 1 or 0 as _ASSOCIATED.
F90_API int32_t associated_4(F90ArrayDescriptor* pointer, F90ArrayDescriptor* target)
    F90_SYMBOL(_ASSOCIATED_4);
// Gives the same 1 or 0, as a 64-bit integer.
F90_API int64_t associated_8(F90ArrayDescriptor* pointer, F90ArrayDescriptor* target)
    F90_SYMBOL(_ASSOCIATED_8);

F90_API void null_pointer(F90ArrayDescriptor* result, F90ArrayDescriptor* mold) F90_SYMBOL(_NULL);
