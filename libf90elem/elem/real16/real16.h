// Exported REAL*16 (double-double) arithmetic, conversions, rounding and
// decomposition of libf90elem.
//
// Every function with a REAL*16 result takes the address of a 16-byte result
// slot as its first argument, writes all of it and returns that address;
// arguments are passed by value (a F90DoubleDouble takes four stack slots, hi
// first). The _morvex_I_ twins take every argument by address.
#pragma once

#include <cstdint>

#include "entry.h"

using morvex::F90DoubleDouble;

// Arithmetic.
F90_API F90DoubleDouble* _morvex_qadd(F90DoubleDouble* res, F90DoubleDouble a, F90DoubleDouble b);
F90_API F90DoubleDouble* _morvex_qaddd(F90DoubleDouble* res, F90DoubleDouble a, double d);
F90_API F90DoubleDouble* _morvex_qsub(F90DoubleDouble* res, F90DoubleDouble a, F90DoubleDouble b);
F90_API F90DoubleDouble* _morvex_qsubd(F90DoubleDouble* res, F90DoubleDouble a, double d);
F90_API F90DoubleDouble* _morvex_dsubq(F90DoubleDouble* res, double d, F90DoubleDouble b);
F90_API F90DoubleDouble* _morvex_qneg(F90DoubleDouble* res, F90DoubleDouble a);
F90_API F90DoubleDouble* _morvex_qprod(F90DoubleDouble* res, double x, double y);
F90_API F90DoubleDouble* _morvex_I_qprod(F90DoubleDouble* res, const double* x, const double* y);
F90_API F90DoubleDouble* _morvex_qmul(F90DoubleDouble* res, F90DoubleDouble a, F90DoubleDouble b);
F90_API F90DoubleDouble* _morvex_qmuld(F90DoubleDouble* res, F90DoubleDouble a, double d);
F90_API F90DoubleDouble* _morvex_qmuli(F90DoubleDouble* res, F90DoubleDouble a, int32_t n);
F90_API F90DoubleDouble* _morvex_qdiv(F90DoubleDouble* res, F90DoubleDouble a, F90DoubleDouble b);
F90_API F90DoubleDouble* _morvex_qdivd(F90DoubleDouble* res, F90DoubleDouble a, double d);
F90_API F90DoubleDouble* _morvex_ddivq(F90DoubleDouble* res, double d, F90DoubleDouble b);

// Comparisons. qcmp returns an x87 compare status word: 0 (a > b), 0x0100
// (a < b), 0x4000 (a = b), 0x4500 (either high part infinite or NaN).
inline constexpr int32_t QCMP_GREATER = 0;
inline constexpr int32_t QCMP_LESS = 0x0100;
inline constexpr int32_t QCMP_EQUAL = 0x4000;
inline constexpr int32_t QCMP_UNORDERED = 0x4500;
F90_API int32_t _morvex_qcmp(F90DoubleDouble a, F90DoubleDouble b);
// 1, 0 or -1 by the sign of a - b; 0 when either operand is infinite or NaN.
F90_API int32_t _morvex_qcompare(F90DoubleDouble a, F90DoubleDouble b);

// Conversions between REAL*16 and 64-bit integers, and the mixed arithmetic
// with an INTEGER*8 operand (the operand converted exactly with ll2q).
F90_API F90DoubleDouble* _morvex_ll2q(F90DoubleDouble* res, int64_t n);
F90_API F90DoubleDouble* _morvex_ull2q(F90DoubleDouble* res, uint64_t n);
F90_API int64_t _morvex_q2ll(F90DoubleDouble x);
F90_API uint64_t _morvex_q2ull(F90DoubleDouble x);
F90_API F90DoubleDouble* _morvex_qaddk(F90DoubleDouble* res, F90DoubleDouble a, int64_t k);
F90_API F90DoubleDouble* _morvex_qsubk(F90DoubleDouble* res, F90DoubleDouble a, int64_t k);
F90_API F90DoubleDouble* _morvex_ksubq(F90DoubleDouble* res, int64_t k, F90DoubleDouble b);
F90_API F90DoubleDouble* _morvex_qmulk(F90DoubleDouble* res, F90DoubleDouble a, int64_t k);
F90_API F90DoubleDouble* _morvex_qdivk(F90DoubleDouble* res, F90DoubleDouble a, int64_t k);
F90_API F90DoubleDouble* _morvex_kdivq(F90DoubleDouble* res, int64_t k, F90DoubleDouble b);

