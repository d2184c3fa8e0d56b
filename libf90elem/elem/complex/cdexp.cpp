// EXP of COMPLEX*16 (method: complex/exp.h).
#include "complex/complex.h"
#include "complex/exp.h"

// Writes EXP of a COMPLEX*16 into the caller's result slot and returns that slot; a by-reference
// twin follows.
F90Complex16* _morvex_cdexp(F90Complex16* res, F90Complex16 z) {
  return morvex::complex::exp_into<double>(res, z);
}

MORVEX_BY_REF_HIDDEN(F90Complex16, _morvex_I_cdexp, _morvex_cdexp, F90Complex16)
