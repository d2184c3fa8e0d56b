// REAL*8, REAL*4, COMPLEX*16 and COMPLEX*8 products (_SGEMMX, _S4GEMMX,
// _CGEMMX, _C4GEMMX, and through them the drivers that split complex
// operands into parts) in lanes of doubles, where that gives the x87's bits
// exactly; everything else takes the x87 kernel.
//
// When the lanes are used:
//  (1) the CPU has lanes of doubles (cpu::has(Isa::sse2); the widest of
//      SSE2, AVX2, AVX-512 it has is used, from one table);
//  (2) the caller's x87 control word selects 53-bit precision with every
//      exception masked;
//  (3) a scan of the A and B elements the product reads (every part of a
//      complex element) finds no NaN and no infinity, and for REAL*8 parts
//      no subnormal and, with EA, EB the largest biased exponents of A and
//      of B, FA, FB the smallest among their nonzero elements, and P = 1
//      for real and 2 for complex elements:
//        EA + EB - 2046 + 2 + ceil(log2 (P K)) <= 1020   (no overflow)
//        FA + FB - 2046 >= -1022                          (no tiny product)
//  (4) the product is large enough for the scan and the packing to pay
//      (M, N >= 8, M N K >= 2^15) and its packed panels stay small.
// The lanes then run in the rounding mode of the control word (MXCSR set
// from it by the one MXCSR switch of sse2_exact.h: no flush-to-zero, no
// denormals-are-zero, every exception masked); the caller's MXCSR is put
// back afterwards.
//
// Why the bits are the x87's, REAL*8 parts. Under 53-bit precision an x87
// +, - or * rounds its exact result to 53 significant bits in the selected
// mode, as a double lane operation does; the two differ only where the
// x87's wider exponent range matters: a result of magnitude 2^1024 or more
// (the lane's is an infinity, the x87's a finite value) or below 2^-1022
// (the lane rounds it to a subnormal's coarser spacing). Neither occurs:
//  - every nonzero product a.b has |a.b| >= 2^(FA-1023) 2^(FB-1023) >=
//    2^-1022 by (3), so it is a normal double, rounded alike in both;
//  - every value formed is a double, hence a multiple of 2^-1074; a sum or
//    difference of two of them is a multiple of 2^-1074 too, so when its
//    exact value lies below 2^-1022 in magnitude it is a subnormal double
//    exactly and neither unit rounds it; at or above 2^-1022 both round it
//    alike;
//  - every product is below Pm = 2^(EA-1022+EB-1022); a complex term
//    ar.br - ai.bi (or ar.bi + ai.br) is below 2 Pm (1 + 2^-52)^2, and a
//    running value, a sum of at most K terms each rounded up by at most a
//    factor (1 + 2^-52), is below P K Pm (1 + 2^-52)^(3K), less than 2^1021
//    by (3): nothing reaches 2^1024.
// The x87's final store of an in-range 53-bit value to REAL*8 is exact, so
// both store the same bits.
//
// REAL*4 parts: the lanes carry each value as a double (converted exactly
// once, while packing) and round it to REAL*4 exactly where the x87 kernel
// stores (the column order after every term, the inner-product order once
// at the end), in the same rounding mode: both are the IEEE conversion of
// the same double. A product of two REAL*4 values has at most 48
// significant bits and is exact in both units; its magnitude is at least
// 2^-149 2^-149 = 2^-298 when it is not zero and below 2^256; every value
// formed is a multiple of 2^-298, so a nonzero one is a normal double, and
// a running value stays below 2 K 2^257 < 2^1024. So no value ever leaves
// the normal double range, where 53-bit x87 arithmetic and double
// arithmetic agree; a C element that a REAL*4 store rounds to an infinity
// is an infinity in both, and adding finite terms keeps it one in both.
//
// Order. Each lane holds one C element (one part of a complex one), never a
// piece of one; its terms arrive in increasing k, each one multiply and a
// separate add (never a fused multiply-add), the x87 kernel's operations:
// s + a.b, and for complex re + (ar.br - ai.bi), im + (ar.bi + ai.br).
// Blocking splits the k loop only where the running value is kept exactly
// (a double in the work area w) and changes nothing else. Zeros follow the
// same IEEE sign rules in both units.
//
// Skipped multipliers. The column order skips a B element that is zero
// (there is no NaN); the lanes add its term, a.0 = +-0, instead. Adding a
// zero to a nonzero running value leaves it unchanged in every rounding
// mode (and a REAL*4 rounding of it too), and adding a nonzero term to +0
// or -0 gives that term: so the two running values differ at most in the
// sign of a zero, and only while both are zero. A C element the lanes end
// with a zero (in either part) is therefore taken again from the x87
// column order, element by element; every other element has the bits.
//
// Loops (as a tuned GEMM has them): B packed in panels of nc columns over
// the whole k range, A in blocks of mc rows and kc terms; one micro-kernel
// per instruction set (matrix/lane_tiles.h) runs a micro-tile of
// rows x cols running values over one kc block. Packing makes every stride,
// sign and storage order of the operands one contiguous layout.
#include "matrix/lanes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <pthread.h>
#include <utility>

