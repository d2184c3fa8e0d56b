// The COMPLEX*8 and COMPLEX*16 entry points of libf90elem.
//
// A complex argument travels by value as its real part followed by its
// imaginary part, which is how a F90Complex8 / F90Complex16 struct is passed on
// i386. A complex result goes through the hidden result pointer, an explicit
// first parameter that the function returns; every byte of the slot is
// written. AIMAG and ABS return a real in st(0).
//
// The arithmetic operators and the powers have by-value entries only; the
// elemental functions from AIMAG down also have by-reference twins
// `_morvex_I_<name>`.
#pragma once

#include <cstdint>

#include "entry.h"
#include "symbols.h"

using morvex::F90Complex16;
using morvex::F90Complex8;

// Arithmetic and powers (by value only).
F90_API F90Complex16* _morvex_cdmul(F90Complex16* res, F90Complex16 x, F90Complex16 y);
F90_API F90Complex16* _morvex_cddiv(F90Complex16* res, F90Complex16 x, F90Complex16 y);
F90_API F90Complex16* _morvex_cdtocd(F90Complex16* res, F90Complex16 base, F90Complex16 exponent);
F90_API F90Complex16* _morvex_cdtoi(F90Complex16* res, F90Complex16 base, int32_t n);
F90_API F90Complex8* _morvex_cmul(F90Complex8* res, F90Complex8 x, F90Complex8 y);
F90_API F90Complex8* _morvex_cdiv(F90Complex8* res, F90Complex8 x, F90Complex8 y);
F90_API F90Complex8* _morvex_ctoc(F90Complex8* res, F90Complex8 base, F90Complex8 exponent);
F90_API F90Complex8* _morvex_ctoi(F90Complex8* res, F90Complex8 base, int32_t n);

// Elemental functions, COMPLEX*16.
F90_API long double _morvex_dimag(F90Complex16 z);
F90_API F90Complex16* _morvex_dconjg(F90Complex16* res, F90Complex16 z);
F90_API long double _morvex_cdabs(F90Complex16 z);
F90_API F90Complex16* _morvex_cdexp(F90Complex16* res, F90Complex16 z);
F90_API F90Complex16* _morvex_cdlog(F90Complex16* res, F90Complex16 z);
F90_API F90Complex16* _morvex_cdsqrt(F90Complex16* res, F90Complex16 z);
F90_API F90Complex16* _morvex_cdsin(F90Complex16* res, F90Complex16 z);
F90_API F90Complex16* _morvex_cdcos(F90Complex16* res, F90Complex16 z);

F90_API long double _morvex_I_dimag(const F90Complex16* z);
F90_API F90Complex16* _morvex_I_dconjg(F90Complex16* res, const F90Complex16* z);
F90_API long double _morvex_I_cdabs(const F90Complex16* z);
F90_API F90Complex16* _morvex_I_cdexp(F90Complex16* res, const F90Complex16* z);
F90_API F90Complex16* _morvex_I_cdlog(F90Complex16* res, const F90Complex16* z);
F90_API F90Complex16* _morvex_I_cdsqrt(F90Complex16* res, const F90Complex16* z);
F90_API F90Complex16* _morvex_I_cdsin(F90Complex16* res, const F90Complex16* z);
F90_API F90Complex16* _morvex_I_cdcos(F90Complex16* res, const F90Complex16* z);

// Elemental functions, COMPLEX*8.
F90_API long double _morvex_aimag(F90Complex8 z);
F90_API F90Complex8* _morvex_conjg(F90Complex8* res, F90Complex8 z);
F90_API long double _morvex_cabs(F90Complex8 z);
F90_API F90Complex8* _morvex_cexp(F90Complex8* res, F90Complex8 z);
F90_API F90Complex8* _morvex_clog(F90Complex8* res, F90Complex8 z);
F90_API F90Complex8* _morvex_csqrt(F90Complex8* res, F90Complex8 z);
F90_API F90Complex8* _morvex_csin(F90Complex8* res, F90Complex8 z);
F90_API F90Complex8* _morvex_ccos(F90Complex8* res, F90Complex8 z);

F90_API long double _morvex_I_aimag(const F90Complex8* z);
F90_API F90Complex8* _morvex_I_conjg(F90Complex8* res, const F90Complex8* z);
F90_API long double _morvex_I_cabs(const F90Complex8* z);
F90_API F90Complex8* _morvex_I_cexp(F90Complex8* res, const F90Complex8* z);
F90_API F90Complex8* _morvex_I_clog(F90Complex8* res, const F90Complex8* z);
F90_API F90Complex8* _morvex_I_csqrt(F90Complex8* res, const F90Complex8* z);
F90_API F90Complex8* _morvex_I_csin(F90Complex8* res, const F90Complex8* z);
F90_API F90Complex8* _morvex_I_ccos(F90Complex8* res, const F90Complex8* z);
