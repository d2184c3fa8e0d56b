// The entry points the fuzz targets call, declared by their exported symbols
// exactly as compiled code sees them (cdecl, every argument by address).
#pragma once

#include <cstdint>

#include "f90/descriptor.h"

using AD = F90ArrayDescriptor;

// Gives each declaration the assembler name #sym verbatim, so e_size links to the symbol _SIZE
// with no C or C++ name decoration added.
#define FZ_ENTRY(sym) __asm__(#sym)

extern "C" {
// Inquiry and allocation status.
int32_t e_size(const AD*, const int32_t* dim) FZ_ENTRY(_SIZE);
// The _4 and _8 forms return a 4- or 8-byte integer. The plain form returns 4 bytes, like _4.
int32_t e_size_4(const AD*, const int32_t* dim) FZ_ENTRY(_SIZE_4);
int64_t e_size_8(const AD*, const int32_t* dim) FZ_ENTRY(_SIZE_8);
// Array-valued entries take the result descriptor first and fill it. The argument descriptors are
// passed read-only.
void e_shape(AD* result, const AD* source) FZ_ENTRY(_SHAPE);
void e_lbound(AD* result, const AD* array) FZ_ENTRY(_LBOUND);
void e_ubound(AD* result, const AD* array) FZ_ENTRY(_UBOUND);
// The 0 forms return one bound for the dimension given by dim, which is passed by address like
// SIZE's.
int32_t e_lbound0(const AD*, const int32_t* dim) FZ_ENTRY(_LBOUND0);
int32_t e_lbound0_4(const AD*, const int32_t* dim) FZ_ENTRY(_LBOUND0_4);
int64_t e_lbound0_8(const AD*, const int32_t* dim) FZ_ENTRY(_LBOUND0_8);
int32_t e_ubound0(const AD*, const int32_t* dim) FZ_ENTRY(_UBOUND0);
int32_t e_ubound0_4(const AD*, const int32_t* dim) FZ_ENTRY(_UBOUND0_4);
int64_t e_ubound0_8(const AD*, const int32_t* dim) FZ_ENTRY(_UBOUND0_8);
// Only the descriptor is passed, with no dim argument.
int32_t e_allocated(const AD*) FZ_ENTRY(_ALLOCATED);
int32_t e_allocated_4(const AD*) FZ_ENTRY(_ALLOCATED_4);
int64_t e_allocated_8(const AD*) FZ_ENTRY(_ALLOCATED_8);

// TRANSFER and TRANSPOSE.
void e_transfer(AD* result, const AD* source, const AD* mold, const int32_t* size)
    FZ_ENTRY(_TRANSFER);
// The scalar TRANSFER forms return their value directly, typed by the entry: a 4-byte integer
// here.
int32_t e_transfer1_0_4(const AD* source, const AD* mold, const int32_t* size)
    FZ_ENTRY(_TRANSFER1_0_4);
int32_t e_transfer1_0(const AD* source, const AD* mold, const int32_t* size)
    FZ_ENTRY(_TRANSFER1_0);
// This form returns a double directly.
double e_transfer2_0(const AD* source, const AD* mold, const int32_t* size) FZ_ENTRY(_TRANSFER2_0);
// This form takes a slot pointer first and returns a pointer, in the same way as the D scalar
// reductions below.
void* e_transfer4_0(void* slot, const AD* source, const AD* mold, const int32_t* size)
    FZ_ENTRY(_TRANSFER4_0);
void e_trans(AD* result, const AD* source) FZ_ENTRY(_TRANS);

// Shifts.
void e_cshift(AD* result, const AD* array, const AD* shift, const int32_t* dim) FZ_ENTRY(_CSHIFT);
// The boundary is passed as a descriptor like shift, and dim by address.
void e_eoshift(AD* result, const AD* array, const AD* shift, const AD* boundary, const int32_t* dim)
    FZ_ENTRY(_EOSHIFT);

// Construction.
void e_pack(AD* result, const AD* array, const AD* mask, const AD* vector) FZ_ENTRY(_PACK);
// All three operands are descriptors, and the result descriptor comes first.
void e_unpack(AD* result, const AD* vector, const AD* mask, const AD* field) FZ_ENTRY(_UNPACK);
// Pad and order are descriptors after shape, in that argument order.
void e_reshape(AD* result, const AD* source, const AD* shape, const AD* pad, const AD* order)
    FZ_ENTRY(_RESHAPE);
// dim and ncopies are scalar integers passed by address, not descriptors.
void e_spread(AD* result, const AD* source, const int32_t* dim, const int32_t* ncopies)
    FZ_ENTRY(_SPREAD);

// Value reductions: array-result forms (result, source, dim, mask) and
// scalar-result forms (source, dim, mask); the D scalar forms take a hidden
// result slot first.
#define FZ_VAL_ENTRIES(NAME, name)                                                           \
  void e_##name##_j(AD*, const AD*, const int32_t*, const AD*) FZ_ENTRY(_##NAME##_J);       \
  void e_##name##_i(AD*, const AD*, const int32_t*, const AD*) FZ_ENTRY(_##NAME##_I);       \
  void e_##name##_s(AD*, const AD*, const int32_t*, const AD*) FZ_ENTRY(_##NAME##_S);       \
  void e_##name##_d(AD*, const AD*, const int32_t*, const AD*) FZ_ENTRY(_##NAME##_D);       \
  void e_##name##_i4(AD*, const AD*, const int32_t*, const AD*) FZ_ENTRY(_##NAME##_I4);     \
  void e_##name##_i2(AD*, const AD*, const int32_t*, const AD*) FZ_ENTRY(_##NAME##_I2);     \
  void e_##name##_i1(AD*, const AD*, const int32_t*, const AD*) FZ_ENTRY(_##NAME##_I1);     \
  void e_##name##_s4(AD*, const AD*, const int32_t*, const AD*) FZ_ENTRY(_##NAME##_S4);     \
  int64_t e_##name##0_j(const AD*, const int32_t*, const AD*) FZ_ENTRY(_##NAME##0_J);       \
  int64_t e_##name##0_i(const AD*, const int32_t*, const AD*) FZ_ENTRY(_##NAME##0_I);       \
  double e_##name##0_s(const AD*, const int32_t*, const AD*) FZ_ENTRY(_##NAME##0_S);        \
  void* e_##name##0_d(void*, const AD*, const int32_t*, const AD*) FZ_ENTRY(_##NAME##0_D);  \
  int32_t e_##name##0_i4(const AD*, const int32_t*, const AD*) FZ_ENTRY(_##NAME##0_I4);     \
  int32_t e_##name##0_i2(const AD*, const int32_t*, const AD*) FZ_ENTRY(_##NAME##0_I2);     \
  int32_t e_##name##0_i1(const AD*, const int32_t*, const AD*) FZ_ENTRY(_##NAME##0_I1);     \
  float e_##name##0_s4(const AD*, const int32_t*, const AD*) FZ_ENTRY(_##NAME##0_S4);
// Each use expands to 16 declarations: for each of eight suffixes, an array-result form and a 0
// scalar form. For example, e_maxval0_s4 binds to _MAXVAL0_S4 and returns float, while both _J and
// _I scalar forms return int64_t.
FZ_VAL_ENTRIES(MAXVAL, maxval)
FZ_VAL_ENTRIES(MINVAL, minval)
#undef FZ_VAL_ENTRIES

// Logical reductions.
#define FZ_LOG_ENTRIES(NAME, name)                                                 \
  void e_##name(AD*, const AD*, const int32_t*) FZ_ENTRY(_##NAME);                \
  void e_##name##_4(AD*, const AD*, const int32_t*) FZ_ENTRY(_##NAME##_4);        \
  void e_##name##_8(AD*, const AD*, const int32_t*) FZ_ENTRY(_##NAME##_8);        \
  int32_t e_##name##0(const AD*, const int32_t*) FZ_ENTRY(_##NAME##0);            \
  int32_t e_##name##0_4(const AD*, const int32_t*) FZ_ENTRY(_##NAME##0_4);        \
  int64_t e_##name##0_8(const AD*, const int32_t*) FZ_ENTRY(_##NAME##0_8);
FZ_LOG_ENTRIES(ALL, all)
FZ_LOG_ENTRIES(ANY, any)
FZ_LOG_ENTRIES(COUNT, count)
#undef FZ_LOG_ENTRIES
}
