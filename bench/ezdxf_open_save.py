#!/usr/bin/python3
"""Opens and saves a DXF with the Python DXF library, the comparison that
drawing_files_bench --compare sets beside its own open and save.

Prints one line on standard output: "read <s> save <s> peak <MB>" (CPU
seconds of the read and of the save, peak resident memory of the process)."""
import resource
import sys
import time

import ezdxf


def main():
    if len(sys.argv) != 3:
        print("usage: ezdxf_open_save.py INPUT.dxf OUTPUT.dxf", file=sys.stderr)
        return 2
    start = time.process_time()
    doc = ezdxf.readfile(sys.argv[1])
    read = time.process_time() - start
    start = time.process_time()
    doc.saveas(sys.argv[2])
    save = time.process_time() - start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
    print(f"read {read:.3f} save {save:.3f} peak {peak:.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
