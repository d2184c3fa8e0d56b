#!/usr/bin/env python3
"""Writes the declarations of libf90elem's and libf90intr's exports into the
public headers (include/f90/elemental.h, array.h, reductions.h).

    tools/gen_public_headers.py BUILD_DIR

The names and their groups come from the version scripts; each entry's C form
(parameter names and types, result) from the debug information of the built
library (RelWithDebInfo), read with gdb. Names without debug information of
their own (aliases, asm functions) take the form of the entry at the same
address or, failing that, a form from FORMS below. The output is committed;
rerun after an export changes form, and review the difference. Names that
another public header already declares are left to that header.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Entries whose debug information gdb cannot place (asm bodies).
FORMS = {
    "_morvex_lmul": ("int64_t", [("a", "int64_t"), ("b", "int64_t")]),
    "_morvex_cvtdll": ("int64_t", [("x", "double")]),
    "_morvex_cvtfll": ("int64_t", [("x", "float")]),
    "_morvex_cvtllf": ("long double", [("a", "int64_t")]),
    # Folded with one another: gdb finds no block of their own.
    "_morvex_byte": ("int32_t", [("p", "const void *")]),
    "_morvex_word": ("int32_t", [("p", "const void *")]),
    "_morvex_I_byte": ("int32_t", [("p", "const void *")]),
    "_morvex_I_word": ("int32_t", [("p", "const void *")]),
    "_morvex_I_long": ("int32_t", [("p", "const void *")]),
    "_morvex_jzext2": ("int32_t", [("a", "int32_t")]),
    "_morvex_I_jzext2": ("int32_t", [("a1", "const int16_t *")]),
    "_morvex_I_log": ("long double", [("x", "const float *")]),
    "_morvex_I_log10": ("long double", [("x", "const float *")]),
    "MVBITS": ("void", [("from", "const int32_t *"), ("frompos", "const int32_t *"),
                        ("len", "const int32_t *"), ("to", "int32_t *"),
                        ("topos", "const int32_t *")]),
}
FORMS["MVBITS_"] = FORMS["mvbits_"] = FORMS["mvbits"] = FORMS["MVBITS"]
_A, _I = "F90ArrayDescriptor *", "const int32_t *"
FORMS.update({
    # libf90intr entries made by macros or aliases, whose debug information
    # gdb does not reach.
    "_SIZE_4": ("int32_t", [("array", _A), ("dim", _I)]),
    "_LBOUND0_4": ("int32_t", [("array", _A), ("dim", _I)]),
    "_UBOUND0_4": ("int32_t", [("array", _A), ("dim", _I)]),
    "_ALLOCATED": ("int32_t", [("array", _A)]),
    "_ALLOCATED_4": ("int32_t", [("array", _A)]),
    "_ASSOCIATED_4": ("int32_t", [("pointer", _A), ("target", _A)]),
    "_TRANSFER1_0_4": ("int32_t", [("source", _A), ("mold", _A), ("size", _I)]),
    "_EOSHIFT": ("void", [("result", _A), ("array", _A), ("shift", _A), ("boundary", _A),
                          ("dim", _I)]),
})
for p in ("_ALL", "_ANY", "_COUNT"):
    for s in ("", "_4", "_8"):
        FORMS[p + s] = ("void", [("r", _A), ("m", _A), ("d", _I)])
for p in ("_MAXVAL", "_MINVAL"):
    FORMS[p + "_I"] = ("void", [("r", _A), ("s", _A), ("d", _I), ("m", _A)])
    FORMS[p + "0_I"] = ("int64_t", [("s", _A), ("d", _I), ("m", _A)])  # INTEGER*8, as _J
for p in ("_MAXLOC", "_MINLOC"):
    FORMS[p + "_J"] = ("void", [("r", _A), ("s", _A), ("m", _A)])
    FORMS[p + "__J"] = ("void", [("r", _A), ("s", _A), ("d", _A), ("m", _A)])

TYPE_MAP = [
    (r"\bstruct morvex::(F90DoubleDouble|F90Complex8|F90Complex16|F90Complex32)\b", r"\1"),
    (r"\bstruct morvex::int8::Real8Arg\b", "double"),   # a double, read as two words
    (r"\bstruct morvex::int8::Real4Arg\b", "float"),
    (r"\blong long\b", "int64_t"),
    (r"\bunsigned int\b", "uint32_t"),
    (r"^int\b", "int32_t"),
    (r"^const int\b", "const int32_t"),
]


OWN_HEADERS = ("elemental.h", "array.h", "reductions.h", "values.h")


def declared_elsewhere():
    """Names that public headers other than ours declare."""
    found = set()
    folder = os.path.join(ROOT, "include", "f90")
    for h in os.listdir(folder):
        if h.endswith(".h") and h not in OWN_HEADERS:
            text = re.sub(r"/\*.*?\*/", "", open(os.path.join(folder, h)).read(), flags=re.S)
            found.update(re.findall(r"\b(\w+)\s*(?:\(|\[|;)", text))
    return found


def c_type(t):
    for pat, rep in TYPE_MAP:
        t = re.sub(pat, rep, t)
    return t


def map_blocks(path):
    """[(heading, [names])] of a version script, in order."""
    text = open(path).read()
    body = text[text.index("global:") + len("global:"):text.index("local:")]
    blocks, heading, names = [], None, []
    for line in body.splitlines():
        line = line.strip()
        m = re.match(r"/\*\s*(.*?)\s*\*/$", line)
        if m:
            if m.group(1).startswith("end "):
                blocks.append((heading, names))
                heading, names = None, []
            else:
                heading = m.group(1)
        elif line.endswith(";"):
            names.append(line[:-1])
    if names:
        blocks.append((heading, names))
    return blocks


def addresses(lib):
    out = subprocess.run(["nm", "-D", "--defined-only", lib], check=True,
                         capture_output=True, text=True).stdout
    addr = {}
    for line in out.splitlines():
        p = line.split()
        if len(p) >= 3:
            addr[p[2].split("@")[0]] = int(p[0], 16)
    return addr


def forms(lib, names):
    """name -> (result, [(param, type)]) or ("data", type)."""
    with tempfile.TemporaryDirectory() as tmp:
        np, op = os.path.join(tmp, "names"), os.path.join(tmp, "out.json")
        open(np, "w").write("\n".join(names))
        subprocess.run(["gdb", "-batch", "-x", os.path.join(ROOT, "tools", "dump_exports_gdb.py"),
                        "-ex", f"python dump('{np}', '{op}')", lib],
                       check=True, capture_output=True, text=True)
        raw = json.load(open(op))
    addr = addresses(lib)
    result = {}
    for n in names:
        e = raw[n]
        if e["type"] == "function" and e.get("name_ok", True):
            result[n] = (c_type(e["result"]), [(p, c_type(t)) for p, t in e["params"]])
        elif e["type"] == "data":
            result[n] = ("data", c_type(e["data"]))
    result.update((n, FORMS[n]) for n in names if n in FORMS)
    # Aliases take their twin's form; a by-value entry whose own debug
    # information is folded into another function takes its by-reference
    # twin's form with the arguments passed by value.
    progress = True
    while progress:
        progress = False
        for n in names:
            if n in result:
                continue
            twins = [m for m in names if m in result and addr.get(m) == addr.get(n)]
            ref = n.replace("_morvex_", "_morvex_I_", 1)
            if twins:
                result[n] = result[twins[0]]
            elif n.startswith("_morvex_") and ref in result and result[ref][0] != "data":
                r, params = result[ref]
                result[n] = (r, [(p, by_value(t)) for p, t in params])
            else:
                continue
            progress = True
    unknown = [n for n in SPECIAL if f"_morvex_{n}" not in names] if "_morvex_qadd" in names else []
    if unknown:
        raise SystemExit(f"{lib}: SPECIAL names no export: {' '.join(unknown)}")
    missing = [n for n in names if n not in result]
    if missing:
        raise SystemExit(f"{lib}: no form for {' '.join(missing)}; add them to FORMS")
    return result


def by_value(t):
    """The type of an argument passed by value that the twin passes by address."""
    m = re.match(r"const (\w+) \*$", t)
    if not m:
        return t  # the hidden result pointer
    return "int32_t" if m.group(1) in ("int8_t", "int16_t") else m.group(1)


# ---- comments ---------------------------------------------------------------

KIND_OF_TYPE = {
    "int8_t": "INTEGER*1", "int16_t": "INTEGER*2", "int32_t": "INTEGER*4",
    "int64_t": "INTEGER*8", "float": "REAL*4", "double": "REAL*8",
    "F90DoubleDouble": "REAL*16", "F90Complex8": "COMPLEX*8", "F90Complex16": "COMPLEX*16",
    "F90Complex32": "COMPLEX*32",
}

# What an elemental computes, by its name without the kind letters.
WHAT = {
    "abs": "absolute value", "dim": "positive difference max(x - y, 0)",
    "sign": "|x| with the sign of y", "mod": "remainder x - int(x/y)*y",
    "sin": "sine (radians)", "cos": "cosine (radians)", "tan": "tangent (radians)",
    "cot": "cotangent (radians)", "sind": "sine (degrees)", "cosd": "cosine (degrees)",
    "tand": "tangent (degrees)", "asin": "arcsine (radians)", "acos": "arccosine (radians)",
    "atan": "arctangent (radians)", "atan2": "arctangent of y/x in (-pi, pi]",
    "asind": "arcsine (degrees)", "acosd": "arccosine (degrees)",
    "atand": "arctangent (degrees)", "atan2d": "arctangent of y/x (degrees)",
    "sinh": "hyperbolic sine", "cosh": "hyperbolic cosine", "tanh": "hyperbolic tangent",
    "exp": "e**x", "log": "natural logarithm", "log10": "common logarithm",
    "sqrt": "square root", "int": "truncation to a whole number",
    "nint": "nearest whole number, halves away from zero",
    "ceil": "smallest whole number >= x", "floor": "largest whole number <= x",
    "iand": "bitwise and", "ior": "bitwise or", "ieor": "bitwise exclusive or",
    "not": "bitwise complement", "ibset": "sets bit pos", "ibclr": "clears bit pos",
    "btest": "tests bit pos (1 or 0)", "ibits": "len bits from pos, right-adjusted",
    "ishft": "logical shift (left for positive counts)",
    "ishftc": "circular shift of the rightmost size bits", "zext": "zero extension",
    "prod": "product at twice the precision", "imag": "imaginary part",
    "conjg": "complex conjugate", "mul": "complex product", "div": "complex quotient",
    "toi": "power with an INTEGER*4 exponent", "tod": "power with a REAL*8 exponent",
    "tof": "power with a REAL*4 exponent", "toc": "complex power",
    "tocd": "complex power", "toki": "power with an INTEGER*8 exponent",
    "pow": "x**y",
}

# Kind letters that lead a specific name (none, then the longest first).
PREFIXES = ("", "cq", "cd", "ii", "ji", "ki", "f90", "c", "d", "a", "q", "i", "j", "k", "b")

WHAT.update({
    "and": WHAT["iand"], "or": WHAT["ior"], "eor": WHAT["ieor"], "bset": WHAT["ibset"],
    "bclr": WHAT["ibclr"], "bits": WHAT["ibits"], "shft": WHAT["ishft"],
    "shftc": WHAT["ishftc"], "test": WHAT["btest"], "itest": WHAT["btest"],
    "jtest": WHAT["btest"], "ktest": WHAT["btest"], "zext2": "zero extension of the low 16 bits",
    "zext4": "zero extension of the low 32 bits", "toi": WHAT["toi"],
    "shftc_k1": "ISHFTC of an INTEGER*1 value", "shftc_k2": "ISHFTC of an INTEGER*2 value",
})

EXTRA = {
    "_morvex_FLOAT_NAN": "REAL*4 quiet NaN", "_morvex_DOUBLE_NAN": "REAL*8 quiet NaN",
    "_morvex_FLOAT_INF": "REAL*4 +infinity", "_morvex_DOUBLE_INF": "REAL*8 +infinity",
    "_morvex_FLOAT_MAX": "largest finite REAL*4", "_morvex_DOUBLE_MAX": "largest finite REAL*8",
    "_morvex_lmul": "INTEGER*8 product (wrapping)", "_morvex_ldiv": "INTEGER*8 quotient",
    "_morvex_lmod": "INTEGER*8 remainder", "_morvex_uldiv": "unsigned 64-bit quotient",
    "_morvex_ulmod": "unsigned 64-bit remainder", "_morvex_llshift": "INTEGER*8 left shift",
    "_morvex_rlshift": "INTEGER*8 logical right shift",
    "_morvex_arlshift": "INTEGER*8 arithmetic right shift",
    "_morvex_cvtdll": "REAL*8 -> INTEGER*8, truncated", "_morvex_cvtfll": "REAL*4 -> INTEGER*8, truncated",
    "_morvex_cvtlld": "INTEGER*8 -> REAL*8", "_morvex_cvtllf": "INTEGER*8 -> REAL*4",
    "_morvex_cvtulld": "unsigned 64-bit -> REAL*8", "_morvex_cvtullf": "unsigned 64-bit -> REAL*4",
    "_morvex_qadd": "a + b", "_morvex_qaddd": "a + d", "_morvex_qsub": "a - b",
    "_morvex_qsubd": "a - d", "_morvex_dsubq": "d - b", "_morvex_qneg": "-a",
    "_morvex_qprod": "exact product of two REAL*8", "_morvex_qmul": "a * b",
    "_morvex_qmuld": "a * d", "_morvex_qmuli": "a * n", "_morvex_qdiv": "a / b",
    "_morvex_qdivd": "a / d", "_morvex_ddivq": "d / b",
    "_morvex_qcmp": "compares a with b: -1, 0 or 1", "_morvex_qcompare": "compares a with b",
    "_morvex_ll2q": "INTEGER*8 -> REAL*16", "_morvex_ull2q": "unsigned 64-bit -> REAL*16",
    "_morvex_q2ll": "REAL*16 -> INTEGER*8, truncated",
    "_morvex_q2ull": "REAL*16 -> unsigned 64-bit, truncated",
    "_morvex_qaddk": "a + INTEGER*8 k", "_morvex_qsubk": "a - INTEGER*8 k",
    "_morvex_ksubq": "INTEGER*8 k - b", "_morvex_qmulk": "a * INTEGER*8 k",
    "_morvex_qdivk": "a / INTEGER*8 k", "_morvex_kdivq": "INTEGER*8 k / b",
    "_morvex_fmodl": "remainder x - int(x/y)*y", "_morvex_fdiml": "positive difference",
    "_morvex_fabsl": "absolute value", "_morvex_copysignl": "|x| with the sign of y",
    "_morvex_frexpl": "fraction in [0.5, 1) and exponent", "_morvex_ldexpl": "x * 2**n",
    "_morvex_qmodr": "remainder of x by a period",
    "_morvex_polyN": "polynomial value", "_morvex_polyD": "polynomial value",
    "_morvex_sincos": "sine or cosine by selector", "_morvex_asinacos": "arcsine or arccosine",
    "_morvex_asinfacosf": "arcsine or arccosine", "_morvex_sinfcosf": "sine or cosine",
    "_morvex_casgn": "character assignment, blank-padded",
    "_morvex_strcasgn": "character assignment, blank-padded",
    "_morvex_con": "character concatenation", "_morvex_index": "INDEX",
    "_morvex_f90_index": "INDEX with BACK", "_morvex_f90_index_8": "INDEX with BACK, INTEGER*8",
    "_morvex_len": "LEN", "_morvex_repeat": "REPEAT", "_morvex_trim": "TRIM",
    "_morvex_len_trim": "LEN_TRIM", "_morvex_adjustl": "ADJUSTL", "_morvex_adjustr": "ADJUSTR",
    "_morvex_lge": "lexically >=", "_morvex_lgt": "lexically >", "_morvex_lle": "lexically <=",
    "_morvex_llt": "lexically <", "_morvex_cheq": "character ==", "_morvex_chne": "character /=",
    "_morvex_ichar": "ICHAR", "_morvex_char": "CHAR",
    "_morvex_byte": "loads a byte, sign-extended", "_morvex_word": "loads 16 bits, sign-extended",
    "_morvex_long": "loads 32 bits", "_morvex_wbyte": "stores a byte",
    "_morvex_wword": "stores 16 bits", "_morvex_wlong": "stores 32 bits",
    "_morvex_hibits": "high bits", "_morvex_hishft": "shift", "_morvex_shift": "shift",
    "_morvex_qint": "AINT", "_morvex_qnint": "ANINT", "_morvex_dint": "AINT", "_morvex_aint": "AINT",
    "_morvex_dnint": "ANINT", "_morvex_anint": "ANINT", "_morvex_dtod": "x**y",
    "_morvex_ftof": "x**y", "_morvex_powli": "x**n, INTEGER*4 n", "_morvex_powlk": "x**k, INTEGER*8 k",
    "_morvex_powl": "x**y", "_morvex_powld": "x**y, REAL*8 y", "_morvex_itoi": "i**j",
    "_morvex_kitoki": "i**j", "_morvex_cdtoi": "z**n", "_morvex_ctoi": "z**n",
    "_morvex_cqtoi": "z**n", "_morvex_cdtocd": "z**w", "_morvex_ctoc": "z**w",
    "_morvex_cpowl": "z**w", "_morvex_dprod": "REAL*4 product to REAL*8",
    "_morvex_ftoi": "x**n, INTEGER*4 n", "_morvex_cabsl": "|z|", "_morvex_cdabs": "|z|", "_morvex_cabs": "|z|",
}

# Special values of the elementals, by by-value name (the by-reference twin
# points to its by-value entry; an entry with no by-value form carries the
# rule itself): argument limits and what comes back beyond them, zeros,
# infinities and NaN. The routines' opening comments state the same rules.
_TRIG_D, _TRIG_F = "298156835.16176", "6746518528"
_REDUCED = ("a finite argument of magnitude 2^63 or more is first reduced exactly modulo the "
            "x87's 2*pi (as the x87 instruction itself does below 2^63)")
_SMALL_INT = "out of range or NaN gives 0x80000000"
_ROUNDED_INT = "NaN gives 0; out of range gives 0x80000000"
_LOG = "+-0 gives -Inf; x < 0 and NaN give NaN; +Inf gives +Inf"
_LOGL = "+-0 gives (-Inf, +0); x < 0 and NaN give (NaN, +0); +Inf gives (+Inf, +0)"
_ARC = "|x| > 1 and NaN give NaN"
_INT8 = ("NaN and values at or above 2^63 give 0x7fffffffffffffff, values at or below -2^63 "
         "0x8000000000000000")
SPECIAL = {
    "dexp": "x above 709.782712893384, or NaN, gives +Inf; below -708.396418532264, +0.0",
    "exp": "x above 88.72283172607422, or NaN, gives +Inf; below -87.96910095214844, +0.0",
    "dlog": _LOG,
    "dlog10": _LOG,
    "I_alog": _LOG,
    "I_alog10": _LOG,
    "dsin": f"a reduced argument beyond {_TRIG_D}, infinities and NaN give +0.0; -0.0 gives +0.0",
    "dcos": f"a reduced argument beyond {_TRIG_D}, infinities and NaN give +0.0",
    "dsind": f"x * pi/180 beyond {_TRIG_D}, infinities and NaN give +0.0",
    "dcosd": f"x * pi/180 beyond {_TRIG_D}, infinities and NaN give +0.0",
    "sin": f"a reduced argument beyond {_TRIG_F}, infinities and NaN give +0.0; -0.0 gives +0.0",
    "cos": f"a reduced argument beyond {_TRIG_F}, infinities and NaN give +0.0",
    "sind": f"x * pi/180 beyond {_TRIG_F}, infinities and NaN give +0.0",
    "cosd": f"x * pi/180 beyond {_TRIG_F}, infinities and NaN give +0.0",
    "dtan": "|x| beyond 149078417.58088, infinities and NaN give +0.0; -0.0 gives +0.0",
    "dtand": "x * pi/180 beyond 149078417.58088, infinities and NaN give +0.0",
    "tan": "|x| beyond 12867.9638671875, infinities and NaN give +0.0; -0.0 gives +0.0",
    "tand": "x * pi/180 beyond 12867.9638671875, infinities and NaN give +0.0",
    "dcot": "1/tan x: +-0.0 gives +Inf, and so does |x| beyond TAN's limit 149078417.58088",
    "cot": "1/tan x by the x87 partial tangent: +-0.0 gives +-Inf; " + _REDUCED
           + "; infinities and NaN give NaN",
    "dasin": _ARC + "; -0.0 gives +0.0",
    "dacos": _ARC,
    "dasind": _ARC,
    "dacosd": _ARC,
    "asin": _ARC + "; -0.0 gives +0.0",
    "acos": _ARC,
    "asind": _ARC,
    "acosd": _ARC,
    "datan": "+-Inf gives +-pi/2; -0.0 gives -0.0; NaN gives NaN",
    "atan": "+-Inf gives +-pi/2; -0.0 gives -0.0; NaN gives NaN",
    "datan2": "x = +-0 or NaN: pi/2 for y > 0, -pi/2 for y < 0, +0.0 otherwise; "
              "(-0.0, -1.0) gives -pi",
    "atan2": "x = +-0 or NaN: pi/2 for y > 0, -pi/2 for y < 0, +0.0 otherwise; "
             "(-0.0, -1.0) gives -pi",
    "dsinh": "an extended result beyond REAL*8 becomes infinite when stored; +-Inf gives NaN",
    "dcosh": "an extended result beyond REAL*8 becomes infinite when stored; +-Inf gives NaN",
    "sinh": "an extended result beyond REAL*4 becomes infinite when stored; +-Inf gives NaN",
    "cosh": "an extended result beyond REAL*4 becomes infinite when stored; +-Inf gives NaN",
    "dtanh": "+-1 beyond |x| = 19.0615474653985; NaN gives 1.0; -0.0 gives +0.0",
    "tanh": "+-1 beyond |x| = 9.010917663574219; NaN gives 1.0; -0.0 gives +0.0",
    "dsqrt": "+-0 and NaN give x itself; x < 0 gives NaN; +Inf gives +Inf",
    "sqrt": "+-0 and NaN give x itself; x < 0 gives NaN; +Inf gives +Inf",
    "dmod": "the exact remainder, with x's sign; y = 0, NaN or an infinite argument gives NaN",
    "amod": "the exact remainder, with x's sign; y = 0, NaN or an infinite argument gives NaN",
    "idnint": _SMALL_INT, "jidnnt": _SMALL_INT, "nint": _SMALL_INT, "jnint": _SMALL_INT,
    "iidnnt": "the low 16 bits of the INTEGER*4 result, sign-extended",
    "inint": "the low 16 bits of the INTEGER*4 result, sign-extended",
    "kidnnt": _INT8, "knint": _INT8, "cvtdll": _INT8, "cvtfll": _INT8,
    "idfloor": _ROUNDED_INT,
    "idceil": _ROUNDED_INT,
    "ifloor": _ROUNDED_INT,
    "iceil": _ROUNDED_INT,
    "f90floor": "zeros and NaN give +0.0", "f90ceil": "zeros and NaN give +0.0; -0.5 gives -0.0",
    "f90floorf": "zeros and NaN give +0.0", "f90ceilf": "zeros and NaN give +0.0; -0.5 gives -0.0",
    "dint": "|x| < 1 gives +0.0", "aint": "|x| < 1 gives +0.0",
    "dnint": "halves away from zero; -0.3 gives -0.0, -0.0 gives +0.0",
    "anint": "halves away from zero; -0.3 gives -0.0, -0.0 gives +0.0",
    "dsign": "|a| when b is +-0 or NaN", "sign": "|a| when b is +-0 or NaN",
    "ddim": "x - y when that is >= 0, else +0.0",
    "dtod": "y = +-0 or NaN, or x = 1 or NaN: 1.0; x = +-0: x for y > 0, +Inf for y < 0; x < 0 "
            "with y not integral: NaN; a result beyond REAL*8 becomes Inf or 0 when stored",
    "ftof": "y = +-0 or NaN: 1.0; x = 1 or NaN: x; x = +-0: +0.0 for y > 0, +Inf for y < 0; "
            "x = +Inf: +Inf for y > 0, +0.0 for y < 0; x < 0 with y not integral: NaN",
    "dtoi": "n = 0 gives 1.0 for every x; a zero x gives itself for n > 0, +Inf for n < 0",
    "ftoi": "n = 0 gives 1.0 for every x; 0 ** -n is +-Inf; every product is a REAL*4",
    "cdexp": "imaginary part: " + _REDUCED + "; e**re beyond the x87 range gives +Inf or +0.0",
    "cexp": "imaginary part: " + _REDUCED + "; e**re beyond the x87 range gives +Inf or +0.0",
    "cdsin": "real part: " + _REDUCED, "cdcos": "real part: " + _REDUCED,
    "csin": "real part: " + _REDUCED, "ccos": "real part: " + _REDUCED,
    "cdtocd": "an angle of the result: " + _REDUCED,
    "ctoc": "an angle of the result: " + _REDUCED,
    "cddiv": "Smith's method; a divisor whose parts are both zero or NaN gives NaN in both parts",
    "cdiv": "Smith's method; a divisor whose parts are both zero or NaN gives NaN in both parts",
    "cqdiv": "Smith's method, the operands scaled by a power of two where a step would "
             "overflow: a quotient in range comes out finite; NaN only for a zero divisor or "
             "NaN or infinite operands",
    "cdabs": "a NaN part gives the other part's magnitude; both parts infinite give +Inf",
    "cabs": "a NaN part gives the other part's magnitude; both parts infinite give +Inf",
    "cdlog": "(0, 0) gives a real part of -Inf", "clog": "(0, 0) gives a real part of -Inf",
    "expl": "NaN gives NaN; |x| >= 1.4885e9 (infinities included) gives (+Inf, +0) for x > 0, "
            "(+0, +0) for x < 0",
    "logl": _LOGL,
    "log10l": _LOGL,
    "sqrtl": "x < 0 gives (NaN, +0); +-0 and NaN give (+0, +0); +Inf gives (+Inf, +0)",
    "sinl": "infinities and NaN give (NaN, +0)", "cosl": "infinities and NaN give (NaN, +0)",
    "tanl": "infinities and NaN give NaN", "cotl": "0 gives (+Inf, +0); infinities and NaN give NaN",
    "asinl": _ARC, "acosl": _ARC,
    "atanl": "+-Inf gives +-pi/2; NaN gives NaN",
    "atan2l": "x = 0: (0, 0) when y = 0 too, else pi/2 with y's sign; infinite arguments give "
              "the angle's limit; NaN gives NaN",
    "sinhl": "+-0 and NaN give (+0, +0); beyond the range (+-Inf, +0)",
    "coshl": "+-0 and NaN give (1, 0); beyond the range (+Inf, +0)",
    "tanhl": "+-Inf gives (+-1, +0); NaN gives NaN",
    "q2ll": "2^63 or more in magnitude, infinities and NaN give 0x8000000000000000",
}

INTR = [
    (r"_SIZE(_4|_8)?$", "SIZE(array, dim), dim null when absent"),
    (r"_SHAPE$", "SHAPE into a result descriptor"),
    (r"_([LU])BOUND$", "{0}BOUND of every dimension into a result descriptor"),
    (r"_([LU])BOUND0(_4|_8)?$", "{0}BOUND(array, dim)"),
    (r"_ALLOCATED(_4|_8)?$", "ALLOCATED: 1 when the array has storage"),
    (r"_ASSOCIATED(_4|_8)?$", "ASSOCIATED(pointer, target), target null when absent"),
    (r"_NULL$", "NULL: disassociates a pointer descriptor"),
    (r"__transfer$", "TRANSFER worker"),
    (r"_TRANSFER$", "TRANSFER into a result descriptor"),
    (r"_TRANSFER(\d)_0(_4)?$", "TRANSFER to a scalar of {0} word(s)"),
    (r"_TRANS$", "TRANSPOSE"), (r"_CSHIFT$", "CSHIFT"), (r"_EOSHIFT$", "EOSHIFT"),
    (r"default([ilrc])(\d+)$", "EOSHIFT's default boundary, {0}*{1}"),
    (r"_(PACK|RESHAPE|SPREAD|UNPACK)$", "{0}"),
    (r"__(max|min)val$", "{0}VAL worker"),
    (r"_(MAX|MIN)VAL_(\w+)$", "{0}VAL with DIM into a result descriptor, {1}"),
    (r"_(MAX|MIN)VAL0_(\w+)$", "{0}VAL of the whole array, {1}"),
    (r"__(all|any|count)$", "{0} worker"),
    (r"_(ALL|ANY|COUNT)(_4|_8)?$", "{0} with DIM into a result descriptor"),
    (r"_(ALL|ANY|COUNT)0(_4|_8)?$", "{0} of the whole mask"),
    (r"_PRESUM$", "set-up shared by the SUM and PRODUCT entries"),
    (r"_SUM0_(\w+)$", "SUM of the whole array, {0}"),
    (r"_PROD0_(\w+)$", "PRODUCT of the whole array, {0}"),
    (r"_SUM_(\w+)$", "SUM along DIM into a result descriptor, {0}"),
    (r"_PROD_(\w+)$", "PRODUCT along DIM into a result descriptor, {0}"),
    (r"__(max|min)loc$", "{0}LOC worker"),
    (r"_(MAX|MIN)LOC_(\w+)$", "{0}LOC of the whole array, {1}"),
    (r"_(MAX|MIN)LOC__(\w+)$", "{0}LOC along DIM, {1}"),
    (r"huge_real16\w*$", "HUGE of REAL*16"),
]
# ---- comments of libf90intr's table rows --------------------------------------
#
# Most reduction entries are one row each of a table in the library's
# sources, ROW_MACRO(name, internal name, kind...): their comment is made
# from the row itself, the form from the macro and the kind from the row's
# arguments, so that it says what the entry's code handles.

ROW_FORMS = {
    "F90_LOCATION_ENTRY": "{op}LOC without DIM: one location per source dimension, {kind} source",
    "F90_LOCATION_DIM_ENTRY": "{op}LOC along DIM (a rank-0 INTEGER descriptor; with MASK null, a "
                              "LOGICAL one there is the MASK), {kind} source",
    "F90_EXTREMUM_ARRAY_ENTRY": "{op}VAL along DIM into a result descriptor, {kind}",
    "F90_EXTREMUM_SCALAR_ENTRY": "{op}VAL to one value, {kind}",
    "F90_EXTREMUM_SCALAR_R16_ENTRY": "{op}VAL to one value, {kind}",
    "F90_DIM_ENTRY": "{op} along DIM into a result descriptor, {kind}",
    "F90_WHOLE_VALUE_ENTRY": "{op} of the whole array, {kind}",
    "F90_WHOLE_ADDRESS_ENTRY": "{op} of the whole array, {kind}",
    "F90_LOGICAL_ARRAY_ENTRY": "{op} along DIM into a result descriptor (element width from its "
                               "int_len), any LOGICAL kind of MASK",
    "F90_LOGICAL_SCALAR_ENTRY": "{op} of the whole MASK, any LOGICAL kind, as {kind}",
}

# What a row's arguments name, first match wins.
ROW_KINDS = [
    (r"\bELEM_I1\b|SmallInteger<int8_t\b", "INTEGER*1"),
    (r"\bELEM_I2\b|SmallInteger<int16_t\b", "INTEGER*2"),
    (r"\bELEM_I4\b|SmallInteger<int32_t\b", "INTEGER*4"),
    (r"\bELEM_I8\b|\bInteger8<", "INTEGER*8"),
    (r"\bELEM_R4\b|\bReal<float\b", "REAL*4"),
    (r"\bELEM_R8\b|\bReal<double\b", "REAL*8"),
    (r"\bELEM_R16\b|\bReal16<|_R16_ENTRY$", "REAL*16"),
    (r"\bComplex<float\b", "COMPLEX*8"),
    (r"\bComplex<double\b", "COMPLEX*16"),
    (r"\bComplex32<", "COMPLEX*32"),
    (r"\bint32_t, 64\b", "a 32-bit value (low word of a 64-bit slot)"),
    (r"\bint32_t, 32\b", "a 32-bit value"),
    (r"\bint64_t, 64\b", "a 64-bit value"),
]

ROW_OPS = [("_MAXLOC", "MAX"), ("_MINLOC", "MIN"), ("_MAXVAL", "MAX"), ("_MINVAL", "MIN"),
           ("_SUM", "SUM"), ("_PROD", "PRODUCT"), ("_ALL", "ALL"), ("_ANY", "ANY"),
           ("_COUNT", "COUNT")]


def table_rows(folder):
    """name -> (macro, arguments text) of every entry row under folder."""
    rows = {}
    for base, _, files in os.walk(folder):
        for f in files:
            if f.endswith(".cpp"):
                text = open(os.path.join(base, f)).read()
                for m in re.finditer(r"^(F90_\w*ENTRY)\((\w+),\s*\w+((?:,[^()]*(?:\([^()]*\))?)*)\)",
                                     text, flags=re.M):
                    rows[m.group(2)] = (m.group(1), m.group(3))
    return rows


def row_kind(macro, args):
    for pattern, kind in ROW_KINDS:
        if re.search(pattern, args) or re.search(pattern, macro):
            return kind
    return None


def row_comment(name, macro, args):
    if macro not in ROW_FORMS or name.startswith("__"):
        return None
    op = next((o for prefix, o in ROW_OPS if name.startswith(prefix)), None)
    kind = row_kind(macro, args)
    if op is None or ("{kind}" in ROW_FORMS[macro] and kind is None):
        return None
    if kind == "INTEGER*8" and name.endswith("_I"):
        kind += " (a bare I is INTEGER*8, as J)"
    return ROW_FORMS[macro].format(op=op, kind=kind)


KIND_LETTERS = {"I1": "INTEGER*1", "I2": "INTEGER*2", "I4": "INTEGER*4", "I": "INTEGER*8",
                "J": "INTEGER*8", "S4": "REAL*4", "S": "REAL*8", "D": "REAL*16",
                "C4": "COMPLEX*8", "C": "COMPLEX*16", "Z": "COMPLEX*32"}


def kind_of(params):
    for _, t in params:
        base = re.sub(r"^const |\s*\*$", "", t)
        if base in KIND_OF_TYPE and (t.endswith("*") or base not in ("int32_t",)):
            return KIND_OF_TYPE[base]
    return None


def elem_comment(name, form, all_forms):
    """The entry's comment and, after a colon, its special values."""
    text = elem_what(name, form, all_forms)
    rule = SPECIAL.get(name[len("_morvex_"):])
    return f"{text}: {rule}" if rule else text


