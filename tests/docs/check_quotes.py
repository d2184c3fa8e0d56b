#!/usr/bin/env python3
"""The C code that the documents show is the code the tests run.

    check_quotes.py DOC SOURCE [DOC SOURCE ...]

Every ```c block of DOC must appear, line for line, as consecutive lines of
SOURCE (a program the test suite builds and runs), so that no example in the
documents drifts away from what is tested.
"""
import re
import sys


def main(args):
    if len(args) < 2 or len(args) % 2:
        raise SystemExit(__doc__)
    failures, blocks = [], 0
    for doc, source in zip(args[0::2], args[1::2]):
        text = open(source).read()
        lines = text.splitlines()
        for m in re.finditer(r"^```c\n(.*?)^```$", open(doc).read(), flags=re.M | re.S):
            blocks += 1
            block = m.group(1).rstrip("\n").splitlines()
            found = any(lines[i:i + len(block)] == block for i in range(len(lines) - len(block) + 1))
            if not found:
                failures.append(f"{doc}: a C block is not in {source}:\n" + "\n".join(block))
    for f in failures:
        print(f)
    print(f"{blocks} quoted blocks checked")
    return 1 if failures or blocks == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
