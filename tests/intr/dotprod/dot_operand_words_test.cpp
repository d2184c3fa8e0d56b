// DOT_PRODUCT reads four things of each operand: base, the extent and stride
// of dimension 1 and the int_len field of the type word. Compiled code may
// leave every other word unset (an array section, a temporary), so none of
// them may change the result or raise a report: not the flags word (assoc,
// object kind, rank), not the rest of the type word, not elem_len or the
// alloc words, not any dimension past the first. The one guard: A with
// elements and a null base on either side gives the zero of the result
// kind, reads nothing and reports nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dots.h"
#include "recording_runtime.h"

namespace {

using namespace dots;
using f90test::Runtime;

struct Entry {
  const char* name;
  Call fn;
  K a, b;
};

// One entry per family and result convention; the dispatching entries
// select their kernel by int_len, which stays as the caller wrote it.
// clang-format off
const std::vector<Entry>& entries() {
  static const std::vector<Entry> t = {
    {"_DOT_I4I4 (I2 x I1)", call(_DOT_I4I4), K::i2, K::i1},
    {"_DOT_I4I4 (I4 x I4)", call(_DOT_I4I4), K::i4, K::i4},
    {"_DOT_JI4 (J x I2)", call(_DOT_JI4), K::j, K::i2},
    {"_DOT_JJ", call(_DOT_JJ), K::j, K::j},
    {"_DOT_L4L4 (L1 x L4)", call(_DOT_L4L4), K::l1, K::l4},
    {"_DOT_LL", call(_DOT_LL), K::l, K::l},
    {"_DOT_I4S (I1 x S)", call(_DOT_I4S), K::i1, K::s},
    {"_DOT_JS4", call(_DOT_JS4), K::j, K::s4},
    {"_DOT_C4I4 (C4 x I4)", call(_DOT_C4I4), K::c4, K::i4},
    {"_DOT_S4S4", call(_DOT_S4S4), K::s4, K::s4},
    {"_DOT_SS", call(_DOT_SS), K::s, K::s},
    {"_DOT_C4C", call(_DOT_C4C), K::c4, K::c},
    {"_DOT_CC", call(_DOT_CC), K::c, K::c},
    {"_DOT_SC4", call(_DOT_SC4), K::s, K::c4},
    {"_DOT_DD", call(_DOT_DD), K::d, K::d},
    {"_DOT_DI4", call(_DOT_DI4), K::d, K::i4},
    {"_DOT_CD", call(_DOT_CD), K::c, K::d},
    {"_DOT_ZZ", call(_DOT_ZZ), K::z, K::z},
  };
  return t;
}
// clang-format on

// Every word of `d` that DOT_PRODUCT does not read, overwritten: the flags
// word with `flags`, the type word's code, flag bit, kind field and declared
// length with `type_bits` (int_len kept), elem_len, the alloc words and all
// six dimensions past the first with random words.
void scramble(AD* d, uint32_t flags, uint32_t type_bits) {
  d->flags = flags;
  d->type_word = (d->type_word & F90_TW_INT_LEN_MASK) | (type_bits & ~F90_TW_INT_LEN_MASK);
  d->elem_len = static_cast<uint32_t>(bits64());
  d->alloc_base = reinterpret_cast<void*>(static_cast<uintptr_t>(bits64()));
  d->alloc_size = static_cast<uint32_t>(bits64());
  for (int i = 1; i < F90_MAX_RANK; ++i) {
    d->dim[i].lower = static_cast<int32_t>(bits64());
    d->dim[i].extent = static_cast<int32_t>(bits64());
    d->dim[i].stride = static_cast<int32_t>(bits64());
  }
}

// The flags words a caller may leave: every assoc bit, object kind (the
// unused kind 3 too) and rank, and a few wholly random words.
std::vector<uint32_t> flag_words() {
  std::vector<uint32_t> w;
  for (uint32_t assoc : {0u, 1u})
    for (uint32_t kind : {0u, 1u, 2u, 3u})
      for (uint32_t rank : {0u, 1u, 2u, 7u})
        w.push_back(assoc | (kind << F90_FLAG_OBJ_KIND_SHIFT) | (rank << F90_FLAG_RANK_SHIFT));
  for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint32_t>(bits64()));
  return w;
}

