// The element kinds of the GEMM and GEMV kernels whose arithmetic runs in
// the x87 unit or in integer registers (kinds in the sense of
// matrix/kernel.h).
//
// Real and complex (x87): elements are loaded exactly (integers by an
// integer load after sign extension); products and sums run at the
// precision and in the rounding mode of the caller's control word. The
// running value is an x87 register value (long double): the inner-product
// order rounds it once, at the store; the column order at every store. A
// multiplier passes the column order's test when it compares ordered and
// unequal with zero: +-0 and NaN are skipped, +-Inf is used; a complex
// multiplier passes when either part does. Each term is one x87 product
// added to the running value, s + a.b; the column order's b.a + c is the
// same operation (both are commutative, NaN propagation included).
//
// Integer: 32-bit two's-complement products and sums that wrap (64-bit for
// INTEGER*8, each product the low 64 bits of the two's-complement product,
// the bits _morvex_lmul returns), stored cut to C's width; a multiplier is
// skipped exactly when it is 0.
//
// Logical: raw bit patterns; C(i,j) is the OR of A(i,l) over every l whose
// B(l,j) has a nonzero bit at B's width (the low word only for LOGICAL*8).
// With a LOGICAL*8 A and C the low words are ORed, A's high word is never
// read and C's high word is 0.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/element_arith.h"
#include "matrix/kernel.h"
#include "x87.h"

