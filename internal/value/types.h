// Value types of the multi-word kinds as they travel by value and lie in
// memory: REAL*16 (a double-double, hi + lo), COMPLEX*8, COMPLEX*16 and
// COMPLEX*32 (a pair of double-doubles). Their one definition is the public
// header's (plain C structs, no alignment attributes: a REAL*16 argument
// takes four 4-byte stack slots, hi first, a COMPLEX*32 eight); both
// libraries name them through these namespaces.
#pragma once

#include <type_traits>

#include "f90/values.h"

namespace morvex {

using ::F90Complex16;
using ::F90Complex32;
using ::F90Complex8;
using ::F90DoubleDouble;

static_assert(sizeof(F90DoubleDouble) == 16 && alignof(F90DoubleDouble) <= 8);
static_assert(sizeof(F90Complex8) == 8 && sizeof(F90Complex16) == 16 && sizeof(F90Complex32) == 32);
static_assert(std::is_trivially_copyable_v<F90DoubleDouble> &&
              std::is_trivially_copyable_v<F90Complex32>);

}  // namespace morvex

namespace f90 {
using morvex::F90Complex16;
using morvex::F90Complex32;
using morvex::F90Complex8;
using morvex::F90DoubleDouble;
}  // namespace f90