class DotOperandWords : public f90test::ControlWordTest {
 protected:
  f90test::RuntimeScope scope;
};

TEST_F(DotOperandWords, UnreadWordsChangeNothing) {
  const std::vector<uint32_t> flags = flag_words();
  for (const Entry& e : entries()) {
    for (int32_t n : {0, 1, 7, 40}) {
      Pair p = random_pair(e.a, e.b, n, pick(1, 2), -1);
      const Out clean = e.fn(p.a->desc(), p.b->desc());
      for (size_t i = 0; i < flags.size(); ++i) {
        const uint32_t type_bits = static_cast<uint32_t>(bits64());
        scramble(p.a->desc(), flags[i], type_bits);
        scramble(p.b->desc(), flags[(i + 5) % flags.size()], ~type_bits);
        ASSERT_EQ(e.fn(p.a->desc(), p.b->desc()).show(), clean.show())
            << e.name << " n=" << n << " flags " << std::hex << flags[i] << " type bits "
            << type_bits;
      }
      ASSERT_TRUE(p.a->outside_untouched() && p.b->outside_untouched()) << e.name;
    }
  }
  EXPECT_TRUE(Runtime::reports().empty());
  EXPECT_TRUE(Runtime::allocations().empty());
}

// A null base on either side, A's extent positive, zero or negative: the
// zero of the kind, whatever the other side's base, and no report.
TEST_F(DotOperandWords, NullBaseGivesTheZeroOfTheKind) {
  struct Case {
    int32_t a_extent;
    bool a_null, b_null;
  };
  const Case cases[] = {{3, true, false}, {3, false, true}, {3, true, true},
                        {1, false, true}, {0, true, true},  {-4, true, false}};
  for (const Entry& e : entries()) {
    for (const Case& c : cases) {
      Pair p = random_pair(e.a, e.b, 3, 1, 1);
      p.a->desc()->dim[0].extent = c.a_extent;
      if (c.a_null) p.a->desc()->base = nullptr;
      if (c.b_null) p.b->desc()->base = nullptr;
      const Out got = e.fn(p.a->desc(), p.b->desc());
      for (uint8_t byte : got.bytes)
        ASSERT_EQ(byte, 0) << e.name << " extent " << c.a_extent << " null A " << c.a_null
                           << " null B " << c.b_null;
    }
  }
  EXPECT_TRUE(Runtime::reports().empty());
}

// The exported set-up gives the four values from the four words alone, and
// no terms for a null base.
TEST_F(DotOperandWords, PredotReadsFourWords) {
  struct Case {
    K a, b;
    int32_t extent, a_stride, b_stride;  // descriptor strides, storage units
    int32_t a_step, b_step;              // element strides
  };
  const Case cases[] = {
      {K::s, K::i2, 5, 4, 2, 2, 1},    {K::z, K::c4, 2, 8, -6, 1, -3},
      {K::i1, K::d, 3, -1, 12, -1, 3}, {K::l4, K::j, 4, 3, -2, 3, -1},
  };
  for (const Case& c : cases) {
    for (bool null_b : {false, true}) {
      Pair p = random_pair(c.a, c.b, c.extent, 1, 1);
      p.a->desc()->dim[0].stride = c.a_stride;
      p.b->desc()->dim[0].stride = c.b_stride;
      if (null_b) p.b->desc()->base = nullptr;
      scramble(p.a->desc(), 0, 0xffffffffu);
      scramble(p.b->desc(), F90_FLAG_OBJ_KIND_MASK, 0);
      int32_t count = -9, as = -9, bs = -9;
      const void *pa = &count, *pb = &count;
      _PREDOT(p.a->desc(), p.b->desc(), &count, &pa, &as, &pb, &bs);
      if (null_b) {
        EXPECT_EQ(count, 0);
        continue;
      }
      EXPECT_EQ(count, c.extent);
      EXPECT_EQ(pa, p.a->desc()->base);
      EXPECT_EQ(pb, p.b->desc()->base);
      EXPECT_EQ(as, c.a_step);
      EXPECT_EQ(bs, c.b_step);
    }
  }
  EXPECT_TRUE(Runtime::reports().empty());
}

}  // namespace
