// The lane products of _SGEMMX, _S4GEMMX, _CGEMMX and _C4GEMMX against the
// x87 kernel, bit for bit, under every lane instruction set the CPU has
// (this program's own copy of the library code, whose cap the test sets):
//  - eligibility at the edges: each value that keeps the lanes out (NaN,
//    infinity, subnormal, an exponent at the overflow edge) planted at every
//    corner and edge of the region the product reads, and one element past
//    it (which must not matter), for every operand layout the drivers make;
//  - random and boundary operands: micro-tile and block edges, signed zeros,
//    zero multipliers and sums that cancel to zero, products at the tiny and
//    overflow edges of the scan, in the four rounding modes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "control_word.h"
#include "cpu.h"
#include "matrix/gemm_loops.h"
#include "matrix/gemm_terms.h"
#include "matrix/lanes.h"
#include "models.h"

namespace {

using namespace mxtest;
using f90::matrix::GemmCall;
using f90::matrix::LaneElem;

struct Entry {
  const char* name;
  void (*x87)(const GemmCall&);  // the x87 kernel the entry falls back to
  LaneElem elem;
  uint32_t bytes;  // of one element
  bool single;     // REAL*4 parts
  int parts;
};
const Entry kEntries[] = {
    {"_SGEMMX", f90::matrix::gemm<f90::matrix::RealKind<double, double>>, LaneElem::real8, 8,
     false, 1},
    {"_S4GEMMX", f90::matrix::gemm<f90::matrix::RealKind<float, float>>, LaneElem::real4, 4,
     true, 1},
    {"_CGEMMX", f90::matrix::gemm<f90::matrix::ComplexKind<double>>, LaneElem::complex16, 16,
     false, 2},
    {"_C4GEMMX", f90::matrix::gemm<f90::matrix::ComplexKind<float>>, LaneElem::complex8, 8,
     true, 2},
};

// The lane instruction sets this CPU has (each run under its cap).
std::vector<cpu::Isa> lane_isas() {
  std::vector<cpu::Isa> out;
  const cpu::Isa before = cpu::set_cap(cpu::Isa::avx512);
  for (cpu::Isa i : {cpu::Isa::sse2, cpu::Isa::avx2, cpu::Isa::avx512})
    if (cpu::has(i)) out.push_back(i);
  cpu::set_cap(before);
  return out;
}

// Every operand layout the drivers hand a kernel: column order (A by
// columns, a long leading dimension), inner-product order (A by rows),
// strides above one along both subscripts, negative strides, and a strided
// row-wise A. M = 37 and N = 29 leave partial micro-tiles; K = 300 crosses
// a block of terms.
struct Shape {
  const char* what;
  Layout l;
};
std::vector<Shape> layouts(int32_t k) {
  const int32_t m = 37, n = 29;
  return {
      {"column order", {m, n, k, 1, m + 3, 1, k + 1, 1, m}},
      {"inner product", {m, n, k, k, 1, 1, k, 1, m}},
      {"strides above one", {m, n, k, 2, 2 * m + 3, 3, 3 * k + 1, 2, 2 * m + 1}},
      {"negative strides", {m, n, k, -1, -(m + 2), -2, -(2 * k + 1), -1, -m}},
      {"rows reversed", {m, n, k, -1, m + 2, -1, k + 1, -1, m}},
      {"strided rows", {m, n, k, 2 * k + 1, 2, 1, k, 1, m}},
  };
}

// One part value: a full significand, sign and exponent spread of +-8
// around 2^scale; 1 in 13 a signed zero.
double random_part(std::mt19937& gen, int scale) {
  std::uniform_int_distribution<uint32_t> bits;
  const uint32_t r = bits(gen);
  if (r % 13 == 0) return r % 2 ? -0.0 : 0.0;
  const double sig = std::ldexp(static_cast<double>(bits(gen) >> 5) * 67108864.0 +
                                    static_cast<double>(bits(gen) >> 6),
                                -53) * 0.5 + 0.5;
  return std::ldexp(r & 1 ? -sig : sig, static_cast<int>(r >> 8) % 17 - 8 + scale);
}

void put_part(const Entry& e, char* p, double v) {
  if (e.single) {
    const float f = static_cast<float>(v);
    std::memcpy(p, &f, 4);
  } else {
    std::memcpy(p, &v, 8);
  }
}

void fill(const Entry& e, StridedBlock& x, int rows, int cols, int scale, std::mt19937& gen) {
  for (int32_t j = 0; j < cols; ++j)
    for (int32_t i = 0; i < rows; ++i)
      for (int q = 0; q < e.parts; ++q)
        put_part(e, x.at(i, j) + q * (e.single ? 4 : 8), random_part(gen, scale));
}

uint32_t mxcsr() {
  uint32_t v;
  __asm__ volatile("stmxcsr %0" : "=m"(v));
  return v;
}

class MatmulLanes : public f90test::ControlWordTest {
 protected:
  // C = A.B by the x87 kernel and, under the cap `isa`, as the entry does
  // it (the lanes when they say yes, else the x87 kernel), both under `cw`:
  // the same bytes, the control word and the caller's MXCSR kept. Returns
  // the lanes decision made for the call.
  bool compare(const Entry& e, const Layout& l, const StridedBlock& a, const StridedBlock& b,
               cpu::Isa isa, uint16_t cw, const std::string& what) {
    StridedBlock got(e.bytes, l.m, l.n, l.cs1, l.cs2, 0xC5), want = got;
    const auto call = [&](StridedBlock& c) {
      return GemmCall{l.m, l.n, l.k, reinterpret_cast<uintptr_t>(a.at(0, 0)), l.as1, l.as2,
                      reinterpret_cast<uintptr_t>(b.at(0, 0)), l.bs1, l.bs2,
                      reinterpret_cast<uintptr_t>(c.base()), l.cs1, l.cs2};
    };
    f90test::under_cw(cw, [&] {
      e.x87(call(want));
      return 0;
    });
    const cpu::Isa before = cpu::set_cap(isa);
    bool lanes = false;
    const uint32_t csr = mxcsr();
    expect_cw_kept(
        [&] {
          lanes = f90::matrix::lanes_exact(call(got), e.elem, x87::get_cw());
          if (!lanes || !f90::matrix::lanes_gemm(call(got), e.elem, x87::get_cw()))
            e.x87(call(got));
        },
        cw);
    cpu::set_cap(before);
    EXPECT_EQ(mxcsr(), csr) << what;
    EXPECT_TRUE(got.bytes() == want.bytes())
        << e.name << " " << what << " isa=" << cpu::name(isa) << " cw=" << std::hex << cw;
    return lanes;
  }
};

// A value that keeps REAL*8 parts out of the lanes, and its REAL*4
// counterpart, which keeps them out only when it is a NaN or an infinity
// (REAL*4 products never leave the double range).
struct Plant {
  const char* what;
  double value8, value4;
  bool blocks_single;
};
const Plant kPlants[] = {
    {"NaN", NAN, NAN, true},
    {"infinity", -INFINITY, INFINITY, true},
    {"subnormal", 0x1p-1060, 0x1p-140, false},
    // With the other operand up to 2^8: past the overflow bound (REAL*4:
    // C overflows at its store, in both units).
    {"overflow edge", 0x1p1020, 0x1p127, false},
    // With the other operand down to 2^-9: products below 2^-1022.
    {"tiny edge", -0x1p-1020, -0x1p-126, false},
};

TEST_F(MatmulLanes, EligibilityAtEveryEdgeOfTheRegionRead) {
  std::mt19937 gen(77);
  const int32_t k = 40;
  for (const Entry& e : kEntries) {
    for (const Shape& s : layouts(k)) {
      const Layout& l = s.l;
      // One row, column and term more than the product reads: the extra
      // elements lie just past the region.
      StridedBlock a0(e.bytes, l.m + 1, l.k + 1, l.as1, l.as2, 0xA5);
      StridedBlock b0(e.bytes, l.k + 1, l.n + 1, l.bs1, l.bs2, 0xB5);
      fill(e, a0, l.m + 1, l.k + 1, 0, gen);
      fill(e, b0, l.k + 1, l.n + 1, 0, gen);
      struct Where {
        bool in_a;
        int32_t i, j;
        bool inside;
      };
      const int32_t m = l.m, n = l.n;
      const Where places[] = {
          // Corners and edge midpoints of A (m x k) and of B (k x n).
          {true, 0, 0, true}, {true, m - 1, 0, true}, {true, 0, k - 1, true},
          {true, m - 1, k - 1, true}, {true, m / 2, 0, true}, {true, m / 2, k - 1, true},
          {true, 0, k / 2, true}, {true, m - 1, k / 2, true},
          {false, 0, 0, true}, {false, k - 1, 0, true}, {false, 0, n - 1, true},
          {false, k - 1, n - 1, true}, {false, k / 2, 0, true}, {false, k / 2, n - 1, true},
          {false, 0, n / 2, true}, {false, k - 1, n / 2, true},
          // Just past the region: past the last row and the last term of A,
          // the last term and the last column of B.
          {true, m, k - 1, false}, {true, m - 1, k, false}, {false, k, n - 1, false},
          {false, k - 1, n, false},
      };
      // Whether element (i, j) of x shares its bytes with one of the region's
      // rows x cols elements (a place past the region in a tight layout can).
      const auto in_region = [&](const StridedBlock& x, int32_t i, int32_t j, int32_t rows,
                                 int32_t cols) {
        for (int32_t c = 0; c < cols; ++c)
          for (int32_t r = 0; r < rows; ++r)
            if (x.at(r, c) == x.at(i, j)) return true;
        return false;
      };
      for (const Plant& p : kPlants) {
        for (const Where& w : places) {
          if (!w.inside && (w.in_a ? in_region(a0, w.i, w.j, m, k) : in_region(b0, w.i, w.j, k, n)))
            continue;
          for (int part = 0; part < e.parts; ++part) {
            StridedBlock a = a0, b = b0;
            StridedBlock& x = w.in_a ? a : b;
            put_part(e, x.at(w.i, w.j) + part * (e.single ? 4 : 8),
                     e.single ? p.value4 : p.value8);
            const bool expect_lanes = !w.inside || (e.single && !p.blocks_single);
            const std::string what = std::string(s.what) + ", " + p.what + " in " +
                                     (w.in_a ? "A(" : "B(") + std::to_string(w.i) + "," +
                                     std::to_string(w.j) + ") part " + std::to_string(part);
            for (cpu::Isa isa : lane_isas())
              EXPECT_EQ(compare(e, l, a, b, isa, 0x127f, what), expect_lanes)
                  << e.name << " " << what << " isa=" << cpu::name(isa);
          }
        }
      }
    }
  }
}

// Operands at the boundaries the proof rests on, per case: scales of A and
// B, and how many of their parts are zero.
struct Boundary {
  const char* what;
  int scale_a, scale_b;
  int zero_share;  // 1 in zero_share parts of B zero (0: random signed zeros only)
  bool cancel;     // A's second half the negation of its first: sums cancel to zero
};
const Boundary kBoundaries[] = {
    {"random", 0, 0, 0, false},
    {"zero multipliers", 0, 0, 3, false},
    {"sums that cancel to signed zeros", 0, 0, 5, true},
    {"products near 2^+1000, inside", 500, 494, 0, false},
    {"products near 2^-1000, inside", -500, -500, 0, false},
    {"products near 2^-1022, the tiny edge", -505, -505, 0, false},
    {"REAL*4 products below its range", -60, -70, 0, false},
    {"REAL*4 sums beyond its range", 60, 60, 0, false},
};

TEST_F(MatmulLanes, EveryKernelGivesTheX87BitsOnRandomAndBoundaryOperands) {
  std::mt19937 gen(4321);
  const uint16_t words[] = {0x127f, 0x167f, 0x1a7f, 0x1e7f, 0x037f};
  for (const Entry& e : kEntries) {
    for (int32_t k : {40, 300}) {
      for (const Shape& s : layouts(k)) {
        const Layout& l = s.l;
        for (const Boundary& bd : kBoundaries) {
          if (e.single && (bd.scale_a > 100 || bd.scale_a < -100)) continue;
          StridedBlock a(e.bytes, l.m, l.k, l.as1, l.as2, 0xA5);
          StridedBlock b(e.bytes, l.k, l.n, l.bs1, l.bs2, 0xB5);
          const int pb = e.single ? 4 : 8;
          if (bd.cancel) {  // small integers / 8: every sum exact
            for (StridedBlock* x : {&a, &b})
              for (int32_t j = 0; j < x->cols(); ++j)
                for (int32_t i = 0; i < x->rows(); ++i)
                  for (int q = 0; q < e.parts; ++q)
                    put_part(e, x->at(i, j) + q * pb, static_cast<int>(gen() % 199) / 8.0 - 12.375);
          } else {
            fill(e, a, l.m, l.k, bd.scale_a, gen);
            fill(e, b, l.k, l.n, bd.scale_b, gen);
          }
          // +0 or -0 in every part, and in all of B's second column: there
          // the column order adds no term at all, and its C element keeps
          // the +0 it started from (the lanes' sum of a.0 terms rounds
          // downward to -0).
          if (bd.zero_share > 0)
            for (int32_t j = 0; j < l.n; ++j)
              for (int32_t i = 0; i < l.k; ++i)
                if (j == 1 || gen() % bd.zero_share == 0) {
                  std::memset(b.at(i, j), 0, e.bytes);
                  if (gen() % 2)
                    for (int q = 0; q < e.parts; ++q) b.at(i, j)[(q + 1) * pb - 1] = char(0x80);
                }
          if (bd.cancel)  // A(i, k/2 + l) = -A(i, l) and B(k/2 + l, j) = B(l, j)
            for (int32_t i = 0; i < l.m; ++i)
              for (int32_t t = 0; t < l.k / 2; ++t) {
                std::memcpy(a.at(i, l.k / 2 + t), a.at(i, t), e.bytes);
                for (int q = 0; q < e.parts; ++q)
                  a.at(i, l.k / 2 + t)[(q + 1) * pb - 1] ^= char(0x80);
                for (int32_t j = 0; j < l.n && i == 0; ++j)
                  std::memcpy(b.at(l.k / 2 + t, j), b.at(t, j), e.bytes);
              }
          for (cpu::Isa isa : lane_isas())
            for (uint16_t cw : words) {
              const bool lanes = compare(e, l, a, b, isa, cw, std::string(s.what) + ", " + bd.what);
              if (cw == 0x037f) {
                EXPECT_FALSE(lanes);
              }
            }
        }
      }
    }
  }
}

}  // namespace

