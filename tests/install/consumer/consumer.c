/* A program built against an installed prefix, as a compiler's user builds
 * one: it includes only the installed headers and links the whole runtime.
 * It installs its own error handler by defining _lerror (the program's
 * definition comes first in the load order, so every library calls it), and
 * exits 0 only when every check holds. Compiled as C99 and as C++. */
#include <f90/f90.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int32_t last_level = -1, last_number = -1, reports = 0;

void _lerror(int32_t level, int32_t number) {
  last_level = level;
  last_number = number;
  ++reports;
}

static int failures = 0;

static void check(int ok, const char *what) {
  if (!ok) {
    printf("FAILED: %s\n", what);
    ++failures;
  }
}

int main(void) {
  /* libf90rt: the allocator and the x87 control word. */
  void *block = _F90ALLOC(24, 0);
  int32_t cw = _morvex_getCW();
  check(block != NULL && ((uintptr_t)block & 7u) == 0, "_F90ALLOC returns 8-aligned storage");
  free(block);
  check((cw & 0x3f) == 0x3f, "exceptions masked in the initial control word");

  /* libf90elem, REAL*16 through the hidden result pointer: (1 + 2^-60) +
   * (1 + 2^-60) is exactly 2 + 2^-59, and the callee returns the slot. */
  {
    const double two_to_60 = 1152921504606846976.0;
    F90DoubleDouble a = {1.0, 1.0 / two_to_60}, sum = {0.0, 0.0};
    F90DoubleDouble *back = _morvex_qadd(&sum, a, a);
    check(back == &sum && sum.hi == 2.0 && sum.lo == 2.0 / two_to_60, "_morvex_qadd");
  }
  /* INTEGER*2 results come back sign-extended to 32 bits. */
  {
    int16_t five = 5, minus_seven = -7;
    check(_morvex_I_iisign(&five, &minus_seven) == -5, "_morvex_I_iisign");
    check(_morvex_iiabs(-32768) == -32768, "_morvex_iiabs wraps to -32768");
  }
  /* libf90intr: MAXVAL of an INTEGER*2 array whose stride counts bytes (a
   * 16-bit element's storage unit), skipping every other element. */
  {
    int16_t data[6] = {3, 100, -2, 100, 9, 100};
    F90ArrayDescriptor d;
    memset(&d, 0, sizeof d);
    d.base = data;
    d.elem_len = 16;
    d.flags = f90_flags(1, 1, F90_OBJ_PLAIN);
    d.type_word = f90_type_word(F90_TYPE_INTEGER, 16, 0, 0);
    d.dim[0].lower = 1;
    d.dim[0].extent = 3;
    d.dim[0].stride = 4; /* bytes: every other INTEGER*2 */
    check(_MAXVAL0_I2(&d, NULL, NULL) == 9, "_MAXVAL0_I2 with a byte stride");
    /* A DIM out of range goes to this program's _lerror. */
    {
      int32_t dim = 2;
      _SIZE(&d, &dim);
      check(reports == 1 && last_level == F90_ERR_LEVEL_INTRINSIC && last_number == F90_ERR_DIM_RANGE,
            "_SIZE reports DIM 2 of a rank-1 array through the program's _lerror");
    }
  }
  {
    char version[32];
    snprintf(version, sizeof version, "%d.%d.%d", F90_VERSION_MAJOR, F90_VERSION_MINOR,
             F90_VERSION_PATCH);
    check(strcmp(version, F90_VERSION_STRING) == 0, "F90_VERSION_STRING matches the numbers");
    check(F90_VERSION == F90_VERSION_MAJOR * 10000 + F90_VERSION_MINOR * 100 + F90_VERSION_PATCH,
          "F90_VERSION");
  }
  if (failures == 0) printf("consumer: all checks passed (version %s)\n", F90_VERSION_STRING);
  return failures == 0 ? 0 : 1;
}
