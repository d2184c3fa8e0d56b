// Every routine that writes an array result checks the result descriptor
// before it completes, allocates or writes anything:
//  - a result whose element length is not that of the element the routine
//    writes (type word 0, a shorter or a longer int_len; a caller's result
//    with storage as well as one to be completed) is reported as 1223, and
//    its descriptor and storage stay exactly as they were, nothing allocated;
//  - a supplied result (assoc set) with elements and a null base is reported
//    as 1410, nothing written;
//  - the result the routine expects goes through without a report (so that a
//    check that refused every call would not pass).
// Under the sanitizers a store past a block shows as well.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "descriptor_builder.h"
#include "f90/f90.h"
#include "f90/messages.h"
#include "recording_runtime.h"

namespace {

using AD = F90ArrayDescriptor;
using f90test::Descriptor;
using f90test::ElemType;
using f90test::Runtime;
using f90test::TestArray;

const ElemType R8 = ElemType::real(8), I4 = ElemType::integer(4), I2 = ElemType::integer(2);
const ElemType L4 = ElemType::logical(4);
const int32_t kOne = 1, kTwo = 2;

// One result-writing family: the result it writes (type, rank, extents of
// the sound result) and a call on fixed inputs.
struct Family {
  std::string name;
  ElemType result;
  std::vector<int32_t> extents;
  std::function<void(AD*)> call;
  bool any_kind = false;  // writes the result's own kind of 1, 2, 4 or 8 bytes
};

std::shared_ptr<TestArray> array(ElemType t, std::vector<int32_t> e, uint8_t fill = 0x01) {
  auto a = std::make_shared<TestArray>(t, std::move(e), std::vector<int32_t>{},
                                       std::vector<int32_t>{}, fill);
  if (t.type_word == R8.type_word)
    for (int64_t k = 0; k < a->size(); ++k) a->set_linear<double>(k, 1.0 + k);
  if (t.type_word == I4.type_word || t.type_word == I2.type_word)
    for (int64_t k = 0; k < a->size(); ++k)
      std::memcpy(a->at_linear(k), &kTwo, t.bytes());  // 2 in the low bytes
  return a;
}

std::vector<Family> families() {
  auto m23 = array(R8, {2, 3}), m32 = array(R8, {3, 2}), v6 = array(R8, {6}), v3 = array(R8, {3});
  auto mask23 = array(L4, {2, 3}), i2m = array(I2, {2, 2}), i4m = array(I4, {2, 2});
  auto c16 = array(ElemType::complex(16), {1, 1}), r16 = array(ElemType::real(16), {1, 1});
  auto shape = array(I4, {2}), dim1 = array(I4, {});
  auto mold = array(I4, {1});
  shape->set_linear<int32_t>(0, 2);
  shape->set_linear<int32_t>(1, 3);
  dim1->set_linear<int32_t>(0, 1);
  return {
      {"_MATMUL_SS", R8, {2, 2}, [=](AD* r) { _MATMUL_SS(r, m23->desc(), m32->desc(), nullptr); }},
      {"_MATMUL_I4I4 (I2 x I4)", I4, {2, 2},
       [=](AD* r) { _MATMUL_I4I4(r, i2m->desc(), i4m->desc(), nullptr); }},
      {"_MATMUL_CD", ElemType::complex(32), {1, 1},
       [=](AD* r) { _MATMUL_CD(r, c16->desc(), r16->desc(), nullptr); }},
      {"_MAXLOC_S", I4, {2}, [=](AD* r) { _MAXLOC_S(r, m23->desc(), nullptr); }, true},
      {"_MAXLOC__S", I4, {3}, [=](AD* r) { _MAXLOC__S(r, m23->desc(), dim1->desc(), nullptr); },
       true},
      {"_MAXVAL_S", R8, {3}, [=](AD* r) { _MAXVAL_S(r, m23->desc(), &kOne, nullptr); }},
      {"_SUM_S", R8, {3}, [=](AD* r) { _SUM_S(r, m23->desc(), &kOne, nullptr); }},
      {"_ALL", L4, {3}, [=](AD* r) { _ALL(r, mask23->desc(), &kOne); }, true},
      {"_COUNT", I4, {3}, [=](AD* r) { _COUNT(r, mask23->desc(), &kOne); }, true},
      {"_TRANS", R8, {3, 2}, [=](AD* r) { _TRANS(r, m23->desc()); }},
      {"_RESHAPE", R8, {2, 3},
       [=](AD* r) { _RESHAPE(r, v6->desc(), shape->desc(), nullptr, nullptr); }},
      {"_PACK", R8, {6}, [=](AD* r) { _PACK(r, m23->desc(), mask23->desc(), nullptr); }},
      {"_UNPACK", R8, {2, 3}, [=](AD* r) { _UNPACK(r, v6->desc(), mask23->desc(), m23->desc()); }},
      {"_SPREAD", R8, {2, 3}, [=](AD* r) { _SPREAD(r, v3->desc(), &kOne, &kTwo); }},
      {"_TRANSFER", I4, {12}, [=](AD* r) { _TRANSFER(r, v6->desc(), mold->desc(), nullptr); }},
      {"_CSHIFT", R8, {2, 3}, [=](AD* r) { _CSHIFT(r, m23->desc(), dim1->desc(), &kOne); }},
      {"_EOSHIFT", R8, {2, 3},
       [=](AD* r) { _EOSHIFT(r, m23->desc(), dim1->desc(), nullptr, &kOne); }},
  };
}

// The same type with another int_len (the element length in bits).
ElemType with_int_len(ElemType t, uint32_t bits) {
  t.type_word = (t.type_word & ~F90_TW_INT_LEN_MASK) | (bits << F90_TW_INT_LEN_SHIFT);
  t.elem_len = bits;
  return t;
}

// For a routine that writes the result's own kind, the shorter and longer
// lengths are those of no kind.
std::vector<std::pair<std::string, ElemType>> wrong_elements(const Family& f) {
  const ElemType good = f.result;
  const uint32_t bits = (good.type_word & F90_TW_INT_LEN_MASK) >> F90_TW_INT_LEN_SHIFT;
  return {{"type word 0", ElemType{0, good.elem_len}},
          {"shorter int_len", with_int_len(good, f.any_kind ? 24 : bits / 2)},
          {"longer int_len", with_int_len(good, f.any_kind ? 128 : bits * 2)}};
}

class ResultContract : public ::testing::Test {
 protected:
  f90test::RuntimeScope scope;
};

TEST_F(ResultContract, SoundResultsAreWritten) {
  for (const Family& f : families()) {
    Runtime::reset();
    Descriptor r = f90test::unallocated_result(f.result, static_cast<int>(f.extents.size()));
    f.call(r.get());
    EXPECT_TRUE(Runtime::reports().empty()) << f.name;
    EXPECT_NE(r->flags & F90_FLAG_ASSOC, 0u) << f.name;
    TestArray given(f.result, f.extents, {}, {}, 0x5A);
    f.call(given.desc());
    EXPECT_TRUE(Runtime::reports().empty()) << f.name << ": supplied result";
  }
}

TEST_F(ResultContract, OtherElementLengthsAreReportedAndUntouched) {
  for (const Family& f : families()) {
    const int rank = static_cast<int>(f.extents.size());
    for (const auto& [what, type] : wrong_elements(f)) {
      SCOPED_TRACE(f.name + ", " + what);
      Runtime::reset();
      Descriptor r = f90test::unallocated_result(type, rank);
      const Descriptor before = r;
      f.call(r.get());
      EXPECT_EQ(Runtime::numbers(), std::vector<int32_t>{F90_ERR_UNSUPPORTED_TYPE});
      EXPECT_EQ(Runtime::allocation_calls(), 0);
      EXPECT_EQ(std::memcmp(r.get(), before.get(), sizeof(AD)), 0) << "descriptor written";

      // A caller's result with storage for its own element.
      Runtime::reset();
      TestArray given(type, f.extents, {}, {}, 0x5A);
      const std::vector<unsigned char> storage = given.storage();
      const Descriptor given_before = given.descriptor();
      f.call(given.desc());
      EXPECT_EQ(Runtime::numbers(), std::vector<int32_t>{F90_ERR_UNSUPPORTED_TYPE});
      EXPECT_TRUE(given.storage() == storage) << "storage written";
      EXPECT_EQ(std::memcmp(given.desc(), given_before.get(), sizeof(AD)), 0);
    }
  }
}

TEST_F(ResultContract, SuppliedResultWithoutStorageIsReported) {
  for (const Family& f : families()) {
    SCOPED_TRACE(f.name);
    Runtime::reset();
    TestArray shape_of(f.result, f.extents);
    Descriptor r = shape_of.descriptor();
    r->base = nullptr;
    const Descriptor before = r;
    f.call(r.get());
    EXPECT_EQ(Runtime::numbers(), std::vector<int32_t>{F90_ERR_NOT_PRESENT});
    EXPECT_EQ(Runtime::allocation_calls(), 0);
    EXPECT_EQ(std::memcmp(r.get(), before.get(), sizeof(AD)), 0);
  }
  // Without elements a null base is sound: nothing is written.
  Runtime::reset();
  TestArray empty(R8, {0, 3});
  auto m = array(R8, {2, 3});
  Descriptor r = empty.descriptor();
  r->base = nullptr;
  _SPREAD(r.get(), array(R8, {0})->desc(), &kOne, &kTwo);
  EXPECT_TRUE(Runtime::reports().empty());
}

// The character routines that allocate their own scalar result write
// CHARACTER: any other result type is refused.
TEST_F(ResultContract, CharacterResultsMustBeCharacter) {
  const char text[] = "ab  ";
  const int32_t three = 3;
  for (ElemType t : {ElemType{0, 0}, I4}) {
    Runtime::reset();
    Descriptor r = f90test::unallocated_result(t, 0);
    const Descriptor before = r;
    _REPEAT(r.get(), text, 2, &three);
    _TRIM(r.get(), text, 4);
    EXPECT_EQ(Runtime::numbers(), (std::vector<int32_t>{F90_ERR_UNSUPPORTED_TYPE, F90_ERR_UNSUPPORTED_TYPE}));
    EXPECT_EQ(Runtime::allocation_calls(), 0);
    EXPECT_EQ(std::memcmp(r.get(), before.get(), sizeof(AD)), 0);
  }
  Runtime::reset();
  Descriptor r = f90test::unallocated_result(ElemType::character(1), 0);
  _REPEAT(r.get(), text, 2, &three);
  EXPECT_TRUE(Runtime::reports().empty());
  EXPECT_EQ(std::memcmp(r->base, "ababab", 6), 0);
}

}  // namespace
