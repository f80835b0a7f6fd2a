#!/usr/bin/python3
"""Loads each DXF file named on the command line with ezdxf, runs its
auditor and exits non-zero when the file does not load or the auditor finds
an error. Used by the tests to check written files against a third-party
reader.

  ezdxf_audit.py FILE.dxf...
  ezdxf_audit.py --writer PROGRAM FIXTURES   runs PROGRAM FIXTURES OUTDIR and
                                             audits every file it writes there
"""
import glob
import os
import subprocess
import sys
import tempfile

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


def main(args):
    if len(args) == 3 and args[0] == "--writer":
        with tempfile.TemporaryDirectory() as out:
            if subprocess.run([args[1], args[2], out]).returncode != 0:
                print("the writer failed")
                return 1
            paths = sorted(glob.glob(os.path.join(out, "*.dxf")))
            if not paths:
                print("the writer wrote no files")
                return 1
            return 0 if all([check(p) for p in paths]) else 1
    if not args or args[0].startswith("--"):
        print(__doc__)
        return 2
    ok = all([check(p) for p in args])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
