#!/bin/sh
# Prepares a host home folder for examples/sketchlink.scr: a simulated
# SketchUp 6 in "<home>/Google SketchUp 6" (a peer file; see the README),
# registered in the home's registry as the program of the class
# SketchUp.Application, with SketchUp's preferences key in place and no
# provider installed yet. (Registry texts keep '%', quotes, backslashes and
# brackets as %XX.)
#   examples/sketchlink/prepare_home.sh out/skp-home
set -e
home=${1:?usage: prepare_home.sh HOME}
mkdir -p "$home/Google SketchUp 6" "$home/temp"
home=$(cd "$home" && pwd)
printf 'OV-PEER SketchUp 6.4.112\n' > "$home/Google SketchUp 6/SketchUp.exe"
rm -rf "$home/Google SketchUp 6/Plugins"
cat >> "$home/registry.dat" <<REG
[HKEY_CLASSES_ROOT\\SketchUp.Application\\CLSID]
@=sz:"{DB5E5A1B-2C8F-4E7B-9B0E-6F1C3A2D4E5F}"
[HKEY_CLASSES_ROOT\\CLSID\\{DB5E5A1B-2C8F-4E7B-9B0E-6F1C3A2D4E5F}\\LocalServer32]
@=sz:"%22$home/Google SketchUp 6/SketchUp.exe%22"
[HKEY_CURRENT_USER\\Software\\Google\\SketchUp6\\Preferences]
REG
