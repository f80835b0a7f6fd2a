#!/usr/bin/python3
"""Judges the triangulation against the comparison library, round by round.

    bench/compare_tin.py BUILD_DIR [--rounds N] [--size N] [--tunables SETTINGS] [--settle SECONDS]

A command triangulates once, in a fresh process, so each program is judged
that way: every round starts one fresh process of each program per point set
(`--once LAYOUT N`), which makes its points, triangulates them once and
prints the CPU time (user + system) of that one triangulation, the first
touch of its memory included. Both programs run with the same allocator
settings, those the console host runs with (the C library's large pages,
unless --tunables gives others), and take turns at going first. Each
process starts after a pause (--settle, 3 seconds unless told): memory a
process has just given back is at hand again for the next at less cost than
memory the machine has not used for a while, so without the pause a program
whose own preparation takes more memory (ours makes a million point records
before it starts) would leave the cheaper pages to the other. Each round
prints each program's time, their ratio, the ratio of the user times alone
beside it, the faces of both (which must agree) and the peak memory each
added per point. The target: ours ahead of the comparison library, for
every point set, judged on the median of the rounds' ratios (five unless
told) on user + system time, the median of the user times' ratios beside
it; a verdict from rounds at a load of 2 or more is marked as not from a
quiet machine.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

# The point sets and the ratio each is judged by: ahead of the comparison library.
TARGETS = {"uniform": 1.0, "clustered": 1.0, "grid": 1.0}
# Below this one-minute load average the machine counts as quiet.
QUIET_LOAD = 2.0
# What the console host sets before it runs a command.
HOST_TUNABLES = "glibc.malloc.hugetlb=1"


def run_once(program, layout, size, tunables, settle):
    time.sleep(settle)
    env = dict(os.environ, GLIBC_TUNABLES=tunables)
    out = subprocess.run([program, "--once", layout, str(size)], env=env, check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def load():
    return os.getloadavg()[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--size", type=int, default=1000000)
    parser.add_argument("--tunables", default=HOST_TUNABLES)
    parser.add_argument("--settle", type=float, default=3.0)
    args = parser.parse_args()
    ours = os.path.join(args.build, "bench", "terrain_tin_bench")
    theirs = os.path.join(args.build, "bench", "terrain_tin_cgal_bench")
    if not os.path.exists(theirs):
        sys.exit("terrain_tin_cgal_bench is not built (the comparison library is not installed)")
    print("GLIBC_TUNABLES=%s for both programs, one triangulation per process, %.1f s pause before each"
          % (args.tunables, args.settle))
    ratios = {layout: [] for layout in TARGETS}
    user_ratios = {layout: [] for layout in TARGETS}
    highest_load = 0.0
    faces_differ = False
    for rnd in range(1, args.rounds + 1):
        for layout, target in TARGETS.items():
            # Alternate which program starts, so a drift meets both alike.
            order = (ours, theirs) if rnd % 2 else (theirs, ours)
            results = {}
            for program in order:
                results[program] = run_once(program, layout, args.size, args.tunables, args.settle)
            a, b = results[ours], results[theirs]
            our_cpu = a["user"] + a["system"]
            their_cpu = b["user"] + b["system"]
            ratio = our_cpu / their_cpu
            ratios[layout].append(ratio)
            user_ratios[layout].append(a["user"] / b["user"])
            highest_load = max(highest_load, load())
            if a["faces"] != b["faces"]:
                faces_differ = True
            # The user times' ratio beside it: the system time is mostly the
            # first touch of fresh memory, which swings with the machine.
            print("round %d load %5.2f %-9s ours %.3f s (user %.3f, system %.3f)  comparison %.3f s "
                  "(user %.3f, system %.3f)  ratio %.2f %s (target below %.1f; user alone %.2f)  "
                  "faces %d / %d  peak %.0f / %.0f bytes per point"
                  % (rnd, load(), layout, our_cpu, a["user"], a["system"], their_cpu, b["user"], b["system"],
                     ratio, "ahead" if ratio < target else "behind", target, a["user"] / b["user"], a["faces"],
                     b["faces"], a["peak_bytes_per_point"], b["peak_bytes_per_point"]), flush=True)
    for layout, target in TARGETS.items():
        middle = statistics.median(ratios[layout])
        print("%-9s median of %d rounds %.2f (user alone %.2f; rounds %s), target below %.1f: %s"
              % (layout, args.rounds, middle, statistics.median(user_ratios[layout]),
                 " ".join("%.2f" % r for r in ratios[layout]), target, "met" if middle < target else "MISSED"))
    if highest_load >= QUIET_LOAD:
        print("load up to %.1f: not a quiet machine, measure again below %.0f" % (highest_load, QUIET_LOAD))
    if faces_differ:
        sys.exit("the two programs made different numbers of faces")


if __name__ == "__main__":
    main()
