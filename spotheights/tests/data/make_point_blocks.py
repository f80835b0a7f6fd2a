#!/usr/bin/env python3
"""Writes point_blocks.dxf: an empty model space and two point blocks of the
user's own, MYPT2 and MYFIX, each a circle with a "height" and a "name"
attribute definition at offsets of its own (MYPT2 at (1, 1) and (1, -1),
MYFIX at (-2, 2) and (-2, -2)). Run with the system's python3 (ezdxf)."""
import sys

import ezdxf

doc = ezdxf.new("R2000")
for name, dx, dy in (("MYPT2", 1.0, 1.0), ("MYFIX", -2.0, 2.0)):
    block = doc.blocks.new(name=name)
    block.add_circle((0, 0), radius=0.25)
    block.add_attdef("height", insert=(dx, dy), dxfattribs={"height": 0.1})
    block.add_attdef("name", insert=(dx, -dy), dxfattribs={"height": 0.1})
doc.saveas(sys.argv[1] if len(sys.argv) > 1 else "point_blocks.dxf")
