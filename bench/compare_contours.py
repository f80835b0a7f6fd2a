#!/usr/bin/python3
"""Times contour tracing against matplotlib's tricontour on the same TIN.

    bench/compare_contours.py BUILD_DIR [--points N]

Runs terrain_contours_bench --export, which triangulates N random points of a
smooth terrain (500000 by default: a million triangles), traces every level at
interval 1 three times and writes the TIN, the levels and its best time with
the pieces and the total length per level. The same triangles and levels go
through matplotlib's contour generator (the core of tricontour, without
drawing; its neighbour tables are built before the clock starts), best of
three. Prints both times and their ratio, and compares per level the number
of pieces and the total length (relative 1e-9): any difference is a bug, and
the script then exits with status 1.

Needs Debian's python3 with python3-matplotlib (scripts/setup.sh installs it).
"""
import argparse
import math
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from matplotlib.tri import Triangulation
from matplotlib._tri import TriContourGenerator


def read_ours(path):
    info, levels = {}, []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if parts[0] == "level":
                levels.append((float(parts[1]), int(parts[2]), float(parts[3])))
            else:
                info[parts[0]] = float(parts[1])
    return info, levels


def line_length(points, codes):
    d = np.diff(points, axis=0)
    length = float(np.sum(np.hypot(d[:, 0], d[:, 1])))
    if codes is not None and len(codes) and codes[-1] == 79 and not np.array_equal(points[0], points[-1]):
        length += math.hypot(*(points[0] - points[-1]))
    return length


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--points", type=int, default=500000)
    args = parser.parse_args()
    program = os.path.join(args.build_dir, "bench", "terrain_contours_bench")
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([program, "--export", folder, "--points", str(args.points)], check=True)
        x = np.fromfile(os.path.join(folder, "x.bin"), dtype="<f8")
        y = np.fromfile(os.path.join(folder, "y.bin"), dtype="<f8")
        z = np.fromfile(os.path.join(folder, "z.bin"), dtype="<f8")
        triangles = np.fromfile(os.path.join(folder, "triangles.bin"), dtype="<i4").reshape(-1, 3)
        info, ours = read_ours(os.path.join(folder, "ours.txt"))

    levels = [level for level, _, _ in ours]
    triangulation = Triangulation(x, y, triangles)
    generator = TriContourGenerator(triangulation.get_cpp_triangulation(), z)
    generator.create_contour(z.min() - 1.0)  # builds the neighbour and boundary tables
    best, results = float("inf"), None
    for _ in range(3):
        start = time.perf_counter()
        traced = [generator.create_contour(level) for level in levels]
        best = min(best, time.perf_counter() - start)
        results = traced

    print(f"triangles {int(info['triangles'])}, levels {len(levels)}")
    print(f"ours       {info['time'] * 1000:9.1f} ms")
    print(f"matplotlib {best * 1000:9.1f} ms")
    print(f"ratio      {info['time'] / best:9.3f} (target at most 0.5)")

    differences = 0
    for (level, pieces, length), (segments, codes) in zip(ours, results):
        their_length = sum(line_length(s, c) for s, c in zip(segments, codes))
        if len(segments) != pieces or abs(their_length - length) > 1e-9 * max(1.0, abs(length)):
            differences += 1
            print(f"level {level:g}: ours {pieces} pieces {length:.12g} long, "
                  f"matplotlib {len(segments)} pieces {their_length:.12g} long")
    if differences:
        print(f"{differences} levels differ")
        return 1
    print("every level: same pieces and total length")
    return 0


if __name__ == "__main__":
    sys.exit(main())
