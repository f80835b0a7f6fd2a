#!/usr/bin/env python3
"""Fails when a source includes a header its layer may not see.

The layers (see docs/conventions.md):
  apps  ->  modules  ->  framework  ->  platform
Inside the terrain module:  tin <- exchange <- host <- store <- commands <- contours <- relief;
profiles/core, earthworks/core and bodies/core on the level of tin, profiles, earthworks, bodies and
transfer on the level of commands.

Rules checked for every #include "..." of a project header:
  * the platform never includes framework, module or application code;
  * the framework includes only the platform and itself;
  * a module includes the platform, the framework and itself, never another
    module;
  * a header named Internal.h (a platform library's private helpers) is
    included only from its own folder and that folder's tests;
  * terrain/tin includes nothing of the project outside terrain/tin;
  * a terrain layer includes only the terrain layers below it;
  * the tests' shared support (testing/) includes only the platform, and
    only tests include it (those of terrain/tin excepted, which see nothing
    outside terrain/tin).
And one rule on calls: code of the framework and the modules (tests aside)
keeps to the host's interface and calls none of the stand-ins' own ov...
member extensions.
And one rule on targets: nothing of the tests ships. A library of the
framework, a module or an application (its CMakeLists.txt's ov_library,
ov_terrain_library or add_library) lists no source from a tests/ folder and
no fuzz or test source (...Fuzz.cpp, ...Test.cpp); test support is a library
whose name says so (..._testing, ..._test_...) or whose sources all lie in
tests/.

Usage: check_layers.py [TOP]   (TOP defaults to the project folder)
"""
import os
import re
import subprocess
import sys

MODULES = {
    "terrain", "frames", "spotheights", "traffic", "tabledriver", "sketchup", "images",
    "sysvars", "curveruler", "cityplan", "roofoptions", "postinstall", "favorites",
}
# The favourites control carries the post-installation program's form
# relabelling and folder dialog components (the two deliverables share them).
SHARED_COMPONENTS = {
    ("favorites", "postinstall/TextFuerForm.h"),
    ("favorites", "postinstall/PathDialog.h"),
}
# exchange (file formats) knows the records only; the store reads files with it.
TERRAIN_LAYERS = ["tin", "exchange", "host", "store", "commands", "contours", "relief"]
# Folders that stand on the level of a layer: the section and earthworks cores
# know no host (as tin), the profiles and earthworks stand beside the commands.
# So do the earth bodies' core and the bodies,
# and the analyses' core and the analyses.
TERRAIN_FOLDERS = {
    "profiles/core": "tin",
    "profiles": "commands",
    "earthworks/core": "tin",
    "earthworks": "commands",
    "bodies/core": "tin",
    "bodies": "commands",
    "analysis/core": "tin",
    "analysis": "commands",
    "transfer": "commands",
}
SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc")
LIBRARY_CALL = re.compile(r'\b(?:ov_library|ov_terrain_library|add_library)\s*\(([^)]*)\)', re.S)
TEST_SOURCE_NAME = re.compile(r'(?:Fuzz|Test)\.(?:cpp|cc)$')
# Test code still compiled into a shipped library, each with its reason.
KNOWN_TEST_SOURCES: set[tuple[str, str]] = set()
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
PLATFORM_EXTENSION_CALL = re.compile(r'(?:->|\.)(ov[A-Z]\w*)\s*\(')
# Known uses still to be replaced, each with its reason. The framework keeps a
# drawing by its serial number, a weak reference the host's interface lacks
# until the database stand-in says when a database goes.
KNOWN_EXTENSION_CALLS = {
    ("framework/DocContext.cpp", "ovSerial"),
    ("framework/DwgIni.cpp", "ovSerial"),
}


def top_of(path):
    return path.split("/", 1)[0]


def terrain_layer(path):
    parts = path.split("/")
    if len(parts) < 2 or parts[0] != "terrain":
        return None
    for folder in ("/".join(parts[1:3]), parts[1]):
        if folder in TERRAIN_FOLDERS:
            return TERRAIN_LAYERS.index(TERRAIN_FOLDERS[folder])
    if parts[1] in TERRAIN_LAYERS:
        return TERRAIN_LAYERS.index(parts[1])
    return None


def is_test(path):
    return "/tests/" in path


