/* Message numbers and levels passed to the companion runtime's _lerror:
 * every number the libraries report, with its condition. */
#ifndef F90_MESSAGES_H
#define F90_MESSAGES_H

enum F90MessageLevel {
  F90_ERR_LEVEL_IEEE = 0,      /* reported, execution goes on */
  F90_ERR_LEVEL_INTRINSIC = 4  /* argument and allocation errors of the intrinsics */
};

enum F90Message {
  F90_ERR_ALLOC_FAILED = 1205,           /* the allocator returned null for a result */
  F90_ERR_RESULT_ALLOCATED = 1220,       /* a character result already has storage */
  F90_ERR_UNSUPPORTED_TYPE = 1223,       /* element type or code outside a routine's table */
  F90_ERR_DIM_RANGE = 1405,              /* DIM outside 1..rank (SPREAD: 1..rank + 1) */
  F90_ERR_MATMUL_RANK = 1406,            /* MATMUL operand ranks not (1,2), (2,1) or (2,2) */
  F90_ERR_MATMUL_SHAPE = 1407,           /* MATMUL extents do not conform */
  F90_ERR_RESHAPE_SOURCE_SHORT = 1408,   /* RESHAPE SOURCE too small and no non-empty PAD */
  F90_ERR_RESHAPE_NEGATIVE_SHAPE = 1409, /* RESHAPE SHAPE element negative */
  F90_ERR_NOT_PRESENT = 1410,            /* pointer or allocatable argument without storage */
  F90_ERR_REPEAT_NEGATIVE = 1414,        /* REPEAT NCOPIES negative */
  F90_ERR_NEAREST_ZERO = 1415,           /* NEAREST with S zero */
  F90_ERR_RESHAPE_ORDER = 1417,          /* RESHAPE ORDER out of range or not a permutation */
  F90_ERR_TRANSFER_ZERO_MOLD = 1418,     /* TRANSFER MOLD of zero-length elements, SIZE absent */
  F90_ERR_RESHAPE_EMPTY_SHAPE = 1419,    /* RESHAPE SHAPE of size zero */
  F90_ERR_UNPACK_VECTOR_SHORT = 1420,    /* UNPACK MASK has more true elements than VECTOR has */
  F90_ERR_IEEE_CONFLICT = 5000,          /* level 0: IEEE arguments differ in size or conflict */
  F90_ERR_IEEE_UNDERFLOW_MODE = 5001     /* level 0: the underflow mode cannot be read or set */
};

#endif
