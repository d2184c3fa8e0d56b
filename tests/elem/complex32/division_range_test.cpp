// COMPLEX*32 division at the top of the range: divisors and dividends whose
// larger part reaches 2^1023, where Smith's sums would overflow, give
// quotients that are finite and accurate when they are in range (checked
// against MPFR) and infinite parts only beyond it. Below 2^1023 every result
// is the plain Smith formula of the REAL*16 entry points, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "complex32_oracle.h"

namespace {

using namespace c32test;

const double kMax = DBL_MAX;
const double kTiny = p2(-1073);  // two units of the subnormal range

// A part with a magnitude of 2^e times [1, 2) (e at least -1074), a random
// sign and tail.
DD part_at(std::mt19937_64& rng, int e) {
  e = std::max(e, -1074);
  const double m = 1.0 + static_cast<double>(rng() >> 11) * 0x1p-53;
  const double h = std::ldexp(m, e);
  return with_tail((rng() & 1) ? -h : h, rng);
}

// got against the exact quotient a / b: a part beyond the double range is
// the infinity of its sign with a +0 trailing part; otherwise the normwise
// error is within the family's limit, or two subnormal units for quotients
// down there.
void expect_quotient(const Cx& a, const Cx& b, const std::string& what) {
  const Cx got = c_call(_morvex_cqdiv, a, b);
  MpCx ma(a), mb(b), want;
  mp_div(want, ma, mb);
  const double want_re = want.re.to_double(), want_im = want.im.to_double();
  if (std::isinf(want_re) || std::isinf(want_im)) {
    for (const auto& [g, w] : {std::pair{got.re, want_re}, std::pair{got.im, want_im}}) {
      if (std::isinf(w)) {
        EXPECT_EQ(g.hi, w) << what << " gave " << show(got);
        EXPECT_EQ(bits(g.lo), 0u) << what << " gave " << show(got);
      } else {
        EXPECT_TRUE(std::isfinite(g.hi)) << what << " gave " << show(got);
      }
    }
    return;
  }
  // Down among the subnormals the error is absolute.
  const double rel = relative_error(got, want), norm = std::hypot(want_re, want_im);
  EXPECT_TRUE(rel <= kLimit || rel * norm <= kTiny)
      << what << " gave " << show(got) << ", exact (" << want_re << ", " << want_im
      << "), relative error " << rel;
}

TEST(Complex32DivisionRange, NearTheTopAgainstMpfr) {
  const double h = 0.6 * kMax;
  const struct {
    const char* what;
    Cx a, b;
  } cases[] = {
      {"(1,1) / (0.6 max, 0.6 max)", cx(1, 1), cx(h, h)},
      {"(1,-1) / (max, max)", cx(1, -1), cx(kMax, kMax)},
      {"(-3,2) / (0.75 max, -max)", cx(-3, 2), cx(0.75 * kMax, -kMax)},
      {"(1e300,1e-300) / (0.7 max, 0.1)", cx(1e300, 1e-300), cx(0.7 * kMax, 0.1)},
      {"(max, -max) / (max, max)", cx(kMax, -kMax), cx(kMax, kMax)},
      {"(0.9 max, 0.9 max) / (1, 1)", cx(0.9 * kMax, 0.9 * kMax), cx(1, 1)},
      {"(0.9 max, -0.8 max) / (2, 3)", cx(0.9 * kMax, -0.8 * kMax), cx(2, 3)},
      {"(max, max) / (0.5, 0.5): beyond", cx(kMax, kMax), cx(0.5, 0.5)},
      {"(max, 1) / (0.25, 0): beyond", cx(kMax, 1), cx(0.25, 0)},
      {"divisor with trailing parts", cx(2, 3), {{h, h * 0x1p-60}, {-h, h * 0x1p-61}}},
      {"just below 2^1023", cx(1, 1), cx(0x1.fffffffffffffp1022, 0x1.fffffffffffffp1022)},
      {"2^1023 exactly", cx(1, 1), cx(0x1p1023, 0x1p1023)},
  };
  for (const auto& c : cases) expect_quotient(c.a, c.b, c.what);
}

// Divisors whose larger part lies in [2^1022, 2^1024), the other part at any
// distance below it, over dividends of every size up to the top.
TEST(Complex32DivisionRange, SampledDivisorsNearTheTop) {
  std::mt19937_64 rng(1024);
  const int n = sweep_count(3000);
  for (int i = 0; i < n; ++i) {
    Cx b = {part_at(rng, 1022 + static_cast<int>(rng() % 2)),
            part_at(rng, 1023 - static_cast<int>(rng() % (i % 4 == 0 ? 2000 : 4)))};
    if (rng() & 1) std::swap(b.re, b.im);
    const int ea = (i % 3 == 0) ? 1023 - static_cast<int>(rng() % 3)
                                : -1000 + static_cast<int>(rng() % 2020);
    Cx a = {part_at(rng, ea), part_at(rng, ea - static_cast<int>(rng() % 60))};
    if (rng() & 1) std::swap(a.re, a.im);
    expect_quotient(a, b, show(a) + " / " + show(b));
    if (::testing::Test::HasFailure()) break;
  }
}

// Smith's method as written with the REAL*16 entry points, unscaled.
Cx smith_model(const Cx& z1, const Cx& z2) {
  const DD x1 = z1.re, y1 = z1.im, x2 = z2.re, y2 = z2.im;
  const DD ax = call(_morvex_fabsl, x2), ay = call(_morvex_fabsl, y2);
  if (ax.hi == 0 && ay.hi == 0) return {{kNaN, 0.0}, {kNaN, 0.0}};
  if (call(_morvex_qsub, ax, ay).hi > 0) {
    const DD t = call(_morvex_qdiv, y2, x2);
    const DD s = call(_morvex_qadd, x2, call(_morvex_qmul, y2, t));
    return {call(_morvex_qdiv, call(_morvex_qadd, x1, call(_morvex_qmul, y1, t)), s),
            call(_morvex_qdiv, call(_morvex_qsub, y1, call(_morvex_qmul, x1, t)), s)};
  }
  const DD t = call(_morvex_qdiv, x2, y2);
  const DD s = call(_morvex_qadd, y2, call(_morvex_qmul, x2, t));
  return {call(_morvex_qdiv, call(_morvex_qadd, call(_morvex_qmul, x1, t), y1), s),
          call(_morvex_qdiv, call(_morvex_qsub, call(_morvex_qmul, y1, t), x1), s)};
}

// Operands whose larger parts stay below 2^1023 (the top band [2^1022,
// 2^1023) included), with zero, infinite and NaN parts among them: the
// quotient is the unscaled formula's, bit for bit.
TEST(Complex32DivisionRange, BelowTheTopUnchanged) {
  std::mt19937_64 rng(51);
  const int n = sweep_count(20000);
  const DD specials[] = {{0.0, 0.0}, {-0.0, 0.0}, {kInf, 0.0}, {-kInf, 0.0}, {kNaN, 0.0}};
  auto draw = [&](int i) {
    const int e = (i % 5 == 0) ? 1022 : -1074 + static_cast<int>(rng() % 2097);
    Cx z = {part_at(rng, e), part_at(rng, e - static_cast<int>(rng() % 120))};
    if (rng() % 16 == 0) z.im = specials[rng() % 5];
    if (rng() & 1) std::swap(z.re, z.im);
    return z;
  };
  for (int i = 0; i < n; ++i) {
    const Cx a = draw(i), b = draw(i + 1);
    const Cx got = c_call(_morvex_cqdiv, a, b), want = smith_model(a, b);
    EXPECT_TRUE(same_result(got.re, want.re) && same_result(got.im, want.im))
        << show(a) << " / " << show(b) << " gave " << show(got) << ", want " << show(want);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
