"""Reads a height bitmap as the file layout describes it and checks it.

usage: check_bitmap.py FILE WIDTH HEIGHT
The image is expected to ramp from red (first stored row, the A-B edge) to
blue (last row): each pixel (blue, green, red) = (255 t, 0, 255 (1 - t))
with t = row / (height - 1), truncated, give or take 1.
"""
import struct
import sys


def main():
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    data = open(path, "rb").read()
    stride = ((3 * width + 3) // 4) * 4
    (sig, size, reserved, offset, header, w, h, planes, bits, compression, image, r1, r2, used,
     important) = struct.unpack("<2sIIIIiiHHIIiiII", data[:54])
    problems = []
    expect = {"signature": (sig, b"BM"), "file size": (size, 54 + stride * height), "reserved": (reserved, 0),
              "offset": (offset, 54), "header size": (header, 40), "width": (w, width), "height": (h, height),
              "planes": (planes, 1), "bits": (bits, 24), "compression": (compression, 0),
              "image size": (image, stride * height), "rest": ((r1, r2, used, important), (0, 0, 0, 0)),
              "length": (len(data), 54 + stride * height)}
    for name, (got, wanted) in expect.items():
        if got != wanted:
            problems.append("%s: %r, not %r" % (name, got, wanted))
    for y in range(height):
        row = data[54 + y * stride:54 + (y + 1) * stride]
        t = y / (height - 1)
        wanted = (int(255 * t), 0, int(255 * (1 - t)))
        for x in range(width):
            got = tuple(row[3 * x:3 * x + 3])
            if any(abs(a - b) > 1 for a, b in zip(got, wanted)):
                problems.append("row %d pixel %d: %r, not %r" % (y, x, got, wanted))
        if any(row[3 * width:]):
            problems.append("row %d: padding not zero" % y)
    print("\n".join(problems[:20]) or "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
