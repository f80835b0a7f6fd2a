#!/usr/bin/env bash
# Sets up, builds and runs every test. Exits non-zero on any failure.
# Extra arguments go to cmake's configure step (e.g. -DOV_SANITIZE=ON).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${OV_BUILD_DIR:-$top/build}
"$top/scripts/build.sh" "$@"
cd "$build"
ctest --output-on-failure -j "${OV_JOBS:-$(nproc)}" --no-tests=error
