// The wrap-around lanes: every kernel of every row the CPU can run against
// a plain model, at lengths around the vector and unroll boundaries and at
// every byte offset; then SUM and PRODUCT along DIM through the lanes and
// the element loops, with shapes that take the lines and the blocks (wider
// than one block of accumulators), against a naive model.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "common/wrap_lanes.h"
#include "cpu.h"
#include "descriptor_builder.h"
#include "f90/f90.h"

namespace {

using f90::wrap::Lanes;
using f90test::ElemType;
using f90test::TestArray;

struct Row {
  const char* name;
  const Lanes* lanes;
  cpu::Isa needs;
};
const Row kRows[] = {{"sse2", &f90::wrap::kLanesSse2, cpu::Isa::sse2},
                     {"avx2", &f90::wrap::kLanesAvx2, cpu::Isa::avx2},
                     {"avx512", &f90::wrap::kLanesAvx512, cpu::Isa::avx512}};

// Element i of width `bytes` at p, zero-extended.
uint64_t element(const uint8_t* p, int bytes, int i) {
  uint64_t v = 0;
  std::memcpy(&v, p + i * bytes, bytes);
  return v;
}
uint64_t cut(uint64_t v, int bytes) { return bytes == 8 ? v : v & ((uint64_t{1} << (8 * bytes)) - 1); }

// The lengths around 1, 4 and 8 vectors of each width and the run lengths
// the callers pass.
const int32_t kLengths[] = {0, 1, 3, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129,
                            255, 256, 257, 300, 1000};

TEST(WrapLanes, EveryKernelMatchesTheModel) {
  std::mt19937 rng(4049);
  std::vector<uint8_t> x(8 * 1100 + 64), y(x.size());
  for (const Row& row : kRows) {
    if (cpu::probe() < row.needs) continue;
    const Lanes& l = *row.lanes;
    for (int wi = 0; wi < 4; ++wi) {
      const int w = 1 << wi;
      for (int32_t n : kLengths) {
        for (int offset : {0, 1, 5}) {
          for (auto& b : x) b = static_cast<uint8_t>(rng());
          // Sparse MASK values and small-odd factors keep products non-zero.
          for (size_t i = 0; i < y.size(); ++i) y[i] = rng() % 3 == 0 ? 0 : static_cast<uint8_t>(rng());
          const uint8_t* a = x.data() + offset;
          const uint8_t* b = y.data() + offset;
          const char* ca = reinterpret_cast<const char*>(a);
          const char* cb = reinterpret_cast<const char*>(b);
          uint64_t sum = 0, prod = 1, masked = 0, dot = 0, ors = 0;
          for (int i = 0; i < n; ++i) {
            const uint64_t u = element(a, w, i), v = element(b, w, i);
            sum += u;
            prod *= u | 1;  // odd factors: the product never collapses to 0
            masked += v != 0 ? u : 0;
            dot += u * v;
            ors |= u & v;
          }
          SCOPED_TRACE(testing::Message() << row.name << " width " << w << " n " << n << " offset "
                                          << offset);
          EXPECT_EQ(l.sum[wi](ca, n), cut(sum, w));
          EXPECT_EQ(l.or_of_ands[wi](ca, cb, n), cut(ors, w));
          if (wi == 3) continue;
          EXPECT_EQ(l.masked_sum[wi](ca, cb, n), cut(masked, w));
          EXPECT_EQ(l.dot[wi](ca, cb, n), cut(dot, w));
          std::vector<uint8_t> odd(a, a + n * w);
          for (int i = 0; i < n; ++i) odd[i * w] |= 1;
          EXPECT_EQ(l.product[wi](reinterpret_cast<const char*>(odd.data()), n), cut(prod, w));
        }
      }
    }
  }
}

// Column accumulators: `rows` rows of n elements, `step` bytes apart, into
// accumulators that already hold values.
TEST(WrapLanes, RowsIntoColumnAccumulators) {
  std::mt19937 rng(47);
  for (const Row& row : kRows) {
    if (cpu::probe() < row.needs) continue;
    for (int wi = 0; wi < 4; ++wi) {
      const int w = 1 << wi;
      for (int32_t n : {1, 7, 16, 64, 65, 300}) {
        for (int32_t rows : {0, 1, 2, 9, 17}) {
          const ptrdiff_t step = n * w + 8 * w + 3;  // rows apart, and unaligned
          std::vector<uint8_t> src(step * (rows + 1) + 64);
          for (auto& b : src) b = static_cast<uint8_t>(rng() | 1);
          std::vector<uint8_t> acc(n * w), want_sum(n * w), want_prod(n * w);
          for (auto& b : acc) b = static_cast<uint8_t>(rng());
          for (int j = 0; j < n; ++j) {
            uint64_t s = element(acc.data(), w, j), p = s;
            for (int k = 0; k < rows; ++k) {
              const uint64_t u = element(src.data() + 1 + k * step, w, j);
              s += u;
              p *= u;
            }
            s = cut(s, w);
            p = cut(p, w);
            std::memcpy(want_sum.data() + j * w, &s, w);
            std::memcpy(want_prod.data() + j * w, &p, w);
          }
          SCOPED_TRACE(testing::Message() << row.name << " width " << w << " n " << n << " rows "
                                          << rows);
          std::vector<uint8_t> got = acc;
          const char* s = reinterpret_cast<const char*>(src.data() + 1);
          row.lanes->sum_rows[wi](reinterpret_cast<char*>(got.data()), s, step, rows, n);
          EXPECT_EQ(got, want_sum);
          if (wi == 3) continue;
          got = acc;
          row.lanes->product_rows[wi](reinterpret_cast<char*>(got.data()), s, step, rows, n);
          EXPECT_EQ(got, want_prod);
        }
      }
    }
  }
}

// SUM and PRODUCT along DIM of rank-2 and rank-3 INTEGER arrays, sections
// included, against the naive model: the lines (DIM 1), the blocks (DIM 2
// and 3: with 5000 lines, more than one block of accumulators), masked and
// not.
using DimEntry = void (*)(F90ArrayDescriptor*, F90ArrayDescriptor*, const int32_t*, F90ArrayDescriptor*);
struct DimRow {
  const char* name;
  DimEntry fn;
  int bytes;
  bool product;
};
const DimRow kDimRows[] = {{"SUM_I1", _SUM_I1, 1, false}, {"SUM_I2", _SUM_I2, 2, false},
                           {"SUM_I4", _SUM_I4, 4, false}, {"SUM_J", _SUM_J, 8, false},
                           {"PROD_I1", _PROD_I1, 1, true}, {"PROD_I2", _PROD_I2, 2, true},
                           {"PROD_I4", _PROD_I4, 4, true}, {"PROD_J", _PROD_J, 8, true}};

TEST(WrapLanes, AlongDimAgainstTheModel) {
  std::mt19937 rng(2049);
  struct Shape {
    std::vector<int32_t> extent, step;
  };
  const Shape shapes[] = {{{33, 29}, {1, 1}},     {{5000, 3}, {1, 1}}, {{70, 40}, {2, 1}},
                          {{7, 300, 5}, {1, 1, 1}}, {{64, 64}, {1, 3}}, {{1, 100}, {1, 1}}};
  for (const DimRow& e : kDimRows) {
    for (const Shape& sh : shapes) {
      const int rank = static_cast<int>(sh.extent.size());
      TestArray a(ElemType::integer(e.bytes), sh.extent, {}, sh.step);
      for (int64_t k = 0; k < a.size(); ++k) {
        // Products of small odd values stay away from 0 in every width.
        const uint64_t v = e.product ? (rng() % 7) * 2 + 1 : rng() * uint64_t{0x9e3779b97f4a7c15};
        std::memcpy(a.at_linear(k), &v, e.bytes);
      }
      TestArray m(ElemType::logical(4), sh.extent);
      m.fill_linear<int32_t>([&](int64_t) { return static_cast<int32_t>(rng() % 4 != 0); });
      for (int32_t dim = 1; dim <= rank; ++dim) {
        for (bool masked : {false, true}) {
          std::vector<int32_t> rext;
          for (int i = 0; i < rank; ++i)
            if (i != dim - 1) rext.push_back(sh.extent[i]);
          TestArray r(ElemType::integer(e.bytes), rext);
          e.fn(r.desc(), a.desc(), &dim, masked ? m.desc() : nullptr);
          std::vector<int64_t> idx(rank, 0);
          for (int64_t j = 0; j < r.size(); ++j) {
            // The source indices of result element j, DIM left at 0.
            int64_t rest = j;
            for (int i = 0; i < rank; ++i) {
              if (i == dim - 1) continue;
              idx[i] = rest % sh.extent[i];
              rest /= sh.extent[i];
            }
            uint64_t want = e.product ? 1 : 0;
            for (int64_t k = 0; k < sh.extent[dim - 1]; ++k) {
              idx[dim - 1] = k;
              if (masked && m.get<int32_t>(idx) == 0) continue;
              uint64_t u = 0;
              std::memcpy(&u, a.at(idx), e.bytes);
              if (e.bytes < 8) u = static_cast<uint64_t>(static_cast<int64_t>(u << (64 - 8 * e.bytes)) >> (64 - 8 * e.bytes));
              want = e.product ? want * u : want + u;
            }
            uint64_t got = 0;
            std::memcpy(&got, r.at_linear(j), e.bytes);
            ASSERT_EQ(got, cut(want, e.bytes))
                << e.name << " rank " << rank << " dim " << dim << " masked " << masked
                << " element " << j;
          }
        }
      }
    }
  }
}

}  // namespace