def elem_what(name, form, all_forms):
    if name in EXTRA:
        return EXTRA[name]
    if name.startswith("_morvex_slow_"):
        fast = name.replace("_slow", "", 1)
        return f"{fast}, computed in integer operations only (no fast path)"
    if name.startswith("_morvex_I_"):
        twin = name.replace("_morvex_I_", "_morvex_", 1)
        if twin in all_forms:
            return f"{twin} with its arguments by address"
        return f"{name[10:]} with its arguments by address"
    if name.lower().startswith("mvbits"):
        return "MVBITS(from, frompos, len, to, topos), arguments by address"
    stem = name[len("_morvex_"):]
    ref = all_forms.get(name.replace("_morvex_", "_morvex_I_", 1))
    kind = kind_of(ref[1]) if ref and ref[0] != "data" else kind_of(form[1])
    if stem.endswith("nnt"):
        return WHAT["nint"] + f", {kind} argument"
    bases = [stem, re.sub(r"l$", "", stem), re.sub(r"f$", "", stem)]
    for base in bases:
        for prefix in PREFIXES:
            if base.startswith(prefix) and base[len(prefix):] in WHAT:
                return WHAT[base[len(prefix):]] + (f", {kind}" if kind else "")
    return stem.upper() + (f", {kind}" if kind else "")


