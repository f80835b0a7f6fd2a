#!/usr/bin/env python3
"""Checks that the README and the pages under docs/ lead somewhere.

    check_docs.py TOP

For README.md and every docs/**/*.md:
- every relative link ([text](path) or ![text](path)) names a file or folder
  of the tree, and a #heading after a Markdown file names one of its headings;
- every path of the tree the text names (examples/..., scripts/..., bench/...,
  a module's folder, ...) exists;
- every example script it names (examples/....scr) is one that
  scripts/examples.sh runs, so the command lines the pages show are run;
and every example script of examples/ is shown by some page.
Prints one line per fault and exits with 1 when there is any. Reads files
only; no network, no build.
"""
import pathlib
import re
import sys

# Folders of the tree whose paths the pages name.
TOP_FOLDERS = ("examples", "scripts", "bench", "docs", "platform", "apps", "framework", "testing", "cmake",
               "terrain", "frames", "spotheights", "traffic", "images", "tabledriver", "sketchup", "sysvars",
               "curveruler", "cityplan", "roofoptions", "postinstall", "favorites")
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
PATH = re.compile(r"(?<![\w./<>$-])((?:" + "|".join(TOP_FOLDERS) + r")/[\w.\-/]*[\w/])")


def slug(heading):
    text = heading.strip().lower()
    text = "".join(c for c in text if c.isalnum() or c in " -_")
    return text.replace(" ", "-")


def headings(path):
    return {slug(line.lstrip("#")) for line in path.read_text(encoding="utf-8").splitlines()
            if line.startswith("#")}


def example_runs(top):
    """The example scripts scripts/examples.sh runs: a literal path, or a
    folder's path with the example's name in the list it loops over."""
    text = (top / "scripts" / "examples.sh").read_text(encoding="utf-8")
    words = set(re.findall(r"[\w.-]+", text))

    def runs(script):
        if script in text:
            return True
        folder = script.rsplit("/", 1)[0] + "/"
        return folder in text and pathlib.PurePosixPath(script).stem in words

    return runs


def check(top):
    faults = []
    pages = [top / "README.md"] + sorted((top / "docs").rglob("*.md"))
    runs = example_runs(top)
    for page in pages:
        name = page.relative_to(top).as_posix()
        text = page.read_text(encoding="utf-8")
        for number, line in enumerate(text.splitlines(), 1):
            where = f"{name}:{number}"
            for target in LINK.findall(line):
                if re.match(r"[a-z]+:", target) or target.startswith("#"):
                    if target.startswith("#") and target[1:] not in headings(page):
                        faults.append(f"{where}: no heading for the link {target}")
                    continue
                file, _, anchor = target.partition("#")
                resolved = (page.parent / file).resolve()
                if not resolved.exists():
                    faults.append(f"{where}: the link {target} leads to no file")
                elif anchor and resolved.suffix == ".md" and anchor not in headings(resolved):
                    faults.append(f"{where}: {file} has no heading for #{anchor}")
            for path in PATH.findall(line):
                if not (top / path).exists():
                    faults.append(f"{where}: {path} does not exist")
                elif path.startswith("examples/") and path.endswith(".scr") and not runs(path):
                    faults.append(f"{where}: scripts/examples.sh does not run {path}")
    cited = set()
    for page in pages:
        cited.update(PATH.findall(page.read_text(encoding="utf-8")))
    for script in sorted((top / "examples").rglob("*.scr")):
        name = script.relative_to(top).as_posix()
        if name not in cited:
            faults.append(f"{name}: no page of the docs shows this example")
    return faults


def main():
    if len(sys.argv) != 2:
        print("usage: check_docs.py TOP", file=sys.stderr)
        return 2
    top = pathlib.Path(sys.argv[1]).resolve()
    faults = check(top)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