def include_problem(src, inc):
    """Why src may not include inc; None when it may."""
    src_top, inc_top = top_of(src), top_of(inc)
    if os.path.basename(inc) == "Internal.h":
        own = os.path.dirname(inc)
        if not (src.startswith(own + "/") and (os.path.dirname(src) == own or is_test(src))):
            return "a private header of " + own
    if inc_top == "testing" and not (is_test(src) or src_top == "testing"):
        return "only tests use the test support"
    if src_top == "testing":
        return None if inc_top in ("platform", "testing") else "the test support includes only the platform"
    if src_top == "platform" and inc_top not in ("platform", "testing"):
        return "the platform includes no " + inc_top + " code"
    if src_top == "framework" and inc_top not in ("platform", "framework", "testing"):
        return "the framework includes only the platform and itself"
    if (src_top, inc) in SHARED_COMPONENTS:
        return None
    if src_top in MODULES and inc_top in MODULES and inc_top != src_top:
        return "a module includes no other module"
    if src_top in MODULES and inc_top == "examples" and is_test(src):
        return None  # tests build the shipped samples' generators
    if src_top in MODULES and inc_top not in ("platform", "framework", "testing", src_top):
        return "a module includes only the platform, the framework and itself"
    src_layer, inc_layer = terrain_layer(src), terrain_layer(inc)
    if src_top == "terrain" and src_layer is None:
        return None
    if src_layer is not None:
        if src_layer == 0 and inc_top != "terrain":
            return "terrain/tin includes no platform or framework header"
        if inc_top == "terrain" and (inc_layer is None or inc_layer > src_layer):
            return "terrain/" + TERRAIN_LAYERS[src_layer] + " sees only the terrain layers below it"
    return None


def call_problems(src, text):
    if is_test(src) or top_of(src) not in MODULES | {"framework"}:
        return []
    return ["calls the stand-in's own extension " + m.group(1) + "()"
            for m in PLATFORM_EXTENSION_CALL.finditer(text)
            if (src, m.group(1)) not in KNOWN_EXTENSION_CALLS]


def is_test_source(name):
    return "tests/" in name or TEST_SOURCE_NAME.search(os.path.basename(name)) is not None


def target_problems(cmake_file, text):
    """Test sources that a shipped library of cmake_file lists."""
    if top_of(cmake_file) not in MODULES | {"framework", "apps"}:
        return []
    problems = []
    for call in LIBRARY_CALL.finditer(re.sub(r"#[^\n]*", "", text)):
        words = call.group(1).split()
        if not words or "test" in words[0].lower():
            continue
        files = [w for w in words[1:] if w.endswith((".cpp", ".cc"))]
        if files and all("tests/" in f for f in files):
            continue  # a test program's module or support library
        problems.extend("%s: the shipped library %s compiles the test source %s" % (cmake_file, words[0], f)
                        for f in files
                        if is_test_source(f) and (cmake_file, f) not in KNOWN_TEST_SOURCES)
    return problems


def sources(top):
    try:
        listed = subprocess.run(["git", "-C", top, "ls-files", "-co", "--exclude-standard"],
                                capture_output=True, text=True, check=True).stdout.split("\n")
        if any(listed):
            return [p for p in listed
                    if (p.endswith(SOURCE_SUFFIXES) or os.path.basename(p) == "CMakeLists.txt")
                    and os.path.isfile(os.path.join(top, p))]
    except (OSError, subprocess.CalledProcessError):
        pass
    found = []
    for root, dirs, files in os.walk(top):
        dirs[:] = [d for d in dirs if not d.startswith(("build", ".")) and d != "out"]
        for name in files:
            if name.endswith(SOURCE_SUFFIXES) or name == "CMakeLists.txt":
                found.append(os.path.relpath(os.path.join(root, name), top))
    return found


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems = []
    files = sources(top)
    for src in sorted(files):
        with open(os.path.join(top, src), encoding="utf-8", errors="replace") as f:
            text = f.read()
        if os.path.basename(src) == "CMakeLists.txt":
            problems.extend(target_problems(src, text))
            continue
        for inc in INCLUDE.findall(text):
            if "/" not in inc:
                continue
            why = include_problem(src, inc)
            if why:
                problems.append("%s: includes %s (%s)" % (src, inc, why))
        problems.extend("%s: %s" % (src, why) for why in call_problems(src, text))
    if not files:
        print("check_layers: no sources found under " + top, file=sys.stderr)
        return 1
    for p in problems:
        print("check_layers: " + p)
    if problems:
        return 1
    print("check_layers: %d files keep to their layers" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
