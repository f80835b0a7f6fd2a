#!/usr/bin/env python3
"""Writes a small REB point, line and triangle file from the record layouts,
independently of the module's writer: points two to a line and one alone,
CR LF line ends, lines padded with blanks to 80 columns, a line continued
over two records, lines started by line number 0, paired and single
triangle records on two horizons.

Usage: reb_writer.py FOLDER   (writes FOLDER/p.d45, FOLDER/l.d49, FOLDER/t.d58)
"""
import os
import sys


def field(number):
    return f"{number:>7}"


def padded(text):
    return text.ljust(80) + "\r\n"


def point(number, x, y, z):
    return field(number) + " " + "".join(f"{round(v * 1000):>10d}" for v in (x, y, z))


def line_record(line_number, horizon, record, numbers, count=None):
    head = f"49{line_number:>2} " + (f"{count:>2}" if count is not None else "  ")
    head += f"{horizon:>2} {record:>2} "
    return head + "   ".join(field(n) for n in numbers)


def triangle_record(horizon, number, corners):
    return f"58     {horizon:>2}{number:>11d}   " + "   ".join(field(n) for n in corners)


def main(folder):
    points = [(1, 0, 0, 1), (2, 10, 0, 2), (3, 0, 10, 3), (4, 10, 10, 4), (5, 20, 5, 5.5)]
    with open(os.path.join(folder, "p.d45"), "w", newline="") as f:
        f.write("00                  REB von Hand\r\n")
        for a, b in ((0, 1), (2, 3)):
            f.write(padded("45" + point(*points[a]) + "  " + point(*points[b])))
        f.write(padded("45" + point(*points[4])))
        f.write("99\r\n")
    with open(os.path.join(folder, "l.d49"), "w", newline="") as f:
        f.write(padded(line_record(7, 1, 1, [1, 2], count=3)))
        f.write(padded(line_record(7, 1, 2, [4])))
        f.write(padded(line_record(0, 1, 1, [4, 5], count=2)))
        f.write(padded(line_record(0, 1, 1, [5, 3], count=2)))
        f.write(padded(line_record(1, 3, 1, [1, 4], count=2)))
        f.write("99\r\n")
    with open(os.path.join(folder, "t.d58"), "w", newline="") as f:
        f.write(padded(triangle_record(1, 1, [1, 2, 3, 4])))
        f.write(padded(triangle_record(1, 2, [4, 2, 5])))
        f.write(padded(triangle_record(2, 3, [1, 2, 3])))
        f.write("99\r\n")


if __name__ == "__main__":
    main(sys.argv[1])
