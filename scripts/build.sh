#!/usr/bin/env bash
# Configures and builds the project into build/ (or $OV_BUILD_DIR).
# Extra arguments go to cmake's configure step (e.g. -DOV_SANITIZE=ON).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${OV_BUILD_DIR:-$top/build}
"$top/scripts/setup.sh"
cmake -S "$top" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" -j "${OV_JOBS:-$(nproc)}"
