#!/usr/bin/python3
"""Writes one drawing per release the Python DXF library (python3-ezdxf)
writes, R2000 to R2018, into OUTDIR as ezdxf_<release>.dxf: table records of
every kind with the groups that library gives them (a layer's plot style,
the viewport settings), a dimension style with settings of its own (DIMLFAC
100 among them), and a layout with a page setup (paper, margins, plot
origin and scale). The drawing-file tests open and save each and compare
every table record and layout group by group.

  make_ezdxf_versions.py OUTDIR

Prints "no-ezdxf" and exits 0 when the interpreter lacks the library."""
import os
import sys

try:
    import ezdxf
except ImportError:
    print("no-ezdxf")
    sys.exit(0)

RELEASES = ["R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]


def build(release):
    doc = ezdxf.new(release, setup=False)
    doc.layers.add("PLANTS", color=3, linetype="Continuous", lineweight=35)
    doc.appids.add("OV_TEST")
    doc.styles.add("NARROW", font="arial.ttf").dxf.width = 0.8
    style = doc.dimstyles.new("SITE")
    style.dxf.dimlfac = 100
    style.dxf.dimtxt = 2.5
    style.dxf.dimasz = 1.5
    style.dxf.dimpost = "<> m"
    style.dxf.dimtfac = 0.75
    style.dxf.dimtdec = 3
    style.dxf.dimrnd = 0.05
    style.dxf.dimclrd = 5
    style.dxf.dimtih = 0
    doc.ucs.new("SURVEY", dxfattribs={"origin": (10, 20, 0)})
    doc.views.new("OVERVIEW", dxfattribs={"height": 50, "width": 80})
    vport = doc.viewports.get("*Active")[0]
    vport.dxf.center = (40, 30)
    vport.dxf.height = 75

    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 10), dxfattribs={"layer": "PLANTS"})
    layout = doc.layouts.new("Plan 1")
    layout.page_setup(size=(420, 297), margins=(10, 10, 10, 10), units="mm", offset=(5, 7),
                      rotation=1, scale=(1, 50), name="ISO A3")
    layout.add_line((0, 0), (50, 0))
    return doc


def main():
    if len(sys.argv) != 2:
        print("usage: make_ezdxf_versions.py OUTDIR", file=sys.stderr)
        return 2
    os.makedirs(sys.argv[1], exist_ok=True)
    for release in RELEASES:
        build(release).saveas(os.path.join(sys.argv[1], f"ezdxf_{release}.dxf"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
