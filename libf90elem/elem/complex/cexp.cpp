// EXP of COMPLEX*8 (method: complex/exp.h).
#include "complex/complex.h"
#include "complex/exp.h"

// Writes EXP of a COMPLEX*8 into the caller's slot and returns it; a by-reference twin follows.
F90Complex8* _morvex_cexp(F90Complex8* res, F90Complex8 z) {
  return morvex::complex::exp_into<float>(res, z);
}

MORVEX_BY_REF_HIDDEN(F90Complex8, _morvex_I_cexp, _morvex_cexp, F90Complex8)
