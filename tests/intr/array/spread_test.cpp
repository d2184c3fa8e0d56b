// SPREAD: literal results with every descriptor word, DIM and rank limits,
// empty and oversized results, caller results with strides, and random
// SOURCE sections of rank 0 to 6 against a naive reference.
#include "construct_support.h"

namespace construct_test {
namespace {

// INTEGER*4, the element type of every case in this file except ElementKinds,
// SizeLimitsAndAllocatorNull and the random trials.
const ElemType I4 = ElemType::integer(4);
using SpreadTest = ConstructTest;

// Each case fills SOURCE with 1, 2, ... and spreads it into an unallocated result one rank higher.
// It then checks the result's descriptor words, its values in array element order, and that
// nothing was reported.
TEST_F(SpreadTest, LiteralResults) {
  struct Case {
    const char* what;
    std::vector<int32_t> source_ext;  // SOURCE holds 1, 2, ... in array element order
    // DIM is the 1-based result dimension that receives the NCOPIES copies.
    int32_t dim, ncopies;
    // Strides are in 4-byte words for INTEGER*4. For "(1, 2, 3) along DIM 1" the result is 2 x 3
    // and the second stride is 2, the first extent.
    std::vector<uint32_t> dims;  // lower, extent, stride per result dimension
    std::vector<int32_t> want;
  } cases[] = {
      {"(1, 2, 3) along DIM 1", {3}, 1, 2, {1, 2, 1, 1, 3, 2}, {1, 1, 2, 2, 3, 3}},
      {"(1, 2, 3) along DIM 2", {3}, 2, 2, {1, 3, 1, 1, 2, 3}, {1, 2, 3, 1, 2, 3}},
      {"scalar 1 along DIM 1", {}, 1, 3, {1, 3, 1}, {1, 1, 1}},
      {"2 x 2 along DIM 2", {2, 2}, 2, 3, {1, 2, 1, 1, 3, 2, 1, 2, 6}, {1, 2, 1, 2, 1, 2, 3, 4, 3, 4, 3, 4}},
      {"2 x 2 along DIM 3", {2, 2}, 3, 2, {1, 2, 1, 1, 2, 2, 1, 2, 4}, {1, 2, 3, 4, 1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    // Reset before every case so the allocation, block() and report checks below see only this
    // case's call.
    Runtime::reset();
    TestArray source(I4, c.source_ext);
    for (int64_t k = 0; k < source.size(); ++k) source.set_linear<int32_t>(k, static_cast<int32_t>(k + 1));
    // A scalar SOURCE (no extents) gives a rank-1 result.
    const int rank = static_cast<int>(c.source_ext.size()) + 1;
    auto r = f90test::unallocated_result(I4, rank);
    f90::spread(r.get(), source.desc(), &c.dim, &c.ncopies);
    // Word 1 is the element length (32 bits here) and word 5 is the total size in bits. Case 4 has
    // 12 elements, so word 5 is 384.
    std::vector<uint32_t> want{addr(block()), 32, f90_flags(rank, 1, 0), I4.type_word, addr(block()),
                               static_cast<uint32_t>(c.want.size() * 32)};
    want.insert(want.end(), c.dims.begin(), c.dims.end());
    // The word after the last dimension must still read 0xDEADBEEF, so the call writes nothing
    // past its rank's dimensions.
    want.push_back(0xDEADBEEF);
    EXPECT_EQ(words(r.get(), static_cast<int>(want.size())), want) << c.what;
    EXPECT_EQ(values<int32_t>(r.get(), I4), c.want) << c.what;
    EXPECT_TRUE(Runtime::reports().empty()) << c.what;
  }
}

// A DIM outside 1 to rank + 1, or a rank-7 SOURCE whose result would need rank 8, must report
// 1405. No descriptor word may change and nothing may be allocated.
TEST_F(SpreadTest, BadDimAndRankSevenChangeNothing) {
  struct Case {
    const char* what;
    int rank;
    int32_t dim;
  } cases[] = {{"DIM 0", 1, 0}, {"DIM r + 2", 1, 3}, {"rank-7 SOURCE", 7, 8}, {"scalar, DIM 2", 0, 2}};
  for (const auto& c : cases) {
    Runtime::reset();
    TestArray source(I4, std::vector<int32_t>(c.rank, 1));
    // The result descriptor is capped at rank 7 for the rank-7 case; the call must reject it
    // before using it.
    auto r = f90test::unallocated_result(I4, c.rank < 7 ? c.rank + 1 : 7);
    // 27 words cover 6 header words plus 3 words for each of 7 dimensions.
    const auto before = words(r.get(), 27);
    const int32_t nc = 2;
    f90::spread(r.get(), source.desc(), &c.dim, &nc);
    EXPECT_EQ(Runtime::numbers(), std::vector<int32_t>{1405}) << c.what;
    EXPECT_EQ(words(r.get(), 27), before) << c.what;
    EXPECT_EQ(Runtime::allocation_calls(), 0) << c.what;
  }
}

// Non-positive NCOPIES or an empty SOURCE gives an extent of 0. The result still gets its
// dimensions, but its address words and size are 0 and nothing is allocated.
TEST_F(SpreadTest, EmptyResults) {
  struct Case {
    const char* what;
    std::vector<int32_t> source_ext;
    int32_t ncopies;
    std::vector<uint32_t> dims;
  } cases[] = {
      {"NCOPIES 0", {2}, 0, {1, 0, 1, 1, 2, 0}},
      {"NCOPIES -4", {2}, -4, {1, 0, 1, 1, 2, 0}},
      {"empty SOURCE", {0}, 3, {1, 3, 1, 1, 0, 3}},
  };
  for (const auto& c : cases) {
    Runtime::reset();
    TestArray source(I4, c.source_ext);
    auto r = f90test::unallocated_result(I4, 2);
    const int32_t dim = 1;
    f90::spread(r.get(), source.desc(), &dim, &c.ncopies);
    // Words 0 and 4 (storage) and word 5 (size in bits) are 0 because no block exists.
    std::vector<uint32_t> want{0, 32, f90_flags(2, 1, 0), I4.type_word, 0, 0};
    want.insert(want.end(), c.dims.begin(), c.dims.end());
    EXPECT_EQ(words(r.get(), 12), want) << c.what;
    EXPECT_EQ(Runtime::allocation_calls(), 0) << c.what;
    EXPECT_TRUE(Runtime::reports().empty()) << c.what;
  }

  // A caller's result with a zero extent: nothing moved, no word changed.
  TestArray source(I4, {2}), out(I4, {0, 2});
  // 12 words are the 6 header words plus 2 dimensions of 3.
  const auto before = words(out.desc(), 12);
  const int32_t dim = 1, nc = 2;
  f90::spread(out.desc(), source.desc(), &dim, &nc);
  EXPECT_EQ(words(out.desc(), 12), before);
  EXPECT_TRUE(out.outside_untouched());
}

// Checks results of other element kinds: byte strides for INTEGER*2, a byte length for CHARACTER,
// and a word-laid derived type moved whole.
TEST_F(SpreadTest, ElementKinds) {
  // INTEGER*2 of rank 2: byte strides, 2 along the first dimension.
  TestArray i2(ElemType::integer(2), {2, 2});
  set_values<int16_t>(i2, {1, 2, 3, 4});
  auto r = f90test::unallocated_result(ElemType::integer(2), 3);
  const int32_t dim1 = 1, dim2 = 2, nc2 = 2;
  f90::spread(r.get(), i2.desc(), &dim1, &nc2);
  // Words 1 and 5 are 16 bits per element and 8 x 16 = 128 bits in all. The strides 2, 4 and 8 are
  // in bytes.
  EXPECT_EQ(words(r.get(), 15), (std::vector<uint32_t>{addr(block()), 16, f90_flags(3, 1, 0),
                                                        ElemType::integer(2).type_word, addr(block()), 128, 1, 2,
                                                        2, 1, 2, 4, 1, 2, 8}));
  // DIM 1 with NCOPIES 2 places both copies of each source element next to each other.
  EXPECT_EQ(values<int16_t>(r.get(), ElemType::integer(2)), (std::vector<int16_t>{1, 1, 2, 2, 3, 3, 4, 4}));

  // CHARACTER*3: words 0-1 {storage, 3}, one 3-byte move per copy.
  Runtime::reset();
  TestArray chars(ElemType::character(3), {2});
  std::memcpy(chars.at_linear(0), "abcxyz", 6);
  auto rc = f90test::unallocated_result(ElemType::character(3), 2);
  f90::spread(rc.get(), chars.desc(), &dim2, &nc2);
  // For CHARACTER*3, word 1 is 3 and not a bit count. The 4 elements give 12 bytes = 96 bits, and
  // the strides 3 and 6 are bytes.
  EXPECT_EQ(words(rc.get(), 12), (std::vector<uint32_t>{addr(block()), 3, f90_flags(2, 1, 0),
                                                         ElemType::character(3).type_word, addr(block()), 96, 1,
                                                         2, 3, 1, 2, 6}));
  // DIM 2 repeats the whole column, so "abc","xyz" becomes "abcxyz" twice.
  EXPECT_EQ(std::string(static_cast<char*>(rc->base), 12), "abcxyzabcxyz");

  // A word-laid derived type of two words arrives whole.
  Runtime::reset();
  const ElemType dt = ElemType::derived_words(2);
  // The SOURCE is read through a stride of -1.
  TestArray items(dt, {3}, {}, {-1});
  fill_unique(items, 3);
  auto rd = f90test::unallocated_result(dt, 2);
  f90::spread(rd.get(), items.desc(), &dim1, &nc2);
  // With DIM 1 and NCOPIES 2, result element k comes from source element k / 2.
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(bytes_at(element(rd.get(), dt, k), dt), bytes_at(items.at_linear(k / 2), dt)) << k;
}

// A result too large to describe reports 1205 before any allocation request, and so does a failed
// allocation.
TEST_F(SpreadTest, SizeLimitsAndAllocatorNull) {
  // NCOPIES 2^30 of two REAL*8 elements: 16 GiB, 1205 without asking.
  TestArray source(ElemType::real(8), {2});
  auto r = f90test::unallocated_result(ElemType::real(8), 2);
  // 2^30 copies of 2 REAL*8 elements is 2^34 bytes.
  const int32_t dim = 2, huge = 1 << 30, nc = 3;
  f90::spread(r.get(), source.desc(), &dim, &huge);
  EXPECT_EQ(Runtime::numbers(), std::vector<int32_t>{1205});
  EXPECT_EQ(Runtime::allocation_calls(), 0);
  EXPECT_EQ(r->base, nullptr);

  Runtime::reset();
  // The allocation is made to fail here.
  Runtime::fail_allocation(1);
  auto rn = f90test::unallocated_result(ElemType::real(8), 2);
  f90::spread(rn.get(), source.desc(), &dim, &nc);
  EXPECT_EQ(Runtime::numbers(), std::vector<int32_t>{1205});
  // The dimensions and sizes are still written (2 x 3 x 64 = 384 bits; strides 2 and 4 in words
  // for REAL*8), but the storage words stay 0.
  EXPECT_EQ(words(rn.get(), 12), (std::vector<uint32_t>{0, 64, f90_flags(2, 1, 0), ElemType::real(8).type_word,
                                                          0, 384, 1, 2, 2, 1, 3, 4}));
}

// Random SOURCE sections of rank 0 to 6, every DIM, NCOPIES 0 to 3, results
// allocated or given as sections (stored through their own strides).
TEST_F(SpreadTest, RandomSectionsMatchNaiveReference) {
  // A fixed seed makes every trial reproducible.
  std::mt19937 rng(2114);
  const auto types = random_types();
  for (int trial = 0; trial < 300; ++trial) {
    Runtime::reset();
    const ElemType t = types[rng() % types.size()];
    // The first 20 trials cycle through ranks 0 to 2, so scalar and rank-1 sources always occur.
    // The rest use ranks 2 to 6.
    const int rank = trial < 20 ? trial % 3 : 2 + static_cast<int>(rng() % 5);
    // The third argument is lowered from 4 to 3 for ranks above 4.
    const RandomShape s(rng, rank, rank > 4 ? 3 : 4);
    TestArray source(t, s.extent, {}, s.step);
    fill_unique(source, trial);
    const int32_t dim = 1 + static_cast<int32_t>(rng() % (rank + 1));
    const int32_t nc = static_cast<int32_t>(rng() % 4);
    std::vector<int32_t> ext = s.extent;
    // The expected extents are SOURCE's with NCOPIES inserted at DIM. For example, {2, 3} with DIM
    // 2 and NCOPIES 3 gives {2, 3, 3}.
    ext.insert(ext.begin() + (dim - 1), nc);
    // Only o's steps are used, as the strides of the caller's result.
    const RandomShape o(rng, rank + 1, 1);
    const bool caller = rng() % 2;
    // out is filled with 0xCC outside its elements, which outside_untouched later checks. When it
    // is not the target, that check passes trivially.
    TestArray out(t, ext, {}, o.step, 0xCC);
    auto alloc = f90test::unallocated_result(t, rank + 1);
    F90ArrayDescriptor* r = caller ? out.desc() : alloc.get();
    f90::spread(r, source.desc(), &dim, &nc);
    ASSERT_TRUE(Runtime::reports().empty()) << "trial " << trial;
    for (int i = 0; i <= rank; ++i) ASSERT_EQ(r->dim[i].extent, ext[i]) << "trial " << trial;
    f90test::for_each_index(ext, [&](const std::vector<int64_t>& idx) {
      std::vector<int64_t> from = idx;
      from.erase(from.begin() + (dim - 1));
      int64_t k = 0;
      // k is the linear index in array element order, with the first subscript varying fastest.
      // For ext {2, 3} and idx {1, 2}, k = 2 * 2 + 1 = 5.
      for (int i = static_cast<int>(ext.size()) - 1; i >= 0; --i) k = k * ext[i] + idx[i];
      // Dropping the DIM subscript maps every copy back to its one source element.
      ASSERT_EQ(bytes_at(element(r, t, k), t), bytes_at(source.at(from), t)) << "trial " << trial;
    });
    EXPECT_TRUE(out.outside_untouched()) << "trial " << trial;
  }
}

}  // namespace
}  // namespace construct_test
