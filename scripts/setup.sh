#!/usr/bin/env bash
# Installs, once and only what is missing, every Debian package the build,
# the tests and the benchmarks need. Safe to run again and again.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config clang-format
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  zlib1g-dev libminizip-dev
  libjpeg-dev        # the plot engine of the CAD host stand-in writes JPEG plots
  python3 python3-ezdxf
  python3-matplotlib # the contour comparison benchmark and the README picture (scripts/picture.sh)
  libcgal-dev        # only for the triangulation comparison benchmark
  gimp               # the image module assembles layered images with it (tests run it headless)
  python3-psd-tools  # reads the layered images back in the image module's tests
  python3-pyproj     # only for the map-projection comparison of the SRTM import (a CTest script)
  python3-shapely    # only for the comparison of the spot heights' crossing test (bench/compare_crossings.py)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
