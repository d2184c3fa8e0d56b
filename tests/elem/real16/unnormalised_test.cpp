// REAL*16 arithmetic on operands that are not normalised: a trailing part
// above half a unit of the leading one, of the other sign, as large as the
// leading part or larger, or beside a zero leading part. No operation tests
// its operands, so each formula must take both parts of every operand into
// account whatever the split: the value is hi + lo.
//
// Exact cases: when every part is a small integer, every step of the
// formulas is exact and the result is the exact value, normalised:
// (1, 1) * (1, 1) is (4, 0).
//
// Random operands: the result lies within a bound of the exact value
// (__float128 holds every operand exactly: its two parts are at most 60
// binades apart). With u = 2^-53, each step that is not error-free rounds a
// term of the second order (a trailing part, a product with one, or the
// error of the leading operation) by at most u of its size; summed over the
// steps and the final renormalisation, with a factor of two to spare:
//   add, sub  8u (|a.lo| + |b.lo|) + 8u^2 (|a.hi| + |b.hi|)
//   mul       16u (|A b.lo| + |a.lo b.hi|) + 16u^2 |a.hi b.hi|
//   div       16u ((|a.lo| + |c b.lo| + u |a.hi|) / |B| + |A/B - c|) + 16u^2 |A/B|
// where A = a.hi + a.lo, B = b.hi + b.lo and c = a.hi / b.hi. A formula that
// leaves out one part's contribution misses by that contribution, which
// these operands make far larger than the bound.
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "oracle.h"

