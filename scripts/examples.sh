#!/usr/bin/env bash
# Runs every example script of examples/ as the README runs it, into out/
# (the host's home out/home; the SketchUp example's home out/skp-home), and
# prints a sha256 per saved drawing. Builds nothing: the console host comes
# from $OV_BUILD_DIR or build/. Running it again into the same out/ gives the
# same sums; a change that keeps the modules' behaviour keeps them too.
#   scripts/examples.sh [NAME...]   only the examples named (the names of
#                                   the list below, e.g. contours plan-frame)
# The command-line output of each run goes to out/log/NAME.txt.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${OV_BUILD_DIR:-$top/build}
case $build in /*) ;; *) build=$top/$build ;; esac
ovhost=$build/apps/ovhost/ovhost
[ -x "$ovhost" ] || { echo "examples.sh: no console host at $ovhost (build first)" >&2; exit 2; }
cd "$top"
mkdir -p out/log
chosen=" $* "
saved=()

# wanted NAME: whether the example NAME is to run.
wanted() { [ "$chosen" = "  " ] || [[ $chosen == *" $1 "* ]]; }

# run NAME OUTPUT [ovhost arguments...]: one example, its saved drawing
# OUTPUT (relative to the top folder); stops with the log's end when the
# host fails.
run() {
  local name=$1 output=$2
  shift 2
  if ! "$ovhost" "$@" >"$top/out/log/$name.txt" 2>&1; then
    echo "examples.sh: $name failed (out/log/$name.txt):" >&2
    tail -5 "$top/out/log/$name.txt" >&2
    exit 1
  fi
  saved+=("$output")
}

# The terrain module, each script on a fresh copy of its sample (the module
# keeps its log file beside the drawing).
relief() {
  local name=$1 sample=$2 script=$3
  wanted "$name" || return 0
  cp "examples/$sample" "out/$sample"
  run "$name" "out/$name.dxf" --home out/home --load relief --script "$script" -o "out/$name.dxf" "out/$sample"
}

# A new drawing: the saved one is out/NAME.dxf, the drawing opened a
# missing out/NAME-new.dxf.
fresh() {
  local name=$1
  shift
  wanted "$name" || return 0
  rm -f "out/$name-new.dxf"
  run "$name" "out/$name.dxf" --home out/home "$@" -o "out/$name.dxf" "out/$name-new.dxf"
}

relief hillside-tin hillside.dxf examples/hillside.scr
relief surfaces hillside.dxf examples/surfaces.scr
relief hillside-import hillside.dxf examples/surfacefile.scr
relief hillside-iso hillside.dxf examples/contours.scr
relief bodies plain.dxf examples/relief/bodies.scr
relief analysis hillside.dxf examples/relief/analysis.scr
relief profiles hillside.dxf examples/relief/profiles.scr
relief multiprof hillside.dxf examples/relief/multiprof.scr
relief plateau hillside.dxf examples/relief/plateau.scr
relief reb hillside.dxf examples/relief/reb.scr
relief vrml hillside.dxf examples/relief/vrml.scr
if wanted colouring; then
  # The colour series the analyses use, in the user's relief.ini.
  mkdir -p out/home/user
  printf '[RELIEF ColorSQ]\r\nHang=0,150,250,150,1,180,3,200,4,220,5\r\n' >out/home/user/relief.ini
  relief colouring hillside.dxf examples/relief/colouring.scr
fi
if wanted operations; then
  /usr/bin/python3 examples/relief/plane_ridge.py out/fields.dxf
  run operations out/operations.dxf --home out/home --load relief --script examples/relief/operations.scr \
    -o out/operations.dxf out/fields.dxf
fi
if wanted srtm; then
  /usr/bin/python3 examples/relief/srtm_tile.py out >/dev/null
  fresh srtm --load relief --script examples/relief/srtm.scr
fi
fresh shell --load relief --script examples/relief/shell.scr

# The frame examples, each with a home of its own: the dialog keeps its
# values for the next run and every drawing stores them, so in one home a
# frame would carry the values of the example run before it. The blocks
# plan-blocks chose are kept too and loaded as the dialog opens, which gives
# the drawing's objects other handles: that example starts from a new home.
for frame in plan-frame plan-blocks map-frame; do
  wanted $frame || continue
  rm -f "out/$frame-new.dxf"
  [ $frame != plan-blocks ] || rm -rf "out/home-$frame"
  run $frame "out/$frame.dxf" --home "out/home-$frame" --load Veroduduvu --script "examples/frames/$frame.scr" \
    -o "out/$frame.dxf" "out/$frame-new.dxf"
done

if wanted cityplan; then
  run cityplan out/stadtplan-ovhv.dxf --home out/home --load CityPlanImport --script examples/cityplan.scr \
    -o out/stadtplan-ovhv.dxf examples/stadtplan.dxf
fi
if wanted tablevault; then
  run tablevault out/tablevault.dxf --home out/home --load ovhv_kbx --script examples/tablevault.scr \
    -o out/tablevault.dxf examples/tablevault.dxf
fi
fresh tilecraft --load TileCraft --script examples/tilecraft.scr
if wanted envreport; then
  # The variable browser saves its personal list in the working folder.
  rm -f out/envreport-new.dxf
  (cd out && run envreport envreport.dxf --home home --load EnvReport \
    --script ../examples/sysvars/envreport.scr -o envreport.dxf envreport-new.dxf)
  saved+=(out/envreport.dxf)
fi
if wanted sketchlink; then
  examples/sketchlink/prepare_home.sh out/skp-home >/dev/null
  TMPDIR=out/skp-home/temp run sketchlink out/plain-skp.dxf --home out/skp-home --calls --load SketchLink \
    --script examples/sketchlink.scr -o out/plain-skp.dxf examples/plain.dxf
fi

[ ${#saved[@]} -gt 0 ] || { echo "examples.sh: no example named $*" >&2; exit 2; }
for file in "${saved[@]}"; do
  if [ "$file" = out/tablevault.dxf ]; then
    # The table's GUID column gets new GUIDs on every run: summed without them.
    sum=$(sed -E 's/\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}/{GUID}/g' "$file" | sha256sum)
    echo "${sum%% *}  $file (GUIDs masked)"
  else
    sha256sum "$file"
  fi
done
