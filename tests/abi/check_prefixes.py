#!/usr/bin/env python3
"""The public headers add to a user's namespace only names with the library's
prefix (F90_, f90_, F90<Capital>), besides the exported names themselves.

    check_prefixes.py --include DIR [--cc CC]

Macros come from the preprocessor (every macro <f90/f90.h> defines that an
empty translation unit does not); typedef names, struct, union and enum tags,
enumerators and static inline functions from the headers' text. Functions and
objects declared extern are the exports, which the ABI names and
check_headers.py checks against the version scripts.
"""
import argparse
import os
import re
import subprocess
import sys

PREFIXED = re.compile(r"^(F90_|f90_|F90[A-Z])")


def macros(include, cc):
    def defined(src):
        out = subprocess.run([cc, "-m32", "-std=c99", "-dM", "-E", "-I", include, "-x", "c", "-"],
                             input=src, capture_output=True, text=True, check=True).stdout
        return {m.group(1) for m in re.finditer(r"^#define (\w+)", out, flags=re.M)}
    # The system headers ours include are not ours to judge.
    system = defined("#include <stddef.h>\n#include <stdint.h>\n")
    return defined("#include <f90/f90.h>\n") - system


def declared_names(text):
    """(kind, name) of every non-macro identifier a header's text defines."""
    text = re.sub(r"/\*.*?\*/|//[^\n]*", " ", text, flags=re.S)
    text = re.sub(r"^\s*#.*?(?<!\\)$", " ", text, flags=re.M | re.S)
    found = []
    for m in re.finditer(r"\b(struct|union|enum)\s+(\w+)\s*\{", text):
        found.append((m.group(1) + " tag", m.group(2)))
    for m in re.finditer(r"\benum\b[^{;]*\{([^}]*)\}", text):
        for e in m.group(1).split(","):
            e = e.split("=")[0].strip()
            if e:
                found.append(("enumerator", e))
    # typedef ... NAME;  typedef struct X {...} NAME;  typedef R NAME(args);
    for m in re.finditer(r"\btypedef\b((?:[^;{}]|\{[^{}]*\})*);", text):
        body = re.sub(r"\{[^{}]*\}", " ", m.group(1))
        body = re.sub(r"\[[^\]]*\]", " ", body)
        fn = re.search(r"\(\s*\*?\s*(\w+)\s*\)\s*\(|(\w+)\s*\(", body)
        name = (fn.group(1) or fn.group(2)) if fn else re.findall(r"\w+", body)[-1]
        found.append(("typedef", name))
    for m in re.finditer(r"\bstatic\s+(?:inline\s+)?[\w\s\*]*?\b(\w+)\s*\(", text):
        found.append(("static function", m.group(1)))
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--include", required=True)
    ap.add_argument("--cc", default="gcc")
    args = ap.parse_args()
    folder = os.path.join(args.include, "f90")
    failures = []
    for name in sorted(macros(args.include, args.cc)):
        if not PREFIXED.match(name):
            failures.append(f"macro {name}")
    count = 0
    for h in sorted(os.listdir(folder)):
        if not h.endswith(".h"):
            continue
        for kind, name in declared_names(open(os.path.join(folder, h)).read()):
            count += 1
            if not PREFIXED.match(name):
                failures.append(f"f90/{h}: {kind} {name}")
    for f in failures:
        print("unprefixed public name:", f)
    print(f"{count} names checked besides the macros")
    return 1 if failures or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
