#!/usr/bin/env bash
# Makes the README's picture again: builds the project, triangulates the
# sample hillside and draws its contours with examples/contours.scr on a
# copy in out/, then draws the saved drawing into docs/hillside.png.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${OV_BUILD_DIR:-$top/build}
"$top/scripts/build.sh"
mkdir -p "$top/out"
cd "$top"
cp examples/hillside.dxf out/hillside.dxf
"$build/apps/ovhost/ovhost" --home "$top/out/home" --load relief --script examples/contours.scr \
  -o out/hillside-iso.dxf out/hillside.dxf >/dev/null
/usr/bin/python3 docs/make_picture.py out/hillside-iso.dxf docs/hillside.png
echo "Picture: $top/docs/hillside.png"
