// EXP, SIN, COS and the complex powers of both kinds where the x87 sine and
// cosine meet operands of 2^63 and more, which the library reduces modulo
// the unit's 2*pi first: the results are those of the instruction applied
// to the exactly reduced operand, within the function's bounds (a point of
// modulus e^a for EXP, |SIN| and |COS| within cosh b). Below 2^63 they are
// the instruction's own results, bit for bit.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "complex_test_util.h"
#include "control_word.h"
#include "x87.h"
#include "x87_trig_reference.h"

namespace {

using namespace ctest;
using trigref::kTwo63;

template <class K>
class HugeArgument : public f90test::ControlWordTest {
 protected:
  using T = typename K::T;
  using C = typename K::C;
  // One unit in the last place of 1.0 in the kind.
  static constexpr double kUlp = K::kDigits == 53 ? 0x1p-52 : 0x1p-23;

  // 2^63 and its predecessor in the kind, 1e19, and values up to the top of
  // the range, of both signs.
  static std::vector<double> operands() {
    const T below = std::nextafter(static_cast<T>(0x1p63), T(0));
    std::vector<double> v = {0x1p63, below, 1e19, 0x1p64, 1e25};
    v.push_back(K::kDigits == 53 ? 1e300 : 1e38);
    v.push_back(std::numeric_limits<T>::max());
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
    for (double& x : v) x = static_cast<T>(x);
    return v;
  }

  // What EXP((0, x)), SIN((x, 0)) and COS((x, 0)) give when the sine and
  // cosine of the instruction's operand are s and c: e^0 is exactly 1, and
  // the product with it is rounded to the precision in force (times_one)
  // before the store; cosh 0 = 1 and sinh 0 = 0.
  static C exp_of(long double s, long double c) {
    return {stored<T>(x87::times_one(c)), stored<T>(x87::times_one(s))};
  }
  static C sin_of(long double s, long double c) {
    return {stored<T>(s), std::signbit(c) ? T(-0.0) : T(0.0)};
  }
  static C cos_of(long double s, long double c) {
    return {stored<T>(c), std::signbit(s) ? T(0.0) : T(-0.0)};
  }

