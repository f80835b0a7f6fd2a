#!/usr/bin/env bash
# The format check passes on a formatted folder and names the file it fails on.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../check_format.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../../.clang-format" "$work/"
printf 'int twice(int x) { return 2 * x; }\n' >"$work/good.cpp"
"$check" "$work" >/dev/null || { echo "FAIL: a formatted folder was refused"; exit 1; }
printf 'int   twice( int x ){return 2*x;}\n' >"$work/bad.cpp"
if out=$("$check" "$work"); then
  echo "FAIL: a badly formatted file passed"; exit 1
fi
echo "$out" | grep -q 'bad.cpp' || { echo "FAIL: the report does not name bad.cpp: $out"; exit 1; }
echo "$out" | grep -q 'good.cpp' && { echo "FAIL: the report names good.cpp"; exit 1; }
echo "format check: 2 passed, 0 failed"
