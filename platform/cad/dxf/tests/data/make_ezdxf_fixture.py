#!/usr/bin/python3
"""Writes ezdxf_r2000.dxf: a drawing made by a third-party writer with every
entity kind the reader handles, extended data, an extension dictionary,
dictionaries with Xrecords, a group and a second layout. Run it with the
system interpreter (python3-ezdxf) and commit its output."""
import os
import sys

import ezdxf
from ezdxf.math import Vec3

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ezdxf_r2000.dxf")


def build():
    doc = ezdxf.new("R2000", setup=False)
    doc.layers.add("WALLS", color=1)
    doc.layers.add("TREES", color=3, linetype="CONTINUOUS")
    doc.appids.add("OV_TEST")
    doc.appids.add("OV_OTHER")
    msp = doc.modelspace()

    block = doc.blocks.new("TREE", base_point=(0, 0))
    block.add_circle((0, 0), 1.5, dxfattribs={"layer": "TREES"})
    block.add_attdef("SPECIES", (0, -2), dxfattribs={"height": 0.25, "prompt": "Species?"})

    line = msp.add_line((0, 0, 0), (10, 5, 0), dxfattribs={"layer": "WALLS"})
    line.set_xdata("OV_TEST", [(1000, "Straße"), (1040, 2.5), (1070, 7), (1010, (1, 2, 3))])
    line.set_xdata("OV_OTHER", [(1071, 123456), (1000, "second application")])
    xdict = line.new_extension_dict()
    xrec = xdict.add_xrecord("OV_DATA")
    xrec.reset([(1, "in the extension dictionary"), (40, 3.25), (70, 4)])

    msp.add_point((1, 2, 3))
    msp.add_circle((5, 5), 2)
    msp.add_arc((5, 5), 3, 10, 120)
    msp.add_ellipse((20, 0), major_axis=(4, 1), ratio=0.5, start_param=0, end_param=3.0)
    msp.add_spline([(0, 0), (2, 3), (5, 1), (8, 4)])
    msp.add_text("Höhe 12.5 m", dxfattribs={"height": 0.5, "insert": (1, 1)})
    msp.add_mtext("Line one\\PLine two 中", dxfattribs={"char_height": 0.4, "insert": (3, 8)})
    ref = msp.add_blockref("TREE", (12, 12))
    ref.add_auto_attribs({"SPECIES": "Quercus robur"})
    msp.add_attdef("LOOSE", (30, 30), dxfattribs={"height": 0.3})
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (4, 0), (4, 4)], format="xyseb", close=True)
    msp.add_polyline2d([(0, 10), (3, 12), (6, 10)])
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
    face = msp.add_polyface()
    face.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    face.append_face([(1, 0, 0), (2, 0, 0), (2, 1, 1)])
    mesh = msp.add_polymesh((3, 3))
    for m in range(3):
        for n in range(3):
            mesh.set_mesh_vertex((m, n), (m, n, (m * n) % 2))
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)])
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_trace([(2, 0), (3, 0), (2, 1), (3, 1)])
    hatch = msp.add_hatch(color=5)
    hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
    msp.add_ray((0, 0, 0), (1, 1, 0))
    msp.add_xline((0, 5, 0), (1, 0, 0))
    region = msp.add_region()
    region.sat = ["400 0 1 0", "16 ACIS test data"]

    layout = doc.layouts.new("Plan 1")
    layout.add_viewport(center=(100, 100), size=(150, 100), view_center_point=(5, 5), view_height=20)
    layout.add_line((0, 0), (50, 0))

    rootdict = doc.rootdict
    ov = rootdict.add_new_dict("OV_SETTINGS")
    rec = ov.add_xrecord("GRID")
    rec.reset([(1, "grid"), (40, 0.5), (10, (1.0, 2.0, 0.0)), (70, 2)])
    ov.add_new_dict("NESTED").add_xrecord("DEEP").reset([(1, "deep")])

    group = doc.groups.new("TREES_AND_WALLS", description="a group")
    group.extend([line, ref])
    return doc


def main():
    doc = build()
    doc.saveas(OUT)
    auditor = ezdxf.readfile(OUT).audit()
    if auditor.has_errors:
        auditor.print_error_report()
        sys.exit(1)


if __name__ == "__main__":
    main()
