/* The smallest program that calls the libraries: SUM and MAXVAL of an
 * INTEGER*4 array and one elemental. The README builds it against an
 * installed prefix; the test suite builds and runs it the same way. */
#include <f90/f90.h>

#include <stdio.h>

int main(void) {
  int32_t v[5] = {3, 1, 4, 1, 5};
  F90ArrayDescriptor d;
  int32_t sum, max;
  f90_desc_init(&d, v, F90_TYPE_INTEGER, 32, 1, 1); /* rank 1, storage present */
  f90_desc_dim(&d, 0, 1, 5, 1);                     /* v(1:5), contiguous */
  sum = _SUM0_I4(&d, NULL, NULL);
  max = _MAXVAL0_I4(&d, NULL, NULL);
  printf("SUM = %d, MAXVAL = %d, ISIGN(7, -2) = %d\n", (int)sum, (int)max,
         (int)_morvex_jisign(7, -2));
  return sum == 14 && max == 5 && _morvex_jisign(7, -2) == -7 ? 0 : 1;
}
