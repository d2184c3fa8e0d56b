// The character intrinsics of libf90intr: LEN_TRIM, SCAN, VERIFY, REPEAT,
// TRIM, the character-argument converter, and the _F90_ wrappers that take
// the lengths last (and hand STOP and PAUSE to the companion runtime).
#pragma once

#include <cstdint>

#include "common/descriptor.h"

// The unsuffixed and _4 forms return int32_t and the _8 form returns int64_t; all three take the
// string's length as an int32_t count right after the pointer.
F90_API int32_t len_trim(const char* s, int32_t len) F90_SYMBOL(_LEN_TRIM_);
F90_API int32_t len_trim_4(const char* s, int32_t len) F90_SYMBOL(_LEN_TRIM_4_);
F90_API int64_t len_trim_8(const char* s, int32_t len) F90_SYMBOL(_LEN_TRIM_8_);
// These wrappers keep the same argument order as the forms above, because LEN_TRIM has only one
// length and it is already last.
F90_API int32_t f90_len_trim(const char* s, int32_t len) F90_SYMBOL(_F90_LEN_TRIM_);
F90_API int32_t f90_len_trim_4(const char* s, int32_t len) F90_SYMBOL(_F90_LEN_TRIM_4_);
F90_API int64_t f90_len_trim_8(const char* s, int32_t len) F90_SYMBOL(_F90_LEN_TRIM_8_);

// SCAN takes each length right after its own string, with BACK by pointer last; the _F90_ forms
// below reorder to strings, then BACK, then both lengths.
F90_API int32_t scan(const char* s, int32_t len, const char* set, int32_t setlen,
                     const int32_t* back) F90_SYMBOL(_SCAN);
F90_API int32_t scan_4(const char* s, int32_t len, const char* set, int32_t setlen,
                       const int32_t* back) F90_SYMBOL(_SCAN_4);
F90_API int64_t scan_8(const char* s, int32_t len, const char* set, int32_t setlen,
                       const int32_t* back) F90_SYMBOL(_SCAN_8);
F90_API int32_t f90_scan(const char* s, const char* set, const int32_t* back, int32_t len,
                         int32_t setlen) F90_SYMBOL(_F90_SCAN);
F90_API int32_t f90_scan_4(const char* s, const char* set, const int32_t* back, int32_t len,
                           int32_t setlen) F90_SYMBOL(_F90_SCAN_4);
F90_API int64_t f90_scan_8(const char* s, const char* set, const int32_t* back, int32_t len,
                           int32_t setlen) F90_SYMBOL(_F90_SCAN_8);

F90_API int32_t verify(const char* s, int32_t len, const char* set, int32_t setlen,
                       const int32_t* back) F90_SYMBOL(_VERIFY);
F90_API int32_t verify_4(const char* s, int32_t len, const char* set, int32_t setlen,
                         const int32_t* back) F90_SYMBOL(_VERIFY_4);
// Unlike every other SCAN and VERIFY form here, this _8 VERIFY takes both lengths as int64_t, so
// callers with 32-bit lengths rely on the prototype to widen them.
F90_API int64_t verify_8(const char* s, int64_t len, const char* set, int64_t setlen,
                         const int32_t* back) F90_SYMBOL(_VERIFY_8);
F90_API int32_t f90_verify(const char* s, const char* set, const int32_t* back, int32_t len,
                           int32_t setlen) F90_SYMBOL(_F90_VERIFY);
F90_API int32_t f90_verify_4(const char* s, const char* set, const int32_t* back, int32_t len,
                             int32_t setlen) F90_SYMBOL(_F90_VERIFY_4);
F90_API int64_t f90_verify_8(const char* s, const char* set, const int32_t* back, int32_t len,
                             int32_t setlen) F90_SYMBOL(_F90_VERIFY_8);

// REPEAT writes its character result through the result descriptor instead of returning it, and
// NCOPIES arrives by pointer.
F90_API void repeat(F90ArrayDescriptor* result, const char* s, int32_t len, const int32_t* ncopies)
    F90_SYMBOL(_REPEAT);
F90_API void f90_repeat(F90ArrayDescriptor* result, const char* s, const int32_t* ncopies,
                        int32_t len) F90_SYMBOL(_F90_REPEAT);
// TRIM, like REPEAT, fills the result descriptor rather than returning a value.
F90_API void trim(F90ArrayDescriptor* result, const char* s, int32_t len) F90_SYMBOL(_TRIM);
// The result receives fresh storage holding len bytes plus a NUL, with a negative len counted as
// 0. An already associated result reports 1220 and is replaced, and a failed allocation reports
// 1205 and leaves the result empty.
F90_API void character_argument(F90ArrayDescriptor* result, const char* s, int32_t len)
    F90_SYMBOL(__mx_CARG_S);

// Each takes its text as a pointer and an int32_t length, the same pair the character intrinsics
// use.
F90_API void f90_stop(const char* code, int32_t len) F90_SYMBOL(_F90_STOP);
F90_API void f90_pause(const char* message, int32_t len) F90_SYMBOL(_F90_PAUSE);
