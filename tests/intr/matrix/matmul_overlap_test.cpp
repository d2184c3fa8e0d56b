// A MATMUL result that shares storage with an operand (the same base, a
// base some elements further, the operand's storage read with exchanged
// strides) gets the values of a result in separate storage: the product is
// formed before any of it is stored. Every strategy of the drivers: GEMM and
// GEMV of one kind, the parts of a complex operand, the four calls of two
// complex kinds, the default-length integers, REAL*16.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "descriptor_builder.h"
#include "f90/matmul.h"
#include "recording_runtime.h"
#include "value/types.h"

namespace {

using AD = F90ArrayDescriptor;
using f90test::ElemType;
using f90test::TestArray;
using Driver = void (*)(AD*, const AD*, const AD*, const int32_t*);

// Element k holds a small integer value (exact in every kind): k % 7 - 3,
// and for a complex element an imaginary part k % 5 - 2.
void fill(TestArray& x) {
  const ElemType t = x.type();
  for (int64_t k = 0; k < x.size(); ++k) {
    const double re = static_cast<double>(k % 7 - 3), im = static_cast<double>(k % 5 - 2);
    char* p = x.at_linear(k);
    switch (t.code()) {
      case F90_TYPE_INTEGER: {
        const int32_t v = k % 7 - 3;
        std::memcpy(p, &v, t.bytes());  // little-endian: the low bytes
        break;
      }
      case F90_TYPE_REAL:
        if (t.bytes() == 16) {
          const morvex::F90DoubleDouble v{re, 0.0};
          std::memcpy(p, &v, 16);
        } else {
          std::memcpy(p, &re, 8);
        }
        break;
      default:  // COMPLEX*8, COMPLEX*16
        if (t.bytes() == 8) {
          const float v[2] = {static_cast<float>(re), static_cast<float>(im)};
          std::memcpy(p, v, 8);
        } else {
          const double v[2] = {re, im};
          std::memcpy(p, v, 16);
        }
        break;
    }
  }
}

struct Case {
  const char* name;
  Driver f;
  ElemType ta, tb, tc;
  std::vector<int32_t> a, b, c;  // shapes
  char alias;                    // the operand whose storage the result takes: 'A' or 'B'
};

// clang-format off
const Case kCases[] = {
  {"_MATMUL_SS", _MATMUL_SS, ElemType::real(8), ElemType::real(8), ElemType::real(8), {3, 3}, {3, 3}, {3, 3}, 'A'},
  {"_MATMUL_SS on B", _MATMUL_SS, ElemType::real(8), ElemType::real(8), ElemType::real(8), {3, 3}, {3, 3}, {3, 3}, 'B'},
  {"_MATMUL_SS GEMV", _MATMUL_SS, ElemType::real(8), ElemType::real(8), ElemType::real(8), {3, 3}, {3}, {3}, 'B'},
  {"_MATMUL_CC", _MATMUL_CC, ElemType::complex(16), ElemType::complex(16), ElemType::complex(16), {3, 3}, {3, 3}, {3, 3}, 'A'},
  {"_MATMUL_CS (parts)", _MATMUL_CS, ElemType::complex(16), ElemType::real(8), ElemType::complex(16), {3, 3}, {3, 3}, {3, 3}, 'A'},
  {"_MATMUL_CC4 (four calls)", _MATMUL_CC4, ElemType::complex(16), ElemType::complex(8), ElemType::complex(16), {3, 3}, {3, 3}, {3, 3}, 'A'},
  {"_MATMUL_I4I4", _MATMUL_I4I4, ElemType::integer(4), ElemType::integer(4), ElemType::integer(4), {3, 3}, {3, 3}, {3, 3}, 'A'},
  {"_MATMUL_I4I4 (I2 x I4) on B", _MATMUL_I4I4, ElemType::integer(2), ElemType::integer(4), ElemType::integer(4), {3, 3}, {3, 3}, {3, 3}, 'B'},
  {"_MATMUL_DD", _MATMUL_DD, ElemType::real(16), ElemType::real(16), ElemType::real(16), {3, 3}, {3, 3}, {3, 3}, 'A'},
};
// clang-format on

// How the result lies over the aliased operand's storage.
struct Placement {
  const char* name;
  int32_t offset;    // elements past the operand's first
  bool transposed;   // rank 2: the operand's strides exchanged
};
const Placement kPlacements[] = {{"same base", 0, false}, {"one element on", 1, false},
                                 {"one column on", 3, false}, {"transposed strides", 0, true}};

TEST(MatmulOverlap, OverlappingResultGetsTheSeparateAnswer) {
  f90test::RuntimeScope scope;
  for (const Case& c : kCases) {
    for (const Placement& pl : kPlacements) {
      SCOPED_TRACE(std::string(c.name) + ", " + pl.name);
      if (pl.transposed && c.c.size() != 2) continue;
      // The aliased operand has room for the result at every placement.
      std::vector<int32_t> room = c.alias == 'A' ? c.a : c.b;
      room.back() += 3;
      TestArray big(c.alias == 'A' ? c.ta : c.tb, room);
      TestArray other(c.alias == 'A' ? c.tb : c.ta, c.alias == 'A' ? c.b : c.a);
      fill(big);
      fill(other);
      // The operand: the leading part of `big`.
      f90test::Descriptor op = big.descriptor();
      op->dim[op.rank() - 1].extent -= 3;

      // The answer in separate storage, from a copy of the operands.
      TestArray want(c.tc, c.c, {}, {}, 0x5A);
      const std::vector<unsigned char> saved = big.storage();
      if (c.alias == 'A')
        c.f(want.desc(), op.get(), other.desc(), nullptr);
      else
        c.f(want.desc(), other.desc(), op.get(), nullptr);
      ASSERT_TRUE(big.storage() == saved);

      // The result over the operand's storage.
      f90test::Descriptor r = op;
      r->type_word = c.tc.type_word;
      r->elem_len = c.tc.elem_len;
      r->base = static_cast<char*>(op->base) + pl.offset * c.tc.bytes();
      if (c.c.size() == 1) {
        r->flags = (r->flags & ~(7u << F90_FLAG_RANK_SHIFT)) | (1u << F90_FLAG_RANK_SHIFT);
      } else if (pl.transposed) {
        std::swap(r->dim[0].stride, r->dim[1].stride);
      }
      if (c.alias == 'A')
        c.f(r.get(), op.get(), other.desc(), nullptr);
      else
        c.f(r.get(), other.desc(), op.get(), nullptr);
      EXPECT_TRUE(f90test::Runtime::reports().empty());

      // Element (i, j) of the result, read through its own descriptor.
      const int64_t n1 = c.c[0], n2 = c.c.size() == 2 ? c.c[1] : 1;
      const uint32_t eb = c.tc.bytes(), unit = c.tc.unit();
      for (int64_t j = 0; j < n2; ++j)
        for (int64_t i = 0; i < n1; ++i) {
          const int64_t off = i * r->dim[0].stride + (c.c.size() == 2 ? j * r->dim[1].stride : 0);
          const char* got = static_cast<const char*>(r->base) + off * unit;
          ASSERT_EQ(std::memcmp(got, want.at_linear(i + j * n1), eb), 0)
              << "element (" << i + 1 << ", " << j + 1 << ")";
        }
    }
  }
}

}  // namespace
