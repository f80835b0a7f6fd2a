#!/usr/bin/env python3
"""Times PROJ (pyproj's Transformer) on a whole SRTM tile's 1,442,401
points, the same pipelines the module's projections are checked against:
+proj=utm zone 32 and the Gauss-Krüger pipeline of zone 4 (tile N47E010).
Compare with terrain_srtm_bench's BM_WholeTilePoints.
"""
import os
import sys
import time

import numpy as np
from pyproj import Transformer

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "terrain", "exchange", "datum",
                                "tests"))
from compare_projections import gauss_krueger_pipeline  # noqa: E402

r, c = np.meshgrid(np.arange(1201), np.arange(1201), indexing="ij")
lat = (47 + r / 1200.0).ravel()
lon = (10 + c / 1200.0).ravel()
for name, pipeline in [
        ("UTM", "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=utm +zone=32 "
                "+ellps=WGS84"),
        ("Gauss-Krueger", gauss_krueger_pipeline(4))]:
    t = Transformer.from_pipeline(pipeline)
    best = float("inf")
    for _ in range(3):
        start = time.perf_counter()
        t.transform(lon, lat)
        best = min(best, time.perf_counter() - start)
    print(f"PROJ {name}: {best * 1000:.1f} ms for {lat.size} points ({lat.size / best / 1e6:.2f} M points/s)")
