#!/usr/bin/python3
"""Loads each DXF file named on the command line with ezdxf, runs its
auditor and exits non-zero when the file does not load or the auditor finds
an error. Used by the tests to check written files against a third-party
reader."""
import sys

import ezdxf


def check(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # any failure to load is a fault of the file
        print(f"{path}: does not load: {error}")
        return False
    auditor = doc.audit()
    if auditor.has_errors:
        print(f"{path}: {len(auditor.errors)} audit errors")
        auditor.print_error_report()
        return False
    print(f"{path}: {len(doc.entitydb)} objects, {len(auditor.fixes)} fixes, no errors")
    for fix in auditor.fixes:
        print(f"  fix: {fix.message}")
    return True


def main(paths):
    if not paths:
        print("usage: ezdxf_audit.py FILE.dxf...")
        return 2
    ok = all([check(p) for p in paths])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