def intr_comment(name):
    for pat, text in INTR:
        m = re.match(pat, name)
        if m:
            groups = [KIND_LETTERS.get(g, g.upper()) if g else "" for g in m.groups()]
            groups = [g.replace("_4", "INTEGER*4 result").replace("_8", "INTEGER*8 result")
                      for g in groups]
            return text.format(*groups)
    return name


# ---- output -----------------------------------------------------------------

def declaration(name, form):
    if form[0] == "data":
        m = re.match(r"(.*?)\s*(\[\d+\])$", form[1])
        if m:
            return f"extern {m.group(1)} {name}{m.group(2)};"
        return f"extern {form[1]} {name};"
    result, params = form
    args = []
    for p, t in params:
        if p is None:
            args.append(t)
        elif t.endswith("*"):
            args.append(f"{t}{p}")
        else:
            args.append(f"{t} {p}")
    head = f"{result}{'' if result.endswith('*') else ' '}{name}("
    line = head + ", ".join(args or ["void"]) + ");"
    if len(line) <= 100:
        return line
    lines, cur = [], head
    for i, a in enumerate(args):
        piece = a + (", " if i + 1 < len(args) else ");")
        if len(cur) + len(piece.rstrip()) > 100:
            lines.append(cur.rstrip())
            cur = " " * len(head) + piece
        else:
            cur += piece
    lines.append(cur.rstrip())
    return "\n".join(lines)


