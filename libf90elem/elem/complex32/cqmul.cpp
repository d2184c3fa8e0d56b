// COMPLEX*32 multiplication and division.
//
// Multiply: (x1 + i y1)(x2 + i y2) = (x1 x2 - y1 y2) + i (x1 y2 + x2 y1),
// each product and sum one double-double operation.
//
// Divide, Smith's method: with the divisor's parts compared by magnitude, the
// smaller over the larger gives t with |t| <= 1 and s = the larger part plus
// the smaller times t, so that no intermediate squares the divisor:
//   |x2| > |y2|: t = y2/x2, s = x2 + y2 t, re = (x1 + y1 t)/s, im = (y1 - x1 t)/s
//   otherwise:   t = x2/y2, s = y2 + x2 t, re = (x1 t + y1)/s, im = (y1 t - x1)/s
//
// Near the top of the range: s reaches up to twice the divisor's larger part
// and the numerators up to twice the dividend's, so either overflows once
// that part is 2^1023 or more (a quotient in range would come out NaN). Such
// an operand is scaled by 2^-2 first; a scaled divisor takes the dividend
// with it, so that the quotient needs no scaling back, and a dividend scaled
// alone has the quotient multiplied by 2^2 (an infinity when it is beyond the
// range). Below 2^1023 the operands go in as they are.
//
// Special cases: a zero divisor (both high parts zero) gives a quiet NaN high
// part with a +0 low part in both parts of the result. Infinities and NaNs
// otherwise flow through the double-double operations, which test nothing.
//
// Accuracy: a few units of 2^-106 relative to |z1 z2| (multiply) and
// |z1 / z2| (divide).
#include <algorithm>

#include "complex32/complex32.h"

namespace dd = morvex::dd;
using namespace morvex::complex32;

F90Complex32* _morvex_cqmul(F90Complex32* res, F90Complex32 z1, F90Complex32 z2) {
  const Cx p = mul(z1, z2);
  return store(res, p.re, p.im);
}

namespace {

// The biased exponent field of the larger high part of z (2047: an infinite
// or NaN part).
int top_exponent(const Cx& z) {
  return std::max(dd::biased_exponent(z.re.hi), dd::biased_exponent(z.im.hi));
}

// An operand whose larger part is 2^1023 or more (but finite) can make
// Smith's sums overflow; 2^-2 brings it below 2^1022, where they cannot.
constexpr int kOverflowingExponent = 2046;
constexpr int32_t kHeadroom = 2;

MORVEX_DD_INLINE Cx scaled(const Cx& z, int32_t n) { return {scale(z.re, n), scale(z.im, n)}; }

// A quotient scaled back up by 2^n: a part that leaves the range becomes
// (+-Inf, +0), as the double-double operations give a result beyond it.
MORVEX_DD_INLINE Cx scaled_up(const Cx& q, int32_t n) {
  Cx r = scaled(q, n);
  if (std::isinf(r.re.hi) && std::isfinite(q.re.hi)) r.re.lo = 0.0;
  if (std::isinf(r.im.hi) && std::isfinite(q.im.hi)) r.im.lo = 0.0;
  return r;
}

// Smith's quotient of z1 by a divisor with a nonzero high part.
MORVEX_DD_INLINE Cx smith_quotient(const Cx& z1, const Cx& z2) {
  const DD x1 = z1.re, y1 = z1.im, x2 = z2.re, y2 = z2.im;
  if (dd::sub(abs_dd(x2), abs_dd(y2)).hi > 0.0) {
    const DD t = dd::div(y2, x2);
    const DD s = dd::add(x2, dd::mul(y2, t));
    return {dd::div(dd::add(x1, dd::mul(y1, t)), s), dd::div(dd::sub(y1, dd::mul(x1, t)), s)};
  }
  const DD t = dd::div(x2, y2);
  const DD s = dd::add(y2, dd::mul(x2, t));
  return {dd::div(dd::add(dd::mul(x1, t), y1), s), dd::div(dd::sub(dd::mul(y1, t), x1), s)};
}

}  // namespace

F90Complex32* _morvex_cqdiv(F90Complex32* res, F90Complex32 z1, F90Complex32 z2) {
  if (is_zero(z2)) return store(res, kNaNPart, kNaNPart);
  const bool divisor_top = top_exponent(z2) == kOverflowingExponent;
  const bool dividend_top = top_exponent(z1) == kOverflowingExponent;
  if (__builtin_expect(!divisor_top && !dividend_top, 1)) {
    const Cx q = smith_quotient(z1, z2);
    return store(res, q.re, q.im);
  }
  if (divisor_top) {
    const Cx q = smith_quotient(scaled(z1, -kHeadroom), scaled(z2, -kHeadroom));
    return store(res, q.re, q.im);
  }
  const Cx q = scaled_up(smith_quotient(scaled(z1, -kHeadroom), z2), kHeadroom);
  return store(res, q.re, q.im);
}