namespace f90::matrix {

// An element of a real or integer kind as an exact x87 value: INTEGER*1
// and INTEGER*2 sign-extended to 32 bits first.
template <class V>
inline long double x87_value(V v) {
  if constexpr (std::is_integral_v<V>)
    return static_cast<long double>(int32_t{v});
  else
    return static_cast<long double>(v);
}

// Stores an x87 value at p rounded to T (REAL*4 or REAL*8) by the store
// instruction itself, in the caller's rounding mode: the stored bits are
// the only form of the value the compiler sees afterwards.
template <class T>
inline void store_rounded(uintptr_t p, long double v) {
  T* q = reinterpret_cast<T*>(p);
  if constexpr (sizeof(T) == 8)
    __asm__("fstpl %0" : "=m"(*q) : "t"(v) : "st");
  else
    __asm__("fstps %0" : "=m"(*q) : "t"(v) : "st");
}

// Runs the register loop LOOP(LDA, MULB) with its OPERANDS, LDA the x87
// load of A's kind TA (fldl, flds, fildl, filds) and MULB the multiply by
// an element of B's kind TB in memory (fmull, fmuls).
#define F90_X87_BY_KINDS(LOOP, OPERANDS)                                               \
  do {                                                                                 \
    constexpr bool b8 = sizeof(TB) == 8;                                               \
    if constexpr (std::is_same_v<TA, double>) {                                        \
      if constexpr (b8) __asm__ volatile(LOOP("fldl", "fmull") OPERANDS);              \
      else __asm__ volatile(LOOP("fldl", "fmuls") OPERANDS);                           \
    } else if constexpr (std::is_same_v<TA, float>) {                                  \
      if constexpr (b8) __asm__ volatile(LOOP("flds", "fmull") OPERANDS);              \
      else __asm__ volatile(LOOP("flds", "fmuls") OPERANDS);                           \
    } else if constexpr (std::is_same_v<TA, int32_t>) {                                \
      if constexpr (b8) __asm__ volatile(LOOP("fildl", "fmull") OPERANDS);             \
      else __asm__ volatile(LOOP("fildl", "fmuls") OPERANDS);                          \
    } else {                                                                           \
      static_assert(std::is_same_v<TA, int16_t>);                                      \
      if constexpr (b8) __asm__ volatile(LOOP("filds", "fmull") OPERANDS);             \
      else __asm__ volatile(LOOP("filds", "fmuls") OPERANDS);                          \
    }                                                                                  \
  } while (0)

// The running values of a 2 x 2 tile of C over k = 1..K (K >= 1), each
// started from +0 and taking s + A(i,k).B(k,j) term by term, held in four
// x87 registers: the instructions a compiler would emit for the plain
// loop, without its spills of the running values to memory between terms.
// LDA loads an A element (flds, fldl, fildl, filds), MULB multiplies by a
// B element in memory (fmuls, fmull). out: s00, s10, s01, s11.
#define F90_TILE22_LOOP(LDA, MULB)                                                           \
  "fldz\n\tfldz\n\tfldz\n\tfldz\n"                                                       \
  "1:\n\t" LDA " (%[pa])\n\t" MULB " (%[pb])\n\tfaddp %%st, %%st(1)\n\t"                     \
  LDA " (%[pa],%[da])\n\t" MULB " (%[pb])\n\tfaddp %%st, %%st(2)\n\t"                       \
  LDA " (%[pa])\n\t" MULB " (%[pb],%[db])\n\tfaddp %%st, %%st(3)\n\t"                       \
  LDA " (%[pa],%[da])\n\t" MULB " (%[pb],%[db])\n\tfaddp %%st, %%st(4)\n\t"                 \
  "addl %[ak], %[pa]\n\taddl %[bk], %[pb]\n\tdecl %[k]\n\tjnz 1b\n\t"                        \
  "fstpt %[s0]\n\tfstpt %[s1]\n\tfstpt %[s2]\n\tfstpt %[s3]"

template <class TA, class TB>
inline void x87_tile22(uintptr_t pa, uintptr_t da, uintptr_t ak, uintptr_t pb, uintptr_t db,
                       uintptr_t bk, int32_t k, long double out[4]) {
#define F90_TILE22_OPERANDS                                                                 \
  : [pa] "+r"(pa), [pb] "+r"(pb), [k] "+rm"(k), [s0] "=m"(out[0]), [s1] "=m"(out[1]),      \
    [s2] "=m"(out[2]), [s3] "=m"(out[3])                                                    \
  : [da] "r"(da), [db] "r"(db), [ak] "rm"(ak), [bk] "rm"(bk)                               \
  : "cc", "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"
  F90_X87_BY_KINDS(F90_TILE22_LOOP, F90_TILE22_OPERANDS);
#undef F90_TILE22_OPERANDS
}
#undef F90_TILE22_LOOP

// The column order's run of one term over len elements of C (len >= 1):
// C(i) = b.A(i) + C(i), rounded to C's kind by its store, i = 0 .. len-1,
// b held in st(1) under each loaded A element: A's element loaded,
// multiplied by b in its register, C's element added from memory, the
// rounding store: the operations the plain loop gives each element, and no
// more (no register copy of b, which would take a slot of the multiply or
// add port every term). Four elements a step when both runs are
// contiguous. LDA/ADDC/STC: fldl/faddl/fstpl (REAL*8), the s-forms for
// REAL*4.
#define F90_COLUMN_RUN(LDA, ADDC, STC, SIZE)                                             \
  "testl %[n4], %[n4]\n\tjz 2f\n"                                                        \
  "1:\n\t"                                                                               \
  LDA " (%[pa])\n\t" "fmul %%st(1), %%st\n\t" ADDC " (%[pc])\n\t" STC " (%[pc])\n\t"              \
  LDA " " SIZE "(%[pa])\n\t" "fmul %%st(1), %%st\n\t" ADDC " " SIZE "(%[pc])\n\t" STC " " SIZE        \
  "(%[pc])\n\t"                                                                         \
  LDA " 2*" SIZE "(%[pa])\n\t" "fmul %%st(1), %%st\n\t" ADDC " 2*" SIZE "(%[pc])\n\t" STC            \
  " 2*" SIZE "(%[pc])\n\t"                                                              \
  LDA " 3*" SIZE "(%[pa])\n\t" "fmul %%st(1), %%st\n\t" ADDC " 3*" SIZE "(%[pc])\n\t" STC            \
  " 3*" SIZE "(%[pc])\n\t"                                                              \
  "addl $4*" SIZE ", %[pa]\n\taddl $4*" SIZE ", %[pc]\n\tdecl %[n4]\n\tjnz 1b\n"            \
  "2:\n\t"                                                                               \
  "testl %[n], %[n]\n\tjz 4f\n"                                                          \
  "3:\n\t"                                                                               \
  LDA " (%[pa])\n\t" "fmul %%st(1), %%st\n\t" ADDC " (%[pc])\n\t" STC " (%[pc])\n\t"              \
  "addl %[ai], %[pa]\n\taddl %[ci], %[pc]\n\tdecl %[n]\n\tjnz 3b\n"                      \
  "4:"

template <class T>
inline void x87_column_run(uintptr_t pc, uintptr_t ci, uintptr_t pa, uintptr_t ai, int32_t len,
                           long double b) {
  // Groups of four when both runs are contiguous; the rest one by one.
  int32_t n4 = ci == sizeof(T) && ai == sizeof(T) ? len / 4 : 0;
  int32_t n = len - 4 * n4;
#define F90_COLUMN_RUN_OPERANDS                                                          \
  : [pa] "+r"(pa), [pc] "+r"(pc), [n4] "+r"(n4), [n] "+r"(n)                             \
  : [ai] "rm"(ai), [ci] "rm"(ci), "t"(b)                                                  \
  : "cc", "memory"
  if constexpr (sizeof(T) == 8)
    __asm__ volatile(F90_COLUMN_RUN("fldl", "faddl", "fstpl", "8") F90_COLUMN_RUN_OPERANDS);
  else
    __asm__ volatile(F90_COLUMN_RUN("flds", "fadds", "fstps", "4") F90_COLUMN_RUN_OPERANDS);
#undef F90_COLUMN_RUN_OPERANDS
}
#undef F90_COLUMN_RUN

// The running values of a 1 x 7 tile of C over k = 1..K (K >= 1): row i
// of A against seven columns of B, each value started from +0 and taking
// s + A(i,k).B(k,j) term by term in its own x87 register. Seven independent
// sums keep a multiply and an add in flight every cycle, where the 2 x 2
// tile's four wait on the add's latency (bench/matmul_bench.cpp:
// BM_SGEMMX/inner_x87, 0.52 -> 0.85 of the x87 limit in L1). The seven B
// columns are pb + q db, q = 0..6, addressed from pb, pb + 3 db and
// pb + 6 db. out: s(j) .. s(j+6).
#define F90_TILE17_STEP(LDA, MULB, BAT, ACC) \
  LDA " (%[pa])\n\t" MULB " " BAT "\n\tfaddp %%st, %%st(" ACC ")\n\t"
#define F90_TILE17_LOOP(LDA, MULB)                                                            \
  "fldz\n\tfldz\n\tfldz\n\tfldz\n\tfldz\n\tfldz\n\tfldz\n"                                  \
  "1:\n\t" F90_TILE17_STEP(LDA, MULB, "(%[pb])", "1")                                       \
  F90_TILE17_STEP(LDA, MULB, "(%[pb],%[db])", "2")                                          \
  F90_TILE17_STEP(LDA, MULB, "(%[pb],%[db],2)", "3")                                        \
  F90_TILE17_STEP(LDA, MULB, "(%[pb3])", "4")                                               \
  F90_TILE17_STEP(LDA, MULB, "(%[pb3],%[db])", "5")                                         \
  F90_TILE17_STEP(LDA, MULB, "(%[pb3],%[db],2)", "6")                                       \
  F90_TILE17_STEP(LDA, MULB, "(%[pb6])", "7")                                               \
  "addl %[ak], %[pa]\n\taddl %[bk], %[pb]\n\taddl %[bk], %[pb3]\n\taddl %[bk], %[pb6]\n\t"    \
  "decl %[k]\n\tjnz 1b\n\t"                                                                  \
  "fstpt %[s0]\n\tfstpt %[s1]\n\tfstpt %[s2]\n\tfstpt %[s3]\n\tfstpt %[s4]\n\tfstpt %[s5]\n\t"  \
  "fstpt %[s6]"

template <class TA, class TB>
inline void x87_tile17(uintptr_t pa, uintptr_t ak, uintptr_t pb, uintptr_t db, uintptr_t bk,
                       int32_t k, long double out[7]) {
#if defined(__clang__)
  // clang cannot give the register loop below its five address registers
  // beside the sanitizers' (the fuzz build): the same loads, products and
  // sums in long double, which the x87 rounds the same way term by term.
  long double s[7] = {0.0L, 0.0L, 0.0L, 0.0L, 0.0L, 0.0L, 0.0L};
  for (; k > 0; --k, pa += ak, pb += bk) {
    TA a;
    std::memcpy(&a, reinterpret_cast<const void*>(pa), sizeof a);
    for (int q = 0; q < 7; ++q) {
      TB b;
      std::memcpy(&b, reinterpret_cast<const void*>(pb + q * db), sizeof b);
      s[q] = s[q] + static_cast<long double>(a) * static_cast<long double>(b);
    }
  }
  for (int q = 0; q < 7; ++q) out[q] = s[q];
#else
  uintptr_t pb3 = pb + 3 * db, pb6 = pb + 6 * db;
#define F90_TILE17_OPERANDS                                                                 \
  : [pa] "+r"(pa), [pb] "+r"(pb), [pb3] "+r"(pb3), [pb6] "+r"(pb6), [k] "+rm"(k),          \
    [s0] "=m"(out[0]), [s1] "=m"(out[1]), [s2] "=m"(out[2]), [s3] "=m"(out[3]),             \
    [s4] "=m"(out[4]), [s5] "=m"(out[5]), [s6] "=m"(out[6])                                 \
  : [db] "r"(db), [ak] "rm"(ak), [bk] "rm"(bk)                                              \
  : "cc", "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"
  F90_X87_BY_KINDS(F90_TILE17_LOOP, F90_TILE17_OPERANDS);
#undef F90_TILE17_OPERANDS
#endif
}
#undef F90_TILE17_LOOP
#undef F90_TILE17_STEP
#undef F90_X87_BY_KINDS

// Real A (REAL*4/8 or INTEGER*1/2/4), REAL*4/8 B; C has B's kind.
template <class TA, class TB>
struct RealKind {
  using A = TA;
  using B = TB;
  using C = TB;
  using Acc = long double;
  using Factor = long double;
  static constexpr int32_t kSa = sizeof(A), kSb = sizeof(B);

