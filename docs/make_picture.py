#!/usr/bin/python3
"""Draws the picture at the top of the README from a saved drawing.

    docs/make_picture.py out/hillside-iso.dxf docs/hillside.png

The drawing is the sample hillside after examples/contours.scr: the TIN as
3DFACE entities on GELAENDE and the contours with their labels on
GELAENDE_ISO. The survey points and the surface's definition insert stay
out of the picture; the faces are drawn thin and grey under the contours.
Needs Debian's python3 with python3-ezdxf and python3-matplotlib
(scripts/setup.sh installs them). scripts/picture.sh makes the drawing and
the picture in one go.
"""
import sys

import ezdxf
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402
from ezdxf.addons.drawing.properties import LayoutProperties  # noqa: E402

SHOWN = {"3DFACE", "SPLINE", "POLYLINE", "TEXT"}
# Plain colours that read on a white page, whatever the drawing's are.
LAYER_COLOURS = {"GELAENDE": (176, 176, 176), "GELAENDE_ISO": (139, 58, 15)}


def main(drawing_path, picture_path):
    doc = ezdxf.readfile(drawing_path)
    msp = doc.modelspace()
    for e in msp:
        if e.dxftype() in SHOWN:
            e.dxf.color = 256  # by layer
    for name, rgb in LAYER_COLOURS.items():
        if name in doc.layers:
            doc.layers.get(name).rgb = rgb
    # The labels' style names a font matplotlib does not have.
    for style in doc.styles:
        style.dxf.font = "DejaVuSans.ttf"

    fig = plt.figure(figsize=(8, 6), dpi=100)
    ax = fig.add_axes([0, 0, 1, 1])
    layout = LayoutProperties.from_layout(msp)
    layout.set_colors("#ffffff")
    Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(
        msp, finalize=True, filter_func=lambda e: e.dxftype() in SHOWN, layout_properties=layout)
    fig.savefig(picture_path, dpi=100, facecolor="#ffffff")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
