// Descriptors a compiler can still produce but that push every limit: extents
// whose product passes 2^31 or 2^32 (broadcast arrays with stride 0 hold them
// in a few bytes), NCOPIES and SHAPE values near 2^31, DIM of every value
// outside its range, rank 7 everywhere. Each is answered by a report, never
// by a crash, a wrapped allocation or a store outside the result. Every
// argument descriptor sits against an inaccessible page, so a routine that
// reads a dimension beyond the rank faults.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "f90/f90.h"
#include "descriptor_builder.h"
#include "f90/messages.h"
#include "guard_page.h"
#include "recording_runtime.h"

namespace {

using AD = F90ArrayDescriptor;
using f90test::Descriptor;
using f90test::ElemType;
using f90test::GuardedDescriptor;
using f90test::Runtime;
using f90test::TestArray;


// Shorthand element types shared by the cases below; the digit is the byte length.
const ElemType I1 = ElemType::integer(1), I2 = ElemType::integer(2), I4 = ElemType::integer(4);
const ElemType I8 = ElemType::integer(8), R8 = ElemType::real(8), L1 = ElemType::logical(1);
const ElemType L8 = ElemType::logical(8), L4 = ElemType::logical(4);

// An array whose every element is the one element at `storage`: strides 0,
// any extents (what compiled code passes for a broadcast scalar).
std::unique_ptr<GuardedDescriptor> broadcast(ElemType t, const std::vector<int32_t>& extents,
                                             void* storage) {
  // Lower bound 1 and stride 0 in every dimension, so every subscript lands on `storage` and any
  // extents cost no memory.
  Descriptor d(t, static_cast<int>(extents.size()), true);
  d->base = storage;
  for (size_t i = 0; i < extents.size(); ++i) d->dim[i] = {1, extents[i], 0};
  return std::make_unique<GuardedDescriptor>(d.get());
}

std::unique_ptr<GuardedDescriptor> guarded(const F90ArrayDescriptor* d) {
  return std::make_unique<GuardedDescriptor>(d);
}

// A rank-1 INTEGER*4 (or *8) array of values.
struct IntVector {
  std::vector<int64_t> v;
  std::unique_ptr<TestArray> a;
  std::unique_ptr<GuardedDescriptor> g;
  IntVector(std::vector<int64_t> values, int bytes = 4) : v(std::move(values)) {
    a = std::make_unique<TestArray>(ElemType::integer(bytes), std::vector<int32_t>{static_cast<int32_t>(v.size())});
    for (size_t k = 0; k < v.size(); ++k) {
      // Any width other than 8 takes the 32-bit path.
      if (bytes == 8) a->set_linear<int64_t>(static_cast<int64_t>(k), v[k]);
      else a->set_linear<int32_t>(static_cast<int64_t>(k), static_cast<int32_t>(v[k]));
    }
    g = guarded(a->desc());
  }
  // Returns the guarded copy, so a read past rank 1 faults.
  AD* desc() { return g->get(); }
};

// The RuntimeScope lives as long as each test. Cases call Runtime::reset so that reports and
// allocation counts belong to one case only.
class HostileTest : public ::testing::Test {
 protected:
  f90test::RuntimeScope scope;
};

// ---- Results too large to hold: 1205, no allocator call (a wrapped size
// would obtain a small block and then overrun it), nothing stored.

struct Oversized {
  // name labels the case, result_type and result_rank shape the unallocated result, and call runs
  // the intrinsic on that result.
  const char* name;
  ElemType result_type;
  int result_rank;
  std::function<void(AD* result)> call;
};

// Every case must give exactly one F90_ERR_ALLOC_FAILED report and no allocator call. The sizes go
// past 2^31 bytes, and several past 2^32, where a 32-bit product wraps to a small value.
TEST_F(HostileTest, ResultsBeyond2GiBAreReportedAndNothingIsAllocated) {
  // 32 bytes is enough for the widest element used here, COMPLEX*32. Only the first byte is 1, so
  // a broadcast LOGICAL reads as true and a broadcast integer is nonzero.
  static char one[32] = {1};  // the single element behind every broadcast array
  // Static, so pointers to them stay valid inside the stored lambdas after this line's scope.
  static int32_t shift1 = 1, dim1 = 1, dim2 = 2, big = INT32_MAX, count65536 = 65536;
  // 65536 x 65537 one-byte elements: 2^32 + 65536 bytes, 65536 in 32 bits.
  const std::vector<int32_t> wraps = {65536, 65537};
  // A reduction along `dim` of a broadcast source, MASK absent where it has one.
  auto along = [&](ElemType t, std::vector<int32_t> extents, const int32_t* dim, auto f) {
    // The broadcast source is built only when the case runs, inside the loop's reset scope.
    return std::function<void(AD*)>([=](AD* r) {
      auto s = broadcast(t, extents, one);
      // Reductions that take no MASK (ALL, COUNT) get three arguments; the rest get a null MASK as
      // the fourth.
      if constexpr (std::is_invocable_v<decltype(f), AD*, AD*, const int32_t*>) f(r, s->get(), dim);
      else f(r, s->get(), dim, nullptr);
    });
  };
  // Worked sizes: TRANSPOSE I8 65536x32768 is 2^31 elements of 8 bytes, 2^34 bytes. MINVAL R8
  // along DIM 2 of 65536x3x8192 leaves 2^29 elements of 8 bytes, 2^32 bytes. MATMUL I4 46341 by
  // 46341 gives 2147488281 elements, just past 2^31.
  std::vector<Oversized> cases = {
      {"TRANSPOSE I1 65536x65537", I1, 2,
       [&](AD* r) { auto s = broadcast(I1, wraps, one); _TRANS(r, s->get()); }},
      {"TRANSPOSE I8 65536x32768", I8, 2,
       [&](AD* r) { auto s = broadcast(I8, {65536, 32768}, one); _TRANS(r, s->get()); }},
      {"CSHIFT I1 65536x65537", I1, 2,
       [&](AD* r) {
         auto a = broadcast(I1, wraps, one);
         // Rank 0: a scalar SHIFT of 1.
         auto s = broadcast(I4, {}, &shift1);
         _CSHIFT(r, a->get(), s->get(), &dim2);
       }},
      {"EOSHIFT R8 65536x65537", R8, 2,
       [&](AD* r) {
         auto a = broadcast(R8, wraps, one);
         auto s = broadcast(I4, {}, &shift1);
         _EOSHIFT(r, a->get(), s->get(), nullptr, &dim1);
       }},
      {"PACK I1 65536x65537, MASK true", I1, 1,
       [&](AD* r) {
         auto a = broadcast(I1, wraps, one);
         // A scalar true MASK selects every element, so the result needs all 2^32 + 65536 bytes.
         auto m = broadcast(L1, {}, one);
         _PACK(r, a->get(), m->get(), nullptr);
       }},
      {"UNPACK I1 into MASK 65536x65537", I1, 2,
       [&](AD* r) {
         // A false MASK takes nothing from the empty VECTOR. The result still has MASK's shape,
         // 65536x65537 bytes.
         static char zero[8] = {};
         auto v = broadcast(I1, {0}, one);
         auto m = broadcast(L1, wraps, zero);
         auto f = broadcast(I1, {}, one);
         _UNPACK(r, v->get(), m->get(), f->get());
       }},
      {"RESHAPE I1 to 65536x65537", I1, 2,
       [&](AD* r) {
         auto s = broadcast(I1, {1}, one);
         auto pad = broadcast(I1, {}, one);
         // SHAPE as INTEGER*4 values.
         IntVector shape({65536, 65537});
         _RESHAPE(r, s->get(), shape.desc(), pad->get(), nullptr);
       }},
      {"RESHAPE I2 to SHAPE 2^31-1", I2, 1,
       [&](AD* r) {
         auto s = broadcast(I2, {1}, one);
         auto pad = broadcast(I2, {}, one);
         // SHAPE as INTEGER*8: 2^31-1 INTEGER*2 elements are 2^32-2 bytes.
         IntVector shape({INT32_MAX}, 8);
         _RESHAPE(r, s->get(), shape.desc(), pad->get(), nullptr);
       }},
      {"SPREAD I1 of 2 with NCOPIES 2^31-1", I1, 2,
       [&](AD* r) {
         auto s = broadcast(I1, {2}, one);
         // 2 × (2^31-1) one-byte elements, 2^32-2 bytes.
         _SPREAD(r, s->get(), &dim1, &big);
       }},
      {"SPREAD I1 of 65537 with NCOPIES 65536", I1, 2,
       [&](AD* r) {
         auto s = broadcast(I1, {65537}, one);
         // 65537 × 65536 bytes is 2^32 + 65536, which would be 65536 in 32 bits.
         _SPREAD(r, s->get(), &dim2, &count65536);
       }},
      {"MAXVAL I1 along DIM 1 of 2x65536x65537", I1, 2, along(I1, {2, 65536, 65537}, &dim1, _MAXVAL_I1)},
      {"MINVAL R8 along DIM 2 of 65536x3x8192", R8, 2, along(R8, {65536, 3, 8192}, &dim2, _MINVAL_S)},
      {"ALL into LOGICAL*1 along DIM 1 of 2x65536x65537", L1, 2, along(L1, {2, 65536, 65537}, &dim1, _ALL)},
      {"COUNT into INTEGER*8 along DIM 1 of 2x32768x16384", I8, 2, along(L8, {2, 32768, 16384}, &dim1, _COUNT_8)},
      {"TRANSFER to INTEGER*4 with SIZE 2^30+1", I4, 1,
       [&](AD* r) {
         static int32_t size = (1 << 30) + 1;  // 2^32 + 4 bytes, 4 in 32 bits
         auto s = broadcast(I4, {}, one);
         auto m = broadcast(I4, {}, one);
         _TRANSFER(r, s->get(), m->get(), &size);
       }},
      {"SUM I1 along DIM 1 of 2x65536x65537", I1, 2, along(I1, {2, 65536, 65537}, &dim1, _SUM_I1)},
      {"PRODUCT R8 along DIM 2 of 65536x3x8192", R8, 2, along(R8, {65536, 3, 8192}, &dim2, _PROD_S)},
      {"MAXLOC with DIM 1 of 2x65536x65537, INTEGER*8 locations", I8, 2,
       [&](AD* r) {
         static int32_t dim_value = 1;
         auto s = broadcast(I1, {2, 65536, 65537}, one);
         auto d = broadcast(I4, {}, &dim_value);
         // Here DIM is a rank-0 descriptor, not a plain integer pointer. The result is 65536x65537
         // INTEGER*8 locations.
         _MAXLOC__I1(r, s->get(), d->get(), nullptr);
       }},
      {"MATMUL R8 65536x2 by 2x65536", R8, 2,
       [&](AD* r) {
         auto a = broadcast(R8, {65536, 2}, one);
         auto b = broadcast(R8, {2, 65536}, one);
         _MATMUL_SS(r, a->get(), b->get(), nullptr);
       }},
      {"MATMUL I4 46341x1 by 1x46341", I4, 2,
       [&](AD* r) {
         auto a = broadcast(I4, {46341, 1}, one);
         auto b = broadcast(I4, {1, 46341}, one);
         _MATMUL_I4I4(r, a->get(), b->get(), nullptr);
       }},
      {"MATMUL COMPLEX*32 outer product of 16384 and 16384 by TRANSPOSE_B", ElemType::complex(32), 2,
       [&](AD* r) {
         // The product is 16384x16384 COMPLEX*32 elements, 2^28 × 32 = 2^33 bytes.
         static const int32_t transpose_b = F90_MATMUL_TRANSPOSE_B;
         auto a = broadcast(ElemType::complex(32), {16384, 1}, one);
         auto b = broadcast(ElemType::complex(32), {16384}, one);
         _MATMUL_ZZ(r, a->get(), b->get(), &transpose_b);
       }},
      {"TRANSFER of 65536x65537 bytes to an INTEGER*1 array", I1, 1,
       [&](AD* r) {
         // Without SIZE and with an array MOLD, the result must hold every source byte: 2^32 +
         // 65536 one-byte elements.
         auto s = broadcast(I1, wraps, one);
         auto m = broadcast(I1, {1}, one);
         _TRANSFER(r, s->get(), m->get(), nullptr);
       }},
  };
  for (Oversized& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::reset();
    Descriptor r = f90test::unallocated_result(c.result_type, c.result_rank);
    // The result descriptor also sits against a guard page, so a write past its rank faults.
    GuardedDescriptor gr(r.get());
    c.call(gr.get());
    EXPECT_EQ(Runtime::numbers(), std::vector<int32_t>{F90_ERR_ALLOC_FAILED});
    EXPECT_EQ(Runtime::allocation_calls(), 0);
    // base is checked only when the routine marked the result associated; a result left
    // unassociated passes as well.
    if (gr.get()->flags & F90_FLAG_ASSOC) {
      EXPECT_EQ(gr.get()->base, nullptr);
    }
  }
}

// SPREAD must record the new extent, mark the result associated with a null base and never call
// the allocator, because there is nothing to copy.
TEST_F(HostileTest, NcopiesNear2To31WithNothingToCopyAllocatesNothing) {
  struct Case {
    int32_t ncopies;
    std::vector<int32_t> source;  // extents of a broadcast SOURCE
    int32_t extent;               // the new dimension's extent
  };
  // First byte 7; no case reads it because every result is empty.
  static char one[8] = {7};
  const Case cases[] = {
      {INT32_MAX, {0}, INT32_MAX},       // empty SOURCE: a result with no elements
      {INT32_MAX - 1, {3, 0}, INT32_MAX - 1},
      {INT32_MIN, {5}, 0},               // below 1 counts as 0
      {-1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ncopies);
    Runtime::reset();
    // The new dimension is appended last, so DIM equals the result rank. A rank-0 SOURCE with
    // NCOPIES -1 gives a rank-1 result of extent 0.
    const int rank = static_cast<int>(c.source.size()) + 1;
    Descriptor r = f90test::unallocated_result(I4, rank);
    GuardedDescriptor gr(r.get());
    auto s = broadcast(I4, c.source, one);
    const int32_t dim = rank;
    _SPREAD(gr.get(), s->get(), &dim, &c.ncopies);
    EXPECT_TRUE(Runtime::reports().empty());
    EXPECT_EQ(Runtime::allocation_calls(), 0);
    EXPECT_TRUE(gr.get()->flags & F90_FLAG_ASSOC);
    EXPECT_EQ(gr.get()->base, nullptr);
    EXPECT_EQ(gr.get()->dim[rank - 1].extent, c.extent);
  }
}

// Each row lists the exact reports expected. Whatever is allocated must fit the largest valid
// result, 4 INTEGER*4 elements (16 bytes).
TEST_F(HostileTest, ShapeValuesNear2To31) {
  static char one[8] = {7};
  struct Case {
    const char* name;
    std::vector<int64_t> shape;
    int bytes;  // SHAPE's element width
    std::vector<int32_t> reports;
  };
  const Case cases[] = {
      {"2^31-1 x 2 of INTEGER*4", {INT32_MAX, 2}, 4, {F90_ERR_ALLOC_FAILED}},
      {"2^31-1 and 0: empty", {INT32_MAX, 0}, 4, {}},
      {"-2^31: negative", {INT32_MIN, 1}, 4, {F90_ERR_RESHAPE_NEGATIVE_SHAPE}},
      {"2^32+3 in INTEGER*8 is 3", {(int64_t{1} << 32) + 3}, 8, {}},
      {"2^31 in INTEGER*8 reads as -2^31", {int64_t{1} << 31}, 8, {F90_ERR_RESHAPE_NEGATIVE_SHAPE}},
      {"eight values", {1, 1, 1, 1, 1, 1, 1, 1}, 4, {F90_ERR_RESHAPE_EMPTY_SHAPE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::reset();
    IntVector shape(c.shape, c.bytes);
    // The eight-value SHAPE would ask for rank 8, so the result descriptor is capped at the
    // largest rank there is, 7.
    const int rank = std::min<int>(static_cast<int>(c.shape.size()), 7);
    Descriptor r = f90test::unallocated_result(I4, rank);
    GuardedDescriptor gr(r.get());
    // A SOURCE of 4 broadcast elements plus a scalar PAD, so a valid SHAPE of any size can be
    // filled.
    auto s = broadcast(I4, {4}, one);
    auto pad = broadcast(I4, {}, one);
    _RESHAPE(gr.get(), s->get(), shape.desc(), pad->get(), nullptr);
    EXPECT_EQ(Runtime::numbers(), c.reports);
    for (const f90test::Allocation& a : Runtime::allocations()) {
      EXPECT_LE(a.bytes, 16u);
    }
  }
}

// ---- Bounds near 2^31: an upper bound beyond 2^31-1 is exact from UBOUND0_8
// and wraps in 32-bit results.

TEST_F(HostileTest, UpperBoundsBeyond2To31) {
  // Upper bound is lower + extent - 1, e.g. (2^31-1) + (2^31-1) - 1 = 2^32 - 3, which reads as -3
  // in 32 bits. An extent of 0 gives 0 whatever the lower bound.
  struct Case {
    int32_t lower, extent;
    int64_t exact;
    int32_t wrapped;
  };
  const Case cases[] = {
      {INT32_MAX, 2, int64_t{INT32_MAX} + 1, INT32_MIN},
      {INT32_MAX, INT32_MAX, int64_t{INT32_MAX} * 2 - 1, -3},
      {INT32_MIN, 1, INT32_MIN, INT32_MIN},
      {INT32_MAX, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lower) + " + " + std::to_string(c.extent));
    Runtime::reset();
    Descriptor a(I4, 2, true);
    // Static storage with stride 0: the bounds are read but no element is.
    static char one[4];
    a->base = one;
    // Dimension 1 is fixed at lower 5, extent 1, so UBOUND's first element is always 5.
    a->dim[0] = {5, 1, 0};
    a->dim[1] = {c.lower, c.extent, 0};
    GuardedDescriptor ga(a.get());
    const int32_t two = 2;
    EXPECT_EQ(_UBOUND0_8(ga.get(), &two), c.exact);
    EXPECT_EQ(_UBOUND0(ga.get(), &two), c.wrapped);
    Descriptor r = f90test::unallocated_result(I4, 1);
    _UBOUND(r.get(), ga.get());
    ASSERT_EQ(r->dim[0].extent, 2);
    int32_t v[2];
    std::memcpy(v, r->base, 8);
    EXPECT_EQ(v[0], 5);
    EXPECT_EQ(v[1], c.wrapped);
    EXPECT_TRUE(Runtime::reports().empty());
  }
}

// ---- DIM of every out-of-range value, on rank-7 arguments.

struct DimCall {
  // high is the largest valid DIM for that call; the test passes values on both sides of 1 ..
  // high.
  const char* name;
  int high;  // DIM may be 1 .. high
  std::function<void(const int32_t* dim)> call;
};

// Each bad DIM must give exactly one F90_ERR_DIM_RANGE report, no allocation and no change to any
// caller's result storage.
TEST_F(HostileTest, EveryOutOfRangeDimIsReportedOnRank7Arguments) {
  // The extents multiply to 16 elements; a7 holds 0 .. 15 and r7 holds the same values as REAL*8.
  const std::vector<int32_t> ext7 = {2, 1, 2, 1, 2, 1, 2};
  TestArray a7(I4, ext7);
  a7.fill_linear<int32_t>([](int64_t k) { return static_cast<int32_t>(k); });
  TestArray r7(R8, ext7);
  r7.fill_linear<double>([](int64_t k) { return static_cast<double>(k); });
  TestArray m7(L1, ext7);
  // MASK is true at odd linear positions. PROD0_S over those in r7 is 1·3·5·7·9·11·13·15 =
  // 2027025.
  m7.fill_linear<uint8_t>([](int64_t k) { return static_cast<uint8_t>(k & 1); });
  // A rank-6 SPREAD source, so DIM up to 7 would be valid.
  TestArray s6(I4, {2, 1, 2, 1, 2, 1});
  GuardedDescriptor ga(a7.desc()), gr(r7.desc()), gm(m7.desc()), gs6(s6.desc());
  static int32_t shift = 1, two = 2;
  auto shift_d = broadcast(I4, {}, &shift);
  // A caller's result for the reductions along DIM: rank 6, 8 elements.
  TestArray res6(I4, {2, 1, 2, 1, 2, 1}, {}, {}, 0x5A);
  TestArray res6r(R8, {2, 1, 2, 1, 2, 1}, {}, {}, 0x5A);
  TestArray res6l(L1, {2, 1, 2, 1, 2, 1}, {}, {}, 0x5A);
  TestArray res7(I4, ext7, {}, {}, 0x5A);
  std::vector<DimCall> calls = {
      {"SIZE", 7, [&](const int32_t* d) { EXPECT_EQ(_SIZE(ga.get(), d), 0); }},
      {"SIZE_8", 7, [&](const int32_t* d) { EXPECT_EQ(_SIZE_8(ga.get(), d), 0); }},
      {"LBOUND0", 7, [&](const int32_t* d) { EXPECT_EQ(_LBOUND0(ga.get(), d), 0); }},
      {"LBOUND0_8", 7, [&](const int32_t* d) { EXPECT_EQ(_LBOUND0_8(ga.get(), d), 0); }},
      {"UBOUND0", 7, [&](const int32_t* d) { EXPECT_EQ(_UBOUND0(ga.get(), d), 0); }},
      {"UBOUND0_8", 7, [&](const int32_t* d) { EXPECT_EQ(_UBOUND0_8(ga.get(), d), 0); }},
      {"CSHIFT", 7, [&](const int32_t* d) { _CSHIFT(res7.desc(), ga.get(), shift_d->get(), d); }},
      {"EOSHIFT", 7, [&](const int32_t* d) { _EOSHIFT(res7.desc(), ga.get(), shift_d->get(), nullptr, d); }},
      {"SPREAD", 7, [&](const int32_t* d) { _SPREAD(res7.desc(), gs6.get(), d, &two); }},
      {"MAXVAL_I4", 7, [&](const int32_t* d) { _MAXVAL_I4(res6.desc(), ga.get(), d, gm.get()); }},
      {"MINVAL_S", 7, [&](const int32_t* d) { _MINVAL_S(res6r.desc(), gr.get(), d, nullptr); }},
      {"MAXVAL0_S", 7, [&](const int32_t* d) { EXPECT_EQ(_MAXVAL0_S(gr.get(), d, nullptr), -1.7976931348623157e308); }},
      {"MINVAL0_I4", 7, [&](const int32_t* d) { EXPECT_EQ(_MINVAL0_I4(ga.get(), d, gm.get()), INT32_MAX); }},
      {"ALL", 7, [&](const int32_t* d) { _ALL(res6l.desc(), gm.get(), d); }},
      {"ANY_4", 7, [&](const int32_t* d) { _ANY_4(res6l.desc(), gm.get(), d); }},
      {"ALL0", 7, [&](const int32_t* d) { _ALL0(gm.get(), d); }},
      {"COUNT0_8", 7, [&](const int32_t* d) { _COUNT0_8(gm.get(), d); }},
      {"SUM_I4", 7, [&](const int32_t* d) { _SUM_I4(res6.desc(), ga.get(), d, gm.get()); }},
      {"PROD_S", 7, [&](const int32_t* d) { _PROD_S(res6r.desc(), gr.get(), d, nullptr); }},
      {"SUM_I4 into a result to complete", 7,
       [&](const int32_t* d) {
         // The snapshot covers 24 words, 96 bytes, of the unallocated descriptor. A report must
         // leave every one of them as it was.
         Descriptor r = f90test::unallocated_result(I4, 6);
         const std::vector<uint32_t> before(reinterpret_cast<uint32_t*>(r.get()),
                                            reinterpret_cast<uint32_t*>(r.get()) + 24);
         _SUM_I4(r.get(), ga.get(), d, nullptr);
         EXPECT_EQ(std::memcmp(before.data(), r.get(), 96), 0) << "result descriptor written";
       }},
      // The whole-array forms report DIM and reduce the whole array all the same.
      {"SUM0_I4", 7, [&](const int32_t* d) { EXPECT_EQ(_SUM0_I4(ga.get(), d, nullptr), 120); }},
      {"PROD0_S", 7,
       [&](const int32_t* d) { EXPECT_EQ(_PROD0_S(gr.get(), d, gm.get()), 2027025.0L); }},
      {"MAXLOC__I4", 7,
       [&](const int32_t* d) {
         // DIM passed as a rank-0 descriptor over the caller's value.
         auto dim_desc = broadcast(I4, {}, const_cast<int32_t*>(d));
         _MAXLOC__I4(res6.desc(), ga.get(), dim_desc->get(), gm.get());
       }},
      {"MINLOC__S with DIM as INTEGER*8", 7,
       [&](const int32_t* d) {
         int64_t wide = *d;  // only the low word counts
         // e.g. DIM 0 becomes 0x00007fff00000000: nonzero as 64 bits but 0 in its low word, so it
         // must still be reported.
         wide |= int64_t{0x7fff} << 32;
         auto dim_desc = broadcast(I8, {}, &wide);
         _MINLOC__S(res6.desc(), gr.get(), dim_desc->get(), nullptr);
       }},
  };
  for (DimCall& c : calls) {
    const int high = c.high;
    // high + 1 and high + 2 are 8 and 9 here; the list also covers both 32-bit extremes.
    const std::vector<int32_t> bad = {0, -1, high + 1, high + 2, 8, 100, INT32_MIN, INT32_MAX, INT32_MIN + 1};
    for (int32_t dim : bad) {
      SCOPED_TRACE(std::string(c.name) + " DIM " + std::to_string(dim));
      Runtime::reset();
      std::vector<unsigned char> before6 = res6.storage(), before6l = res6l.storage(), before7 = res7.storage(),
                                 before6r = res6r.storage();
      int32_t d = dim;
      c.call(&d);
      EXPECT_EQ(Runtime::numbers(), std::vector<int32_t>{F90_ERR_DIM_RANGE});
      EXPECT_EQ(Runtime::allocation_calls(), 0);
      // Nothing is moved into a caller's result after the report.
      EXPECT_EQ(res6.storage(), before6);
      EXPECT_EQ(res6l.storage(), before6l);
      EXPECT_EQ(res7.storage(), before7);
      EXPECT_EQ(res6r.storage(), before6r);
    }
  }
}

// ---- Rank 7 everywhere: every argument and result descriptor of rank 7
// against a guard page, the results checked against the elements.

TEST_F(HostileTest, Rank7ArgumentsAndResults) {
  // The extents multiply to 16 = n. The lower bounds and steps vary per dimension, so each routine
  // has to use the descriptor's own values.
  const std::vector<int32_t> ext = {2, 2, 1, 2, 1, 1, 2};
  const int64_t n = 16;
  TestArray a(I4, ext, {-3, 0, 5, 1, 1, 7, -1}, {1, -1, 2, 1, -2, 1, 3});
  // Elements hold 100 + k in array element order.
  a.fill_linear<int32_t>([](int64_t k) { return static_cast<int32_t>(100 + k); });
  GuardedDescriptor ga(a.desc());
  static int32_t one = 1, seven = 7, two = 2;
  auto shift_d = broadcast(I4, {}, &one);

  auto fresh = [&](ElemType t, int rank) {
    Descriptor r = f90test::unallocated_result(t, rank);
    return std::make_unique<GuardedDescriptor>(r.get());
  };
  // Reads element k of an INTEGER*4 result, first subscript fastest, using each dimension's stride
  // in 4-byte words.
  auto elem = [](AD* r, int64_t k) {
    char* p = static_cast<char*>(r->base);
    for (uint32_t i = 0; i < (r->flags >> F90_FLAG_RANK_SHIFT); ++i) {
      p += (k % r->dim[i].extent) * r->dim[i].stride * 4;
      k /= r->dim[i].extent;
    }
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
  };

  {  // SHAPE, LBOUND, UBOUND of rank 7.
    auto r = fresh(I4, 1);
    _SHAPE(r->get(), ga.get());
    ASSERT_EQ(r->get()->dim[0].extent, 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(elem(r->get(), i), ext[i]);
    auto lb = fresh(I4, 1), ub = fresh(I4, 1);
    _LBOUND(lb->get(), ga.get());
    _UBOUND(ub->get(), ga.get());
    const int32_t lower[] = {-3, 0, 5, 1, 1, 7, -1};
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(elem(lb->get(), i), lower[i]);
      EXPECT_EQ(elem(ub->get(), i), lower[i] + ext[i] - 1);
    }
  }
  {  // CSHIFT along DIM 7 by 1: the two planes exchange.
    auto r = fresh(I4, 7);
    _CSHIFT(r->get(), ga.get(), shift_d->get(), &seven);
    // The first six extents multiply to 8, so dimension 7 splits the array into halves of 8.
    // Shifting by 1 swaps them: position k gets 100 + (k + 8) % 16.
    for (int64_t k = 0; k < n; ++k) EXPECT_EQ(elem(r->get(), k), 100 + (k + 8) % 16) << k;
  }
  {  // EOSHIFT along DIM 7 by 1: the upper plane becomes 0.
    auto r = fresh(I4, 7);
    _EOSHIFT(r->get(), ga.get(), shift_d->get(), nullptr, &seven);
    // The lower half takes the upper half (108 + k). The upper half gets INTEGER's default
    // boundary, 0.
    for (int64_t k = 0; k < n; ++k) EXPECT_EQ(elem(r->get(), k), k < 8 ? 108 + k : 0) << k;
  }
  {  // PACK with a true scalar MASK: array element order.
    auto r = fresh(I4, 1);
    static char t = 1;
    auto m = broadcast(L1, {}, &t);
    _PACK(r->get(), ga.get(), m->get(), nullptr);
    ASSERT_EQ(r->get()->dim[0].extent, n);
    for (int64_t k = 0; k < n; ++k) EXPECT_EQ(elem(r->get(), k), 100 + k);
  }
  {  // UNPACK into a rank-7 MASK shape, every other position true.
    TestArray m(L1, ext);
    // Odd positions take VECTOR in order: position 5 gets v[2], 202. Even positions keep FIELD's
    // 100 + k.
    m.fill_linear<uint8_t>([](int64_t k) { return static_cast<uint8_t>(k % 2); });
    GuardedDescriptor gm(m.desc());
    TestArray v(I4, {8});
    v.fill_linear<int32_t>([](int64_t k) { return static_cast<int32_t>(200 + k); });
    GuardedDescriptor gv(v.desc());
    auto r = fresh(I4, 7);
    _UNPACK(r->get(), gv.get(), gm.get(), ga.get());
    for (int64_t k = 0; k < n; ++k) EXPECT_EQ(elem(r->get(), k), k % 2 ? 200 + k / 2 : 100 + k) << k;
  }
  {  // RESHAPE rank 7 to rank 7 with ORDER reversing the dimensions.
    // SHAPE multiplies to 16. ORDER 7..1 fills the last subscript fastest.
    IntVector shape({2, 1, 1, 2, 1, 2, 2});
    IntVector order({7, 6, 5, 4, 3, 2, 1});
    auto r = fresh(I4, 7);
    _RESHAPE(r->get(), ga.get(), shape.desc(), nullptr, order.desc());
    EXPECT_TRUE(Runtime::reports().empty());
    // Position p in the order's walk, last subscript fastest.
    const int64_t e[7] = {2, 1, 1, 2, 1, 2, 2};
    for (int64_t p = 0; p < n; ++p) {
      int64_t idx[7], q = p;
      for (int d = 6; d >= 0; --d) {
        idx[d] = q % e[d];
        q /= e[d];
      }
      // Turns the subscripts back into a first-subscript-fastest position. For p = 1, idx[6] = 1
      // and k = 2·1·1·2·1·2 = 8, so 101 sits at position 8.
      int64_t k = 0, mul = 1;
      for (int d = 0; d < 7; ++d) {
        k += idx[d] * mul;
        mul *= e[d];
      }
      EXPECT_EQ(elem(r->get(), k), 100 + p) << p;
    }
  }
  {  // SPREAD of a rank-6 SOURCE along DIM 7; of a rank-7 SOURCE: 1405.
    // s has 8 elements. Copies along DIM 7 repeat them, so position k holds s's element k % 8.
    TestArray s(I4, {2, 1, 2, 1, 1, 2});
    s.fill_linear<int32_t>([](int64_t k) { return static_cast<int32_t>(k); });
    GuardedDescriptor gs(s.desc());
    auto r = fresh(I4, 7);
    _SPREAD(r->get(), gs.get(), &seven, &two);
    for (int64_t k = 0; k < 16; ++k) EXPECT_EQ(elem(r->get(), k), k % 8);
    Runtime::reset();
    auto r8 = fresh(I4, 7);
    // A rank-7 SOURCE would need a rank-8 result, so even DIM 1 is out of range.
    _SPREAD(r8->get(), ga.get(), &one, &two);
    EXPECT_EQ(Runtime::numbers(), std::vector<int32_t>{F90_ERR_DIM_RANGE});
    EXPECT_EQ(Runtime::allocation_calls(), 0);
  }
  {  // MAXVAL along DIM 7, COUNT along DIM 7, ALL over everything.
    Runtime::reset();
    auto r = fresh(I4, 6);
    // Each line along DIM 7 pairs positions k and k + 8, so the maximum is 108 + k.
    _MAXVAL_I4(r->get(), ga.get(), &seven, nullptr);
    for (int64_t k = 0; k < 8; ++k) EXPECT_EQ(elem(r->get(), k), 108 + k);
    TestArray m(L1, ext);
    m.fill_linear<uint8_t>([](int64_t k) { return static_cast<uint8_t>(k != 3); });
    GuardedDescriptor gm(m.desc());
    // An INTEGER*8 result. Strides are still in 4-byte words, so the loop scales by 4 and reads 8
    // bytes.
    auto c = fresh(I8, 6);
    _COUNT_8(c->get(), gm.get(), &seven);
    for (int64_t k = 0; k < 8; ++k) {
      char* p = static_cast<char*>(c->get()->base);
      int64_t q = k, v;
      for (int i = 0; i < 6; ++i) {
        p += (q % c->get()->dim[i].extent) * c->get()->dim[i].stride * 4;
        q /= c->get()->dim[i].extent;
      }
      std::memcpy(&v, p, 8);
      EXPECT_EQ(v, k == 3 ? 1 : 2) << k;
    }
    EXPECT_EQ(_COUNT0_8(gm.get(), nullptr), 15);
    // ALL with a DIM argument still reduces to one value here, false because of position 3.
    EXPECT_EQ(_ALL0(gm.get(), &seven), 0);
    EXPECT_TRUE(Runtime::reports().empty());
  }
  {  // TRANSFER of a rank-7 SOURCE into an INTEGER*8 array.
    auto r = fresh(I8, 1);
    static int64_t mold = 0;
    auto m = broadcast(I8, {1}, &mold);
    // 16 INTEGER*4 elements are 64 bytes, which is 8 INTEGER*8 values. Taken in array element
    // order on a little-endian host, value k holds 101 + 2k high and 100 + 2k low.
    _TRANSFER(r->get(), ga.get(), m->get(), nullptr);
    ASSERT_EQ(r->get()->dim[0].extent, 8);
    for (int64_t k = 0; k < 8; ++k) {
      int64_t v;
      std::memcpy(&v, static_cast<char*>(r->get()->base) + 8 * k, 8);
      EXPECT_EQ(v, (int64_t{101 + 2 * k} << 32) | (100 + 2 * k));
    }
  }
}

// ---- The entry points of MATMUL, DOT_PRODUCT, the character routines, the
// IEEE settings with array arguments and DATE_AND_TIME's VALUES, and the
// results of SUM and MAXLOC, under descriptors a compiler can still produce:
// rank 7, ranks and shapes that do not conform, extents whose product passes
// 2^32, lengths at the limits. Each row states the reports (level, number)
// it must make; every descriptor and every caller's result lies against a
// guard page, so a read past a descriptor's rank or a store past a result
// faults.

struct HostileRow {
  const char* name;
  std::vector<f90test::Report> reports;
  std::function<void()> call;
};

// Each row's full report list, levels included, must equal its expected list after the row runs.
TEST_F(HostileTest, NewerEntryPointsAnswerHostileDescriptors) {
  // Every MATMUL and DOT sum below multiplies 3.0 by 5.0. Three such terms give 45.
  static double x = 3.0, y = 5.0;
  static char byte_one = 1;
  static int32_t flag_words[2] = {8, 8};  // IEEE_OVERFLOW
  const int32_t transpose_a = F90_MATMUL_TRANSPOSE_A, seven = 7;
  const f90test::Report shape{4, F90_ERR_MATMUL_SHAPE}, rank{4, F90_ERR_MATMUL_RANK};
  const f90test::Report conflict{0, F90_ERR_IEEE_CONFLICT}, alloc{4, F90_ERR_ALLOC_FAILED};

  // A caller's REAL*8 result of the given extents against a guard page,
  // checked after the call to be exactly as before (when `keep`).
  struct Out {
    // A caller's result filled with 0x5A whose storage is saved at construction. untouched()
    // compares all of it afterwards.
    std::unique_ptr<TestArray> a;
    std::unique_ptr<GuardedDescriptor> g;
    std::vector<unsigned char> before;
    Out(ElemType t, std::vector<int32_t> e) {
      a = std::make_unique<TestArray>(t, e, std::vector<int32_t>{}, std::vector<int32_t>{}, 0x5A);
      g = guarded(a->desc());
      before = a->storage();
    }
    AD* get() { return g->get(); }
    bool untouched() { return a->storage() == before; }
  };

  std::vector<HostileRow> rows = {
      // MATMUL: ranks after the flags, results of the wrong rank or shape.
      {"MATMUL rank-7 A without a flag", {rank}, [&] {
         // Rank counts even when the extra dimensions all have extent 1.
         auto a = broadcast(R8, {2, 2, 1, 1, 1, 1, 1}, &x);
         auto b = broadcast(R8, {2, 2}, &y);
         Out r(R8, {2, 2});
         _MATMUL_SS(r.get(), a->get(), b->get(), nullptr);
         EXPECT_TRUE(r.untouched());
       }},
      {"MATMUL rank-7 B without a flag", {rank}, [&] {
         auto a = broadcast(R8, {2, 2}, &x);
         auto b = broadcast(R8, {2, 1, 1, 1, 1, 1, 1}, &y);
         Out r(R8, {2});
         _MATMUL_SS(r.get(), a->get(), b->get(), nullptr);
         EXPECT_TRUE(r.untouched());
       }},
      {"MATMUL rank-0 A with TRANSPOSE_A", {rank}, [&] {
         // A rank-0 A is a rank error with TRANSPOSE_A as well, and nothing is allocated for the
         // result.
         auto a = broadcast(R8, {}, &x);
         auto b = broadcast(R8, {1, 2}, &y);
         Descriptor r = f90test::unallocated_result(R8, 2);
         _MATMUL_SS(r.get(), a->get(), b->get(), &transpose_a);
         EXPECT_EQ(Runtime::allocation_calls(), 0);
       }},
      {"MATMUL rank-7 A with TRANSPOSE_A: its first two dimensions", {}, [&] {
         // Only the first two dimensions are taken: 3x1 transposed is 1x3. Each result element is
         // 3 × 15 = 45.
         auto a = broadcast(R8, {3, 1, 1, 1, 1, 1, 1}, &x);  // used as 1 x 3
         auto b = broadcast(R8, {3, 2}, &y);
         Out r(R8, {1, 2});
         _MATMUL_SS(r.get(), a->get(), b->get(), &transpose_a);
         for (int64_t k = 0; k < 2; ++k) EXPECT_EQ(r.a->get_linear<double>(k), 45.0);
       }},
      {"MATMUL rank-0 result", {shape}, [&] {
         auto a = broadcast(R8, {2, 2}, &x);
         auto b = broadcast(R8, {2, 2}, &y);
         Out r(R8, {});
         _MATMUL_SS(r.get(), a->get(), b->get(), nullptr);
         EXPECT_TRUE(r.untouched());
       }},
      {"MATMUL rank-1 result of a 2x2 product", {shape}, [&] {
         auto a = broadcast(R8, {2, 2}, &x);
         auto b = broadcast(R8, {2, 2}, &y);
         Out r(R8, {4});
         _MATMUL_SS(r.get(), a->get(), b->get(), nullptr);
         EXPECT_TRUE(r.untouched());
       }},
      {"MATMUL 2x3 result of a 2x2 product", {shape}, [&] {
         auto a = broadcast(ElemType::complex(16), {2, 2}, &x);
         auto b = broadcast(ElemType::complex(16), {2, 2}, &x);
         Out r(ElemType::complex(16), {2, 3});
         _MATMUL_CC(r.get(), a->get(), b->get(), nullptr);
         EXPECT_TRUE(r.untouched());
       }},
      {"MATMUL inner extents 3 and 65537", {shape}, [&] {
         // The inner extents 3 and 65537 disagree, which is a shape report.
         auto a = broadcast(I4, {2, 3}, &byte_one);
         auto b = broadcast(I4, {65537, 2}, &byte_one);
         Descriptor r = f90test::unallocated_result(I4, 2);
         _MATMUL_I4I4(r.get(), a->get(), b->get(), nullptr);
       }},
      // DOT_PRODUCT: only dimension 1 counts; B, read for A's extent whatever
      // its own, must have storage when A has elements.
      {"DOT rank-7 operands of 3 x 65536 x 65537 x ...", {}, [&] {
         // Only dimension 1, of extent 3, is summed: 3 × 15 = 45. The other dimensions multiply
         // past 2^32 and are not iterated.
         auto a = broadcast(R8, {3, 65536, 65537, 1, 1, 1, 1}, &x);
         auto b = broadcast(R8, {3, 65536, 65537, 1, 1, 1, 1}, &y);
         EXPECT_EQ(_DOT_SS(a->get(), b->get()), 45.0L);
       }},
      {"DOT empty B without storage for A of 3", {{4, F90_ERR_NOT_PRESENT}}, [&] {
         TestArray a(ElemType::complex(16), {3});
         Descriptor bd(ElemType::complex(16), 1, true);
         bd->base = nullptr;
         bd->dim[0] = {1, 0, 4};
         GuardedDescriptor ga(a.desc()), gb(bd.get());
         F90Complex16 slot{9, 9};
         // DOT_CC returns the slot it was given. The slot is zeroed even though B has no storage.
         EXPECT_EQ(_DOT_CC(&slot, ga.get(), gb.get()), &slot);
         EXPECT_EQ(slot.re, 0.0);
         EXPECT_EQ(slot.im, 0.0);
       }},
      {"_PREDOT B of extent 0 without storage for A of 65537", {{4, F90_ERR_NOT_PRESENT}}, [&] {
         auto a = broadcast(R8, {65537}, &x);
         auto b = broadcast(R8, {0}, nullptr);
         // count starts at -1 so the test can see that _PREDOT sets it to 0.
         int32_t count = -1, as = 7, bs = 7;
         const void *pa = &x, *pb = &y;
         _PREDOT(a->get(), b->get(), &count, &pa, &as, &pb, &bs);
         EXPECT_EQ(count, 0);
       }},
      {"DOT A of extent -2^31", {}, [&] {
         // A negative extent counts as empty. The result is 0 and nothing is reported.
         auto a = broadcast(ElemType::real(16), {INT32_MIN}, &x);
         auto b = broadcast(ElemType::real(16), {0}, &y);
         F90DoubleDouble slot{9, 9};
         _DOT_DD(&slot, a->get(), b->get());
         EXPECT_EQ(slot.hi, 0.0);
       }},
      // Character routines: lengths at the limits.
      {"REPEAT 2^31-1 copies of 2 bytes", {alloc}, [&] {
         f90test::GuardedBuffer s(2);
         Descriptor r = f90test::unallocated_result(ElemType::character(1), 0);
         const int32_t n = INT32_MAX;
         // 2 × (2^31-1) bytes is past 2^31. Note _REPEAT takes the length before the count, while
         // _F90_REPEAT takes the count before the length.
         _REPEAT(r.get(), static_cast<char*>(s.data()), 2, &n);
         EXPECT_EQ(Runtime::allocation_calls(), 0);
         EXPECT_EQ(r->base, nullptr);
       }},
      {"REPEAT 65537 copies of 65536 bytes (2^32 + 65536)", {alloc}, [&] {
         f90test::GuardedBuffer s(65536);
         Descriptor r = f90test::unallocated_result(ElemType::character(1), 0);
         const int32_t n = 65537;
         _F90_REPEAT(r.get(), static_cast<char*>(s.data()), &n, 65536);
         EXPECT_EQ(Runtime::allocation_calls(), 0);
       }},
      {"Character argument of length 2^31-1", {alloc}, [&] {
         // CARG_S must report the length before reading any byte.
         f90test::GuardedBuffer s(0);  // nothing may be read
         Descriptor r = f90test::unallocated_result(ElemType::character(1), 0);
         __mx_CARG_S(r.get(), static_cast<char*>(s.data()), INT32_MAX);
         EXPECT_EQ(Runtime::allocation_calls(), 0);
       }},
      {"TRIM, LEN_TRIM, SCAN, VERIFY of length -2^31", {}, [&] {
         f90test::GuardedBuffer s(0);
         char* p = static_cast<char*>(s.data());
         Descriptor r = f90test::unallocated_result(ElemType::character(1), 0);
         // Each routine must treat the negative length as empty: TRIM allocates nothing, and the
         // others return 0.
         _TRIM(r.get(), p, INT32_MIN);
         EXPECT_EQ(Runtime::allocation_calls(), 0);
         EXPECT_EQ(_LEN_TRIM_(p, INT32_MIN), 0);
         EXPECT_EQ(_SCAN(p, INT32_MIN, p, INT32_MIN, nullptr), 0);
         EXPECT_EQ(_VERIFY_8(p, INT64_MIN, p, 0, nullptr), 0);
         EXPECT_EQ(_F90_VERIFY(p, p, nullptr, INT32_MIN, 5), 0);
       }},
      // IEEE settings with array arguments: sizes in 64 bits, rank 7.
      {"IEEE_SET_FLAG: FLAG of 65536 x 65537, FLAG_VALUE of 65536", {conflict}, [&] {
         static int32_t t = 1;
         // FLAG has 2^32 + 65536 elements. In 32 bits that would equal FLAG_VALUE's 65536, so the
         // conflict is found only with 64-bit sizes. No FPU write may follow.
         auto f = broadcast(ElemType::derived_words(2), {65536, 65537}, flag_words);
         auto v = broadcast(L4, {65536}, &t);
         f90test::Fpu::simulate(0x37f, 0);
         __A_IEEE_SET_FLAG_in_IEEE_EXCEPTIONS(f->get(), v->get());
         EXPECT_EQ(f90test::Fpu::writes(), 0);
       }},
      {"IEEE_SET_HALTING_MODE: FLAG of 65536 x 65537 equal elements", {conflict}, [&] {
         static int32_t t = 1;
         auto f = broadcast(ElemType::derived_words(2), {65536, 65537}, flag_words);
         // The shapes match and every FLAG element is the same broadcast word pair, yet a conflict
         // report is still expected and no FPU write.
         auto v = broadcast(L4, {65536, 65537}, &t);
         f90test::Fpu::simulate(0x37f, 0);
         __A_IEEE_SET_HALTING_MODE_in_IEEE_EXCEPTIONS(f->get(), v->get());
         EXPECT_EQ(f90test::Fpu::writes(), 0);
       }},
      {"IEEE_SET_FLAG: rank-7 FLAG, rank-1 FLAG_VALUE of the same size", {}, [&] {
         static int32_t t = 1;
         // Both sides have 6 elements despite the different ranks, so nothing is reported and the
         // flag is set.
         auto f = broadcast(ElemType::derived_words(2), {1, 2, 1, 1, 1, 1, 3}, flag_words);
         auto v = broadcast(L4, {6}, &t);
         f90test::Fpu::simulate(0x37f, 0);
         __A_IEEE_SET_FLAG_in_IEEE_EXCEPTIONS(f->get(), v->get());
         EXPECT_EQ(f90test::Fpu::sw() & 0x3f, 8);
       }},
      // DATE_AND_TIME: VALUES of rank 7 and of 2^32 elements.
      {"DATE_AND_TIME VALUES rank 7, 3 along dimension 1", {}, [&] {
         // VALUES takes its elements along dimension 1; the first is the year.
         Out v(I4, {3, 1, 1, 1, 1, 1, 1});
         _DATE_AND_TIME(nullptr, 0, nullptr, 0, nullptr, 0, v.get());
         EXPECT_GE(v.a->get_linear<int32_t>(0), 1970);
         EXPECT_TRUE(v.a->outside_untouched());
       }},
      {"DATE_AND_TIME VALUES of 65536 x 65537 repeated elements", {}, [&] {
         static int64_t one_value = 0;
         // All 2^32 + 65536 elements share one_value, which ends holding the last store.
         auto v = broadcast(I8, {65536, 65537}, &one_value);
         _DATE_AND_TIME(nullptr, 0, nullptr, 0, nullptr, 0, v->get());
         EXPECT_GE(one_value, 0);  // the milliseconds, stored last
       }},
      // SUM and MAXLOC: a caller's result of the wrong shape receives
      // nothing outside its own elements.
      {"SUM along DIM 1 into a result of 1 for 3 lines", {}, [&] {
         TestArray s(I4, {2, 3});
         s.fill_linear<int32_t>([](int64_t k) { return static_cast<int32_t>(k); });
         GuardedDescriptor gs(s.desc());
         Out r(I4, {1});
         static const int32_t one = 1;
         _SUM_I4(r.get(), gs.get(), &one, nullptr);
         EXPECT_EQ(r.a->get_linear<int32_t>(0), 1);
         EXPECT_TRUE(r.a->outside_untouched());
       }},
      {"MAXLOC of a rank-7 source into a result of 2", {}, [&] {
         TestArray s(I4, {1, 2, 1, 1, 1, 1, 2});
         // Position 3 has subscripts (1, 2, 1, 1, 1, 1, 2). The 2-element result receives the
         // first two, 1 and 2.
         s.fill_linear<int32_t>([](int64_t k) { return static_cast<int32_t>(k == 3 ? 9 : k); });
         GuardedDescriptor gs(s.desc());
         Out r(I4, {2});
         _MAXLOC_I4(r.get(), gs.get(), nullptr);
         EXPECT_EQ(r.a->get_linear<int32_t>(0), 1);
         EXPECT_EQ(r.a->get_linear<int32_t>(1), 2);
         EXPECT_TRUE(r.a->outside_untouched());
       }},
      {"PRODUCT along DIM 7 of a rank-7 source into a rank-6 result", {}, [&] {
         // Each of the 2 lines multiplies three broadcast 3.0 values: 3^3 = 27.
         auto s = broadcast(R8, {1, 1, 1, 1, 1, 2, 3}, &x);
         Out r(R8, {1, 1, 1, 1, 1, 2});
         _PROD_S(r.get(), s->get(), &seven, nullptr);
         for (int64_t k = 0; k < 2; ++k) EXPECT_EQ(r.a->get_linear<double>(k), 27.0);
       }},
  };
  for (HostileRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Reset before each row so that only that row's reports are compared.
    Runtime::reset();
    row.call();
    EXPECT_EQ(Runtime::reports(), row.reports);
  }
}

}  // namespace
