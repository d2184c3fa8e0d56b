/* Array descriptor, type word and character descriptor shared by compiled
 * code and the intrinsic library (i386 layout; every word is 32 bits).
 *
 * A descriptor of rank r occupies 6 + 3r words. Never copy one by value and
 * never read a dimension triple beyond its rank: callers may hand in only the
 * words their rank needs. */
#ifndef F90_DESCRIPTOR_H
#define F90_DESCRIPTOR_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define F90_MAX_RANK 7

/* One dimension: lower bound, extent, and stride in storage units.
 *
 * The storage unit of an array is the byte or the 32-bit word, fixed by its
 * element type:
 *   CHARACTER (type code 6)            bytes; elem_len bytes per element
 *   derived type in bytes (7)          bytes; elem_len / 8 per element
 *   derived type in words (8)          words; elem_len / 32 per element
 *   INTEGER, LOGICAL of 8 or 16 bits   bytes; 1 or 2 per element
 *   every other INTEGER, LOGICAL, REAL, COMPLEX (32 bits and more)
 *                                      words; int_len / 32 per element
 * The element with zero-based indices k0, k1 ... lies at
 *   base + (k0 * stride0 + k1 * stride1 + ...) * (1 or 4 bytes).
 * So an INTEGER*2 array with stride 2 is contiguous, and one with stride 1
 * overlaps its elements; a REAL*8 array with stride 2 is contiguous.
 * Strides may be negative or zero. */
typedef struct F90Dim {
  int32_t lower;
  int32_t extent;
  int32_t stride;
} F90Dim;

typedef struct F90ArrayDescriptor {
  void *base;          /* first element; for CHARACTER words 0-1 are a F90CharDescriptor */
  uint32_t elem_len;   /* element length in bits (bytes for CHARACTER) */
  uint32_t flags;      /* F90_FLAG_* fields, rank in bits 29-31 */
  uint32_t type_word;  /* F90_TW_* fields */
  void *alloc_base;    /* what the allocator returned, 0 if nothing */
  uint32_t alloc_size; /* size of that storage in bits */
  F90Dim dim[F90_MAX_RANK];
} F90ArrayDescriptor;

/* A character datum: address and length in bytes. */
typedef struct F90CharDescriptor {
  char *addr;
  uint32_t len;
} F90CharDescriptor;

/* flags word */
#define F90_FLAG_ASSOC 0x1u          /* storage present / caller supplies the result */
#define F90_FLAG_SPARE 0x2u          /* not interpreted */
#define F90_FLAG_OBJ_KIND_SHIFT 2
#define F90_FLAG_OBJ_KIND_MASK 0xCu
#define F90_FLAG_RANK_SHIFT 29

enum F90ObjKind { F90_OBJ_PLAIN = 0, F90_OBJ_POINTER = 1, F90_OBJ_ALLOCATABLE = 2 };

/* type word */
#define F90_TW_TYPE_CODE_MASK 0xFFu
#define F90_TW_TYPE_FLAG 0x100u
#define F90_TW_KIND_SEL_SHIFT 9
#define F90_TW_KIND_SEL_MASK 0xE00u
#define F90_TW_INT_LEN_SHIFT 12
#define F90_TW_INT_LEN_MASK 0xFFF000u
#define F90_TW_DECL_LEN_SHIFT 24

enum F90TypeCode {
  F90_TYPE_INTEGER = 2,
  F90_TYPE_REAL = 3,
  F90_TYPE_COMPLEX = 4,
  F90_TYPE_LOGICAL = 5,
  F90_TYPE_CHARACTER = 6,
  F90_TYPE_DERIVED_BYTES = 7,
  F90_TYPE_DERIVED_WORDS = 8
};

/* Builds a type word from its fields. */
static inline uint32_t f90_type_word(uint32_t type_code, uint32_t int_len_bits,
                                     uint32_t kind_sel, uint32_t decl_len) {
  return (type_code & 0xFFu) | ((kind_sel & 7u) << F90_TW_KIND_SEL_SHIFT) |
         ((int_len_bits & 0xFFFu) << F90_TW_INT_LEN_SHIFT) |
         ((decl_len & 0xFFu) << F90_TW_DECL_LEN_SHIFT);
}

/* Builds a flags word from its fields. */
static inline uint32_t f90_flags(uint32_t rank, uint32_t assoc, uint32_t obj_kind) {
  return (rank << F90_FLAG_RANK_SHIFT) | (assoc ? F90_FLAG_ASSOC : 0u) |
         ((obj_kind & 3u) << F90_FLAG_OBJ_KIND_SHIFT);
}

/* Words of a descriptor of the given rank. */
#define F90_DESCRIPTOR_WORDS(rank) (6 + 3 * (rank))

#if defined(__i386__)
#ifdef __cplusplus
static_assert(sizeof(void *) == 4, "i386 layout");
static_assert(sizeof(F90ArrayDescriptor) == 27 * 4, "27 words at rank 7");
static_assert(offsetof(F90ArrayDescriptor, elem_len) == 4, "word 1");
static_assert(offsetof(F90ArrayDescriptor, flags) == 8, "word 2");
static_assert(offsetof(F90ArrayDescriptor, type_word) == 12, "word 3");
static_assert(offsetof(F90ArrayDescriptor, alloc_base) == 16, "word 4");
static_assert(offsetof(F90ArrayDescriptor, alloc_size) == 20, "word 5");
static_assert(offsetof(F90ArrayDescriptor, dim) == 24, "word 6");
static_assert(sizeof(F90CharDescriptor) == 8, "two words");
#else
/* C99 has no _Static_assert: an array of negative size fails instead. */
typedef char f90_check_descriptor_words[sizeof(F90ArrayDescriptor) == 27 * 4 ? 1 : -1];
typedef char f90_check_descriptor_dim[offsetof(F90ArrayDescriptor, dim) == 24 ? 1 : -1];
typedef char f90_check_char_descriptor[sizeof(F90CharDescriptor) == 8 ? 1 : -1];
#endif
#endif

