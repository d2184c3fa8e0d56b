// References for the functions built on the x87 sine, cosine and partial
// tangent: the bare instructions, and the exact reduction modulo the unit's
// own 2*pi (twice the pi fldpi loads) that the library applies from 2^63 on,
// computed here with MPFR rather than with the unit's partial remainder.
#pragma once

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>

#include "control_word.h"
#include "mpfr_sweep.h"

namespace trigref {

inline constexpr long double kTwo63 = 0x1p63L;

// The instructions as they stand: for |x| < 2^63 only.
inline void bare_sincos(long double x, long double& s, long double& c) {
  __asm__("fsincos" : "=t"(c), "=u"(s) : "0"(x));
}
inline long double bare_tan(long double x) {
  __asm__("fptan\n\tfstp %%st(0)" : "+t"(x));
  return x;
}

// Twice the pi that fldpi loads under round-to-nearest (doubled by MPFR:
// an x87 addition would round it to the precision in force).
inline void unit_two_pi(mpfr_ptr r) {
  long double pi;
  f90test::under_cw(f90test::kCwLinux, [&] {
    __asm__("fldpi" : "=t"(pi));
    mpfr_set_ld(r, pi, MPFR_RNDN);
    return 0;
  });
  mpfr_mul_2ui(r, r, 1, MPFR_RNDN);
}

// x - k * (the unit's 2*pi), k the integer nearest x / 2*pi: the remainder of
// a REAL*4 or REAL*8 x fits a 64-bit significand, so it comes back exactly
// (checked). MPFR's long double conversions are run under the 64-bit
// control word.
inline long double exact_remainder(double x) {
  f90test::Mpfr<512> mx(x), two_pi, r;
  unit_two_pi(two_pi);
  mpfr_remainder(r, mx, two_pi, MPFR_RNDN);
  long double v = 0;
  bool exact = false;
  f90test::under_cw(f90test::kCwLinux, [&] {
    v = mpfr_get_ld(r, MPFR_RNDN);
    exact = mpfr_cmp_ld(r, v) == 0;
    return 0;
  });
  EXPECT_TRUE(exact) << "remainder of " << x << " does not fit a long double";
  return v;
}

// The operand the instruction works on: x itself below 2^63, its exact
// remainder from there on.
inline long double instruction_operand(double x) {
  return std::fabs(x) < kTwo63 ? static_cast<long double>(x) : exact_remainder(x);
}

// sin r, cos r and cot r of an exact long double r at MPFR precision.
struct Exact {
  double sin, cos, cot;
};
inline Exact exact_of(long double r) {
  f90test::Mpfr<128> m, s, c, t;
  f90test::under_cw(f90test::kCwLinux, [&] {
    mpfr_set_ld(m, r, MPFR_RNDN);
    return 0;
  });
  mpfr_sin_cos(s, c, m, MPFR_RNDN);
  mpfr_cot(t, m, MPFR_RNDN);
  return {mpfr_get_d(s, MPFR_RNDN), mpfr_get_d(c, MPFR_RNDN), mpfr_get_d(t, MPFR_RNDN)};
}

}  // namespace trigref