#include "matrix/gemm_loops.h"
#include "matrix/gemm_terms.h"
#include "sse2_exact.h"

namespace f90::matrix {
namespace {

// ---------------------------------------------------------------- tuning
// Block sizes, in elements (rows of A and of C, terms, columns of B and of
// C), per instruction set; each row names the benchmark that set it and
// what it gave (same run, CPU time, a shared machine):
//   bench/matmul_table_bench.cpp: BM_MATMUL_table/_MATMUL_SS/n:1000/cw:4735
//   (AVX-512): 24.1 GFLOP/s, 1.48 x gfortran -O2; n:250: 18.9, 1.16 x.
// 192 rows and 256 terms keep the A block (384 KiB of REAL*8) in L2 beside
// the work area; 256 columns bound the B panel. The SSE2 and AVX2 rows take
// the AVX-512 row's values (not tuned apart).
struct Blocking {
  cpu::Isa isa;
  int32_t mc, kc, nc;
};
constexpr Blocking kBlocking[] = {
    {cpu::Isa::sse2, 192, 256, 256},
    {cpu::Isa::avx2, 192, 256, 256},
    {cpu::Isa::avx512, 192, 256, 256},
};
// The packed B panel of one column block over the whole k range stays
// below this many bytes (its column count is cut down to fit); a product
// whose single micro-panel of B would not fit keeps to the x87 kernel.
constexpr int64_t kMaxPanelBytes = int64_t{16} << 20;

// The micro-kernels of the instruction set in force, or null (no lanes).
const LaneKernels* kernels_now() {
  if (cpu::has(cpu::Isa::avx512)) return &kLanesAvx512;
  if (cpu::has(cpu::Isa::avx2)) return &kLanesAvx2;
  if (cpu::has(cpu::Isa::sse2)) return &kLanesSse2;
  return nullptr;
}

const Blocking& blocking_for(cpu::Isa isa) {
  for (const Blocking& b : kBlocking)
    if (b.isa == isa) return b;
  return kBlocking[0];
}

// ---------------------------------------------------------------- kinds
// What the loops need of an element kind: its part type and part count.
struct ElemShape {
  bool single;  // REAL*4 parts
  int32_t parts;
  uint32_t part_bytes() const { return single ? 4 : 8; }
  uint32_t bytes() const { return part_bytes() * static_cast<uint32_t>(parts); }
};

ElemShape shape_of(LaneElem e) {
  switch (e) {
    case LaneElem::real8: return {false, 1};
    case LaneElem::real4: return {true, 1};
    case LaneElem::complex16: return {false, 2};
    case LaneElem::complex8: return {true, 2};
  }
  return {false, 1};
}

// ---------------------------------------------------------------- scan
// Every part of a rows x cols strided matrix into r: contiguous runs (a
// stride of one element along either subscript) by the instruction set's
// scan, anything else one part at a time.
template <bool kSingle>
void scan(const LaneKernels& ks, uintptr_t base, int32_t rows, int32_t s1, int32_t cols,
          int32_t s2, int32_t parts, RunScan& r) {
  const uint32_t pb = kSingle ? 4 : 8, size = pb * static_cast<uint32_t>(parts);
  if (s1 != 1 && s2 == 1) std::swap(rows, cols), std::swap(s1, s2);
  const uintptr_t di = step(s1, size), dj = step(s2, size);
  if (s1 == 1) {
    const LaneScan run = kSingle ? ks.scan4 : ks.scan8;
    for (int32_t j = 0; j < cols; ++j, base += dj) run(base, rows * parts, r);
    return;
  }
  for (int32_t j = 0; j < cols; ++j, base += dj) {
    uintptr_t p = base;
    for (int32_t i = 0; i < rows; ++i, p += di)
      for (int32_t q = 0; q < parts; ++q) {
        const double x = kSingle ? static_cast<double>(load_elem<float>(p + q * pb))
                                 : load_elem<double>(p + q * pb);
        const double ax = __builtin_fabs(x);
        r.nan |= x != x;
        if (ax > r.largest) r.largest = ax;
        if (ax != 0 && ax < r.smallest) r.smallest = ax;
      }
  }
}

// The biased exponent of a positive double.
int32_t biased_exponent(double x) {
  return static_cast<int32_t>(load_elem<uint64_t>(reinterpret_cast<uintptr_t>(&x)) >> 52);
}

// Conditions (1), (2) and (4): the micro-kernels to use, or null.
const LaneKernels* lanes_worth_it(const GemmCall& g, ElemShape s, uint16_t cw) {
  if ((cw & 0x033f) != 0x023f) return nullptr;
  const LaneKernels* ks = kernels_now();
  if (ks == nullptr) return nullptr;
  // The scan reads M K + K N elements for M N K terms: worth it only when
  // both M and N are at least 8 and there is some work.
  if (g.m < 8 || g.n < 8 || g.k <= 0 || int64_t{g.m} * g.n * g.k < (int64_t{1} << 15))
    return nullptr;
  const int32_t cols = s.parts == 2 ? ks->complex_cols : ks->real_cols;
  if (int64_t{g.k} * cols * s.parts * 8 > kMaxPanelBytes) return nullptr;
  return ks;
}

// Condition (3).
bool operands_in_range(const LaneKernels& ks, const GemmCall& g, ElemShape s) {
  RunScan ra{0.0, __builtin_inf(), false}, rb = ra;
  if (s.single) {
    scan<true>(ks, g.a, g.m, g.as1, g.k, g.as2, s.parts, ra);
    scan<true>(ks, g.b, g.k, g.bs1, g.n, g.bs2, s.parts, rb);
  } else {
    scan<false>(ks, g.a, g.m, g.as1, g.k, g.as2, s.parts, ra);
    scan<false>(ks, g.b, g.k, g.bs1, g.n, g.bs2, s.parts, rb);
  }
  constexpr double kInf = __builtin_inf();
  if (ra.nan || rb.nan || ra.largest == kInf || rb.largest == kInf) return false;
  if (s.single) return true;
  if (ra.smallest < 0x1p-1022 || rb.smallest < 0x1p-1022) return false;  // a subnormal
  if (ra.largest == 0 || rb.largest == 0) return true;  // every product is zero
  const int32_t ea = biased_exponent(ra.largest), eb = biased_exponent(rb.largest);
  const int32_t fa = biased_exponent(ra.smallest), fb = biased_exponent(rb.smallest);
  const uint32_t terms = static_cast<uint32_t>(g.k) * static_cast<uint32_t>(s.parts);
  const int32_t log2_k = 32 - __builtin_clz(terms);  // >= ceil(log2 (P K))
  return ea + eb - 2046 + 2 + log2_k <= 1020 && fa + fb - 2046 >= -1022;
}

// ---------------------------------------------------------------- packing
// One part as a double: REAL*8 bits copied, REAL*4 widened (exact; no NaN
// gets here).
template <bool kSingle>
inline double part_value(uintptr_t p) {
  if constexpr (kSingle)
    return load_elem<float>(p);
  else
    return load_elem<double>(p);
}

// An INTEGER*1/2/4 element sign-extended to 32 bits.
template <class T>
inline int32_t int_value(uintptr_t p) {
  return load_elem<T>(p);
}

// A rows x cols strided matrix (element (i, l) at base + i*s1 + l*s2, of
// `parts` parts of kPart bytes, each made a Value by Read) into panels of
// `width` rows: per l, the panel's width values of part 0, then of part 1
// (complex); rows past `rows` are zeros. The loop runs along the smaller
// stride.
template <class Value, Value (*Read)(uintptr_t), uint32_t kPart>
void pack(uintptr_t base, int32_t s1, int32_t s2, int32_t rows, int32_t cols, int32_t width,
          int32_t parts, bool interleave, Value* out) {
  const uint32_t size = kPart * static_cast<uint32_t>(parts);
  const uintptr_t di = step(s1, size), dl = step(s2, size);
  const int32_t slot = width * parts;  // values per l in a panel
  // interleave (B): per l, the parts of each element side by side; else
  // (A): per l, all part-0 values, then all part-1 values.
  const int32_t part_gap = interleave ? 1 : width, row_gap = interleave ? parts : 1;
  const bool by_rows = static_cast<uint32_t>(s1 < 0 ? -int64_t{s1} : s1) <=
                       static_cast<uint32_t>(s2 < 0 ? -int64_t{s2} : s2);
  for (int32_t i0 = 0; i0 < rows; i0 += width) {
    Value* panel = out + int64_t{i0} * cols * parts;
    const int32_t h = std::min(width, rows - i0);
    if (h < width)
      for (int32_t l = 0; l < cols; ++l)
        for (int32_t r = h; r < width; ++r)
          for (int32_t q = 0; q < parts; ++q) panel[l * slot + r * row_gap + q * part_gap] = 0;
    const uintptr_t first = base + static_cast<uint32_t>(i0) * di;
    if (by_rows) {
      uintptr_t col = first;
      for (int32_t l = 0; l < cols; ++l, col += dl) {
        Value* o = panel + l * slot;
        uintptr_t p = col;
        for (int32_t r = 0; r < h; ++r, p += di)
          for (int32_t q = 0; q < parts; ++q) o[r * row_gap + q * part_gap] = Read(p + q * kPart);
      }
    } else {
      uintptr_t row = first;
      for (int32_t r = 0; r < h; ++r, row += di) {
        Value* o = panel + r * row_gap;
        uintptr_t p = row;
        for (int32_t l = 0; l < cols; ++l, p += dl, o += slot)
          for (int32_t q = 0; q < parts; ++q) o[q * part_gap] = Read(p + q * kPart);
      }
    }
  }
}

// ---------------------------------------------------------------- results
// The x87 kind whose column order a lane product stands in for.
template <LaneElem E>
struct X87KindOf;
template <>
struct X87KindOf<LaneElem::real8> {
  using K = RealKind<double, double>;
};
template <>
struct X87KindOf<LaneElem::real4> {
  using K = RealKind<float, float>;
};
template <>
struct X87KindOf<LaneElem::complex16> {
  using K = ComplexKind<double>;
};
template <>
struct X87KindOf<LaneElem::complex8> {
  using K = ComplexKind<float>;
};

// A running value into C at p: REAL*8 bits as they are, REAL*4 rounded by
// the x87 store in the control word's rounding mode (MXCSR's too).
template <bool kSingle>
inline void put_part(uintptr_t p, double v) {
  if constexpr (kSingle)
    store_rounded<float>(p, v);
  else
    store_elem(p, v);
}

// The blocked loops' view of one product's kinds:
//   Value                 a packed part and a running value
//   kParts, kA, kB, kC    parts per element, element bytes of A, B and C
//   a_part(p), b_part(p)  one part of an A or B element as a Value
//   put(g, pc, v, stride, i, j)  C(i,j) at pc from its parts v[0],
//                         v[stride]; the column order's zero results taken
//                         again where the kind needs it
template <LaneElem E>
struct FloatPlan {
  using Value = double;
  static constexpr bool kSingle = E == LaneElem::real4 || E == LaneElem::complex8;
  static constexpr int32_t kParts = E == LaneElem::complex16 || E == LaneElem::complex8 ? 2 : 1;
  static constexpr uint32_t kPart = kSingle ? 4 : 8, kA = kPart * kParts, kB = kA, kC = kA;
  static constexpr auto a_part = part_value<kSingle>;
  static constexpr auto b_part = part_value<kSingle>;
  bool redo_zeros;  // the column order
  void put(const GemmCall& g, uintptr_t pc, const double* v, int32_t stride, int32_t i,
           int32_t j) const {
    bool zero = false;
    for (int32_t part = 0; part < kParts; ++part) {
      zero |= v[part * stride] == 0.0;
      put_part<kSingle>(pc + part * kPart, v[part * stride]);
    }
    if (redo_zeros && zero) column_element<typename X87KindOf<E>::K>(g, i, j);
  }
};

// INTEGER*1/2/4 A and C (C has A's kind), B of the same or a narrower kind:
// 32-bit wrapping sums, stored cut to C's width.
template <class TA, class TB>
struct IntPlan {
  using Value = int32_t;
  static constexpr int32_t kParts = 1;
  static constexpr uint32_t kA = sizeof(TA), kB = sizeof(TB), kC = sizeof(TA);
  static constexpr auto a_part = int_value<TA>;
  static constexpr auto b_part = int_value<TB>;
  void put(const GemmCall&, uintptr_t pc, const int32_t* v, int32_t, int32_t, int32_t) const {
    store_elem(pc, static_cast<TA>(*v));
  }
};

// The work area of one block of rows [i0, i0 + h) and columns [j0, j0 + w)
// into C, micro-tile by micro-tile.
template <class P>
void store_block(const P& plan, const GemmCall& g, const typename P::Value* work, int32_t rows,
                 int32_t cols, int32_t i0, int32_t h, int32_t j0, int32_t w) {
  const uintptr_t ci = step(g.cs1, P::kC);
  for (int32_t jt = 0; jt < w; jt += cols) {
    for (int32_t it = 0; it < h; it += rows, work += rows * cols * P::kParts) {
      for (int32_t q = 0; q < std::min(cols, w - jt); ++q) {
        uintptr_t pc = element(g.c, i0 + it, g.cs1, j0 + jt + q, g.cs2, P::kC);
        const typename P::Value* v = work + q * P::kParts * rows;
        for (int32_t r = 0; r < std::min(rows, h - it); ++r, pc += ci)
          plan.put(g, pc, v + r, rows, i0 + it + r, j0 + jt + q);
      }
    }
  }
}

// The work area of one thread, kept between calls up to kKeptBytes (a
// fresh allocation of that size costs its page faults on every call) and
// freed when the thread ends (a thread-specific key's destructor: no C++
// runtime). The first 64 bytes hold its size.
constexpr size_t kKeptBytes = size_t{8} << 20, kHeader = 64;
pthread_once_t g_key_once = PTHREAD_ONCE_INIT;
pthread_key_t g_key;
bool g_key_made = false;

void make_key() { g_key_made = pthread_key_create(&g_key, std::free) == 0; }

// An area of `bytes` bytes (past its header), or null.
char* take_area(size_t bytes) {
  pthread_once(&g_key_once, make_key);
  if (bytes > kKeptBytes || !g_key_made) {
    char* p = static_cast<char*>(std::malloc(bytes + kHeader));
    return p != nullptr ? p + kHeader : nullptr;
  }
  char* kept = static_cast<char*>(pthread_getspecific(g_key));
  if (kept != nullptr && load_elem<size_t>(reinterpret_cast<uintptr_t>(kept)) >= bytes)
    return kept + kHeader;
  std::free(kept);
  kept = static_cast<char*>(std::malloc(kKeptBytes + kHeader));
  pthread_setspecific(g_key, kept);
  if (kept == nullptr) return nullptr;
  store_elem(reinterpret_cast<uintptr_t>(kept), kKeptBytes);
  return kept + kHeader;
}

void give_back(char* area) {
  if (!g_key_made || area - kHeader != pthread_getspecific(g_key)) std::free(area - kHeader);
}

// The blocked loops: C = A.B by `tile`, a micro-tile of mr x nr running
// values (each of P::kParts parts), over packed panels of B (nc columns, the
// whole k range), blocks of A (mc rows, kc terms) and a work area holding
// every running value of one mc x nc block of C between blocks of terms.
// False when the work area could not be had (nothing stored).
template <class P, class Tile>
bool run(const P& plan, const GemmCall& g, const Blocking& bl, Tile tile, int32_t mr,
         int32_t nr) {
  using Value = typename P::Value;
  constexpr int32_t kParts = P::kParts;
  const auto round_up = [](int32_t v, int32_t to) { return (v + to - 1) / to * to; };
  const int32_t mc = std::min(round_up(bl.mc, mr), round_up(g.m, mr));
  const int32_t kc = std::min(bl.kc, g.k);
  const int64_t nc_fit = kMaxPanelBytes / (int64_t{g.k} * kParts * 8) / nr * nr;
  const int32_t nc = static_cast<int32_t>(
      std::min<int64_t>({int64_t{round_up(bl.nc, nr)}, int64_t{round_up(g.n, nr)}, nc_fit}));

  // One area: B panel, A block, work area, each 64-byte aligned.
  const int64_t b_len = int64_t{nc} * g.k * kParts, a_len = int64_t{mc} * kc * kParts,
                w_len = int64_t{mc} * nc * kParts;
  const int64_t bytes = (b_len + a_len + w_len) * int64_t{sizeof(Value)} + 3 * 64;
  if (bytes > 0x7fffffff) return false;
  char* const area = take_area(static_cast<size_t>(bytes));
  if (area == nullptr) return false;
  const auto aligned = [](void* p) {
    return reinterpret_cast<Value*>((reinterpret_cast<uintptr_t>(p) + 63) & ~uintptr_t{63});
  };
  Value* const bp = aligned(area);
  Value* const ap = aligned(bp + b_len);
  Value* const work = aligned(ap + a_len);

  for (int32_t j0 = 0; j0 < g.n; j0 += nc) {
    const int32_t w = std::min(nc, g.n - j0);
    const int32_t npanels = (w + nr - 1) / nr;
    // B^T's rows are B's columns: panels of nr columns, per l side by side.
    pack<Value, P::b_part, P::kB / kParts>(element(g.b, 0, g.bs1, j0, g.bs2, P::kB), g.bs2,
                                           g.bs1, w, g.k, nr, kParts, true, bp);
    for (int32_t i0 = 0; i0 < g.m; i0 += mc) {
      const int32_t h = std::min(mc, g.m - i0);
      const int32_t mpanels = (h + mr - 1) / mr;
      for (int32_t l0 = 0; l0 < g.k; l0 += kc) {
        const int32_t len = std::min(kc, g.k - l0);
        pack<Value, P::a_part, P::kA / kParts>(element(g.a, i0, g.as1, l0, g.as2, P::kA),
                                               g.as1, g.as2, h, len, mr, kParts, false, ap);
        for (int32_t jp = 0; jp < npanels; ++jp) {
          const Value* b = bp + (int64_t{jp} * g.k + l0) * nr * kParts;
          Value* wt = work + int64_t{jp} * mpanels * mr * nr * kParts;
          for (int32_t ip = 0; ip < mpanels; ++ip, wt += mr * nr * kParts)
            tile(len, ap + int64_t{ip} * len * mr * kParts, b, wt, l0 == 0);
        }
      }
      store_block(plan, g, work, mr, nr, i0, h, j0, w);
    }
  }
  give_back(area);
  return true;
}

template <LaneElem E>
bool run_float(const GemmCall& g, const LaneKernels& ks, uint16_t cw) {
  using P = FloatPlan<E>;
  const bool column =
      loop_order(g, int32_t{P::kA}, int32_t{P::kB}) == LoopOrder::column;
  const LaneTile tile =
      P::kParts == 2 ? (P::kSingle && column ? ks.complex_rounded : ks.complex)
                     : (P::kSingle && column ? ks.real_rounded : ks.real);
  const uint32_t saved = x87::enter_mxcsr(cw);
  const bool ran = run(P{column}, g, blocking_for(ks.isa), tile, ks.rows,
                       P::kParts == 2 ? ks.complex_cols : ks.real_cols);
  x87::leave_mxcsr(saved);
  return ran;
}

}  // namespace

bool lanes_exact(const GemmCall& g, LaneElem e, uint16_t cw) {
  const ElemShape s = shape_of(e);
  const LaneKernels* ks = lanes_worth_it(g, s, cw);
  if (ks == nullptr) return false;
  // The scan's comparisons raise MXCSR flags (invalid on a NaN, denormal on
  // a subnormal): the caller's flags stay as they were.
  const uint32_t saved = x87::enter_mxcsr(cw);
  const bool in_range = operands_in_range(*ks, g, s);
  x87::leave_mxcsr(saved);
  return in_range;
}

bool lanes_gemm(const GemmCall& g, LaneElem e, uint16_t cw) {
  const LaneKernels* ks = lanes_worth_it(g, shape_of(e), cw);
  if (ks == nullptr) return false;
  switch (e) {
    case LaneElem::real8: return run_float<LaneElem::real8>(g, *ks, cw);
    case LaneElem::real4: return run_float<LaneElem::real4>(g, *ks, cw);
    case LaneElem::complex16: return run_float<LaneElem::complex16>(g, *ks, cw);
    case LaneElem::complex8: return run_float<LaneElem::complex8>(g, *ks, cw);
  }
  return false;
}

}  // namespace f90::matrix

namespace f90::matrix {

template <class TA, class TB>
bool int_lanes_gemm(const GemmCall& g) {
  const LaneKernels* ks = kernels_now();
  if (ks == nullptr || ks->integer == nullptr) return false;
  if (g.m < 8 || g.n < 8 || g.k <= 0 || int64_t{g.m} * g.n * g.k < (int64_t{1} << 15) ||
      int64_t{g.k} * ks->real_cols * 4 > kMaxPanelBytes)
    return false;
  return run(IntPlan<TA, TB>{}, g, blocking_for(ks->isa), ks->integer, ks->int_rows,
             ks->real_cols);
}

template bool int_lanes_gemm<int32_t, int32_t>(const GemmCall&);
template bool int_lanes_gemm<int32_t, int16_t>(const GemmCall&);
template bool int_lanes_gemm<int32_t, int8_t>(const GemmCall&);
template bool int_lanes_gemm<int16_t, int16_t>(const GemmCall&);
template bool int_lanes_gemm<int16_t, int8_t>(const GemmCall&);
template bool int_lanes_gemm<int8_t, int8_t>(const GemmCall&);

}  // namespace f90::matrix
