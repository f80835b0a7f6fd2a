#!/usr/bin/python3
"""Times raster sampling against matplotlib's LinearTriInterpolator.

    bench/compare_grid_sampling.py BUILD_DIR [--points N]

Runs terrain_analysis_bench --export, which triangulates N random points of a
smooth terrain (100000 by default: 200 thousand triangles), locates the
1000 x 1000 raster points on it and takes their heights three times, and
writes the TIN, the raster, its heights and its best time. The same
triangles and raster go through matplotlib's LinearTriInterpolator (its
trifinder built before the clock starts), best of three. Prints both times
and their ratio and compares the heights (absolute 1e-9 inside the TIN);
any difference is a bug, and the script then exits with status 1.

Needs Debian's python3 with python3-matplotlib (scripts/setup.sh installs it).
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from matplotlib.tri import LinearTriInterpolator, Triangulation


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--points", type=int, default=100000)
    args = parser.parse_args()
    program = os.path.join(args.build_dir, "bench", "terrain_analysis_bench")
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([program, "--export", folder, "--points", str(args.points)], check=True)
        read = lambda name, kind="<f8": np.fromfile(os.path.join(folder, name), dtype=kind)
        x, y, z = read("x.bin"), read("y.bin"), read("z.bin")
        triangles = read("triangles.bin", "<i4").reshape(-1, 3)
        gx, gy, ours = read("gx.bin"), read("gy.bin"), read("gz.bin")
        info = dict(line.split() for line in open(os.path.join(folder, "ours.txt")))

    triangulation = Triangulation(x, y, triangles)
    interpolator = LinearTriInterpolator(triangulation, z)
    interpolator(gx[:1], gy[:1])  # builds the trifinder
    best, theirs = float("inf"), None
    for _ in range(3):
        start = time.perf_counter()
        theirs = interpolator(gx, gy)
        best = min(best, time.perf_counter() - start)

    ours_time = float(info["time"])
    print(f"triangles {int(info['triangles'])}, raster points {len(gx)}")
    print(f"ours       {ours_time * 1000:9.1f} ms")
    print(f"matplotlib {best * 1000:9.1f} ms")
    print(f"ratio      {ours_time / best:9.3f} (target at most 1)")
    inside = ~np.ma.getmaskarray(theirs)
    difference = np.abs(np.asarray(theirs)[inside] - ours[inside])
    worst = float(difference.max()) if difference.size else 0.0
    print(f"heights: {int(inside.sum())} inside, largest difference {worst:.3g}")
    return 1 if worst > 1e-9 else 0


if __name__ == "__main__":
    sys.exit(main())
