#!/usr/bin/env bash
# The main job: builds the project, then triangulates the sample hillside
# (examples/hillside.dxf: survey points, a road edge as breakline and a
# boundary) with the terrain module's relief-tin in the console host, and
# saves the drawing with the TIN's faces to out/hillside-tin.dxf.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${OV_BUILD_DIR:-$top/build}
"$top/scripts/build.sh"
mkdir -p "$top/out"
cd "$top"
# Worked on a copy: the module keeps its log file (.LOG) beside the drawing.
cp examples/hillside.dxf out/hillside.dxf
"$build/apps/ovhost/ovhost" --home "$top/out/home" --load relief --script examples/hillside.scr \
  -o out/hillside-tin.dxf out/hillside.dxf
echo
echo "Result: $top/out/hillside-tin.dxf (the hillside with its TIN as 3DFACE entities on layer GELAENDE)"