  // The three functions at x against the instruction applied to `operand`.
  void expect_instruction_results(double x, long double operand, const std::string& what) {
    long double s, c;
    trigref::bare_sincos(operand, s, c);
    const T t = static_cast<T>(x);
    expect_complex(call<C>(K::exp, C{0, t}), exp_of(s, c), "exp(0, " + what + ")");
    expect_complex(call<C>(K::sin, C{t, 0}), sin_of(s, c), "sin(" + what + ", 0)");
    expect_complex(call<C>(K::cos, C{t, 0}), cos_of(s, c), "cos(" + what + ", 0)");
  }
};
using Kinds = ::testing::Types<Kind16, Kind8>;
TYPED_TEST_SUITE(HugeArgument, Kinds);

// At and beyond 2^63: the instruction's results for the exact remainder,
// which agree with the exact sine and cosine of that remainder, and keep
// EXP on the circle of radius e^a and SIN, COS within cosh b.
TYPED_TEST(HugeArgument, ReducedExactlyByTheUnitsTwoPi) {
  using K = TypeParam;
  using T = typename K::T;
  using C = typename K::C;
  const double a = 0.5, b = 0.75;
  const double ea = std::exp(a), ch = std::cosh(b), sh = std::sinh(b);
  const double tol = 4 * this->kUlp;
  for (const uint16_t cw : {f90test::kCwLibrary, f90test::kCwLinux}) {
    for (const double x : this->operands()) {
      const std::string what = f90test::show(x) + " cw " + std::to_string(cw);
      const long double r = trigref::instruction_operand(x);
      f90test::set_cw(cw);
      this->expect_instruction_results(x, r, what);
      const C e = call<C>(K::exp, C{T(a), T(x)});
      const C sn = call<C>(K::sin, C{T(x), T(b)});
      const C cs = call<C>(K::cos, C{T(x), T(b)});
      f90test::set_cw(f90test::kCwLibrary);

      // Bounds hold for every operand, the predecessor of 2^63 included.
      EXPECT_NEAR(std::hypot(e.re, e.im), ea, tol * ea) << "|exp(a, " << what << ")|";
      EXPECT_LE(std::fabs(sn.re), ch * (1 + tol)) << "sin " << what;
      EXPECT_LE(std::fabs(cs.re), ch * (1 + tol)) << "cos " << what;
      EXPECT_LE(std::fabs(sn.im), sh * (1 + tol)) << "sin " << what;
      EXPECT_LE(std::fabs(cs.im), sh * (1 + tol)) << "cos " << what;
      // Below 2^63 the instruction reduces with its own pi, which is not
      // the one of the remainder: the exact comparison is for the reduced.
      if (std::fabs(x) < kTwo63) continue;
      const trigref::Exact w = trigref::exact_of(r);
      EXPECT_NEAR(e.re, ea * w.cos, tol * ea) << "exp re " << what;
      EXPECT_NEAR(e.im, ea * w.sin, tol * ea) << "exp im " << what;
      EXPECT_NEAR(sn.re, w.sin * ch, tol * ch) << "sin re " << what;
      EXPECT_NEAR(sn.im, w.cos * sh, tol * sh) << "sin im " << what;
      EXPECT_NEAR(cs.re, w.cos * ch, tol * ch) << "cos re " << what;
      EXPECT_NEAR(cs.im, -w.sin * sh, tol * sh) << "cos im " << what;
    }
  }
}

// Below 2^63 the results are the instruction's, bit for bit: arguments over
// every exponent of the kind up to 2^63, under both control words.
TYPED_TEST(HugeArgument, BelowTwoTo63TheInstructionAlone) {
  using K = TypeParam;
  using T = typename K::T;
  const int lowest = K::kDigits == 53 ? -1074 : -149;
  std::mt19937_64 rng(63);
  const int n = long_tests() ? 400000 : 6000;
  for (int i = 0; i < n; ++i) {
    // Exponents weighted toward the top, where the instruction's reduction
    // works hardest.
    const int e = (i & 1) ? lowest + static_cast<int>(rng() % (63 - lowest))
                          : 40 + static_cast<int>(rng() % 23);
    const double m = 1.0 + static_cast<double>(rng() >> 11) * 0x1p-53;
    T x = static_cast<T>(std::ldexp(m, e));
    if (std::fabs(x) >= static_cast<T>(0x1p63)) x = std::nextafter(static_cast<T>(0x1p63), T(0));
    if (rng() & 1) x = -x;
    const uint16_t cw = (i & 2) ? f90test::kCwLinux : f90test::kCwLibrary;
    f90test::set_cw(cw);
    this->expect_instruction_results(x, x, f90test::show(x) + " cw " + std::to_string(cw));
    f90test::set_cw(f90test::kCwLibrary);
    if (::testing::Test::HasFailure()) break;
  }
}

// Complex powers whose angle lies far beyond 2^63: the result keeps the
// modulus E = e^r (each part within E) instead of taking the angle itself.
TYPED_TEST(HugeArgument, PowersWithAHugeAngle) {
  using K = TypeParam;
  using T = typename K::T;
  using C = typename K::C;
  const double quarter_pi = std::atan(1.0);
  const struct {
    double a, b, c, d;  // z = (a, b), w = (c, d)
    double modulus;
  } cases[] = {
      {0, 1, 1e19, 0, 1},                           // i ** 1e19: angle pi/2 * 1e19
      {0, -1, 0x1p70, 0, 1},                        // a power of two beyond the integer path
      {-1, 0, 3e25, 0, 1},                          // angle pi * 3e25
      {2, 0, 0, 1e20, 1},                           // 2 ** (1e20 i): angle 1e20 ln 2
      {0, 1, 1e19, 0.5, std::exp(-quarter_pi)},     // r = -pi/4
      {0, 1, -1e19, -2, std::exp(4 * quarter_pi)},  // r = pi
  };
  const double tol = 8 * this->kUlp;
  for (const uint16_t cw : {f90test::kCwLibrary, f90test::kCwLinux}) {
    for (const auto& t : cases) {
      f90test::set_cw(cw);
      const C p = call<C>(K::tocd, C{T(t.a), T(t.b)}, C{T(t.c), T(t.d)});
      f90test::set_cw(f90test::kCwLibrary);
      const std::string what = "(" + std::to_string(t.a) + ", " + std::to_string(t.b) + ") ** (" +
                               std::to_string(t.c) + ", " + std::to_string(t.d) + ") cw " +
                               std::to_string(cw);
      EXPECT_NEAR(std::hypot(p.re, p.im), t.modulus, tol * t.modulus) << what;
      EXPECT_LE(std::fabs(p.re), t.modulus * (1 + tol)) << what;
      EXPECT_LE(std::fabs(p.im), t.modulus * (1 + tol)) << what;
    }
  }
}

// Infinite and NaN operands still give NaN: the instructions clear their
// out-of-range flag for them, so no reduction is attempted.
TYPED_TEST(HugeArgument, InfinityAndNaNStayNaN) {
  using K = TypeParam;
  using T = typename K::T;
  using C = typename K::C;
  for (const double x : {kInf, -kInf, kNaN}) {
    const C e = call<C>(K::exp, C{0, T(x)});
    const C s = call<C>(K::sin, C{T(x), 1});
    EXPECT_TRUE(std::isnan(e.re) && std::isnan(e.im)) << "exp(0, " << x << ") gave " << e;
    EXPECT_TRUE(std::isnan(s.re) && std::isnan(s.im)) << "sin(" << x << ", 1) gave " << s;
  }
}

// The constant the reduction divides by is the unit's own 2*pi.
TEST(X87TwoPi, IsTwiceTheUnitsPi) {
  f90test::Mpfr<128> want, have;
  trigref::unit_two_pi(want);
  f90test::under_cw(f90test::kCwLinux, [&] { return mpfr_set_ld(have, x87::kTwoPi, MPFR_RNDN); });
  EXPECT_EQ(mpfr_cmp(want, have), 0);
}

}  // namespace
