#!/usr/bin/env bash
# The layering check passes on a tree that keeps its layers and names each
# planted violation.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../check_layers.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
put() { mkdir -p "$work/$(dirname "$1")"; printf '%s\n' "$2" >"$work/$1"; }
put platform/cad/db/Internal.h '#pragma once'
put platform/cad/db/Database.cpp '#include "platform/cad/db/Internal.h"'
put framework/Context.cpp '#include "platform/cad/db/Database.h"'
put terrain/tin/Sweep.cpp '#include "terrain/tin/Sweep.h"'
put terrain/host/Calls.cpp '#include "terrain/tin/Sweep.h"
#include "platform/cad/ads/ResBuf.h"'
put traffic/Shell.cpp '#include "framework/Context.h"'
put testing/TestSupport.cpp '#include "platform/base/Services.h"'
put platform/win/tests/FileTest.cpp '#include "testing/TestSupport.h"'
put terrain/host/tests/CallsTest.cpp '#include "testing/TestSupport.h"'
put frames/CMakeLists.txt 'ov_library(ov_frames SOURCES Frame.cpp DEPS ov_mfc)
ov_library(ov_frames_testing SOURCES tests/Fixture.cpp)
ov_library(ov_frames_probe SOURCES tests/ProbeModule.cpp)
ov_tests(ov_frames_tests SOURCES tests/FrameTest.cpp tests/TemplateFuzz.cpp DEPS ov_frames)'
python3 "$check" "$work" >/dev/null || { echo "FAIL: a clean tree was refused"; python3 "$check" "$work"; exit 1; }

expect_refused() {  # FILE TEXT WHAT
  put "$1" "$2"
  if out=$(python3 "$check" "$work"); then echo "FAIL: $3 passed"; exit 1; fi
  echo "$out" | grep -q "$1" || { echo "FAIL: $3 not named: $out"; exit 1; }
  rm "$work/$1"
}
expect_refused platform/cad/ads/EntityList.cpp '#include "platform/cad/db/Internal.h"' "a private header used by another library"
expect_refused terrain/tin/Bad.cpp '#include "platform/cad/ads/ResBuf.h"' "a platform header in terrain/tin"
expect_refused terrain/host/Bad.cpp '#include "terrain/store/SurfaceStorage.h"' "an upward terrain include"
expect_refused terrain/earthworks/core/Bad.cpp '#include "terrain/store/SurfaceStorage.h"' "the earthworks core seeing the storage"
expect_refused terrain/earthworks/Bad.cpp '#include "terrain/relief/CommandTable.h"' "the earthworks commands seeing the module"
expect_refused traffic/Bad.cpp '#include "frames/core/Records.h"' "a module including another module"
expect_refused platform/cad/ed/Bad.cpp '#include "framework/Context.h"' "the platform including the framework"
expect_refused framework/Bad.cpp 'int f(Db* db) { return db->ovSerial(); }' "an extension call from the framework"
expect_refused framework/Settings.cpp '#include "testing/TestSupport.h"' "the test support used outside a test"
expect_refused testing/Bad.cpp '#include "framework/Context.h"' "the test support including the framework"
expect_refused terrain/tin/tests/BadTest.cpp '#include "testing/TestSupport.h"' "the test support in terrain/tin's tests"
expect_refused traffic/CMakeLists.txt 'ov_library(ov_traffic SOURCES Shell.cpp tests/Hooks.cpp)' "a test folder's source in a shipped library"
expect_refused images/CMakeLists.txt '# the fuzz entry
add_library(ov_images STATIC Run.cpp
  ListFuzz.cpp)' "a fuzz source in a shipped library"
echo "layers check: 14 passed, 0 failed"
