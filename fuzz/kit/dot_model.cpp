/*
 * Computes the byte image a dot product of two arrays should produce, so a fuzz target can compare
 * it with the routine's own result. read() decodes each element of either operand into a Val that
 * holds every representation a family may need. model_dot takes the first n elements of both
 * arrays in array element order and accumulates the products in the way rule.acc selects: wrapping
 * integer, bitwise AND-then-OR logical, long double with or without rounding to a stored width at
 * each step, or double-double through the runtime's _morvex_ helpers. A complex first operand is
 * conjugated. The sum is then written at the size and layout rule.out names, and dk_elem maps the
 * same kinds to Elem descriptions for building operand arrays.
 */
#include "dot_model.h"

#include <cstring>

#include "f90/elemental.h"

namespace fz {

namespace {

using LD = long double;
using DDv = F90DoubleDouble;

// Storage bytes of each kind, with complex kinds counting both parts: C4 is 8 bytes (two 4-byte
// parts), and Z is 32 bytes (two 16-byte pairs, as read() copies them). The trailing 4 is reached
// only for a value outside the listed enumerators.
uint32_t dk_bytes(DK k) {
  switch (k) {
    case DK::I1: case DK::L1: return 1;
    case DK::I2: case DK::L2: return 2;
    case DK::I4: case DK::L4: case DK::S4: return 4;
    case DK::J: case DK::L: case DK::S: case DK::C4: return 8;
    case DK::D: case DK::C: return 16;
    case DK::Z: return 32;
  }
  return 4;
}

// These two groupings decide the type code that dk_elem gives a kind.
bool dk_int(DK k) { return k == DK::I1 || k == DK::I2 || k == DK::I4 || k == DK::J; }
bool dk_logical(DK k) { return k == DK::L1 || k == DK::L2 || k == DK::L4 || k == DK::L; }

// One element, as every family reads it.
struct Val {
  bool cplx = false;
  int64_t i = 0;       // integers, sign-extended
  uint32_t l = 0;      // logicals: the (low) 32-bit word, zero-extended
  LD re = 0, im = 0;   // x87 values, exact
  DDv dre{0, 0}, dim{0, 0};  // double-double values, widened
};

// Exact: the double becomes the high part and the low part is zero, so the pair holds the same
// value.
DDv widen(double v) { return {v, 0.0}; }

// A REAL or COMPLEX element of parts of type F.
template <class F>
void read_parts(Val& v, const char* p, uint32_t bytes) {
  // Zero-initialised, so a REAL element (bytes equal to sizeof(F)) leaves the imaginary part 0. A
  // complex element fills both parts: for example, C4 copies 8 bytes into two floats.
  F f[2] = {};
  std::memcpy(f, p, bytes);
  v.re = f[0];
  v.im = f[1];
  v.dre = widen(f[0]);
  v.dim = widen(f[1]);
}

// Fields that a kind does not set keep their zero defaults. For example, a logical leaves re and
// dre 0, and an integer leaves l 0.
Val read(DK k, const char* p) {
  Val v;
  switch (k) {
    case DK::I1: case DK::I2: case DK::I4: case DK::J:
      v.i = read_int(p, dk_bytes(k));
      v.re = static_cast<LD>(v.i);
      // Only the 8-byte integer goes through the runtime conversion. Values beyond 2^53 do not fit
      // exactly in one double, whereas every 1-, 2- or 4-byte integer converts to double exactly.
      if (k == DK::J) {
        _morvex_ll2q(&v.dre, v.i);
      } else {
        v.dre = widen(static_cast<double>(v.i));
      }
      break;
    case DK::L1: case DK::L2: case DK::L4: case DK::L: {
      // An 8-byte logical contributes only its low 4-byte word, and 1- and 2-byte logicals are
      // zero-extended into l.
      const uint32_t n = dk_bytes(k) < 4 ? dk_bytes(k) : 4;
      std::memcpy(&v.l, p, n);
      break;
    }
    case DK::S4: case DK::C4: read_parts<float>(v, p, dk_bytes(k)); break;
    case DK::S: case DK::C: read_parts<double>(v, p, dk_bytes(k)); break;
    // These kinds are stored as double-double pairs and are copied raw. re and im stay 0, so only
    // the kDD and kDDStored accumulators see their values.
    case DK::D: case DK::Z:
      std::memcpy(&v.dre, p, 16);
      if (k == DK::Z) std::memcpy(&v.dim, p + 16, 16);
      break;
  }
  v.cplx = dk_complex(k);
  return v;
}

// Rounds to REAL*4 when bytes is 4 and to REAL*8 for any other size. The volatile store forces the
// narrowing to actually happen instead of letting the extended value pass through.
LD rounded(LD x, int bytes) {
  if (bytes == 4) {
    volatile float f = static_cast<float>(x);
    return f;
  }
  volatile double d = static_cast<double>(x);
  return d;
}

// Value-returning wrappers over the runtime's out-parameter arithmetic, so that the lambdas in
// model_dot can nest them.
DDv qadd(DDv x, DDv y) { DDv r; _morvex_qadd(&r, x, y); return r; }
DDv qsub(DDv x, DDv y) { DDv r; _morvex_qsub(&r, x, y); return r; }
DDv qmul(DDv x, DDv y) { DDv r; _morvex_qmul(&r, x, y); return r; }

// A double-double sum kept as a REAL*4 or REAL*8 variable.
DDv keep(DDv s, int bytes) {
  // Only the high part survives: the low part is dropped, and for 4 bytes the high part is further
  // narrowed through a volatile float. The next qadd therefore starts from exactly what a stored
  // variable of that width would hold.
  if (bytes == 4) {
    volatile float f = static_cast<float>(s.hi);
    return {static_cast<double>(f), 0.0};
  }
  return {s.hi, 0.0};
}

// Copies v's bytes to offset at. The caller must have sized out to hold at + sizeof v; model_dot
// sizes it to rule.out.
template <class T>
void put(std::vector<uint8_t>& out, size_t at, T v) {
  std::memcpy(&out[at], &v, sizeof v);
}

}  // namespace

bool dk_complex(DK k) { return k == DK::C4 || k == DK::C || k == DK::Z; }

// Any kind that is neither integer, logical nor complex counts as REAL, which covers S4, S and D.
// The byte count comes from dk_bytes.
Elem dk_elem(DK k) {
  const uint32_t n = dk_bytes(k);
  if (dk_int(k)) return Elem::numeric(F90_TYPE_INTEGER, n);
  if (dk_logical(k)) return Elem::numeric(F90_TYPE_LOGICAL, n);
  if (dk_complex(k)) return Elem::numeric(F90_TYPE_COMPLEX, n);
  return Elem::numeric(F90_TYPE_REAL, n);
}

// Returns rule.out bytes, and bytes the result does not write stay zero. Both arrays must hold at
// least n elements. Every accumulator starts at 0, so n = 0 gives an all-zero result for every
// accumulation mode.
std::vector<uint8_t> model_dot(const DotRule& rule, const FArray& a, const FArray& b, int64_t n) {
  std::vector<uint8_t> out(rule.out, 0);
  const bool ca = dk_complex(rule.a), cb = dk_complex(rule.b);
  int64_t isum = 0;
  uint32_t lsum = 0;
  LD re = 0, im = 0;
  DDv dre{0, 0}, dim{0, 0};
  const int rb = rule.round;
  for (int64_t k = 0; k < n; ++k) {
    const Val x = read(rule.a, a.at_linear(k)), y = read(rule.b, b.at_linear(k));
    switch (rule.acc) {
      case Acc::kInt:
        // With an 8-byte operand the sum wraps modulo 2^64. Doing the arithmetic in unsigned types
        // gives that wrap without signed overflow.
        if (rule.a == DK::J || rule.b == DK::J) {
          isum = static_cast<int64_t>(static_cast<uint64_t>(isum) +
                                      static_cast<uint64_t>(x.i) * static_cast<uint64_t>(y.i));
        } else {
          // Otherwise both the products and the sum wrap at 32 bits. For example, 65536 * 65536
          // contributes 0, and the sum is sign-extended back from its low 32 bits.
          const uint32_t t = static_cast<uint32_t>(static_cast<int32_t>(x.i)) *
                             static_cast<uint32_t>(static_cast<int32_t>(y.i));
          isum = static_cast<int32_t>(static_cast<uint32_t>(isum) + t);
        }
        break;
      case Acc::kLogical:
        // Bitwise, not truth-valued: two true elements holding 1 and 0x80 AND to 0, so that pair
        // adds nothing to the OR.
        lsum |= x.l & y.l;
        break;
      case Acc::kX87:
      case Acc::kStored: {
        // kStored rounds the running sum to rule.round bytes after every addition, as a stored
        // REAL*4 or REAL*8 variable would. kX87 keeps the sum in long double throughout.
        const bool st = rule.acc == Acc::kStored;
        if (ca && cb) {
          // conj(x) * y has real part xr*yr + xi*yi and imaginary part xr*yi - xi*yr.
          const LD tr = x.re * y.re + x.im * y.im;
          const LD ti = x.re * y.im - x.im * y.re;
          re = st ? rounded(re + tr, rb) : re + tr;
          im = st ? rounded(im + ti, rb) : im + ti;
        } else if (ca) {
          // With only x complex and y real, conj(x) * y subtracts xi*yr from the imaginary sum.
          re = st ? rounded(re + x.re * y.re, rb) : re + x.re * y.re;
          im = st ? rounded(im - x.im * y.re, rb) : im - x.im * y.re;
        } else if (cb) {
          // With only y complex, x is real, so the imaginary sum gains xr*yi.
          re = st ? rounded(re + x.re * y.re, rb) : re + x.re * y.re;
          im = st ? rounded(im + x.re * y.im, rb) : im + x.re * y.im;
        } else {
          re = st ? rounded(re + x.re * y.re, rb) : re + x.re * y.re;
        }
        break;
      }
      case Acc::kDD:
      case Acc::kDDStored: {
        const bool st = rule.acc == Acc::kDDStored;
        // For kDDStored, keep() truncates the sum after each addition. The products, and their
        // combination in the complex case, are never kept.
        auto add = [&](DDv s, DDv t) { return st ? keep(qadd(s, t), rb) : qadd(s, t); };
        auto sub = [&](DDv s, DDv t) { return st ? keep(qsub(s, t), rb) : qsub(s, t); };
        if (ca && cb) {
          const DDv tr = qadd(qmul(x.dre, y.dre), qmul(x.dim, y.dim));
          const DDv ti = qsub(qmul(x.dre, y.dim), qmul(x.dim, y.dre));
          dre = add(dre, tr);
          dim = add(dim, ti);
        } else if (ca) {
          dre = add(dre, qmul(x.dre, y.dre));
          dim = sub(dim, qmul(x.dim, y.dre));
        } else if (cb) {
          dre = add(dre, qmul(x.dre, y.dre));
          dim = add(dim, qmul(x.dre, y.dim));
        } else {
          dre = add(dre, qmul(x.dre, y.dre));
        }
        break;
      }
    }
  }
  switch (rule.acc) {
    case Acc::kInt: {
      // An 8-byte result stores the 64-bit sum as it is.
      if (rule.out == 8) {
        put(out, 0, isum);
      } else {
        // Cut to the wider operand's width, sign-extended.
        const uint32_t w = std::max(dk_bytes(rule.a), dk_bytes(rule.b));
        // Reads the low w bytes of isum, which are its first bytes on a little-endian host, and
        // sign-extends them. For example, 1-byte operands with a sum of 200 give -56.
        const int32_t v = static_cast<int32_t>(read_int(reinterpret_cast<const char*>(&isum), w));
        put(out, 0, v);
      }
      break;
    }
    case Acc::kLogical: {
      const uint32_t w = std::max(dk_bytes(rule.a), dk_bytes(rule.b));
      // Four bytes are always written. For 1- and 2-byte operands, only the low 1 or 2 bytes of
      // the OR are kept.
      const uint32_t v = w == 1 ? (lsum & 0xff) : w == 2 ? (lsum & 0xffff) : lsum;
      put(out, 0, v);  // LOGICAL*8: high word stays 0
      break;
    }
    case Acc::kX87:
    case Acc::kStored:
      if (!rule.out_complex) {
        // Copies the first 10 bytes of the long double, which are the x87 80-bit value without its
        // padding.
        if (rule.out == 10) {
          std::memcpy(out.data(), &re, 10);
        } else if (rule.out == 8) {
          put(out, 0, static_cast<double>(re));
        } else {
          put(out, 0, static_cast<float>(re));
        }
      } else if (rule.out == 8) {
        put(out, 0, static_cast<float>(re));
        put(out, 4, static_cast<float>(im));
      } else {
        put(out, 0, static_cast<double>(re));
        put(out, 8, static_cast<double>(im));
      }
      break;
    case Acc::kDD:
    case Acc::kDDStored:
      if (rule.out == 8) {  // COMPLEX*8 from REAL*4 sums
        put(out, 0, static_cast<float>(dre.hi));
        put(out, 4, static_cast<float>(dim.hi));
      } else {
        // Writes the full real pair, and for 32 bytes the imaginary pair after it. A 16-byte
        // result is the real pair alone.
        put(out, 0, dre);
        if (rule.out == 32) put(out, 16, dim);
      }
      break;
  }
  return out;
}

}  // namespace fz
