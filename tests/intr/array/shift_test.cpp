// CSHIFT and EOSHIFT: the documented cases, every element layout into
// strided results, and random ranks 1 to 7 against a naive reference.
#include "array/shift.h"

#include <gtest/gtest.h>

#include "array/shift_plan.h"
#include "cpu.h"
#include "isa_levels.h"

#include <random>
#include <string>

#include "descriptor_builder.h"
#include "recording_runtime.h"
#include "result_words.h"

namespace {

using f90test::Descriptor;
using f90test::ElemType;
using f90test::Runtime;
using f90test::TestArray;
using ShiftTest = f90test::RecordingTest;

// A scalar SHIFT (or other integer) of the given byte width.
struct ScalarInt {
  // value is always 64 bits wide; a narrower descriptor sees only its low bytes, which is why
  // callers keep the shift within the chosen width.
  int64_t value;
  Descriptor d;
  ScalarInt(int64_t v, int bytes = 4) : value(v), d(ElemType::integer(bytes), 0, true) {
    d->base = &value;  // little-endian: the low bytes come first
  }
  F90ArrayDescriptor* get() { return d.get(); }
};

// A rank-1 INTEGER*4 array holding `values`, every `step`-th element of
// its storage.
struct Ints : TestArray {
  // step may be negative or above 1, so the elements can run backwards or leave gaps that
  // outside_untouched later checks.
  Ints(std::vector<int32_t> values, int32_t step = 1)
      : TestArray(ElemType::integer(4), {static_cast<int32_t>(values.size())}, {}, {step}) {
    for (size_t k = 0; k < values.size(); ++k) set_linear<int32_t>(static_cast<int64_t>(k), values[k]);
  }
};

// Reads elements in linear index order, whatever the stride of the array.
std::vector<int32_t> values_of(TestArray& a) {
  std::vector<int32_t> v;
  for (int64_t k = 0; k < a.size(); ++k) v.push_back(a.get_linear<int32_t>(k));
  return v;
}

// A rank-1 result whose elements hold 0x5A bytes, every other element of
// its storage (the bytes between them must stay 0xEE).
struct SpacedResult : TestArray {
  // Storage starts as 0xEE and each element as 0x5A, so both a missed element and a write between
  // elements can be seen.
  SpacedResult(ElemType t, int32_t n) : TestArray(t, {n}, {}, {2}, 0xEE) {
    for (int64_t k = 0; k < size(); ++k) std::memset(at_linear(k), 0x5A, t.bytes());
  }
};

// Extent 5 throughout: 7 acts as 2, -12 as 3, and INT32_MIN = -2147483648 as 2, since 2147483648
// leaves 3 on division by 5.
TEST_F(ShiftTest, CircularShiftsOfOneToFive) {
  struct Case {
    int64_t shift;
    std::vector<int32_t> want;
  } cases[] = {
      {2, {3, 4, 5, 1, 2}}, {-1, {5, 1, 2, 3, 4}}, {7, {3, 4, 5, 1, 2}},
      {5, {1, 2, 3, 4, 5}}, {0, {1, 2, 3, 4, 5}},  {-5, {1, 2, 3, 4, 5}},
      {-12, {4, 5, 1, 2, 3}}, {INT32_MIN, {3, 4, 5, 1, 2}},
  };
  for (const auto& c : cases) {
    for (int width : {1, 2, 4, 8}) {
      // Shifts that do not fit a 1- or 2-byte SHIFT are skipped; INT32_MIN runs only at widths 4
      // and 8.
      if ((width == 1 && (c.shift < -128 || c.shift > 127)) || (width == 2 && c.shift < -32768))
        continue;
      Ints a({1, 2, 3, 4, 5});
      // A result with stride -3 is filled backwards through every third slot of its storage.
      Ints r({0, 0, 0, 0, 0}, -3);
      ScalarInt s(c.shift, width);
      cshift(r.desc(), a.desc(), s.get(), nullptr);
      EXPECT_EQ(values_of(r), c.want) << c.shift << " width " << width;
      EXPECT_TRUE(r.outside_untouched());
    }
  }
  EXPECT_TRUE(Runtime::reports().empty());
}

TEST_F(ShiftTest, EndOffShiftsOfOneToFive) {
  struct Case {
    int64_t shift;
    std::vector<int32_t> want, want_nine;
  } cases[] = {
      {2, {3, 4, 5, 0, 0}, {3, 4, 5, 9, 9}},  {-2, {0, 0, 1, 2, 3}, {9, 9, 1, 2, 3}},
      {5, {0, 0, 0, 0, 0}, {9, 9, 9, 9, 9}},  {7, {0, 0, 0, 0, 0}, {9, 9, 9, 9, 9}},
      {-5, {0, 0, 0, 0, 0}, {9, 9, 9, 9, 9}}, {-7, {0, 0, 0, 0, 0}, {9, 9, 9, 9, 9}},
      {0, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},  {INT32_MIN, {0, 0, 0, 0, 0}, {9, 9, 9, 9, 9}},
      {(1LL << 32) + 1, {2, 3, 4, 5, 0}, {2, 3, 4, 5, 9}},  // low word of an INTEGER*8
  };
  for (const auto& c : cases) {
    // INT32_MIN still fits in 4 bytes; only (2^32 + 1) needs an INTEGER*8 SHIFT.
    const int width = c.shift > INT32_MAX ? 8 : 4;
    Ints a({1, 2, 3, 4, 5});
    // Starting from -1 in every element means each one must be written; the second EOSHIFT reuses
    // the same result.
    Ints r({-1, -1, -1, -1, -1}, 2);
    ScalarInt s(c.shift, width);
    eoshift(r.desc(), a.desc(), s.get(), nullptr, nullptr);
    EXPECT_EQ(values_of(r), c.want) << c.shift;
    ScalarInt nine(9);
    eoshift(r.desc(), a.desc(), s.get(), nine.get(), nullptr);
    EXPECT_EQ(values_of(r), c.want_nine) << c.shift;
    EXPECT_TRUE(r.outside_untouched());
  }
}

// Rank 2, extents (3, 4), DIM 2, SHIFT [1, 0, -1] (and BOUNDARY [7, 8, 9]).
TEST_F(ShiftTest, RowsShiftedByTheirOwnShift) {
  TestArray a(ElemType::integer(4), {3, 4});
  // With a(i,j) = i + 3j, row 1 shifted by 1 gives a(1,2..4), 3, 6, 9, then wraps to a(1,1) = 0;
  // row 3 shifted by -1 starts with a(3,4) = 11. EOSHIFT puts BOUNDARY 7 and 9 where the wraps
  // were.
  a.fill_linear<int32_t>([](int64_t k) { return static_cast<int32_t>(k); });  // a(i,j) = i + 3j
  Ints shift({1, 0, -1});
  Ints boundary({7, 8, 9}, 2);
  const int32_t dim = 2;
  const int32_t want_c[3][4] = {{3, 6, 9, 0}, {1, 4, 7, 10}, {11, 2, 5, 8}};
  const int32_t want_eo[3][4] = {{3, 6, 9, 7}, {1, 4, 7, 10}, {9, 2, 5, 8}};
  auto r = f90test::unallocated_result(ElemType::integer(4), 2);
  cshift(r.get(), a.desc(), shift.desc(), &dim);
  // 3 × 4 INTEGER*4 elements is the 48-byte block the result must have been given, recorded as 384
  // bits.
  unsigned char* b = f90test::only_block(48);
  ASSERT_NE(b, nullptr);
  f90test::expect_words(r, {f90test::addr_word(b), 32, f90_flags(2, 1, 0),
                            ElemType::integer(4).type_word, f90test::addr_word(b), 384, 1, 3, 1,
                            1, 4, 3, f90test::kUnset});
  const int32_t* v = reinterpret_cast<int32_t*>(b);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(v[i + 3 * j], want_c[i][j]) << i << ", " << j;

  // A caller-supplied result whose first dimension skips every other slot and whose second runs
  // backwards.
  TestArray r2(ElemType::integer(4), {3, 4}, {}, {2, -1});
  eoshift(r2.desc(), a.desc(), shift.desc(), boundary.desc(), &dim);
  for (int64_t i = 0; i < 3; ++i)
    for (int64_t j = 0; j < 4; ++j) EXPECT_EQ(r2.get<int32_t>({i, j}), want_eo[i][j]) << i << ", " << j;
  EXPECT_TRUE(r2.outside_untouched());
}

// On ranks 2 and up a SHIFT is read by its low 32 bits and reduced without
// losing its sign; on rank 1 a 64-bit SHIFT is reduced whole.
TEST_F(ShiftTest, ShiftReductionOnHigherRanks) {
  const int64_t n = 4;
  struct Case {
    const char* what;
    int64_t shift;
    int width;
    int64_t acts_as;
  } cases[] = {
      {"n + 1", n + 1, 4, 1},         {"2n + 1", 2 * n + 1, 4, 1},   {"-n - 1", -n - 1, 4, n - 1},
      {"2n - 1", 2 * n - 1, 4, n - 1}, {"-2n - 3", -2 * n - 3, 2, n - 3}, {"-n", -n, 1, 0},
      {"2^32 + 1", (1LL << 32) + 1, 8, 1}, {"-2^32 - 1", -(1LL << 32) - 1, 8, n - 1},
      {"INT32_MAX", INT32_MAX, 4, INT32_MAX % n}, {"n", n, 4, 0}, {"n - 1", n - 1, 4, n - 1},
      {"-1", -1, 4, n - 1},
  };
  TestArray a(ElemType::real(8), {3, static_cast<int32_t>(n), 2});
  a.fill_linear<double>([](int64_t k) { return static_cast<double>(k); });
  const int32_t dim = 2;
  for (const auto& c : cases) {
    ScalarInt s(c.shift, c.width);
    TestArray r(ElemType::real(8), {3, static_cast<int32_t>(n), 2});
    cshift(r.desc(), a.desc(), s.get(), &dim);
    for (int64_t i = 0; i < 3; ++i)
      for (int64_t j = 0; j < n; ++j)
        for (int64_t k = 0; k < 2; ++k)
          ASSERT_EQ(r.get<double>({i, j, k}), a.get<double>({i, (j + c.acts_as) % n, k}))
              << c.what;
  }
  // Rank 1, extent 5: (2^32 + 1) rem 5 = 2, where the low word alone gives 1.
  Ints v({1, 2, 3, 4, 5});
  Ints r({0, 0, 0, 0, 0});
  ScalarInt big((1LL << 32) + 1, 8);
  cshift(r.desc(), v.desc(), big.get(), nullptr);
  EXPECT_EQ(values_of(r), (std::vector<int32_t>{3, 4, 5, 1, 2}));
  // -(2^33) - 3 = -8589934595 = -5 × 1717986919, so the result is ARRAY unchanged.
  ScalarInt neg(-(1LL << 33) - 3, 8);  // a multiple of 5
  cshift(r.desc(), v.desc(), neg.get(), nullptr);
  EXPECT_EQ(values_of(r), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(ShiftTest, CharacterElements) {
  TestArray a(ElemType::character(3), {3});
  std::memcpy(a.at_linear(0), "abc", 3);
  std::memcpy(a.at_linear(1), "def", 3);
  std::memcpy(a.at_linear(2), "ghi", 3);
  ScalarInt one(1);
  auto r = f90test::unallocated_result(ElemType::character(3), 1);
  // After completion elem_len reads 3, taken from ARRAY, and alloc_size 72 bits for the 9 bytes.
  r->elem_len = 0;  // taken from ARRAY
  cshift(r.get(), a.desc(), one.get(), nullptr);
  unsigned char* b = f90test::only_block(9);
  ASSERT_NE(b, nullptr);
  f90test::expect_words(r, {f90test::addr_word(b), 3, f90_flags(1, 1, 0),
                            ElemType::character(3).type_word, f90test::addr_word(b), 72, 1, 3, 3,
                            f90test::kUnset});
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 9), "defghiabc");

  // A zero-filled result with stride -1: the blanks in the first two elements show the default
  // CHARACTER boundary is spaces, not zeros.
  TestArray e(ElemType::character(3), {3}, {}, {-1}, 0x00);
  ScalarInt minus_two(-2);
  eoshift(e.desc(), a.desc(), minus_two.get(), nullptr, nullptr);
  std::string got;
  for (int k = 0; k < 3; ++k) got.append(e.at_linear(k), 3);
  EXPECT_EQ(got, "      abc");
}

// EOSHIFT without BOUNDARY writes every byte of every boundary position:
// zero bytes of the element's kind, blanks for byte-laid characters and
// derived types, zero words for word-laid derived types.
TEST_F(ShiftTest, DefaultBoundaryOfEveryKind) {
  struct Case {
    const char* what;
    ElemType type;
    unsigned char boundary_byte;
  } cases[] = {
      {"INTEGER*1", ElemType::integer(1), 0},    {"LOGICAL*1", ElemType::logical(1), 0},
      {"INTEGER*2", ElemType::integer(2), 0},    {"LOGICAL*2", ElemType::logical(2), 0},
      {"INTEGER*4", ElemType::integer(4), 0},    {"REAL*4", ElemType::real(4), 0},
      {"LOGICAL*4", ElemType::logical(4), 0},    {"INTEGER*8", ElemType::integer(8), 0},
      {"REAL*8", ElemType::real(8), 0},          {"COMPLEX*8", ElemType::complex(8), 0},
      {"LOGICAL*8", ElemType::logical(8), 0},    {"REAL*16", ElemType::real(16), 0},
      {"COMPLEX*16", ElemType::complex(16), 0},  {"COMPLEX*32", ElemType::complex(32), 0},
      {"CHARACTER*7", ElemType::character(7), ' '},
      {"derived, 5 bytes", ElemType::derived_bytes(5), ' '},
      {"derived, 3 words", ElemType::derived_words(3), 0},
      {"96-bit REAL", ElemType::numeric(F90_TYPE_REAL, 12), 0},
  };
  for (const auto& c : cases) {
    // Shift 2 puts the boundary in the last two of five elements, shift -3 in the first three.
    for (int64_t shift : {2, -3}) {
      const uint32_t eb = c.type.bytes();
      TestArray a(c.type, {5});
      // 0x11 sets copied bytes apart from both the 0 or blank boundary bytes and the result's 0x5A
      // filling.
      for (auto& byte : a.storage()) byte = 0x11;
      SpacedResult r(c.type, 5);
      ScalarInt s(shift);
      eoshift(r.desc(), a.desc(), s.get(), nullptr, nullptr);
      for (int64_t k = 0; k < 5; ++k) {
        const bool boundary = shift > 0 ? k >= 5 - shift : k < -shift;
        const unsigned char* p = reinterpret_cast<unsigned char*>(r.at_linear(k));
        for (uint32_t b = 0; b < eb; ++b)
          ASSERT_EQ(p[b], boundary ? c.boundary_byte : 0x11) << c.what << " " << shift << " " << k;
      }
      EXPECT_TRUE(r.outside_untouched()) << c.what;
    }
  }
  EXPECT_TRUE(Runtime::reports().empty());
}

// Per-line shifts along DIM 2 of a tall matrix: the lines go in batches of
// neighbours, more than one batch here.
TEST_F(ShiftTest, ManyLinesAlongTheSecondDimension) {
  const int32_t rows = 1100, cols = 5, dim = 2;
  TestArray a(ElemType::integer(4), {rows, cols}, {}, {-1, 1});
  a.fill_linear<int32_t>([](int64_t k) { return static_cast<int32_t>(k); });
  // SHIFT is INTEGER*2 with stride 3, cycling through -7..7; the shifts beyond ±5 fill whole lines
  // with BOUNDARY.
  TestArray shift(ElemType::integer(2), {rows}, {}, {3});
  shift.fill_linear<int16_t>([](int64_t k) { return static_cast<int16_t>(k % 15 - 7); });
  TestArray boundary(ElemType::integer(4), {rows});
  // Each row's BOUNDARY is -(row + 1), so a boundary value taken from the wrong row is caught.
  boundary.fill_linear<int32_t>([](int64_t k) { return static_cast<int32_t>(-k - 1); });
  TestArray rc(ElemType::integer(4), {rows, cols}), re(ElemType::integer(4), {rows, cols});
  cshift(rc.desc(), a.desc(), shift.desc(), &dim);
  eoshift(re.desc(), a.desc(), shift.desc(), boundary.desc(), &dim);
  for (int64_t i = 0; i < rows; ++i) {
    const int64_t s = i % 15 - 7;
    for (int64_t j = 0; j < cols; ++j) {
      // Adding cols before the second remainder keeps the index in range for negative shifts: j =
      // 0, s = -7 gives -7 % 5 = -2, then 3.
      ASSERT_EQ(rc.get<int32_t>({i, j}), a.get<int32_t>({i, ((j + s) % cols + cols) % cols}))
          << i << ", " << j;
      const int64_t from = j + s;
      const int32_t want = from >= 0 && from < cols ? a.get<int32_t>({i, from}) : -i - 1;
      ASSERT_EQ(re.get<int32_t>({i, j}), want) << i << ", " << j;
    }
  }
}

// Zero extents: nothing moves; a result without storage is still completed.
TEST_F(ShiftTest, EmptyOperands) {
  TestArray a(ElemType::integer(2), {3, 0});
  ScalarInt one(1);
  auto r = f90test::unallocated_result(ElemType::integer(2), 2);
  cshift(r.get(), a.desc(), one.get(), nullptr);
  // No storage: base and alloc_base stay 0, and the second dimension's stride is 3 × 2 = 6, the
  // first extent times its stride.
  f90test::expect_words(r, {0, 16, f90_flags(2, 1, 0), ElemType::integer(2).type_word, 0, 0, 1, 3,
                            2, 1, 0, 6, f90test::kUnset});
  auto r2 = f90test::unallocated_result(ElemType::integer(2), 2);
  eoshift(r2.get(), a.desc(), one.get(), nullptr, nullptr);
  EXPECT_EQ(r2->flags, f90_flags(2, 1, 0));
  EXPECT_EQ(Runtime::allocation_calls(), 0);

  // An empty SHIFT or BOUNDARY of rank 2 on a rank-3 ARRAY.
  TestArray b(ElemType::integer(4), {2, 2, 2});
  // Prefilled with 0x77: an empty SHIFT or BOUNDARY must leave every byte of the result as it was,
  // with no report.
  TestArray given(ElemType::integer(4), {2, 2, 2}, {}, {}, 0x77);
  TestArray empty2(ElemType::integer(4), {2, 0});
  TestArray full2(ElemType::integer(4), {2, 2});
  cshift(given.desc(), b.desc(), empty2.desc(), nullptr);
  eoshift(given.desc(), b.desc(), full2.desc(), empty2.desc(), nullptr);
  for (auto byte : given.storage()) ASSERT_EQ(byte, 0x77);
  EXPECT_TRUE(Runtime::reports().empty());
}

TEST_F(ShiftTest, DimOutOfRange) {
  TestArray a(ElemType::integer(4), {2, 3});
  ScalarInt one(1);
  // 0 and -1 are below DIM's range and 3 is above it for rank 2; each call reports 1405 and writes
  // nothing.
  for (int32_t dim : {0, 3, -1}) {
    TestArray r(ElemType::integer(4), {2, 3}, {}, {}, 0x77);
    Runtime::reset();
    cshift(r.desc(), a.desc(), one.get(), &dim);
    eoshift(r.desc(), a.desc(), one.get(), nullptr, &dim);
    EXPECT_EQ(Runtime::numbers(), (std::vector<int32_t>{1405, 1405})) << dim;
    for (auto byte : r.storage()) ASSERT_EQ(byte, 0x77);
  }
  // The result without storage is completed before DIM is looked at.
  Runtime::reset();
  const int32_t dim = 9;
  auto r = f90test::unallocated_result(ElemType::integer(4), 2);
  cshift(r.get(), a.desc(), one.get(), &dim);
  EXPECT_EQ(Runtime::numbers(), std::vector<int32_t>{1405});
  EXPECT_EQ(r->flags & F90_FLAG_ASSOC, 1u);
  // 2 × 3 INTEGER*4 elements give the 24-byte block, which must still read 0xCC in every byte, so
  // no element was copied into it.
  unsigned char* blk = f90test::only_block(24);
  ASSERT_NE(blk, nullptr);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(blk[i], 0xCC);
}

// Each failed allocation reports 1205 once and leaves its result unassociated.
TEST_F(ShiftTest, AllocatorFailureStoresNothing) {
  TestArray a(ElemType::real(8), {4});
  ScalarInt one(1);
  Runtime::fail_allocation(1);
  auto r = f90test::unallocated_result(ElemType::real(8), 1);
  cshift(r.get(), a.desc(), one.get(), nullptr);
  Runtime::fail_allocation(2);
  auto r2 = f90test::unallocated_result(ElemType::real(8), 1);
  eoshift(r2.get(), a.desc(), one.get(), nullptr, nullptr);
  EXPECT_EQ(Runtime::numbers(), (std::vector<int32_t>{1205, 1205}));
  EXPECT_EQ(r->flags & F90_FLAG_ASSOC, 0u);
  EXPECT_EQ(r2->flags & F90_FLAG_ASSOC, 0u);
}

// ---------------------------------------------------------------------------
// Random operands against a naive reference.

// Address of element idx of a descriptor (strides in the element's units).
char* element(F90ArrayDescriptor* d, ElemType t, const std::vector<int64_t>& idx) {
  // Byte offset is the sum of index × stride × unit, added to base; negative strides give negative
  // offsets.
  const int64_t unit = t.unit();
  int64_t off = 0;
  for (size_t i = 0; i < idx.size(); ++i) off += idx[i] * d->dim[i].stride * unit;
  return static_cast<char*>(d->base) + off;
}

// For width 8, whole keeps all 64 bits; otherwise only the low word is used, sign-extended, so
// 2^32 + 1 reads as 1.
int64_t read_shift(const char* p, int width, bool whole) {
  switch (width) {
    case 1: return static_cast<int8_t>(*p);
    case 2: { int16_t v; std::memcpy(&v, p, 2); return v; }
    case 8: {
      int64_t v;
      std::memcpy(&v, p, 8);
      return whole ? v : static_cast<int32_t>(static_cast<uint32_t>(v));
    }
    default: { int32_t v; std::memcpy(&v, p, 4); return v; }
  }
}

enum class Op { kCshift, kEoshift };

// `wide`: ranks 2 and 3 with up to 70 lines across dimension 0, so that
// the tiles hold merged groups and bands of lines.
void random_trial(std::mt19937& rng, Op op, int trial, bool wide = false) {
  const ElemType types[] = {ElemType::integer(1), ElemType::integer(2), ElemType::integer(4),
                            ElemType::real(8),    ElemType::real(16),   ElemType::complex(32),
                            ElemType::logical(1), ElemType::character(3), ElemType::character(0),
                            ElemType::derived_bytes(5), ElemType::derived_words(3)};
  // Wide trials mostly take 4- and 8-byte elements whose lines lie side by
  // side, which the merged groups and bands need.
  const ElemType t = wide && rng() % 4 != 0 ? (rng() % 2 ? ElemType::integer(4) : ElemType::real(8))
                                             : types[rng() % std::size(types)];
  const int rank = wide ? 2 + static_cast<int>(rng() % 2) : 1 + static_cast<int>(rng() % 7);
  std::vector<int32_t> ext(rank), step(rank), rstep(rank);
  for (int d = 0; d < rank; ++d) {
    // Extents stay small: wide trials allow up to 70 along dimension 0 and 12 elsewhere, other
    // trials up to 4, or 2 above rank 4.
    ext[d] = 1 + static_cast<int32_t>(rng() % (wide ? (d == 0 ? 70 : 12) : rank > 4 ? 2 : 4));
    // Steps fall in -2..2 with 0 replaced by 1, so ARRAY can run backwards or leave gaps.
    step[d] = static_cast<int32_t>(rng() % 5) - 2;
    if (step[d] == 0) step[d] = 1;
    rstep[d] = 1 + static_cast<int32_t>(rng() % 2);
    // Wide trials make dimension 0 contiguous in ARRAY and the result in seven of eight cases.
    if (wide && d == 0 && rng() % 8 != 0) step[d] = rstep[d] = 1;
  }
  const int dim = static_cast<int>(rng() % rank);
  const int32_t dim1 = dim + 1;
  const int64_t n = ext[dim];
  std::vector<int32_t> other;
  for (int d = 0; d < rank; ++d)
    if (d != dim) other.push_back(ext[d]);

  TestArray a(t, ext, {}, step);
  for (auto& byte : a.storage()) byte = static_cast<unsigned char>(rng());

  // SHIFT: a scalar or an array over the other dimensions.
  const int widths[] = {1, 2, 4, 8};
  const int sw = widths[rng() % 4];
  const bool shift_array = rank > 1 && rng() % 2 == 0;
  auto random_shift = [&]() -> int64_t {
    switch (rng() % 4) {
      case 0: return static_cast<int64_t>(rng() % 5) - 2;
      // Spans -(2n + 1) to 2n + 1; for n = 3 that is -7..7, crossing both ends of the line.
      case 1: return static_cast<int64_t>(rng() % (4 * n + 3)) - 2 * n - 1;
      case 2: return static_cast<int64_t>(rng() % 200) - 100;
      default: return sw == 8 ? (static_cast<int64_t>(rng()) << 32 | rng()) : static_cast<int32_t>(rng());
    }
  };
  std::vector<int32_t> sstep(other.size());
  // rng() % 3 - 1 is 0 one time in three, giving step 1; otherwise the step is -1.
  for (auto& s : sstep) s = static_cast<int32_t>(rng() % 3) - 1 == 0 ? 1 : -1;
  TestArray shift_arr(ElemType::integer(sw), shift_array ? other : std::vector<int32_t>{}, {}, sstep);
  // Wide trials: half of them runs of equal shifts within a few values of
  // each other, as neighbouring lines that share ARRAY's columns.
  const int64_t base = random_shift(), run = 1 + static_cast<int64_t>(rng() % 24), span = 1 + rng() % 3;
  const bool runs = wide && rng() % 2 == 0;
  for (int64_t k = 0; k < shift_arr.size(); ++k) {
    // Runs hold base for run elements, then base + 1, up to base + span - 1, and start over: with
    // run 3 and span 2, k = 0..2 gives base and k = 3..5 base + 1.
    const int64_t v = runs ? base + k / run % static_cast<int64_t>(span) : random_shift();
    // Only the low sw bytes of v are stored, so wider random values are cut to the SHIFT's width.
    std::memcpy(shift_arr.at_linear(k), &v, static_cast<size_t>(sw));
  }

  // BOUNDARY (EOSHIFT): absent, a scalar, or an array over the other dims.
  const int bmode = op == Op::kEoshift ? static_cast<int>(rng() % 3) : 0;
  const bool boundary_array = bmode == 2 && rank > 1;
  TestArray bnd(t, boundary_array ? other : std::vector<int32_t>{}, {}, sstep);
  for (auto& byte : bnd.storage()) byte = static_cast<unsigned char>(rng());

  const bool allocate = rng() % 2 == 0;
  auto fresh = f90test::unallocated_result(t, rank);
  // 0xE7 filling lets outside_untouched check the gaps that rstep leaves.
  TestArray given(t, ext, {}, rstep, 0xE7);
  F90ArrayDescriptor* r = allocate ? fresh.get() : given.desc();
  // DIM is omitted only when it is the first dimension, the one an absent DIM stands for.
  const bool with_dim = dim != 0 || rng() % 2 == 0;
  if (op == Op::kCshift) {
    cshift(r, a.desc(), shift_arr.desc(), with_dim ? &dim1 : nullptr);
  } else {
    eoshift(r, a.desc(), shift_arr.desc(), bmode == 0 ? nullptr : bnd.desc(),
            with_dim ? &dim1 : nullptr);
  }
  ASSERT_TRUE(Runtime::reports().empty()) << trial;

  const uint32_t eb = t.bytes();
  // CHARACTER*0 elements have no bytes to compare.
  if (eb == 0) return;  // zero-length elements: nothing to compare
  std::vector<char> want(eb);
  f90test::for_each_index(ext, [&](const std::vector<int64_t>& idx) {
    std::vector<int64_t> line;
    for (int d = 0; d < rank; ++d)
      if (d != dim) line.push_back(idx[d]);
    const char* sp = shift_arr.rank() == 0 ? shift_arr.at({}) : shift_arr.at(line);
    // The whole 64-bit SHIFT is used only for CSHIFT of rank 1; every other case uses its low
    // word.
    const int64_t v = read_shift(sp, sw, op == Op::kCshift && rank == 1);
    std::vector<int64_t> from = idx;
    const char* src = nullptr;
    if (op == Op::kCshift) {
      // Taking v % n first keeps the sum small for 64-bit shifts; the outer pair maps negatives
      // into 0..n-1: n = 4, idx 1, v = -9 gives -1 % 4 = -1, then 0.
      from[dim] = ((idx[dim] + v % n) % n + n) % n;
      src = a.at(from);
    } else {
      // Clamping to ±n keeps idx + s from overflowing; any |v| ≥ n already puts every position on
      // the boundary.
      const int64_t s = v > n ? n : v < -n ? -n : v;
      from[dim] = idx[dim] + s;
      if (from[dim] >= 0 && from[dim] < n) {
        src = a.at(from);
      } else if (bmode != 0) {
        src = bnd.rank() == 0 ? bnd.at({}) : bnd.at(line);
      }
    }
    if (src != nullptr) {
      std::memcpy(want.data(), src, eb);
    } else {
      const int8_t code = t.code();
      // With no source the element takes the default boundary: blanks for CHARACTER and byte-laid
      // derived types, zeros for the rest.
      std::memset(want.data(), code == F90_TYPE_CHARACTER || code == F90_TYPE_DERIVED_BYTES ? ' ' : 0, eb);
    }
    const char* got = element(r, t, idx);
    ASSERT_EQ(std::memcmp(got, want.data(), eb), 0) << "trial " << trial << " rank " << rank;
  });
  if (!allocate) {
    EXPECT_TRUE(given.outside_untouched()) << trial;
  }
}

TEST_F(ShiftTest, RandomRanksAgainstNaiveCshift) {
  // Fixed seeds make each trial reproducible from the trial number in a failure message.
  std::mt19937 rng(77);
  for (int trial = 0; trial < 400; ++trial) {
    Runtime::reset();
    random_trial(rng, Op::kCshift, trial);
  }
}

TEST_F(ShiftTest, RandomRanksAgainstNaiveEoshift) {
  std::mt19937 rng(78);
  for (int trial = 0; trial < 400; ++trial) {
    Runtime::reset();
    random_trial(rng, Op::kEoshift, trial);
  }
}

// The random trials again through every kernel of the line tiles under
// every instruction-set cap: each tuning sends these small operands to
// kernels that otherwise serve only large ones.
TEST_F(ShiftTest, RandomRanksThroughEveryKernelAndCap) {
  // The destructor puts back both tunings on every exit from the test body, including a failed
  // ASSERT.
  const struct AtEnd {
    f90::ShiftTuning cshift = f90::cshift_tuning, eoshift = f90::eoshift_tuning;
    ~AtEnd() {
      f90::cshift_tuning = cshift;
      f90::eoshift_tuning = eoshift;
    }
  } restore;
  struct Route {
    const char* what;
    void (*set)(f90::ShiftTuning&);
  } const routes[] = {
      {"reference path", [](f90::ShiftTuning& t) { t.tiles_from_lines = INT64_MAX; }},
      {"stretches", [](f90::ShiftTuning& t) { t.small_tile = 0; }},
      {"stretches by passes, merged",
       [](f90::ShiftTuning& t) { t.small_tile = 0, t.merge_stretch = 1, t.event_indices = 0, t.short_stretch = 0; }},
      {"element by element", [](f90::ShiftTuning& t) { t.small_tile = 0, t.short_stretch = 1000; }},
      {"bands in small tiles, streamed, columns refilled",
       [](f90::ShiftTuning& t) {
         t.gather_from_bytes = t.gather_below_bytes = t.band_stream_bytes = 0;
         t.tile_lines = t.far_tile_lines = 3, t.band_columns = 24, t.band_chunk = 2;
       }},
  };
  std::mt19937 rng(79);
  for (const cpu::Isa level :
       f90test::isa_levels({cpu::Isa::avx512, cpu::Isa::avx2, cpu::Isa::sse2, cpu::Isa::scalar})) {
    // The instruction-set cap lasts for one pass of the loop, over every route.
    const f90test::IsaCap cap(level);
    for (const Route& route : routes) {
      // Each route starts from kShiftTuning and changes only its own fields, and CSHIFT and
      // EOSHIFT then share that copy.
      f90::ShiftTuning t = f90::kShiftTuning;
      route.set(t);
      f90::cshift_tuning = f90::eoshift_tuning = t;
      // The trace names the level cpu::isa() reports under the cap, not the level requested.
      SCOPED_TRACE(std::string(route.what) + " under " + cpu::name(cpu::isa()));
      // The generator carries on across routes and levels, so each gets its own 150 wide operands,
      // alternating CSHIFT and EOSHIFT.
      for (int trial = 0; trial < 150; ++trial) {
        Runtime::reset();
        random_trial(rng, trial % 2 == 0 ? Op::kCshift : Op::kEoshift, trial, true);
      }
    }
  }
}

}  // namespace
