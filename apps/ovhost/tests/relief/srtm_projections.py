#!/usr/bin/env python3
"""The SRTM import's meshes in Gauss-Krüger and UTM against PROJ.

A synthetic tile N47E010 (examples/relief/srtm_tile.py) is drawn three
times through the console host as a polygon mesh of the same selection,
which crosses the Gauss-Krüger zone border at 10.5 degrees: in degrees
(giving each vertex's sample), in Gauss-Krüger and in UTM. Every vertex
must lie within 1 mm of PROJ's pipeline with the module's parameters
(Gauss-Krüger) and within 1 cm of +proj=utm (UTM), all of a mesh in the
zone of the selection's centre.

Usage: srtm_projections.py OVHOST EXAMPLES_DIR
"""
import os
import subprocess
import sys
import tempfile

import ezdxf
from pyproj import Transformer

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "terrain", "exchange", "datum", "tests"))
from compare_projections import gauss_krueger_pipeline  # noqa: E402

SCRIPT = """relief-srtm-import
@click 1222
@file {tile}
@mouse 1452 135,100
@mouse 1452 180,112
@set 1454 {system}
@set 1465 on
@click 1353
@box OK
@click OK
"""


def mesh(ovhost, home, tile, system):
    script = os.path.join(home, "srtm.scr")
    with open(script, "w", encoding="utf-8") as f:
        f.write(SCRIPT.format(tile=tile, system=system))
    out = os.path.join(home, "srtm.dxf")
    run = subprocess.run([ovhost, "--home", os.path.join(home, "host"), "--load", "relief", "--script", script,
                          "-o", out, os.path.join(home, "new.dxf")], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"ovhost failed for {system}:\n{run.stdout}\n{run.stderr}")
    meshes = [e for e in ezdxf.readfile(out).modelspace().query("POLYLINE") if e.is_polygon_mesh]
    if len(meshes) != 1:
        sys.exit(f"{system}: {len(meshes)} meshes")
    return [tuple(v.dxf.location) for v in meshes[0].vertices]


def main():
    ovhost, examples = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as home:
        subprocess.run([sys.executable, os.path.join(examples, "relief", "srtm_tile.py"), home, "N47E010"],
                       check=True)
        tile = os.path.join(home, "N47E010.hgt.zip")
        degrees = mesh(ovhost, home, tile, "LAT-LONG")
        gk = mesh(ovhost, home, tile, "Gauss-Krüger")
        utm = mesh(ovhost, home, tile, "UTM")
    lons = [p[0] for p in degrees]
    if not (min(lons) < 10.5 < max(lons)):
        sys.exit(f"the selection does not cross 10.5 degrees: {min(lons)} .. {max(lons)}")
    if not (len(degrees) == len(gk) == len(utm)):
        sys.exit("the meshes differ in size")
    centre = (min(lons) + max(lons)) / 2
    gk_zone = int(gk[0][0] // 1000000)
    gk_proj = Transformer.from_pipeline(gauss_krueger_pipeline(gk_zone))
    utm_zone = int((centre + 180) // 6) + 1
    utm_proj = Transformer.from_pipeline(
        f"+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=utm +zone={utm_zone} "
        "+ellps=WGS84")
    worst_gk = worst_utm = 0.0
    for (lon, lat, z), g, u in zip(degrees, gk, utm):
        if g[2] != z or u[2] != z:
            sys.exit(f"heights differ at {lon} {lat}")
        if int(g[0] // 1000000) != gk_zone:
            sys.exit(f"a vertex left zone {gk_zone}: {g}")
        e, n = gk_proj.transform(lon, lat)
        worst_gk = max(worst_gk, abs(e - g[0]), abs(n - g[1]))
        e, n = utm_proj.transform(lon, lat)
        worst_utm = max(worst_utm, abs(e - u[0]), abs(n - u[1]))
    print(f"{len(degrees)} vertices, Gauss-Krüger zone {gk_zone}: worst {worst_gk * 1000:.3f} mm; "
          f"UTM zone {utm_zone}: worst {worst_utm * 1000:.3f} mm")
    if worst_gk > 0.001 or worst_utm > 0.01:
        sys.exit("too far from PROJ")


if __name__ == "__main__":
    main()
