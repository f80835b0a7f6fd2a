#!/usr/bin/python3
"""Times the spot heights' chain search against SciPy's Dijkstra.

    bench/compare_chains.py BUILD_DIR

Runs spotheights_chains_bench --export, which writes the chains and grids
of about 1k, 10k and 50k points (each link with its plan length), the chain
the EDIT page's search finds from the first point to the last, its length
and the search's best time of three (adjacency built, heap search, chain
walked back). The same links go into a SciPy sparse matrix and
scipy.sparse.csgraph.dijkstra from the same start: its time (matrix built
and searched, best of three) is printed beside ours, and the lengths are
compared; a difference beyond rounding is a bug, and the script then
exits with 1. Equal-length chains may differ between the two (the search
breaks ties its own way), so only the lengths are compared.

Needs Debian's python3-scipy (scripts/setup.sh installs it).
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from scipy.sparse import csr_matrix
from scipy.sparse.csgraph import dijkstra

NETWORKS = ["chain_1k", "chain_10k", "chain_50k", "grid_1k", "grid_10k", "grid_50k"]


def read_network(path):
    with open(path) as f:
        n, s, t = (int(v) for v in f.readline().split())
        rows, cols, weights = [], [], []
        for line in f:
            parts = line.split()
            if parts[0] == "chain":
                chain_points, length, seconds = int(parts[1]), float(parts[2]), float(parts[3])
                break
            rows.append(int(parts[0]))
            cols.append(int(parts[1]))
            weights.append(float(parts[2]))
    return n, s, t, np.array(rows), np.array(cols), np.array(weights), chain_points, length, seconds


def scipy_search(n, s, t, rows, cols, weights):
    best, distance = None, None
    for _ in range(3):
        start = time.perf_counter()
        graph = csr_matrix((weights, (rows, cols)), shape=(n, n))
        distances = dijkstra(graph, directed=False, indices=s)
        took = time.perf_counter() - start
        best = took if best is None else min(best, took)
        distance = distances[t]
    return distance, best


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    args = parser.parse_args()
    bench = os.path.join(args.build_dir, "bench", "spotheights_chains_bench")
    failed = False
    print(f"{'network':<10} {'points':>7} {'links':>7} {'chain':>6} {'length':>14} "
          f"{'ours ms':>9} {'scipy ms':>9}  lengths")
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([bench, "--export", folder], check=True)
        for name in NETWORKS:
            n, s, t, rows, cols, weights, chain, length, ours = read_network(os.path.join(folder, name + ".txt"))
            theirs, took = scipy_search(n, s, t, rows, cols, weights)
            agree = abs(theirs - length) <= 1e-9 * max(1.0, abs(theirs))
            failed |= not agree
            print(f"{name:<10} {n:>7} {len(rows):>7} {chain:>6} {length:>14.6f} "
                  f"{ours * 1e3:>9.2f} {took * 1e3:>9.2f}  {'agree' if agree else f'DIFFER (scipy {theirs:.9f})'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
