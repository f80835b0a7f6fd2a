#!/usr/bin/env python3
"""Writes a synthetic SRTM-3 tile of smooth hills for the whole-tile contour
comparison (bench/compare_srtm_contours.py).

1201 rows of 1201 big-endian 16-bit heights, row 0 the northern edge, as
the import and any other SRTM reader take them. The heights are a sum of a
few long waves, scaled to 341..1815 m and rounded to whole metres: no voids,
the same bytes on every run.

Usage: srtm_hills_tile.py FOLDER [NAME]   (NAME defaults to N47E011)
writes FOLDER/NAME.hgt.
"""
import math
import os
import struct
import sys

SIDE = 1201
LOW, HIGH = 341, 1815
# (amplitude, wavelength across, wavelength up, phase) in samples.
WAVES = [(1.00, 600.0, 800.0, 0.3), (0.70, 260.0, 310.0, 1.7), (0.50, 130.0, 110.0, 2.9),
         (0.30, 61.0, 73.0, 0.8)]


def raw(row, column):
    h = 0.0
    for amplitude, across, up, phase in WAVES:
        h += amplitude * math.sin(2 * math.pi * column / across + phase) * math.cos(2 * math.pi * row / up - phase)
    return h


def main():
    folder = sys.argv[1]
    name = sys.argv[2] if len(sys.argv) > 2 else "N47E011"
    values = [[raw(r, c) for c in range(SIDE)] for r in range(SIDE)]
    lo = min(min(row) for row in values)
    hi = max(max(row) for row in values)
    data = bytearray()
    for row in values:
        data += struct.pack(">%dh" % SIDE, *(round(LOW + (v - lo) * (HIGH - LOW) / (hi - lo)) for v in row))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".hgt"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