// AINT, ANINT, FLOOR and CEILING as REAL*16; FLOOR, CEILING and NINT as
// integers (INTEGER*2 results sign-extended to 32 bits).
F90_API F90DoubleDouble* _morvex_qint(F90DoubleDouble* res, F90DoubleDouble x);
F90_API F90DoubleDouble* _morvex_I_qint(F90DoubleDouble* res, const F90DoubleDouble* x);
F90_API F90DoubleDouble* _morvex_qnint(F90DoubleDouble* res, F90DoubleDouble x);
F90_API F90DoubleDouble* _morvex_I_qnint(F90DoubleDouble* res, const F90DoubleDouble* x);
F90_API F90DoubleDouble* _morvex_floorl(F90DoubleDouble* res, F90DoubleDouble x);
F90_API F90DoubleDouble* _morvex_ceill(F90DoubleDouble* res, F90DoubleDouble x);
F90_API int32_t _morvex_ifloorl(F90DoubleDouble x);
F90_API int32_t _morvex_iceill(F90DoubleDouble x);
F90_API int32_t _morvex_iqnint(F90DoubleDouble x);
F90_API int32_t _morvex_I_iqnint(const F90DoubleDouble* x);
F90_API int32_t _morvex_jiqnnt(F90DoubleDouble x);
F90_API int32_t _morvex_I_jiqnnt(const F90DoubleDouble* x);
F90_API int32_t _morvex_iiqnnt(F90DoubleDouble x);
F90_API int32_t _morvex_I_iiqnnt(const F90DoubleDouble* x);
F90_API int64_t _morvex_kiqnnt(F90DoubleDouble x);
F90_API int64_t _morvex_I_kiqnnt(const F90DoubleDouble* x);

// MOD, DIM, ABS and SIGN.
F90_API F90DoubleDouble* _morvex_fmodl(F90DoubleDouble* res, F90DoubleDouble a, F90DoubleDouble b);
F90_API F90DoubleDouble* _morvex_I_fmodl(F90DoubleDouble* res, const F90DoubleDouble* a,
                                      const F90DoubleDouble* b);
F90_API F90DoubleDouble* _morvex_fdiml(F90DoubleDouble* res, F90DoubleDouble a, F90DoubleDouble b);
F90_API F90DoubleDouble* _morvex_I_fdiml(F90DoubleDouble* res, const F90DoubleDouble* a,
                                      const F90DoubleDouble* b);
F90_API F90DoubleDouble* _morvex_fabsl(F90DoubleDouble* res, F90DoubleDouble x);
F90_API F90DoubleDouble* _morvex_I_fabsl(F90DoubleDouble* res, const F90DoubleDouble* x);
F90_API F90DoubleDouble* _morvex_copysignl(F90DoubleDouble* res, F90DoubleDouble a, F90DoubleDouble b);
F90_API F90DoubleDouble* _morvex_I_copysignl(F90DoubleDouble* res, const F90DoubleDouble* a,
                                          const F90DoubleDouble* b);

// Decomposition into a fraction in [0.5, 1) and an exponent, and scaling by
// a power of two.
F90_API F90DoubleDouble* _morvex_frexpl(F90DoubleDouble* res, F90DoubleDouble x, int32_t* e);
F90_API F90DoubleDouble* _morvex_ldexpl(F90DoubleDouble* res, F90DoubleDouble x, int32_t n);