  static Acc zero() { return 0.0L; }
  static Acc load(const C& c) { return c; }
  static C store(const Acc& s) { return x87::round_to<C>(s); }
  static void put(uintptr_t p, const Acc& s) { store_rounded<C>(p, s); }
  static bool passes(const B& b) { return x87_nonzero(b); }
  static Factor factor(const B& b) { return b; }
  static void term(Acc& s, const A& a, const Factor& b) { s = s + x87_value(a) * b; }
  // INTEGER*1 has no x87 load: it takes the plain loop.
  static constexpr bool kTile22 = !std::is_same_v<A, int8_t>;
  static void tile22(uintptr_t pa, uintptr_t da, uintptr_t ak, uintptr_t pb, uintptr_t db,
                     uintptr_t bk, int32_t k, Acc out[4]) requires kTile22 {
    x87_tile22<A, B>(pa, da, ak, pb, db, bk, k, out);
  }
  static void tile17(uintptr_t pa, uintptr_t ak, uintptr_t pb, uintptr_t db, uintptr_t bk,
                     int32_t k, Acc out[7]) requires kTile22 {
    x87_tile17<A, B>(pa, ak, pb, db, bk, k, out);
  }
  // A and C of one real kind: the column order's register loop.
  static void run(uintptr_t pc, uintptr_t ci, uintptr_t pa, uintptr_t ai, int32_t len,
                  const Factor& b) requires std::is_same_v<A, C> {
    x87_column_run<C>(pc, ci, pa, ai, len, b);
  }
};

// COMPLEX*8 and COMPLEX*16 (T the part's type), no conjugation: the real
// part gains ar.br - ai.bi, the imaginary part ar.bi + ai.br.
template <class T>
struct ComplexKind {
  struct Pair {
    T re, im;
  };
  struct Value {
    long double re, im;
  };
  using A = Pair;
  using B = Pair;
  using C = Pair;
  using Acc = Value;
  using Factor = Value;
  static constexpr int32_t kSa = sizeof(Pair), kSb = sizeof(Pair);

