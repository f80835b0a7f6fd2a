#!/usr/bin/env bash
# Installs, once and only what is missing, every Debian package the build,
# the tests and the benchmarks need. Safe to run again and again.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config clang-format
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  zlib1g-dev libminizip-dev
  libssl-dev         # the per-user data protection of the operating-system stand-in
  libcurl4-openssl-dev # the class library's Internet classes (FTP) stand on it
  python3-pyftpdlib  # the local FTP server of the SRTM download's tests (loopback only)
  iproute2 openssl   # the download tests bring up loopback in their own network namespace and make a TLS certificate
  libjpeg-dev        # the plot engine of the CAD host stand-in writes JPEG plots
  python3 python3-ezdxf
  python3-matplotlib # the contour comparison benchmark and the README picture (scripts/picture.sh)
  libcgal-dev        # only for the triangulation comparison benchmark
  libdxflib-dev      # only for the DXF parser comparison benchmark (bench/drawing_dxflib.cpp)
  gimp               # the image module assembles layered images with it (tests run it headless)
  python3-psd-tools  # reads the layered images back in the image module's tests
  python3-pyproj     # only for the map-projection comparison of the SRTM import (a CTest script)
  python3-shapely    # only for the comparison of the spot heights' crossing test (bench/compare_crossings.py)
  python3-scipy      # only for the comparison of the spot heights' chain search (bench/compare_chains.py)
  gdal-bin           # only for the contour comparison on a whole SRTM tile (bench/compare_srtm_contours.py)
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
