// REAL*4 COTAN where the x87 partial tangent meets operands of 2^63 and
// more, which it reduces modulo the unit's 2*pi first: the result is 1/tan
// of the exactly reduced operand, finite and equal to the exact cotangent of
// that remainder. Below 2^63 it is 1 over the instruction's own tangent, bit
// for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "control_word.h"
#include "real4/real4.h"
#include "real4_test_util.h"
#include "x87_trig_reference.h"

namespace {

using namespace real4test;

// cot(x) as the instruction gives it for `operand`, under the control word
// in force (the division rounds to its precision, as the function's does).
long double cot_from_instruction(long double operand) {
  return 1.0L / trigref::bare_tan(operand);
}

void expect_instruction_result(float x, long double operand, uint16_t cw) {
  f90test::set_cw(cw);
  const long double got = _morvex_cot(x);
  const long double want = cot_from_instruction(operand);
  f90test::set_cw(f90test::kCwLibrary);
  EXPECT_TRUE(got == want) << "cot(" << show(x) << ") cw " << cw << " gave " << got << ", want "
                           << want;
}

TEST(Real4CotHuge, ReducedExactlyByTheUnitsTwoPi) {
  const float below = std::nextafter(0x1p63f, 0.0f);
  const float operands[] = {0x1p63f, below, 1e19f, 0x1p64f, 3e25f, 1e30f, kMax,
                            -0x1p63f, -below, -1e19f, -7e33f, -kMax};
  for (const uint16_t cw : {f90test::kCwLibrary, f90test::kCwLinux}) {
    for (const float x : operands) {
      const long double r = trigref::instruction_operand(x);
      expect_instruction_result(x, r, cw);
      f90test::set_cw(cw);
      const long double got = _morvex_cot(x);
      f90test::set_cw(f90test::kCwLibrary);
      EXPECT_TRUE(std::isfinite(got)) << "cot(" << show(x) << ") gave " << got;
      if (std::fabs(x) < trigref::kTwo63) continue;
      const double want = trigref::exact_of(r).cot;
      EXPECT_NEAR(static_cast<double>(got), want, 0x1p-50 * std::fmax(1.0, std::fabs(want)))
          << "cot(" << show(x) << ") cw " << cw;
    }
  }
}

// Below 2^63: every exponent of REAL*4, weighted toward the top.
TEST(Real4CotHuge, BelowTwoTo63TheInstructionAlone) {
  std::mt19937_64 rng(4);
  const int n = long_tests() ? 1000000 : 8000;
  for (int i = 0; i < n; ++i) {
    const uint32_t top = 0x5effffffu;  // the largest REAL*4 below 2^63
    const uint32_t u = (i & 1) ? static_cast<uint32_t>(rng() % (top + 1))
                               : top - static_cast<uint32_t>(rng() % 0x04000000u);
    float x = from_bits(u);
    if (rng() & 1) x = -x;
    expect_instruction_result(x, x, (i & 2) ? f90test::kCwLinux : f90test::kCwLibrary);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
