// Runs the plan of a MATMUL entry point (matrix/matmul.h): _premult, the
// kernel choice, then one to four kernel calls on fields of the context.
#include "matrix/matmul.h"

#include <cstdlib>
#include <cstring>

#include "array/result.h"
#include "common/descriptor.h"
#include "common/inputs.h"
#include "value/types.h"

namespace f90::matrix {
namespace {

// 0, 1 or 2 for a 4-, 2- or 1-byte default-length integer or logical.
int size_index(const F90ArrayDescriptor* d) {
  const uint32_t bits = Desc(const_cast<F90ArrayDescriptor*>(d)).int_len();
  return bits == 32 ? 0 : bits == 16 ? 1 : 2;
}

// Doubles an element stride in place: complex elements counted in parts.
void twice(int32_t& s) { s = static_cast<int32_t>(static_cast<uint32_t>(s) * 2u); }

// The part of complex data at `offset` bytes; an empty array may have no
// storage, and no offset is added to its null base.
char* part(void* base, uint32_t offset) {
  return base != nullptr ? static_cast<char*>(base) + offset : nullptr;
}

// The kernel's view of the product, C = X.Y: the driver's (A, B), or (B, A)
// with M and N and every stride pair exchanged.
struct Roles {
  const int32_t *m, *n, *k;
  void* x;
  const int32_t *xs1, *xs2;
  uint32_t x_part;
  void* y;
  const int32_t *ys1, *ys2;
  uint32_t y_part;
  void* c;
  const int32_t *cs1, *cs2;
  uint32_t c_part;

