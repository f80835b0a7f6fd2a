#!/usr/bin/env python3
"""Compares the module's projections with PROJ through pyproj.

UTM against +proj=utm (within 1 cm); Gauss-Krüger against the pipeline of
the same parameters: WGS 84 geocentric, the seven-parameter shift (PROJ's
position-vector Helmert, with rx and ry of the opposite sign, which is how
the module's rotation matrix reads), Bessel geographic, transverse Mercator
on Bessel with central meridian 3 k degrees (within 1 mm). Points over
Germany and its neighbours, each in its own zone and, for one area, all in
the zone of the area's centre.

Usage: compare_projections.py PROJECTION_POINTS_PROGRAM
"""
import subprocess
import sys

from pyproj import Transformer

RAD_TO_ARCSEC = 180.0 / 3.141592653589793 * 3600.0


def gauss_krueger_pipeline(zone):
    return (
        "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad "
        "+step +proj=cart +ellps=WGS84 "
        f"+step +proj=helmert +x=-585.7 +y=-87.0 +z=-409.2 "
        f"+rx={-2.540423689e-6 * RAD_TO_ARCSEC!r} +ry={-7.514612057e-7 * RAD_TO_ARCSEC!r} "
        f"+rz={1.368144208e-5 * RAD_TO_ARCSEC!r} +s={(0.99999122 - 1.0) * 1e6!r} +convention=position_vector "
        "+step +inv +proj=cart +a=6377397.155 +b=6356078.962 "
        f"+step +proj=tmerc +lat_0=0 +lon_0={3 * zone} +k=1 +x_0={zone * 1000000 + 500000} +y_0=0 "
        "+a=6377397.155 +b=6356078.962"
    )


def run(program, points, utm_zone=0, gk_zone=0):
    text = "".join(f"{lat!r} {lon!r}\n" for lat, lon in points)
    out = subprocess.run([program, str(utm_zone), str(gk_zone)], input=text, capture_output=True, text=True,
                         check=True).stdout
    return [line.split() for line in out.splitlines()]


def compare(program, points, utm_zone=0, gk_zone=0):
    worst_utm = worst_gk = 0.0
    utm_cache, gk_cache = {}, {}
    for (lat, lon), row in zip(points, run(program, points, utm_zone, gk_zone)):
        uz, gz = int(row[0]), int(row[1])
        un, ue, gn, ge = (float(v) for v in row[2:])
        if uz not in utm_cache:
            utm_cache[uz] = Transformer.from_pipeline(
                f"+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=utm +zone={uz} "
                f"+ellps=WGS84" + (" +south" if lat < 0 else ""))
        if gz not in gk_cache:
            gk_cache[gz] = Transformer.from_pipeline(gauss_krueger_pipeline(gz))
        pe, pn = utm_cache[uz].transform(lon, lat)
        worst_utm = max(worst_utm, abs(pe - ue), abs(pn - un))
        qe, qn = gk_cache[gz].transform(lon, lat)
        worst_gk = max(worst_gk, abs(qe - ge), abs(qn - gn))
    return worst_utm, worst_gk


def main(program):
    grid = [(47.0 + i * 0.37, 5.5 + j * 0.41) for i in range(24) for j in range(26)]
    own_utm, own_gk = compare(program, grid)
    # One tile's corners and inner points in the zone of its centre
    # (50.5, 12.5): UTM 33, Gauss-Krüger 4.
    tile = [(50.0 + r / 1200.0, 12.0 + c / 1200.0) for r in range(0, 1201, 100) for c in range(0, 1201, 100)]
    area_utm, area_gk = compare(program, tile, 33, 4)
    print(f"worst difference UTM {max(own_utm, area_utm):.6f} m, Gauss-Krüger {max(own_gk, area_gk):.6f} m")
    ok = max(own_utm, area_utm) < 0.01 and max(own_gk, area_gk) < 0.001
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
