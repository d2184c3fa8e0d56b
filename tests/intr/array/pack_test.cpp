// PACK: results against literal values with every descriptor word, MASK
// widths and sections, VECTOR shorter and longer than the selection, and
// random sections of rank 1 to 7 against a naive reference.
#include "construct_support.h"

namespace construct_test {
namespace {

const ElemType I4 = ElemType::integer(4);
const uint32_t kRank1Result = f90_flags(1, 1, F90_OBJ_PLAIN);

// ARRAY 1..6 of extents (2, 3); MASK true at (1,1), (2,2), (1,3).
struct Example {
  // ARRAY holds 1..6 in array element order, so column-major (2, 3) places 1, 2 in column 1, 3, 4
  // in column 2 and 5, 6 in column 3.
  TestArray array{I4, {2, 3}};
  TestArray mask{ElemType::logical(4), {2, 3}};
  Example() {
    set_values<int32_t>(array, {1, 2, 3, 4, 5, 6});
    // Pattern characters follow array element order, so "100110" is true at linear positions 0, 3
    // and 4, and PACK with this MASK selects 1, 4 and 5.
    set_mask(mask, "100110");
  }
};

using PackTest = ConstructTest;

TEST_F(PackTest, AllocatedResultsWithAndWithoutVector) {
  struct Case {
    const char* what;
    // An empty vector here means the case passes no VECTOR, and the result's extent is then the
    // selection count.
    std::vector<int32_t> vector;  // empty: VECTOR absent
    std::vector<int32_t> want;
    // Expected allocation size in bytes. Without VECTOR it is room for all six ARRAY elements
    // (24), not for the three selected; with VECTOR it is room for VECTOR's extent times 4.
    uint32_t bytes;
  } cases[] = {
      {"no VECTOR: room for size(ARRAY)", {}, {1, 4, 5}, 24},
      {"VECTOR longer: its tail follows", {10, 20, 30, 40, 50}, {1, 4, 5, 40, 50}, 20},
      {"VECTOR as long as the selection", {10, 20, 30}, {1, 4, 5}, 12},
      {"VECTOR shorter: nothing past it", {10, 20}, {1, 4}, 8},
  };
  for (const auto& c : cases) {
    Runtime::reset();
    Example ex;
    TestArray vector(I4, {static_cast<int32_t>(c.vector.size())});
    set_values(vector, c.vector);
    auto r = f90test::unallocated_result(I4, 1);
    f90::pack(r.get(), ex.array.desc(), ex.mask.desc(), c.vector.empty() ? nullptr : vector.desc());
    // Each call is expected to allocate exactly once, even when VECTOR is as short as two
    // elements.
    ASSERT_EQ(Runtime::allocations().size(), 1u) << c.what;
    EXPECT_EQ(Runtime::allocations()[0].bytes, c.bytes) << c.what;
    const uint32_t n = static_cast<uint32_t>(c.want.size());
    // Expected descriptor words, in order: base, element size 32, flags, type, base again,
    // allocation size (bytes times 8), then lower 1, extent n and stride 1 for dim[0]. The tenth
    // word is also compared, so any write past dim[0] is caught.
    EXPECT_EQ(words(r.get(), 10), (std::vector<uint32_t>{addr(block()), 32, kRank1Result, I4.type_word,
                                                          addr(block()), c.bytes * 8, 1, n, 1,
                                                          0xDEADBEEF}))
        << c.what;
    EXPECT_EQ(values<int32_t>(r.get(), I4), c.want) << c.what;
    EXPECT_TRUE(Runtime::reports().empty()) << c.what;
  }
}

// All six elements are selected but VECTOR has extent 2, so the result may hold only two. A third
// store would land on the guarded page and fault.
TEST_F(PackTest, ShortVectorNeverStoresPastItsExtent) {
  Example ex;
  set_mask(ex.mask, "111111");
  TestArray vector(I4, {2});
  f90test::GuardedBuffer out(8);  // two elements, then an inaccessible page
  auto r = caller_result(I4, out.data(), {2}, {1});
  f90::pack(r.get(), ex.array.desc(), ex.mask.desc(), vector.desc());
  EXPECT_EQ(values<int32_t>(r.get(), I4), (std::vector<int32_t>{1, 2}));
  // The caller's extent of 2 stays; it does not become the selection count of 6.
  EXPECT_EQ(r->dim[0].extent, 2);
  EXPECT_TRUE(Runtime::reports().empty());
}

TEST_F(PackTest, ScalarMask) {
  struct Case {
    const char* what;
    // Both 1 and 0x100 are expected to act as true for this LOGICAL*4 scalar MASK, and 0 as false.
    uint32_t mask_value;
    bool with_vector;
    std::vector<int32_t> want;
  } cases[] = {
      {"false, no VECTOR: empty", 0, false, {}},
      {"false with VECTOR: VECTOR", 0, true, {10, 20, 30, 40, 50, 60, 70}},
      {"true: every element", 0x100, false, {6, 5, 4, 3, 2, 1}},
      {"true with VECTOR: ARRAY then VECTOR's tail", 1, true, {6, 5, 4, 3, 2, 1, 70}},
  };
  for (const auto& c : cases) {
    Runtime::reset();
    // ARRAY is walked backwards along both dimensions.
    TestArray array(I4, {2, 3}, {}, {-1, -1});
    // Because ARRAY is walked backwards, these values are set in array element order through the
    // reversed strides, and a true MASK yields 6, 5, 4, 3, 2, 1.
    set_values<int32_t>(array, {6, 5, 4, 3, 2, 1});
    TestArray mask(ElemType::logical(4), {});
    mask.set_linear<uint32_t>(0, c.mask_value);
    TestArray vector(I4, {7});
    set_values<int32_t>(vector, {10, 20, 30, 40, 50, 60, 70});
    auto r = f90test::unallocated_result(I4, 1);
    f90::pack(r.get(), array.desc(), mask.desc(), c.with_vector ? vector.desc() : nullptr);
    // The extent is the number of elements delivered. With a false MASK and VECTOR present, that
    // is all seven VECTOR elements.
    EXPECT_EQ(r->dim[0].extent, static_cast<int32_t>(c.want.size())) << c.what;
    // The allocation does not depend on the MASK value: it is seven elements when VECTOR is
    // present and six (size of ARRAY) otherwise. The six is allocated even for the empty
    // false-MASK result.
    EXPECT_EQ(r->alloc_size, (c.with_vector ? 7u : 6u) * 32) << c.what;
    EXPECT_EQ(values<int32_t>(r.get(), I4), c.want) << c.what;
  }
}

TEST_F(PackTest, MaskWidthsAndSections) {
  struct Case {
    const char* what;
    int bytes;
    std::vector<int32_t> step;
    const char* pattern;
  } cases[] = {
      {"LOGICAL*8 true on its high word", 8, {1, 1}, "H00H10"},
      {"LOGICAL*8 section", 8, {-2, 1}, "10H010"},
      {"LOGICAL*2 section: byte strides halved", 2, {2, -1}, "100110"},
      {"LOGICAL*1 section: byte strides", 1, {-1, 2}, "011001"},
  };
  for (const auto& c : cases) {
    Runtime::reset();
    TestArray array(I4, {2, 3});
    set_values<int32_t>(array, {1, 2, 3, 4, 5, 6});
    // The steps give MASK section strides per dimension, so PACK must read each LOGICAL width
    // through strides scaled to its element size.
    TestArray mask(ElemType::logical(c.bytes), {2, 3}, {}, c.step);
    set_mask(mask, c.pattern);
    std::vector<int32_t> want;
    // Any nonzero pattern character marks a selection. For example, "H00H10" selects positions 0,
    // 3 and 4, giving the expected values 1, 4, 5.
    for (int k = 0; k < 6; ++k)
      if (c.pattern[k] != '0') want.push_back(k + 1);
    auto r = f90test::unallocated_result(I4, 1);
    f90::pack(r.get(), array.desc(), mask.desc(), nullptr);
    EXPECT_EQ(values<int32_t>(r.get(), I4), want) << c.what;
  }
}

TEST_F(PackTest, CharacterAndDerivedElements) {
  // CHARACTER*5: words 0-1 are {storage, 5}, strides in bytes.
  TestArray chars(ElemType::character(5), {3});
  // The three 5-byte elements are contiguous, and MASK "101" below selects the first and third.
  std::memcpy(chars.at_linear(0), "alphabravocharl", 15);
  TestArray mask(ElemType::logical(1), {3});
  set_mask(mask, "101");
  auto r = f90test::unallocated_result(ElemType::character(5), 1);
  f90::pack(r.get(), chars.desc(), mask.desc(), nullptr);
  // The allocation size is 120 = 3 elements × 5 bytes × 8, which is room for all of ARRAY. The
  // stride in the last word is 5, counted in bytes.
  EXPECT_EQ(words(r.get(), 9), (std::vector<uint32_t>{addr(block()), 5, kRank1Result,
                                                       ElemType::character(5).type_word, addr(block()),
                                                       120, 1, 2, 5}));
  EXPECT_EQ(std::string(static_cast<char*>(r->base), 10), "alphacharl");

  // A word-laid derived type of three words arrives whole.
  Runtime::reset();
  const ElemType dt = ElemType::derived_words(3);
  TestArray items(dt, {4});
  fill_unique(items, 7);
  TestArray mask4(ElemType::logical(4), {4});
  set_mask(mask4, "0110");
  auto rd = f90test::unallocated_result(dt, 1);
  f90::pack(rd.get(), items.desc(), mask4.desc(), nullptr);
  EXPECT_EQ(rd->dim[0].extent, 2);
  // The stride is in words: each selected element of derived_words(3) occupies 3 words.
  EXPECT_EQ(rd->dim[0].stride, 3);
  EXPECT_EQ(bytes_at(element(rd.get(), dt, 0), dt), bytes_at(items.at_linear(1), dt));
  EXPECT_EQ(bytes_at(element(rd.get(), dt, 1), dt), bytes_at(items.at_linear(2), dt));
}

TEST_F(PackTest, EmptyCalls) {
  struct Case {
    const char* what;
    std::vector<int32_t> array_ext, mask_ext;
    // An extent of 0 still passes a VECTOR descriptor, unlike -1, which passes null.
    int vector_len;  // -1: absent
    std::vector<int32_t> want;
  } cases[] = {
      {"ARRAY empty, no VECTOR", {2, 0}, {2, 0}, -1, {}},
      {"ARRAY empty, VECTOR [7, 8]", {0, 3}, {0, 3}, 2, {7, 8}},
      {"VECTOR of extent 0", {2, 3}, {2, 3}, 0, {}},
      {"MASK empty though ARRAY is not", {2, 3}, {2, 0}, -1, {}},
  };
  for (const auto& c : cases) {
    Runtime::reset();
    TestArray array(I4, c.array_ext), mask(ElemType::logical(4), c.mask_ext);
    // std::max keeps the extent non-negative for the absent case.
    TestArray vector(I4, {std::max(c.vector_len, 0)});
    if (c.vector_len == 2) set_values<int32_t>(vector, {7, 8});
    auto r = f90test::unallocated_result(I4, 1);
    f90::pack(r.get(), array.desc(), mask.desc(), c.vector_len < 0 ? nullptr : vector.desc());
    // Even empty results are expected to carry the same flags word as filled ones.
    EXPECT_EQ(r->flags, kRank1Result) << c.what;
    EXPECT_EQ(r->dim[0].extent, static_cast<int32_t>(c.want.size())) << c.what;
    EXPECT_EQ(values<int32_t>(r.get(), I4), c.want) << c.what;
    // This is checked only when ARRAY itself is empty. In the empty-MASK case, ARRAY has six
    // elements, so storage may still be allocated.
    if (c.want.empty() && array.size() == 0) {
      EXPECT_EQ(r->base, nullptr) << c.what;
      EXPECT_EQ(Runtime::allocation_calls(), 0) << c.what;
    }
  }
}

TEST_F(PackTest, CallerResultGetsTheTrueCountAndKeepsItsStrides) {
  Example ex;
  // Lower bound 5 and stride 2 make this a section over a larger parent. PACK must write through
  // the section's own strides and leave the skipped parent elements alone.
  TestArray out(I4, {6}, {5}, {2});  // every other element of a parent
  auto before = words(out.desc(), 9);
  f90::pack(out.desc(), ex.array.desc(), ex.mask.desc(), nullptr);
  // Word 7 is dim[0]'s extent; after PACK it must equal the true count of 3, while every other
  // word stays as the caller set it.
  before[7] = 3;  // only the extent changes
  EXPECT_EQ(words(out.desc(), 9), before);
  EXPECT_EQ(out.get_linear<int32_t>(0), 1);
  EXPECT_EQ(out.get_linear<int32_t>(1), 4);
  EXPECT_EQ(out.get_linear<int32_t>(2), 5);
  // Checks that the parent's elements between and beyond the section kept their values.
  EXPECT_TRUE(out.outside_untouched());
}

TEST_F(PackTest, RankThreeInArrayElementOrder) {
  TestArray array(ElemType::real(8), {2, 2, 2}, {}, {1, -1, 2});
  // set_linear indexes in array element order, so a true scalar MASK must produce 0.5 through 7.5
  // in sequence despite the -1 and 2 steps.
  for (int k = 0; k < 8; ++k) array.set_linear<double>(k, k + 0.5);
  TestArray mask(ElemType::logical(2), {});
  // A LOGICAL*2 scalar of -1 acts as true here.
  mask.set_linear<int16_t>(0, -1);
  auto r = f90test::unallocated_result(ElemType::real(8), 1);
  f90::pack(r.get(), array.desc(), mask.desc(), nullptr);
  EXPECT_EQ(values<double>(r.get(), ElemType::real(8)),
            (std::vector<double>{0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5}));
}

TEST_F(PackTest, AllocationFailures) {
  // The allocator's null: completed all the same, nothing stored.
  Example ex;
  Runtime::fail_allocation(1);
  auto r = f90test::unallocated_result(I4, 1);
  f90::pack(r.get(), ex.array.desc(), ex.mask.desc(), nullptr);
  EXPECT_EQ(Runtime::numbers(), std::vector<int32_t>{1205});
  // After the failed allocation, the descriptor is still completed with allocation size 192 and
  // extent 6 (room for ARRAY, not the count of 3), while base stays 0.
  EXPECT_EQ(words(r.get(), 9), (std::vector<uint32_t>{0, 32, kRank1Result, I4.type_word, 0, 192, 1, 6, 1}));

  // 2^29 REAL*8 elements (a broadcast ARRAY) would need 4 GiB: 1205 without
  // asking the allocator.
  Runtime::reset();
  double one = 1;
  Descriptor big(ElemType::real(8), 2, true);
  big->base = &one;
  // Zero strides make every element the single `one`. The extents 2^16 × 2^13 give 2^29 elements
  // without backing storage.
  big->dim[0] = {1, 1 << 16, 0};
  big->dim[1] = {1, 1 << 13, 0};
  TestArray yes(ElemType::logical(4), {});
  yes.set_linear<int32_t>(0, 1);
  auto rb = f90test::unallocated_result(ElemType::real(8), 1);
  f90::pack(rb.get(), big.get(), yes.desc(), nullptr);
  EXPECT_EQ(Runtime::numbers(), std::vector<int32_t>{1205});
  EXPECT_EQ(Runtime::allocation_calls(), 0);
  EXPECT_EQ(rb->base, nullptr);
}

// Random ARRAY and MASK sections of rank 1 to 7 (mostly 3 to 7), every MASK
// width, VECTOR absent, short, exact or long, results allocated or given as
// sections, against the selection made by hand.
TEST_F(PackTest, RandomSectionsMatchNaiveReference) {
  // A fixed seed makes any failing trial reproducible by its number.
  std::mt19937 rng(2111);
  const auto types = random_types();
  const int widths[] = {1, 2, 4, 8};
  for (int trial = 0; trial < 400; ++trial) {
    Runtime::reset();
    // Long lines first (chunks of the gathering loop), then ranks 3 to 7.
    const int rank = trial < 60 ? 1 + trial % 2 : 3 + static_cast<int>(rng() % 5);
    const RandomShape a(rng, rank, trial < 60 ? 100 : rank > 5 ? 3 : 4), m(rng, rank, 1);
    const ElemType t = types[rng() % types.size()];
    TestArray array(t, a.extent, {}, a.step);
    fill_unique(array, trial);
    TestArray mask(ElemType::logical(widths[rng() % 4]), a.extent, {}, m.step);
    const int density = static_cast<int>(rng() % 5);  // 0: none .. 4: all
    std::string pattern;
    for (int64_t k = 0; k < array.size(); ++k)
      pattern += static_cast<int>(rng() % 4) < density ? (rng() % 2 ? '1' : 'H') : '0';
    set_mask(mask, pattern.c_str());

    std::vector<std::string> want;
    for (int64_t k = 0; k < array.size(); ++k)
      if (pattern[k] != '0') want.push_back(bytes_at(array.at_linear(k), t));
    // Bit 0: VECTOR present; bit 1: the result is a caller's section.
    const int mode = static_cast<int>(rng() % 4);
    const bool with_vector = mode & 1;
    // VECTOR's extent is the count plus an offset from -3 to 3, clamped at 0, so VECTOR may be
    // shorter than, equal to or longer than the selection.
    int32_t n = static_cast<int32_t>(want.size()) + static_cast<int32_t>(rng() % 7) - 3;
    if (n < 0) n = 0;
    TestArray vector(t, {n}, {}, {rng() % 2 ? 1 : -2});
    fill_unique(vector, ~trial);
    if (with_vector) {
      // With VECTOR, the result has extent n: the selections cut to n, then VECTOR's elements from
      // the count onward. For example, count 5 and n 7 add VECTOR elements 5 and 6.
      want.resize(std::min<size_t>(want.size(), n));
      for (int32_t k = static_cast<int32_t>(want.size()); k < n; ++k) want.push_back(bytes_at(vector.at_linear(k), t));
    }
    // A caller's result has room for VECTOR, or for every element of ARRAY.
    TestArray out(t, {with_vector ? n : static_cast<int32_t>(array.size())}, {}, {2});
    auto alloc = f90test::unallocated_result(t, 1);
    F90ArrayDescriptor* r = (mode & 2) ? out.desc() : alloc.get();
    f90::pack(r, array.desc(), mask.desc(), with_vector ? vector.desc() : nullptr);
    ASSERT_EQ(r->dim[0].extent, static_cast<int32_t>(want.size())) << "trial " << trial;
    for (size_t k = 0; k < want.size(); ++k)
      ASSERT_EQ(bytes_at(element(r, t, static_cast<int64_t>(k)), t), want[k]) << "trial " << trial << " k " << k;
    // This check also runs when `out` was not passed to PACK.
    EXPECT_TRUE(out.outside_untouched()) << "trial " << trial;
    EXPECT_TRUE(Runtime::reports().empty()) << "trial " << trial;
  }
}

}  // namespace
}  // namespace construct_test
