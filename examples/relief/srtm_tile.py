#!/usr/bin/env python3
"""Writes a synthetic SRTM-3 tile, plain and zipped, for the SRTM samples.

The layout as the import reads it: 1201 rows of 1201 big-endian 16-bit
heights, row 0 the northern edge, sample 0 of a row the western edge. The
heights: 100 + (1200 - row) // 2 + column, metres. The northern row opens
with voids and the band's ends: a void first (-32768), then 7, a run of
three voids, -100, 10000, -101 and 10001.

Usage: srtm_tile.py FOLDER [NAME]   (NAME defaults to N47E011)
writes FOLDER/NAME.hgt and FOLDER/NAME.hgt.zip (first entry NAME.hgt).
"""
import os
import struct
import sys
import zipfile

SIDE = 1201
NORTH_ROW = [-32768, 7, -32768, -32768, -32768, -100, 10000, -101, 10001]


def height(row, column):
    if row == 0 and column < len(NORTH_ROW):
        return NORTH_ROW[column]
    return 100 + (1200 - row) // 2 + column


def main():
    folder = sys.argv[1]
    name = sys.argv[2] if len(sys.argv) > 2 else "N47E011"
    data = bytearray()
    for row in range(SIDE):
        data += struct.pack(">%dh" % SIDE, *(height(row, c) for c in range(SIDE)))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".hgt"), "wb") as f:
        f.write(data)
    with zipfile.ZipFile(os.path.join(folder, name + ".hgt.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(name + ".hgt", bytes(data))


if __name__ == "__main__":
    main()
