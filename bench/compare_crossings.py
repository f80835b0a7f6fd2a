#!/usr/bin/python3
"""Times the spot heights' crossing test against shapely's STRtree.

    bench/compare_crossings.py BUILD_DIR

Runs spotheights_crossings_bench --export, which writes the 20k-connection
lattice (the sides and both diagonals of 71 x 71 cells) and the connections
its plan-box sweep marks. The same segments go into shapely's STRtree: each
segment queries the tree, and a pair counts when the segments meet anywhere
but at a point that ends both. Prints the sweep's time (from the benchmark)
beside the STRtree's (tree built and queried, best of three) and compares
the marked sets; any difference is a bug, and the script then exits with 1.

Needs Debian's python3-shapely (scripts/setup.sh installs it).
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time
import warnings

from shapely.geometry import LineString, Point
from shapely.strtree import STRtree

# shapely 1.8 warns that STRtree changes in 2.0; the queries here work with both.
warnings.filterwarnings("ignore", message="STRtree will be changed")


def marked_by_strtree(segments):
    lines = [LineString([(a, b), (c, d)]) for a, b, c, d in segments]
    ends = [{(a, b), (c, d)} for a, b, c, d in segments]
    tree = STRtree(lines)
    index = {id(g): i for i, g in enumerate(lines)}
    marked = set()
    for i, line in enumerate(lines):
        for other in tree.query(line):
            j = other if isinstance(other, int) else index[id(other)]
            if j <= i or not line.intersects(lines[j]):
                continue
            meeting = line.intersection(lines[j])
            points = list(meeting.geoms) if hasattr(meeting, "geoms") else [meeting]
            shared = all(isinstance(p, Point) and (p.x, p.y) in ends[i] and (p.x, p.y) in ends[j]
                         for p in points)
            if not shared:
                marked.update((i, j))
    return marked


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    args = parser.parse_args()
    bench = os.path.join(args.build_dir, "bench", "spotheights_crossings_bench")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "lattice.txt")
        subprocess.run([bench, "--export", path], check=True)
        segments, ours = [], set()
        with open(path) as f:
            for line in f:
                words = line.split()
                if words and words[0] == "marked":
                    ours = {int(w) for w in words[1:]}
                else:
                    segments.append(tuple(float(w) for w in words))
    timing = subprocess.run([bench, "--benchmark_filter=BM_MarkCrossings/71", "--benchmark_format=csv"],
                            check=True, capture_output=True, text=True).stdout
    sweep_ms = float([row for row in timing.splitlines() if row.startswith('"BM_MarkCrossings/71')][0].split(",")[3])
    best, theirs = None, set()
    for _ in range(3):
        start = time.perf_counter()
        theirs = marked_by_strtree(segments)
        took = time.perf_counter() - start
        best = took if best is None else min(best, took)
    print(f"{len(segments)} connections, {len(ours)} marked")
    print(f"plan-box sweep: {sweep_ms:.1f} ms   shapely STRtree: {best * 1000:.1f} ms")
    if ours != theirs:
        print(f"the marked sets differ: {len(ours - theirs)} only here, {len(theirs - ours)} only in shapely")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
