#!/usr/bin/env python3
"""Writes the fixture drawing of the surface-operations sample.

Two fields of survey POINTs, each every 10 drawing units:
- layer PUNKTE: x, y in 0 .. 100 on the plane z = 10 + 0.1 x + 0.05 y;
- layer KAMM: x in 300 .. 400, y in 0 .. 100, a roof whose ridge runs
  along x = 350 at height 20 and falls by 0.4 per unit to either side.

Usage: plane_ridge.py DRAWING.dxf
"""
import sys

import ezdxf


def main():
    # The same points give the same bytes: no time stamp or fresh GUID in
    # the file, so the drawings made from it compare between runs.
    ezdxf.options.write_fixed_meta_data_for_testing = True
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for layer in ("PUNKTE", "KAMM"):
        doc.layers.add(layer)
    for i in range(11):
        for j in range(11):
            x, y = 10.0 * i, 10.0 * j
            msp.add_point((x, y, 10 + 0.1 * x + 0.05 * y), dxfattribs={"layer": "PUNKTE"})
            x = 300.0 + 10.0 * i
            msp.add_point((x, y, 20 - 0.4 * abs(x - 350)), dxfattribs={"layer": "KAMM"})
    doc.saveas(sys.argv[1])


if __name__ == "__main__":
    main()