/* ---- Filling a descriptor by hand ---------------------------------------
 * docs/descriptors.md walks through these with worked examples. They write
 * only the words of the rank they are given, so they also serve a descriptor
 * that the caller declared with fewer than seven dimension triples. */

/* Storage units of one element (the unit its strides count): bytes for
 * CHARACTER (elem_len bytes), byte-laid derived types (elem_len / 8) and
 * 8- and 16-bit elements; 32-bit words for everything else. `elem_len` is
 * in bits, in bytes for CHARACTER, as in the descriptor. */
static inline uint32_t f90_elem_units(uint32_t type_code, uint32_t elem_len) {
  if (type_code == F90_TYPE_CHARACTER) return elem_len;
  if (type_code == F90_TYPE_DERIVED_BYTES) return elem_len / 8u;
  if (type_code == F90_TYPE_DERIVED_WORDS) return elem_len / 32u;
  return elem_len < 32u ? elem_len / 8u : elem_len / 32u;
}

/* Whether a storage unit of this element type is a byte (1) or a word (0). */
static inline int f90_units_are_bytes(uint32_t type_code, uint32_t elem_len) {
  return type_code == F90_TYPE_CHARACTER || type_code == F90_TYPE_DERIVED_BYTES ||
         (type_code != F90_TYPE_DERIVED_WORDS && elem_len < 32u);
}

/* Starts a plain (neither pointer nor allocatable) descriptor of `rank`
 * dimensions: base, element type and length (bits; bytes for CHARACTER,
 * whose base and elem_len are then the CharDescriptor of its first element),
 * the flags word, and the first `rank` dimension triples cleared. `present`
 * non-zero: the storage at `base` exists (an argument, or a result the caller
 * supplies in full, shape and strides included). Zero: a result that the
 * library lays out and allocates (base is then ignored; see the
 * result-descriptor contract beside F90ArrayDescriptor). Kinds are given by length: kind_sel and
 * decl_len are left 0. */
static inline void f90_desc_init(F90ArrayDescriptor *d, void *base, uint32_t type_code,
                                 uint32_t elem_len, uint32_t rank, int present) {
  uint32_t i;
  uint32_t int_len = type_code == F90_TYPE_CHARACTER ? 8u
                     : (type_code == F90_TYPE_DERIVED_BYTES ||
                        type_code == F90_TYPE_DERIVED_WORDS) ? 0u : elem_len;
  d->base = base;
  d->elem_len = elem_len;
  d->flags = f90_flags(rank, present != 0, F90_OBJ_PLAIN);
  d->type_word = f90_type_word(type_code, int_len, 0, 0);
  d->alloc_base = 0;
  d->alloc_size = 0;
  for (i = 0; i < rank && i < F90_MAX_RANK; ++i) {
    d->dim[i].lower = 0;
    d->dim[i].extent = 0;
    d->dim[i].stride = 0;
  }
}

/* Sets dimension i (0-based): lower bound, extent, and the step from one
 * element to the next along it counted in ELEMENTS of the descriptor's type
 * (negative to walk backwards, 0 to repeat one element), stored in storage
 * units. Call after f90_desc_init. */
static inline void f90_desc_dim(F90ArrayDescriptor *d, uint32_t i, int32_t lower, int32_t extent,
                                int32_t elem_step) {
  uint32_t units = f90_elem_units(d->type_word & F90_TW_TYPE_CODE_MASK, d->elem_len);
  d->dim[i].lower = lower;
  d->dim[i].extent = extent;
  d->dim[i].stride = elem_step * (int32_t)units;
}

/* Lays the descriptor's dimensions out contiguously, first index fastest,
 * lower bounds 1, from `extents` (one per dimension of its rank). */
static inline void f90_desc_contiguous(F90ArrayDescriptor *d, const int32_t *extents) {
  uint32_t i, rank = d->flags >> F90_FLAG_RANK_SHIFT;
  int32_t step = 1;
  for (i = 0; i < rank; ++i) {
    f90_desc_dim(d, i, 1, extents[i], step);
    step *= extents[i];
  }
}

/* Address of the element with 0-based indices index[0 .. rank-1] (each from
 * 0 to extent - 1, whatever the lower bounds), through the strides. */
static inline void *f90_desc_element(const F90ArrayDescriptor *d, const int32_t *index) {
  uint32_t i, rank = d->flags >> F90_FLAG_RANK_SHIFT;
  uint32_t code = d->type_word & F90_TW_TYPE_CODE_MASK;
  int32_t units = 0;
  for (i = 0; i < rank; ++i) units += index[i] * d->dim[i].stride;
  return (char *)d->base + (f90_units_are_bytes(code, d->elem_len) ? units : 4 * units);
}

#ifdef __cplusplus
}
#endif
#endif
