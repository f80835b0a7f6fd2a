#!/usr/bin/env bash
# The docs check passes on a tree whose pages lead somewhere and names each
# planted fault: a link to no file, a link to no heading, a path of the tree
# that does not exist, an example script that examples.sh does not run, and
# an example script that no page shows.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../check_docs.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
put() { mkdir -p "$work/$(dirname "$1")"; printf '%s\n' "$2" >"$work/$1"; }
put scripts/examples.sh 'run one examples/one.scr
for frame in plan-frame; do run "examples/frames/$frame.scr"; done'
put examples/one.scr 'relief-tin'
put examples/frames/plan-frame.scr 'OVAX_PLANBORDER'
put docs/modules/page.md '# A page

## Running it

Run `examples/one.scr` or `examples/frames/plan-frame.scr`; back to the [README](../../README.md#the-top).'
put README.md '# The top

See [the page](docs/modules/page.md#running-it) and [here](#the-top).'
python3 "$check" "$work" >/dev/null || { echo "FAIL: a clean tree was refused"; python3 "$check" "$work"; exit 1; }

expect_refused() {  # FILE TEXT WHAT NAMED
  local keep
  keep=$(cat "$work/$1")
  printf '%s\n%s\n' "$keep" "$2" >"$work/$1"
  if out=$(python3 "$check" "$work"); then echo "FAIL: $3 passed"; exit 1; fi
  echo "$out" | grep -qF "$4" || { echo "FAIL: $3 not named: $out"; exit 1; }
  printf '%s\n' "$keep" >"$work/$1"
}
expect_refused README.md 'See [gone](docs/modules/gone.md).' "a link to no file" "docs/modules/gone.md leads to no file"
expect_refused README.md 'See [part](docs/modules/page.md#no-such-part).' "a link to no heading" "has no heading for #no-such-part"
expect_refused README.md 'Jump [there](#nowhere).' "a link to no heading of its own page" "no heading for the link #nowhere"
expect_refused docs/modules/page.md 'Run `examples/two.scr`.' "a path that does not exist" "examples/two.scr does not exist"
put examples/frames/map-frame.scr 'OVAX_PLANBORDER'
expect_refused docs/modules/page.md 'Or `examples/frames/map-frame.scr`.' "an example the examples do not run" \
  "does not run examples/frames/map-frame.scr"
rm "$work/examples/frames/map-frame.scr"
put examples/relief/new.scr 'relief-iso'
if out=$(python3 "$check" "$work"); then echo "FAIL: an example no page shows passed"; exit 1; fi
echo "$out" | grep -qF "examples/relief/new.scr: no page of the docs shows this example" ||
  { echo "FAIL: an example no page shows not named: $out"; exit 1; }
rm "$work/examples/relief/new.scr"
python3 "$check" "$work" >/dev/null || { echo "FAIL: the restored tree was refused"; exit 1; }
echo "docs check: every planted fault named"
