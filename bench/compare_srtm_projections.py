#!/usr/bin/env python3
"""Times PROJ (pyproj's Transformer) on a whole SRTM tile's 1,442,401
points, the same pipelines the module's projections are checked against:
+proj=utm zone 32 and the Gauss-Krüger pipeline of zone 4 (tile N47E010).

    compare_srtm_projections.py [BUILD_DIR] [--rounds N]

With a build folder it runs terrain_srtm_bench's whole-tile benchmarks in
the same rounds, PROJ and the module in turn, and prints per system the
best CPU time of each: the projection alone against PROJ, and the whole
(points made into the point array) against PROJ.
"""
import json
import os
import subprocess
import sys
import time

import numpy as np
from pyproj import Transformer

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "terrain", "exchange", "datum",
                                "tests"))
from compare_projections import gauss_krueger_pipeline  # noqa: E402

args = sys.argv[1:]
rounds = 3
if "--rounds" in args:
    i = args.index("--rounds")
    rounds = int(args[i + 1])
    del args[i:i + 2]
build = args[0] if args else None

r, c = np.meshgrid(np.arange(1201), np.arange(1201), indexing="ij")
lat = (47 + r / 1200.0).ravel()
lon = (10 + c / 1200.0).ravel()
systems = [("UTM", "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=utm +zone=32 "
                   "+ellps=WGS84"),
           ("Gauss-Krueger", gauss_krueger_pipeline(4))]
transformers = {name: Transformer.from_pipeline(pipeline) for name, pipeline in systems}


def module_times():
    """The module's CPU times in ms by (benchmark, label)."""
    out = subprocess.run([os.path.join(build, "bench", "terrain_srtm_bench"), "--benchmark_filter=WholeTile",
                          "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
    return {(b["name"].split("/")[0], b.get("label", "")): b["cpu_time"] for b in json.loads(out)["benchmarks"]}


proj = {name: float("inf") for name, _ in systems}
module = {}
for _ in range(rounds):
    if build:
        for key, ms in module_times().items():
            module[key] = min(module.get(key, float("inf")), ms)
    for name, t in transformers.items():
        start = time.process_time()
        t.transform(lon, lat)
        proj[name] = min(proj[name], (time.process_time() - start) * 1000)
for name, _ in systems:
    print(f"PROJ {name}: {proj[name]:.1f} ms for {lat.size} points ({lat.size / proj[name] / 1e3:.2f} M points/s)")
    if not build:
        continue
    alone = module[("BM_WholeTileProjection", name)]
    whole = module[("BM_WholeTilePoints", name)]
    print(f"  module {name}: projection alone {alone:.1f} ms ({alone / proj[name]:.2f} x PROJ), "
          f"whole {whole:.1f} ms ({whole / proj[name]:.2f} x PROJ)")
