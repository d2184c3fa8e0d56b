#!/usr/bin/env python3
"""The public headers' comment of every table-row entry of libf90intr names
the kind the row's code handles, and the form (with or without DIM).

    check_header_comments.py SOURCE_DIR

Reads the rows ROW_MACRO(name, internal, kind...) under libf90intr/ and the
comment above each declaration in include/f90/reductions.h and array.h: a
header that was edited by hand or not regenerated after a row changed fails.
"""
import os
import re
import sys


def header_comments(path):
    """name -> the comment (one line, or wrapped) right above its declaration."""
    lines = open(path).read().splitlines()
    found, i = {}, 0
    while i < len(lines):
        if not lines[i].startswith("/* "):
            i += 1
            continue
        block = [lines[i]]
        while not block[-1].endswith("*/") and i + 1 < len(lines):
            i += 1
            block.append(lines[i])
        i += 1
        decl = re.search(r"\b(\w+)\(", lines[i]) if i < len(lines) else None
        if decl and not lines[i].startswith("/*"):
            text = " ".join(re.sub(r"^\s*/?\*+\s?|\s*\*/$", "", b) for b in block)
            found[decl.group(1)] = text.strip()
    return found


def main(root):
    sys.path.insert(0, os.path.join(root, "tools"))
    import gen_public_headers as gen
    comments = {}
    for h in ("reductions.h", "array.h"):
        comments.update(header_comments(os.path.join(root, "include", "f90", h)))
    failures, checked = [], 0
    for name, (macro, args) in sorted(gen.table_rows(os.path.join(root, "libf90intr")).items()):
        if name.startswith("__") or macro not in gen.ROW_FORMS:
            continue
        comment = comments.get(name)
        if comment is None:
            failures.append(f"{name}: no comment in the headers")
            continue
        checked += 1
        kind = gen.row_kind(macro, args)
        if kind and kind not in comment:
            failures.append(f"{name}: its row handles {kind}, its comment says: {comment}")
        if macro.endswith("_DIM_ENTRY") or macro.endswith("_ARRAY_ENTRY") or macro == "F90_DIM_ENTRY":
            if "along DIM" not in comment:
                failures.append(f"{name}: reduces along DIM, its comment says: {comment}")
        elif "along DIM" in comment:
            failures.append(f"{name}: has no DIM form, its comment says: {comment}")
    for f in failures:
        print(f)
    print(f"{checked} entry comments checked against their rows")
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
