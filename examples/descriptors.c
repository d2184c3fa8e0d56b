/* Array descriptors built by hand for three calls, as docs/descriptors.md
 * explains them: a REAL*8 section with a negative stride, a result that the
 * library lays out and allocates, and MAXLOC with DIM and MASK. Prints what
 * the library answers and exits 0 only when every answer is the expected
 * one (the test suite runs it). */
#include <f90/f90.h>

#include <stdio.h>
#include <stdlib.h>

static int failures = 0;

static void expect(int ok, const char *what) {
  if (!ok) {
    printf("FAILED: %s\n", what);
    ++failures;
  }
}

/* A(3, 4) of REAL*8 with A(i, j) = 10 i + j, stored as Fortran stores it:
 * column by column, so A(i, j) is a[j - 1][i - 1]. */
static double a[4][3];

static void section_with_negative_stride(F90ArrayDescriptor *s) {
  /* The section A(3:1:-1, 1:4:2): rows 3, 2, 1 of columns 1 and 3. */
  f90_desc_init(s, &a[0][2], F90_TYPE_REAL, 64, 2, 1); /* base: A(3, 1) */
  f90_desc_dim(s, 0, 1, 3, -1);                        /* up the column */
  f90_desc_dim(s, 1, 1, 2, 6);                         /* every other column */
}

static void example_section(void) {
  F90ArrayDescriptor s;
  long double sum;
  section_with_negative_stride(&s);
  sum = _SUM0_S(&s, NULL, NULL);
  printf("SUM(A(3:1:-1, 1:4:2)) = %.1Lf\n", sum);
  expect(s.dim[0].stride == -2 && s.dim[1].stride == 12, "REAL*8 strides count 32-bit words");
  expect(sum == 31 + 21 + 11 + 33 + 23 + 13, "SUM of the section");
}

static void example_unallocated_result(void) {
  F90ArrayDescriptor s, r;
  int32_t dim = 1;
  double *sums;
  section_with_negative_stride(&s);
  /* SUM(section, DIM=1): a rank-1 REAL*8 result without storage. */
  f90_desc_init(&r, NULL, F90_TYPE_REAL, 64, 1, 0);
  _SUM_S(&r, &s, &dim, NULL);
  /* The library has laid it out (lower 1, extent 2, stride 2 words) and
   * allocated it with _F90ALLOC; the block is ours to free. */
  sums = (double *)r.base;
  printf("SUM(section, DIM=1) = [%.1f, %.1f]\n", sums[0], sums[1]);
  expect((r.flags & F90_FLAG_ASSOC) != 0 && r.alloc_base == r.base && r.alloc_size == 16 * 8,
         "the result is marked present and owns 16 bytes");
  expect(r.dim[0].lower == 1 && r.dim[0].extent == 2 && r.dim[0].stride == 2, "result shape");
  expect(sums[0] == 31 + 21 + 11 && sums[1] == 33 + 23 + 13, "SUM along DIM 1");
  free(r.alloc_base);
}

static void example_maxloc_dim_mask(void) {
  /* B(2, 3) of INTEGER*4 and MASK(2, 3) of LOGICAL*4, column by column:
   *   B = | 5  9  9 |   MASK = | T  F  T |
   *       | 8  1  7 |          | F  F  F |
   * MAXLOC(B, DIM=2, MASK=MASK) = [3, 0]: row 1 skips the masked 9 and
   * finds the other; row 2 has no true element. */
  int32_t b[6] = {5, 8, 9, 1, 9, 7};
  int32_t mask[6] = {1, 0, 0, 0, 1, 0};
  int32_t extents[2] = {2, 3};
  int32_t dim_value = 2;
  int32_t loc[2] = {-1, -1};
  F90ArrayDescriptor source, m, dim, r;
  f90_desc_init(&source, b, F90_TYPE_INTEGER, 32, 2, 1);
  f90_desc_contiguous(&source, extents);
  f90_desc_init(&m, mask, F90_TYPE_LOGICAL, 32, 2, 1);
  f90_desc_contiguous(&m, extents);
  /* MAXLOC takes DIM as a rank-0 INTEGER descriptor, not as an address. */
  f90_desc_init(&dim, &dim_value, F90_TYPE_INTEGER, 32, 0, 1);
  /* The result in our own storage: INTEGER*4 locations, one per row. */
  f90_desc_init(&r, loc, F90_TYPE_INTEGER, 32, 1, 1);
  f90_desc_dim(&r, 0, 1, 2, 1);
  _MAXLOC__I4(&r, &source, &dim, &m);
  printf("MAXLOC(B, DIM=2, MASK=MASK) = [%d, %d]\n", (int)loc[0], (int)loc[1]);
  expect(loc[0] == 3 && loc[1] == 0, "masked MAXLOC along DIM 2");
}

static void example_element_address(void) {
  /* f90_desc_element finds an element through the strides: index (0, 1) of
   * the section is A(3, 3). */
  F90ArrayDescriptor s;
  int32_t index[2] = {0, 1};
  section_with_negative_stride(&s);
  expect(*(const double *)f90_desc_element(&s, index) == 33, "element (1, 2) of the section");
}

int main(void) {
  int i, j;
  for (j = 0; j < 4; ++j)
    for (i = 0; i < 3; ++i) a[j][i] = 10 * (i + 1) + (j + 1);
  example_section();
  example_unallocated_result();
  example_maxloc_dim_mask();
  example_element_address();
  if (failures == 0) printf("descriptors: every answer as expected\n");
  return failures == 0 ? 0 : 1;
}