  static Acc zero() { return {0.0L, 0.0L}; }
  static Acc load(const C& c) { return {c.re, c.im}; }
  static C store(const Acc& s) { return {x87::round_to<T>(s.re), x87::round_to<T>(s.im)}; }
  static void put(uintptr_t p, const Acc& s) {
    store_rounded<T>(p, s.re);
    store_rounded<T>(p + sizeof(T), s.im);
  }
  static bool passes(const B& b) { return x87_nonzero(b.re) || x87_nonzero(b.im); }
  static Factor factor(const B& b) { return {b.re, b.im}; }
  static void term(Acc& s, const A& a, const Factor& b) {
    const long double ar = a.re, ai = a.im;
    s.re = s.re + (ar * b.re - ai * b.im);
    s.im = s.im + (ar * b.im + ai * b.re);
  }
};

// A complex element is read part by part (each part straight into the x87
// unit), not as one 8- or 16-byte block, which would go through integer
// registers and stall the part loads behind it.
template <>
inline ComplexKind<double>::Pair load_elem<ComplexKind<double>::Pair>(uintptr_t p) {
  return {load_elem<double>(p), load_elem<double>(p + 8)};
}
template <>
inline ComplexKind<float>::Pair load_elem<ComplexKind<float>::Pair>(uintptr_t p) {
  return {load_elem<float>(p), load_elem<float>(p + 4)};
}

// INTEGER*1/2/4 A and B (C has A's kind, the wider one): 32-bit wrapping.
template <class TA, class TB>
struct IntegerKind {
  using A = TA;
  using B = TB;
  using C = TA;
  using Acc = uint32_t;
  using Factor = uint32_t;
  static constexpr int32_t kSa = sizeof(A), kSb = sizeof(B);

