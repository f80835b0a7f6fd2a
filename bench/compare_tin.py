#!/usr/bin/python3
"""Judges the triangulation against the comparison library, round by round.

    bench/compare_tin.py BUILD_DIR [--rounds N] [--size N]

Runs terrain_tin_bench and terrain_tin_cgal_bench alternately on the uniform
and the clustered point sets (1M points by default), each program once with
the C library allocator's large-page setting and once without it (both
programs always with the same), and prints per round and setting the CPU
time of each and their ratio (target: at most 0.7 in every round), then the
peak memory of our triangulation per point (target: at most 160 bytes).
"""
import argparse
import json
import os
import subprocess
import sys

LAYOUTS = {0: "uniform", 2: "clustered"}
SETTINGS = {"large pages": "glibc.malloc.hugetlb=1", "small pages": "glibc.malloc.hugetlb=0"}


def run(program, bench_filter, tunables):
    env = dict(os.environ, GLIBC_TUNABLES=tunables)
    out = subprocess.run([program, "--benchmark_filter=" + bench_filter, "--benchmark_format=json",
                          "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"],
                         env=env, check=True, capture_output=True, text=True).stdout
    return json.loads(out)["benchmarks"]


def median_cpu(results, name_part):
    for r in results:
        if name_part in r["name"] and r.get("aggregate_name") == "median":
            return r["cpu_time"] / 1000.0  # ms to s
    raise SystemExit("no median for " + name_part)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--size", type=int, default=1000000)
    args = parser.parse_args()
    ours = os.path.join(args.build, "bench", "terrain_tin_bench")
    theirs = os.path.join(args.build, "bench", "terrain_tin_cgal_bench")
    if not os.path.exists(theirs):
        sys.exit("terrain_tin_cgal_bench is not built (the comparison library is not installed)")
    worst = 0.0
    for rnd in range(1, args.rounds + 1):
        for setting, tunables in SETTINGS.items():
            for layout, name in LAYOUTS.items():
                part = "/%d/%d/" % (layout, args.size)
                # Alternate which program starts, so a drift meets both alike.
                first, second = (ours, theirs) if rnd % 2 else (theirs, ours)
                times = {}
                for program in (first, second):
                    prefix = "BM_Triangulate" if program == ours else "BM_CgalTriangulate"
                    times[program] = median_cpu(run(program, "^%s%s" % (prefix, part), tunables), part)
                ratio = times[ours] / times[theirs]
                worst = max(worst, ratio)
                print("round %d, %-11s %-9s ours %.3f s  comparison %.3f s  ratio %.2f (target at most 0.70)"
                      % (rnd, setting, name, times[ours], times[theirs], ratio), flush=True)
    memory = run(ours, "^BM_TriangulateMemory/0/", "")
    for r in memory:
        if "peak_bytes_per_point" in r and r.get("aggregate_name") == "median":
            print("triangulation peak %.0f bytes per point at %s (target at most 160)"
                  % (r["peak_bytes_per_point"], r["name"]))
    print("worst ratio %.2f" % worst)


if __name__ == "__main__":
    main()