  Roles(const F90MatmulContext& t, bool transposed, uint32_t a_part, uint32_t b_part,
        uint32_t c_part_)
      : k(&t.k), c(t.c_base), c_part(c_part_) {
    if (!transposed) {
      m = &t.m, n = &t.n;
      x = t.a_base, xs1 = &t.a_stride1, xs2 = &t.a_stride2, x_part = a_part;
      y = t.b_base, ys1 = &t.b_stride1, ys2 = &t.b_stride2, y_part = b_part;
      cs1 = &t.c_stride1, cs2 = &t.c_stride2;
    } else {
      m = &t.n, n = &t.m;
      x = t.b_base, xs1 = &t.b_stride2, xs2 = &t.b_stride1, x_part = b_part;
      y = t.a_base, ys1 = &t.a_stride2, ys2 = &t.a_stride1, y_part = a_part;
      cs1 = &t.c_stride2, cs2 = &t.c_stride1;
    }
  }
  // C (at offset co) = X (at xo) . Y (at yo).
  void gemm(F90GemmKernel* f, uint32_t xo, uint32_t yo, uint32_t co) const {
    f(m, n, k, part(x, xo), xs1, xs2, part(y, yo), ys1, ys2, part(c, co), cs1, cs2);
  }
  // C = alpha.X.Y + beta.C.
  void gemm2(F90Gemm2Kernel* f, const void* alpha, uint32_t xo, uint32_t yo, const void* beta,
             uint32_t co) const {
    f(m, n, k, alpha, part(x, xo), xs1, xs2, part(y, yo), ys1, ys2, beta, part(c, co), cs1, cs2);
  }
};

void same_kind(const Plan& p, F90MatmulContext& t) {
  if (t.b_rank == 1) {
    p.gemv(&t.a_ext1, &t.a_ext2, t.a_base, &t.a_stride1, &t.a_stride2, t.b_base, &t.b_stride1,
           t.c_base, &t.c_stride1);
  } else if (t.a_rank == 1) {
    p.gemv(&t.b_ext2, &t.b_ext1, t.b_base, &t.b_stride2, &t.b_stride1, t.a_base, &t.a_stride1,
           t.c_base, &t.c_stride1);
  } else {
    p.gemm[0][0](&t.a_ext1, &t.b_ext2, &t.a_ext2, t.a_base, &t.a_stride1, &t.a_stride2, t.b_base,
                 &t.b_stride1, &t.b_stride2, t.c_base, &t.c_stride1, &t.c_stride2);
  }
}

// The four calls: Re(C) = Re(X).Re(Y) - Im(X).Im(Y), then
// Im(C) = Re(X).Im(Y) + Im(X).Re(Y), with -1 and 1 of C's part kind.
template <class Part>
void four_calls(F90GemmKernel* gemm, F90Gemm2Kernel* gemm2, const Roles& r, Part minus_one,
                Part one) {
  r.gemm(gemm, 0, 0, 0);
  r.gemm2(gemm2, &minus_one, r.x_part, r.y_part, &one, 0);
  r.gemm(gemm, 0, r.y_part, r.c_part);
  r.gemm2(gemm2, &one, r.x_part, 0, &one, r.c_part);
}

// Bytes of one element of an operand or of the result.
uint32_t operand_bytes(uint8_t fixed, const F90ArrayDescriptor* d) {
  static constexpr uint32_t kBytes[3] = {4, 2, 1};
  return fixed != kByLength ? fixed : kBytes[size_index(d)];
}
uint32_t result_bytes(const Plan& p, const F90ArrayDescriptor* a, const F90ArrayDescriptor* b) {
  if (p.elements.c != kByLength) return p.elements.c;
  const uint32_t x = operand_bytes(p.elements.a, a), y = operand_bytes(p.elements.b, b);
  return x > y ? x : y;
}

// The bytes a matrix of the context covers: [lo, hi), empty when either
// extent is not positive.
struct Span {
  uintptr_t lo = 0, hi = 0;
};
Span span(const void* base, int32_t e1, int32_t e2, int32_t s1, int32_t s2, uint32_t bytes) {
  if (e1 <= 0 || e2 <= 0 || base == nullptr) return {};
  const int64_t d1 = int64_t{e1 - 1} * s1, d2 = int64_t{e2 - 1} * s2;
  const int64_t lo = (d1 < 0 ? d1 : 0) + (d2 < 0 ? d2 : 0);
  const int64_t hi = (d1 > 0 ? d1 : 0) + (d2 > 0 ? d2 : 0) + 1;
  const auto at = reinterpret_cast<uintptr_t>(base);
  return {at + static_cast<uintptr_t>(lo * bytes), at + static_cast<uintptr_t>(hi * bytes)};
}
bool meet(const Span& x, const Span& y) { return x.lo < y.hi && y.lo < x.hi; }

// A supplied result that shares storage with A or B is computed into a
// zeroed contiguous temporary, which the context points to meanwhile, and
// copied into the result afterwards through its own strides. (Plain
// functions, no destructor: the library needs no C++ unwinding support.)
//
// Points the context at the temporary and keeps the result's words in
// *saved; null (after 1205) when the temporary cannot be had.
void* detour(F90MatmulContext& t, uint32_t bytes, F90MatmulContext& saved) {
  const int64_t n = int64_t{t.c_ext1} * t.c_ext2;
  void* temp = n * bytes > kMaxResultBytes ? nullptr : std::calloc(static_cast<size_t>(n), bytes);
  if (temp == nullptr) {
    report(F90_ERR_ALLOC_FAILED);
    return nullptr;
  }
  saved = t;
  t.c_base = temp;
  t.c_stride1 = 1;
  t.c_stride2 = t.c_rank == 1 ? 1 : t.c_ext1;
  return temp;
}
void copy_back(const F90MatmulContext& saved, void* temp, uint32_t bytes) {
  const char* from = static_cast<const char*>(temp);
  for (int32_t j = 0; j < saved.c_ext2; ++j)
    for (int32_t i = 0; i < saved.c_ext1; ++i, from += bytes) {
      const uint32_t e = static_cast<uint32_t>(i) * static_cast<uint32_t>(saved.c_stride1) +
                         static_cast<uint32_t>(j) * static_cast<uint32_t>(saved.c_stride2);
      std::memcpy(static_cast<char*>(saved.c_base) + uintptr_t{e * bytes}, from, bytes);
    }
  std::free(temp);
}

// The kernel calls of a plan on a complete context.
void compute(const Plan& p, F90MatmulContext& t, const F90ArrayDescriptor* a, const F90ArrayDescriptor* b) {
  if (p.strategy == Strategy::same_kind) return same_kind(p, t);

  // The kernel, and whether it takes B first.
  int ia = 0, ib = 0;
  if (p.sized == SizedBy::a || p.sized == SizedBy::both) ia = size_index(a);
  if (p.sized == SizedBy::b || p.sized == SizedBy::both) ib = size_index(b);
  F90GemmKernel* const kernel = p.gemm[ia][ib];
  const bool transposed = p.sized == SizedBy::both ? ia > ib : p.transposed;

  if (p.strategy != Strategy::one) {
    if (p.a_part != 0) twice(t.a_stride1), twice(t.a_stride2);
    if (p.b_part != 0) twice(t.b_stride1), twice(t.b_stride2);
    twice(t.c_stride1), twice(t.c_stride2);
  }
  const Roles r(t, transposed, p.a_part, p.b_part, p.c_part);
  switch (p.strategy) {
    case Strategy::one:
      r.gemm(kernel, 0, 0, 0);
      break;
    case Strategy::parts:
      r.gemm(kernel, 0, 0, 0);
      r.gemm(kernel, r.x_part, r.y_part, r.c_part);
      break;
    case Strategy::four:
      if (p.c_part == 16)
        four_calls(kernel, p.gemm2, r, F90DoubleDouble{-1.0, 0.0}, F90DoubleDouble{1.0, 0.0});
      else
        four_calls(kernel, p.gemm2, r, -1.0, 1.0);
      break;
    case Strategy::same_kind:
      break;
  }
}

}  // namespace

void run_matmul(const Plan& p, F90ArrayDescriptor* result, const F90ArrayDescriptor* a,
                const F90ArrayDescriptor* b, const int32_t* flags) {
  if (!inputs_readable(a, b)) return;
  const uint32_t c_bytes = result_bytes(p, a, b);
  if (!result_writable(Desc(result), c_bytes)) return;
  const bool supplied = Desc(result).assoc();

  F90MatmulContext t;
  if (_premult(result, a, b, &t, flags != nullptr ? *flags : 0) != 0) return;

  void* temp = nullptr;
  F90MatmulContext saved;
  if (supplied) {
    const Span c = span(t.c_base, t.c_ext1, t.c_ext2, t.c_stride1, t.c_stride2, c_bytes);
    const Span sa = span(t.a_base, t.a_ext1, t.a_ext2, t.a_stride1, t.a_stride2,
                         operand_bytes(p.elements.a, a));
    const Span sb = span(t.b_base, t.b_ext1, t.b_ext2, t.b_stride1, t.b_stride2,
                         operand_bytes(p.elements.b, b));
    if (meet(c, sa) || meet(c, sb)) {
      temp = detour(t, c_bytes, saved);
      if (temp == nullptr) return;
    }
  }
  compute(p, t, a, b);
  if (temp != nullptr) copy_back(saved, temp, c_bytes);
}

}  // namespace f90::matrix
