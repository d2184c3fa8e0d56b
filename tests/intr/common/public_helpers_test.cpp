// The descriptor helpers of <f90/descriptor.h> that callers fill descriptors
// with agree with the library's own reading of those descriptors (the view
// of common/descriptor.h) for every element type: storage units, strides
// in units, element addresses, and no word written beyond the rank.
#include <gtest/gtest.h>

#include <cstring>

#include "common/descriptor.h"
#include "f90/descriptor.h"

namespace {

struct ElementType {
  const char* name;
  uint32_t code;
  uint32_t elem_len;  // bits; bytes for CHARACTER
  uint32_t units;     // storage units of one element
  uint32_t unit_bytes;
};

const ElementType kTypes[] = {
    {"INTEGER*1", F90_TYPE_INTEGER, 8, 1, 1},      {"INTEGER*2", F90_TYPE_INTEGER, 16, 2, 1},
    {"INTEGER*4", F90_TYPE_INTEGER, 32, 1, 4},     {"INTEGER*8", F90_TYPE_INTEGER, 64, 2, 4},
    {"LOGICAL*1", F90_TYPE_LOGICAL, 8, 1, 1},      {"LOGICAL*2", F90_TYPE_LOGICAL, 16, 2, 1},
    {"LOGICAL*4", F90_TYPE_LOGICAL, 32, 1, 4},     {"LOGICAL*8", F90_TYPE_LOGICAL, 64, 2, 4},
    {"REAL*4", F90_TYPE_REAL, 32, 1, 4},           {"REAL*8", F90_TYPE_REAL, 64, 2, 4},
    {"REAL*16", F90_TYPE_REAL, 128, 4, 4},         {"COMPLEX*8", F90_TYPE_COMPLEX, 64, 2, 4},
    {"COMPLEX*16", F90_TYPE_COMPLEX, 128, 4, 4},   {"COMPLEX*32", F90_TYPE_COMPLEX, 256, 8, 4},
    {"CHARACTER*5", F90_TYPE_CHARACTER, 5, 5, 1},  {"CHARACTER*0", F90_TYPE_CHARACTER, 0, 0, 1},
    {"bytes(24)", F90_TYPE_DERIVED_BYTES, 192, 24, 1}, {"words(3)", F90_TYPE_DERIVED_WORDS, 96, 3, 4},
};

TEST(PublicDescriptorHelpers, EveryElementTypeAsTheLibraryReadsIt) {
  alignas(8) static char storage[4096];
  for (const ElementType& t : kTypes) {
    SCOPED_TRACE(t.name);
    F90ArrayDescriptor d;
    std::memset(&d, 0x5a, sizeof d);
    char* base = storage + 2048;
    f90_desc_init(&d, base, t.code, t.elem_len, 2, 1);
    f90_desc_dim(&d, 0, 1, 3, -2);  // every other element, backwards
    f90_desc_dim(&d, 1, 0, 4, 7);
    const f90::Desc view(&d);
    EXPECT_EQ(f90_elem_units(t.code, t.elem_len), t.units);
    EXPECT_EQ(view.elem_units(), t.units);
    EXPECT_EQ(view.unit_bytes(), t.unit_bytes);
    EXPECT_EQ(f90_units_are_bytes(t.code, t.elem_len), t.unit_bytes == 1);
    EXPECT_EQ(view.rank(), 2);
    EXPECT_TRUE(view.assoc());
    EXPECT_EQ(d.alloc_base, nullptr);
    EXPECT_EQ(d.alloc_size, 0u);
    EXPECT_EQ(view.stride(0), -2 * static_cast<int32_t>(t.units));
    EXPECT_EQ(view.stride(1), 7 * static_cast<int32_t>(t.units));
    EXPECT_EQ(view.extent(0), 3);
    EXPECT_EQ(d.dim[1].lower, 0);
    const int32_t index[2] = {2, 3};
    const int64_t expect = 2 * view.byte_stride(0) + 3 * view.byte_stride(1);
    EXPECT_EQ(static_cast<char*>(f90_desc_element(&d, index)) - base, expect);
    EXPECT_EQ(expect, (2 * -2 + 3 * 7) * int64_t{t.units} * t.unit_bytes);
  }
}

TEST(PublicDescriptorHelpers, ContiguousLayoutIsTheLibrarysResultLayout) {
  // f90_desc_contiguous lays out what the library lays out for a result:
  // lower 1, strides the running products of the extents times the units.
  int64_t data[60];
  F90ArrayDescriptor d;
  const int32_t extents[3] = {3, 4, 5};
  f90_desc_init(&d, data, F90_TYPE_INTEGER, 64, 3, 1);
  f90_desc_contiguous(&d, extents);
  const int32_t strides[3] = {2, 6, 24};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(d.dim[i].lower, 1);
    EXPECT_EQ(d.dim[i].extent, extents[i]);
    EXPECT_EQ(d.dim[i].stride, strides[i]);
  }
  const int32_t last[3] = {2, 3, 4};
  EXPECT_EQ(f90_desc_element(&d, last), &data[59]);
}

TEST(PublicDescriptorHelpers, NoWordBeyondTheRankIsWritten) {
  // A caller may declare only the 6 + 3r words of its rank.
  for (uint32_t rank = 0; rank <= F90_MAX_RANK; ++rank) {
    SCOPED_TRACE(rank);
    uint32_t words[27];
    std::memset(words, 0xa5, sizeof words);
    auto* d = reinterpret_cast<F90ArrayDescriptor*>(words);
    f90_desc_init(d, nullptr, F90_TYPE_REAL, 64, rank, 0);
    for (uint32_t i = 0; i < rank; ++i) f90_desc_dim(d, i, 1, 2, 1);
    const uint32_t used = F90_DESCRIPTOR_WORDS(rank);
    for (uint32_t w = 0; w < used; ++w) EXPECT_NE(words[w], 0xa5a5a5a5u) << "word " << w;
    for (uint32_t w = used; w < 27; ++w) EXPECT_EQ(words[w], 0xa5a5a5a5u) << "word " << w;
    EXPECT_EQ(d->flags & F90_FLAG_ASSOC, 0u);  // a result for the library to allocate
  }
}

}  // namespace
