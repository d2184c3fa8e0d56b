#!/usr/bin/env python3
"""The quick benchmark run: one size of every benchmark family and every
reference, in one run of the benchmark program, then a table of each
family's rate and its ratio to the reference measured in that same run.
Timed on a quiet machine it takes about a minute.

    scripts/bench_quick.py BENCH_PROGRAM [benchmark options...]

A family is a benchmark function (the name up to its first '/'); its middle
size (the lower one of two, sizes ordered by the numbers in the names) is
the one run. References (BM_reference_*) run at every
size, so that a family's bytes are compared with the reference at the
nearest size:
- bytes moved (constructions, shifts, transposes) against memcpy,
- bytes read (reductions, sums, dot products, searches) against memchr, the
  read-only scan,
- FLOP (MATMUL) against the x87 multiply-add rate (two FLOP each),
- elementals against the C library's function (their own libm/f90 counters:
  above 1, the library is faster).
"""
import json
import math
import os
import re
import subprocess
import sys
import tempfile
import time

MOVES = re.compile(r"transpose|shift|reshape|pack|spread|transfer|construct|copy|move|merge",
                   re.I)


def family(name):
    return name.split("/")[0]


def first_arg(name):
    parts = name.split("/")
    return int(parts[1]) if len(parts) > 1 and parts[1].lstrip("-").isdigit() else None


LARGEST_REFERENCE = 64 << 20  # no family reads or moves more per call


def chosen(names):
    """Every reference instance up to LARGEST_REFERENCE bytes, and the lower
    middle instance of every other family."""
    groups = {}
    for n in names:
        groups.setdefault(family(n), []).append(n)
    picked = []
    for fam, members in groups.items():
        if fam.startswith("BM_reference_"):
            picked += [m for m in members if (first_arg(m) or 0) <= LARGEST_REFERENCE]
        else:
            by_size = sorted(members, key=lambda m: [int(x) for x in re.findall(r"\d+", m[len(fam):])])
            picked.append(by_size[(len(by_size) - 1) // 2])
    return picked


def seconds(run, which="real_time"):
    return run[which] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]


def nearest(refs, size):
    """The reference run whose size in bytes is nearest to `size` (log scale)."""
    sized = [(first_arg(r["name"]), r) for r in refs if first_arg(r["name"])]
    if not sized:
        return refs[0] if refs else None
    return min(sized, key=lambda p: abs(math.log(p[0]) - math.log(max(size, 1))))[1]


def rate(value, unit):
    for scale, prefix in ((1e9, "G"), (1e6, "M"), (1e3, "k")):
        if value >= scale:
            return f"{value / scale:.3g} {prefix}{unit}"
    return f"{value:.3g} {unit}"


def table(runs):
    by_family = {}
    for r in runs:
        if r.get("run_type", "iteration") == "iteration":
            by_family.setdefault(family(r["name"]), []).append(r)
    memcpy = by_family.get("BM_reference_memcpy", [])
    memchr = by_family.get("BM_reference_memchr", [])
    madd = by_family.get("BM_reference_x87_madd", [])
    rows = []
    for fam, members in sorted(by_family.items()):
        if fam.startswith("BM_reference_"):
            continue
        r = members[0]
        libm = [k for k in r if k.endswith("_libm/f90")]
        if libm:
            for k in sorted(libm):
                rows.append((r["name"], k[:-len("_libm/f90")] + " ns/call",
                             f"{r[k[:-len('_libm/f90')] + '_f90_ns']:.3g}", "libm", r[k]))
        elif "FLOP" in r and madd:
            peak = 2 * madd[0]["madd"]
            rows.append((r["name"], "GFLOP/s", f"{r['FLOP'] / 1e9:.3g}", "x87 madd", r["FLOP"] / peak))
        elif "bytes_per_second" in r:
            refs, ref_name = (memcpy, "memcpy") if MOVES.search(fam) else (memchr, "memchr")
            # Rates are per CPU second: so is the bytes-per-call estimate.
            ref = nearest(refs, r["bytes_per_second"] * seconds(r, "cpu_time"))
            ratio = r["bytes_per_second"] / ref["bytes_per_second"] if ref else float("nan")
            rows.append((r["name"], "GB/s", f"{r['bytes_per_second'] / 1e9:.3g}",
                         f"{ref_name} {ref['name'].split('/', 1)[-1]}" if ref else "-", ratio))
        else:
            rows.append((r["name"], "time", rate(seconds(r), "s"), "-", None))
    width = max([len(r[0]) for r in rows] + [9])
    print(f"\n{'benchmark':<{width}}  {'measure':<18} {'value':>10}  {'reference':<22} ratio")
    for name, measure, value, ref, ratio in rows:
        shown = "-" if ratio is None else f"{ratio:.3g}"
        print(f"{name:<{width}}  {measure:<18} {value:>10}  {ref:<22} {shown}")
    print("\nratio: the family's rate over its reference's, measured in this run (memcpy for\n"
          "moves, memchr for reads, twice the x87 multiply-add rate for FLOP); for elementals\n"
          "the C library's time over ours. Above 1: faster than the reference.")


def main(argv):
    if len(argv) < 1:
        raise SystemExit(__doc__)
    program, extra = argv[0], argv[1:]
    listed = subprocess.run([program, "--benchmark_list_tests=true"] + extra, check=True,
                            capture_output=True, text=True).stdout.split()
    names = chosen(listed)
    if not names:
        raise SystemExit("bench: no benchmark matches")
    pattern = "^(" + "|".join(re.escape(n) for n in names) + ")$"
    start = time.time()
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "quick.json")
        print(f"bench: {len(names)} runs (one size per family, the references at every size)",
              flush=True)
        subprocess.run([program, f"--benchmark_filter={pattern}", "--benchmark_min_time=0.02",
                        "--benchmark_counters_tabular=true", f"--benchmark_out={out}",
                        "--benchmark_out_format=json"] + extra, check=True)
        runs = json.load(open(out))["benchmarks"]
    table(runs)
    print(f"bench: quick run took {time.time() - start:.0f} s; scripts/bench.sh --full runs "
          "every size")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