namespace {

// The INTEGER*1/2/4 products in lanes of 32-bit integers against the plain
// wrapping loops, every pair of kinds, every layout, values at the edges of
// each kind (products and sums that wrap).
template <class TA, class TB>
void integer_pair(const char* name) {
  std::mt19937 gen(99);
  const auto value = [&](uint32_t bytes) -> int32_t {
    const int32_t edges[] = {0, -1, 1, INT32_MIN, INT32_MAX, -128, 127, -32768, 32767};
    const uint32_t r = gen();
    const int32_t v = r % 4 == 0 ? edges[gen() % 9] : static_cast<int32_t>(gen());
    return bytes == 4 ? v : bytes == 2 ? int16_t(v) : int8_t(v);
  };
  for (int32_t k : {40, 300})
    for (const Shape& s : layouts(k)) {
      const Layout& l = s.l;
      Strided<TA> a(l.m, l.k, l.as1, l.as2, 0xA5), got(l.m, l.n, l.cs1, l.cs2), want = got;
      Strided<TB> b(l.k, l.n, l.bs1, l.bs2, 0xB5);
      for (int32_t j = 0; j < l.k; ++j)
        for (int32_t i = 0; i < l.m; ++i) a.set(i, j, static_cast<TA>(value(sizeof(TA))));
      for (int32_t j = 0; j < l.n; ++j)
        for (int32_t i = 0; i < l.k; ++i) b.set(i, j, static_cast<TB>(value(sizeof(TB))));
      const auto call = [&](StridedBlock& c) {
        return GemmCall{l.m, l.n, l.k, reinterpret_cast<uintptr_t>(a.base()), l.as1, l.as2,
                        reinterpret_cast<uintptr_t>(b.base()), l.bs1, l.bs2,
                        reinterpret_cast<uintptr_t>(c.base()), l.cs1, l.cs2};
      };
      f90::matrix::gemm<f90::matrix::IntegerKind<TA, TB>>(call(want));
      for (cpu::Isa isa : lane_isas()) {
        StridedBlock out = got;
        const cpu::Isa before = cpu::set_cap(isa);
        const bool lanes = f90::matrix::int_lanes_gemm<TA, TB>(call(out));
        cpu::set_cap(before);
        EXPECT_EQ(lanes, isa >= cpu::Isa::avx2) << name << " " << s.what;
        if (lanes) {
          EXPECT_TRUE(out.bytes() == want.bytes())
              << name << " " << s.what << " k=" << k << " isa=" << cpu::name(isa);
        }
      }
    }
}

TEST(MatmulIntegerLanes, EveryPairGivesTheWrappingSumsOfThePlainLoops) {
  integer_pair<int32_t, int32_t>("_I4GEMMX");
  integer_pair<int32_t, int16_t>("_I4I2GEMMX");
  integer_pair<int32_t, int8_t>("_I4I1GEMMX");
  integer_pair<int16_t, int16_t>("_I2GEMMX");
  integer_pair<int16_t, int8_t>("_I2I1GEMMX");
  integer_pair<int8_t, int8_t>("_I1GEMMX");
}

}  // namespace
