#!/usr/bin/env bash
# Fails when a C++ source of the tree is not laid out as .clang-format says.
# Usage: scripts/check_format.sh [TOP]   (TOP defaults to the project folder)
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"
list=$(mktemp)
trap 'rm -f "$list"' EXIT
if git rev-parse --show-toplevel 2>/dev/null | grep -qx "$(pwd -P)"; then
  git ls-files -co --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.cc' >"$list"
else
  find . \( -path ./build\* -o -path ./out \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print >"$list"
fi
count=$(wc -l <"$list")
if [ "$count" -eq 0 ]; then
  echo "check_format: no sources found under $top" >&2
  exit 1
fi
# clang-format names each file it would change; -P spreads the work over the cores.
report=$(xargs -d '\n' -P "$(nproc)" -n 50 clang-format --dry-run --Werror <"$list" 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u || true)
if [ -n "$report" ]; then
  echo "check_format: not formatted (run clang-format -i on them):"
  echo "$report" | sed 's/^/  /'
  exit 1
fi
echo "check_format: $count files formatted"