namespace {

using namespace r16test;

const Q kU = q2(-53);

// Every entry whose operands here are small integers (or an integer and
// an INTEGER*8 or REAL*8), with the exact value it must return.
TEST(Real16Unnormalised, SmallIntegerPartsGiveExactResults) {
  struct Case {
    const char* what;
    DD got, expected;
  } cases[] = {
      {"(1,1) + (1,1)", call(_morvex_qadd, {1, 1}, {1, 1}), {4, 0}},
      {"(0,5) + (0,-3)", call(_morvex_qadd, {0, 5}, {0, -3}), {2, 0}},
      {"(1,1) - (3,-1)", call(_morvex_qsub, {1, 1}, {3, -1}), {0, 0}},
      {"(5,-3) - (0,2)", call(_morvex_qsub, {5, -3}, {0, 2}), {0, 0}},
      {"(1,1) * (1,1)", call(_morvex_qmul, {1, 1}, {1, 1}), {4, 0}},
      {"(3,-1) * (1,1)", call(_morvex_qmul, {3, -1}, {1, 1}), {4, 0}},
      {"(0,3) * (2,5)", call(_morvex_qmul, {0, 3}, {2, 5}), {21, 0}},
      {"(1,2^10) * (2^-10,1)", call(_morvex_qmul, {1, p2(10)}, {p2(-10), 1}), {1026 + p2(-10), 0}},
      {"(3,1) / (1,1)", call(_morvex_qdiv, {3, 1}, {1, 1}), {2, 0}},
      {"(0,6) / (2,1)", call(_morvex_qdiv, {0, 6}, {2, 1}), {2, 0}},
      {"(1,1) + 2.0", call(_morvex_qaddd, {1, 1}, 2.0), {4, 0}},
      {"(0,6) - 2.0", call(_morvex_qsubd, {0, 6}, 2.0), {4, 0}},
      {"7.0 - (1,2)", call(_morvex_dsubq, 7.0, {1, 2}), {4, 0}},
      {"(1,1) * 3.0", call(_morvex_qmuld, {1, 1}, 3.0), {6, 0}},
      {"(1,1) / 4.0", call(_morvex_qdivd, {1, 1}, 4.0), {0.5, 0}},
      {"6.0 / (1,2)", call(_morvex_ddivq, 6.0, {1, 2}), {2, 0}},
      {"(1,1) * 3", call(_morvex_qmuli, {1, 1}, 3), {6, 0}},
      {"(0,-2) * 5", call(_morvex_qmuli, {0, -2}, 5), {-10, 0}},
      {"(1,1) + 2_8", call(_morvex_qaddk, {1, 1}, 2), {4, 0}},
      {"(0,6) - 2_8", call(_morvex_qsubk, {0, 6}, 2), {4, 0}},
      {"7_8 - (1,2)", call(_morvex_ksubq, 7, {1, 2}), {4, 0}},
      {"(1,1) * 3_8", call(_morvex_qmulk, {1, 1}, 3), {6, 0}},
      {"(3,1) / 2_8", call(_morvex_qdivk, {3, 1}, 2), {2, 0}},
      {"6_8 / (1,2)", call(_morvex_kdivq, 6, {1, 2}), {2, 0}},
      {"DIM((1,1), (3,-2))", call(_morvex_fdiml, {1, 1}, {3, -2}), {1, 0}},
      {"DIM((3,-2), (1,1))", call(_morvex_fdiml, {3, -2}, {1, 1}), {0, 0}},
      {"MOD((5,2), (2,1))", call(_morvex_fmodl, {5, 2}, {2, 1}), {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DD_BITS(c.got, c.expected);
  }
}

// The comparisons order values, not splits: equal values split differently
// are equal, and a leading part can point the other way from the value.
TEST(Real16Unnormalised, ComparisonsFollowTheValue) {
  struct Case {
    DD a, b;
    int32_t cmp, compare;
  } cases[] = {
      {{1, 1}, {2, 0}, QCMP_EQUAL, 0},
      {{0, 2}, {2, 0}, QCMP_EQUAL, 0},
      {{3, -1}, {1, 1}, QCMP_EQUAL, 0},
      {{1, 2}, {2, 0}, QCMP_GREATER, 1},  // 3 > 2 although 1 < 2
      {{2, -1.5}, {1, 0}, QCMP_LESS, -1},
      {{0, -1}, {-0.5, 0}, QCMP_LESS, -1},
      {{-4, 5}, {0, 0}, QCMP_GREATER, 1},
      {{0, p2(-1000)}, {0, 0}, QCMP_GREATER, 1},
      {{-0.0, -p2(-1000)}, {0, 0}, QCMP_LESS, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(show(c.a) + " vs " + show(c.b));
    EXPECT_EQ(_morvex_qcmp(c.a, c.b), c.cmp);
    EXPECT_EQ(_morvex_qcompare(c.a, c.b), c.compare);
  }
}

// A zero leading part divides as zero: the quotient's leading value is
// infinite, so the result is the infinity (the trailing part of the divisor
// is not consulted).
TEST(Real16Unnormalised, ZeroLeadingDivisor) {
  EXPECT_DD_BITS(call(_morvex_qdiv, {1, 0}, {0, 1}), (DD{kInf, 0}));
  EXPECT_DD_BITS(call(_morvex_ddivq, -1.0, {0, 1}), (DD{-kInf, 0}));
}

// A random operand of one of the unnormalised kinds; the leading part's
// binade is in [emin, emax].
DD unnormalised(Rng& rng, int emin, int emax) {
  const double hi = rng.dbl(emin, emax);
  const int e = std::ilogb(hi);
  switch (rng.between(0, 4)) {
    case 0: return {hi, rng.dbl(e - 52, e - 20)};  // a few units to 2^-20 of hi
    case 1: return {hi, rng.dbl(e - 8, e + 8)};    // as large as hi, or larger
    case 2: {                                        // the other sign
      const double lo = std::fabs(rng.dbl(e - 52, e));
      return {hi, hi < 0 ? lo : -lo};
    }
    case 3: return {rng.coin() ? 0.0 : -0.0, hi};  // zero leading part
    default: {  // hi + lo cancels to a few units of hi
      const double lo = from_bits(bits(-hi) + static_cast<uint64_t>(rng.between(1, 1000)));
      return {hi, lo};
    }
  }
}

// The renormalisation leaves lo within a unit of hi's last place. (It is
// within half a unit where the leading value outweighs the error term; these
// operands let the error term outweigh it, and then s - hi may round.)
bool within_a_unit(DD r) {
  return r.hi == 0 ? r.lo == 0 : qabs(q(r.lo)) <= q2(std::ilogb(r.hi) - 52);
}

// The same hi bits (any NaN for a NaN) and the same lo value: adding a zero
// trailing part may turn a -0 lo into +0.
bool same_value(DD x, DD y) {
  return same_result(x.hi, y.hi) && (std::isnan(x.lo) ? std::isnan(y.lo) : x.lo == y.lo);
}

// |got - exact| / bound, which must not exceed 1.
double error_ratio(DD got, Q exact, Q bound) { return to_double(qabs(q(got) - exact) / bound); }

Q add_bound(DD a, DD b) {
  return 8 * kU * (qabs(q(a.lo)) + qabs(q(b.lo))) + 8 * kU * kU * (qabs(q(a.hi)) + qabs(q(b.hi)));
}

Q mul_bound(DD a, DD b) {
  return 16 * kU * (qabs(q(a) * q(b.lo)) + qabs(q(a.lo) * q(b.hi))) +
         16 * kU * kU * qabs(q(a.hi) * q(b.hi));
}

Q div_bound(DD a, DD b) {
  const Q c = q(to_double(q(a.hi) / q(b.hi)));  // the formula's first step
  const Q v = q(a) / q(b);
  const Q second = (qabs(q(a.lo)) + qabs(c * q(b.lo)) + kU * qabs(q(a.hi))) / qabs(q(b));
  return 16 * kU * (second + qabs(v - c)) + 16 * kU * kU * qabs(v);
}

struct Worst {
  double ratio = 0;
  std::string where;
  void note(double r, const std::string& at) {
    if (!(r <= ratio)) {
      ratio = r;
      where = at;
    }
  }
};

// The four operations with their exact values and bounds.
struct Operation {
  const char* sign;
  DD* (*f)(DD*, DD, DD);
  Q (*exact)(Q, Q);
  Q (*bound)(DD, DD);
};

const Operation kOperations[] = {
    {"+", _morvex_qadd, [](Q a, Q b) { return a + b; }, add_bound},
    {"-", _morvex_qsub, [](Q a, Q b) { return a - b; }, add_bound},
    {"*", _morvex_qmul, [](Q a, Q b) { return a * b; }, mul_bound},
    {"/", _morvex_qdiv, [](Q a, Q b) { return a / b; }, div_bound},
};

TEST(Real16Unnormalised, WithinTheBoundOfTheExactValue) {
  Rng rng(0x5eed0052);
  Worst worst[std::size(kOperations)];
  for (int i = 0; i < 200000; ++i) {
    const DD a = unnormalised(rng, -300, 300);
    // Operands of nearby size as often as of any size.
    const int e = std::ilogb(a.hi == 0 ? a.lo : a.hi);
    const DD b = rng.coin() ? unnormalised(rng, -300, 300) : unnormalised(rng, e - 3, e + 3);
    for (size_t k = 0; k < std::size(kOperations); ++k) {
      const Operation& op = kOperations[k];
      if (op.f == _morvex_qdiv && (b.hi == 0 || q(b) == 0)) continue;  // see ZeroLeadingDivisor
      const DD r = call(op.f, a, b);
      const std::string at = show(a) + " " + op.sign + " " + show(b) + " = " + show(r);
      worst[k].note(error_ratio(r, op.exact(q(a), q(b)), op.bound(a, b)), at);
      ASSERT_TRUE(within_a_unit(r)) << at;
    }
  }
  for (size_t k = 0; k < std::size(kOperations); ++k) {
    std::printf("[ bound ] %s largest error %.3g of the bound at %s\n", kOperations[k].sign,
                worst[k].ratio, worst[k].where.c_str());
    EXPECT_LE(worst[k].ratio, 1.0) << kOperations[k].sign << " at " << worst[k].where;
  }
}

// The mixed forms are the general formulas with the missing trailing part
// left out, whatever the split of the double-double operand; an integer
// multiple is two exact products added, accurate to the second order.
TEST(Real16Unnormalised, MixedFormsAgreeWithTheGeneralOnes) {
  Rng rng(0x5eed0053);
  Worst muli;
  for (int i = 0; i < 50000; ++i) {
    const DD a = unnormalised(rng, -300, 300);
    const double d = rng.dbl(-300, 300);
    const int64_t k = static_cast<int64_t>(rng.bits64()) >> rng.between(0, 62);
    const DD dd{d, 0};
    const DD kk = call(_morvex_ll2q, k);
    struct Pair {
      const char* what;
      DD mixed, general;
    } pairs[] = {
        {"qaddd", call(_morvex_qaddd, a, d), call(_morvex_qadd, a, dd)},
        {"qsubd", call(_morvex_qsubd, a, d), call(_morvex_qsub, a, dd)},
        {"dsubq", call(_morvex_dsubq, d, a), call(_morvex_qsub, dd, a)},
        {"qmuld", call(_morvex_qmuld, a, d), call(_morvex_qmul, a, dd)},
        {"qdivd", call(_morvex_qdivd, a, d), call(_morvex_qdiv, a, dd)},
        {"qaddk", call(_morvex_qaddk, a, k), call(_morvex_qadd, a, kk)},
        {"qsubk", call(_morvex_qsubk, a, k), call(_morvex_qsub, a, kk)},
        {"ksubq", call(_morvex_ksubq, k, a), call(_morvex_qsub, kk, a)},
        {"qmulk", call(_morvex_qmulk, a, k), call(_morvex_qmul, a, kk)},
        {"qdivk", call(_morvex_qdivk, a, k), call(_morvex_qdiv, a, kk)},
    };
    for (const Pair& p : pairs) {
      ASSERT_TRUE(same_value(p.mixed, p.general))
          << p.what << ": " << show(p.mixed) << " vs " << show(p.general) << " for " << show(a)
          << ", " << show(d) << ", " << k;
    }
    if (a.hi != 0) {  // divisors with a zero leading part: see ZeroLeadingDivisor
      const DD ddiv = call(_morvex_ddivq, d, a), gddiv = call(_morvex_qdiv, dd, a);
      const DD kdiv = call(_morvex_kdivq, k, a), gkdiv = call(_morvex_qdiv, kk, a);
      ASSERT_TRUE(same_value(ddiv, gddiv))
          << "ddivq: " << show(ddiv) << " vs " << show(gddiv) << " for " << show(a);
      ASSERT_TRUE(same_value(kdiv, gkdiv))
          << "kdivq: " << show(kdiv) << " vs " << show(gkdiv) << " for " << show(a);
    }
    const int32_t n = static_cast<int32_t>(rng.bits64());
    const DD m = call(_morvex_qmuli, a, n);
    const Q scale = (qabs(q(a.hi)) + qabs(q(a.lo))) * qabs(static_cast<Q>(n));
    muli.note(error_ratio(m, q(a) * n, 16 * kU * kU * scale), show(a) + " * " + std::to_string(n));
    ASSERT_TRUE(within_a_unit(m)) << show(a) << " * " << n;
  }
  std::printf("[ bound ] qmuli largest error %.3g of the bound at %s\n", muli.ratio,
              muli.where.c_str());
  EXPECT_LE(muli.ratio, 1.0) << muli.where;
}

// Equal values split differently: with parts that are integers times one
// power of two every step is exact, so the difference is exactly zero and
// the comparisons say equal. Otherwise the comparisons follow the sign of
// the exact difference wherever it exceeds the subtraction's bound.
TEST(Real16Unnormalised, ComparisonsOfRandomSplits) {
  Rng rng(0x5eed0054);
  for (int i = 0; i < 50000; ++i) {
    const int scale = rng.between(-900, 900);
    const int64_t h = rng.between(-(1 << 26), 1 << 26), l = rng.between(-(1 << 26), 1 << 26);
    const int64_t shift = rng.between(-(1 << 20), 1 << 20);
    const DD a{std::ldexp(static_cast<double>(h), scale), std::ldexp(static_cast<double>(l), scale)};
    const DD b{std::ldexp(static_cast<double>(h + shift), scale),
               std::ldexp(static_cast<double>(l - shift), scale)};
    const DD d = call(_morvex_qsub, a, b);
    ASSERT_TRUE(d.hi == 0 && d.lo == 0) << show(a) << " - " << show(b) << " = " << show(d);
    ASSERT_EQ(_morvex_qcmp(a, b), QCMP_EQUAL) << show(a) << " vs " << show(b);
    ASSERT_EQ(_morvex_qcompare(a, b), 0) << show(a) << " vs " << show(b);
  }
  int decided = 0;
  for (int i = 0; i < 100000; ++i) {
    const DD a = unnormalised(rng, -300, 300);
    const int e = std::ilogb(a.hi == 0 ? a.lo : a.hi);
    const DD b = unnormalised(rng, e - 1, e + 1);
    const Q diff = q(a) - q(b);
    if (qabs(diff) <= add_bound(a, b)) continue;
    ++decided;
    const bool greater = diff > 0;
    ASSERT_EQ(_morvex_qcmp(a, b), greater ? QCMP_GREATER : QCMP_LESS)
        << show(a) << " vs " << show(b);
    ASSERT_EQ(_morvex_qcompare(a, b), greater ? 1 : -1) << show(a) << " vs " << show(b);
  }
  EXPECT_GT(decided, 50000);
}

}  // namespace