  static Acc zero() { return 0; }
  static Acc load(const C& c) { return static_cast<uint32_t>(int32_t{c}); }
  static C store(const Acc& s) { return static_cast<C>(s); }
  static bool passes(const B& b) { return b != 0; }
  static Factor factor(const B& b) { return static_cast<uint32_t>(int32_t{b}); }
  static void term(Acc& s, const A& a, const Factor& b) { s += static_cast<uint32_t>(int32_t{a}) * b; }
};

// INTEGER*8 A, INTEGER*8/4/2/1 B sign-extended to 64 bits; sums modulo 2^64.
template <class TB>
struct Integer8Kind {
  using A = int64_t;
  using B = TB;
  using C = int64_t;
  using Acc = uint64_t;
  using Factor = uint64_t;
  static constexpr int32_t kSa = 8, kSb = sizeof(B);

  static Acc zero() { return 0; }
  static Acc load(const C& c) { return static_cast<uint64_t>(c); }
  static C store(const Acc& s) { return static_cast<int64_t>(s); }
  static bool passes(const B& b) { return b != 0; }
  static Factor factor(const B& b) { return static_cast<uint64_t>(int64_t{b}); }
  static void term(Acc& s, const A& a, const Factor& b) { s += static_cast<uint64_t>(a) * b; }
};

// LOGICAL A of WA bytes (C the same), LOGICAL B of WB bytes; column order
// only, so the running value is C's carrying word taken up from memory.
template <uint32_t WA, uint32_t WB>
struct LogicalKind {
  // The element as raw bits, and the word that carries its value: the whole
  // element, or the low word of a LOGICAL*8.
  template <uint32_t W>
  using Bits = std::conditional_t<W == 1, uint8_t,
                                  std::conditional_t<W == 2, uint16_t,
                                                     std::conditional_t<W == 4, uint32_t, uint64_t>>>;
  template <uint32_t W>
  using Word = std::conditional_t<W == 8, uint32_t, Bits<W>>;
  using A = Bits<WA>;
  using B = Bits<WB>;
  using C = Bits<WA>;
  using Acc = Word<WA>;
  using Factor = bool;
  static constexpr int32_t kSa = WA, kSb = WB;

  static Acc zero() { return 0; }
  static Acc load(const C& c) { return static_cast<Acc>(c); }
  static C store(const Acc& s) { return s; }  // a LOGICAL*8's high word 0
  static bool passes(const B& b) { return static_cast<Word<WB>>(b) != 0; }
  static Factor factor(const B&) { return true; }
  static void term(Acc& s, const A& a, const Factor&) { s |= static_cast<Acc>(a); }
};

}  // namespace f90::matrix