def comment_lines(text, width=100):
    """A comment of one line, or wrapped at `width` with " * " lines."""
    if len(text) + 6 <= width:
        return [f"/* {text} */"]
    lines, cur = [], "/*"
    for word in text.split():
        if len(cur) + 1 + len(word) > width - 3:
            lines.append(cur)
            cur = " *"
        cur += " " + word
    lines.append(cur + " */")
    return lines


def write_header(path, guard, preamble, sections):
    out = [preamble.rstrip(), f"#ifndef {guard}", f"#define {guard}", "",
           '#include <stdint.h>', "", '#include "f90/descriptor.h"', '#include "f90/values.h"', "",
           "#ifdef __cplusplus", 'extern "C" {', "#endif", ""]
    for heading, entries in sections:
        out.append(f"/* ---- {heading} " + "-" * max(4, 70 - len(heading)) + " */")
        out.append("")
        for comment, decl in entries:
            out += comment_lines(comment)
            out.append(decl)
        out.append("")
    out += ["#ifdef __cplusplus", "}", "#endif", "#endif", ""]
    open(path, "w").write("\n".join(out))


PREAMBLE = {}


def generate(build):
    with open(os.path.join(ROOT, "tools", "public_header_preambles.txt")) as f:
        parts = f.read().split("\n@@ ")
    for part in parts:
        if part.strip():
            key, _, text = part.partition("\n")
            PREAMBLE[key.strip("@ ").strip()] = text
    targets = {"libf90elem": {"elemental.h": None},
               "libf90intr": {"array.h": ("REAL*16 model constants", "inquiry", "TRANSFER",
                                          "CSHIFT", "PACK"),
                              "reductions.h": ("MAXVAL", "whole-array SUM", "SUM and PRODUCT along",
                                               "MAXLOC")}}
    for lib, headers in targets.items():
        blocks = map_blocks(os.path.join(ROOT, lib, f"{lib}.map"))
        skip = declared_elsewhere()
        names = [n for _, ns in blocks for n in ns if n not in skip]
        f = forms(os.path.join(build, f"{lib}.so"), names)
        rows = table_rows(os.path.join(ROOT, lib))
        for header, prefixes in headers.items():
            sections = []
            for heading, ns in blocks:
                if prefixes is not None and not heading.startswith(prefixes):
                    continue
                entries = []
                for n in ns:
                    if n not in f:
                        continue
                    if lib == "libf90elem":
                        comment = elem_comment(n, f[n], f)
                    else:
                        comment = (row_comment(n, *rows[n]) if n in rows else None) or \
                            intr_comment(n)
                    entries.append((comment, declaration(n, f[n])))
                if entries:
                    sections.append((heading, entries))
            guard = "F90_" + header.upper().replace(".", "_")
            write_header(os.path.join(ROOT, "include", "f90", header), guard,
                         PREAMBLE[header], sections)


if __name__ == "__main__":
    generate(sys.argv[1])
