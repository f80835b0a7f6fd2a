#!/usr/bin/env python3
"""Types numbers no field can mean into every numeric field of every dialog
that numeric_dialogs.txt lists, through ovhost, and judges each run by what
it leaves behind.

    numeric_sweep.py OVHOST EXAMPLES_DIR LIST [--module NAME] [--dialog NAME]
                     [--values A,B,...] [--verbose] [--no-memory-limit]

For each field, one ovhost run with a value the field allows comes first:
it must run through (exit 0), and the messages it shows are the ones the
steps expect. Then one run per typed value opens the dialog with the list's
steps, types the value, confirms the dialog and goes on as the steps say. A
run passes when
  - ovhost ends by itself within the time limit and the memory limit, with
    exit status 0 or 1 (no crash, no hang);
  - a value the field does not allow (unreadable, empty, outside its range)
    was refused: a message box, an alert or a refusal the list names for the
    dialog that the allowed value's run did not show, or a digits-only edit
    that refused the typed key; a "silent" field may instead keep a value it
    allows. A value the field allows was taken and the run went to its end
    (exit 0);
  - the saved drawing holds no number that is not finite or beyond +-1e100
    (read here line by line, group code and value, not with the project's
    reader), and ovhost opens it again with exit 0 (no repair);
  - the settings files the run wrote in the host's home folder hold no such
    number either.
Fields marked "known" in the list are expected to fail until their mend
lands: they are reported, a failure of theirs does not fail the sweep, and a
known field that passes is reported so that its mark can go. Steps that do
not run through with the allowed value fail the sweep whatever the mark.
"""

import argparse
import math
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile

VALUES = ["", "abc", "5abc", "0", "-1", "1e308", "-1e308", "1e-9", "nan", "inf"]
TIME_LIMIT = 30  # seconds per run (a run takes a few)
MEMORY_LIMIT = 4 << 30  # bytes of address space per run
HUGE = 1e100

# DXF group codes of reals and points.
REAL_CODES = [(10, 59), (110, 149), (210, 239), (460, 469), (1010, 1059)]
NUMBER = re.compile(r"(?<![\w.])[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?(?![\w.])")
NON_FINITE_WORD = re.compile(r"(?<![A-Za-z])[-+]?(?:nan|inf|infinity)(?![A-Za-z])", re.IGNORECASE)


class Field:
    def __init__(self, ident, low, high, known):
        self.ident = ident
        self.low = low
        self.high = high
        self.known = known

    def allows(self, text):
        try:
            value = float(text)
        except ValueError:
            return False
        if not math.isfinite(value) or text.strip().lower() in ("nan", "inf"):
            return False
        if self.integer and not re.fullmatch(r"\s*[-+]?\d+\s*", text):
            return False
        return self.low <= value <= self.high or (self.zero and value == 0)


class Dialog:
    def __init__(self, name):
        self.name = name
        self.module = name.split("-")[0]
        self.loads = []
        self.drawing = "empty"
        self.fields = []
        self.settings = []
        self.steps = []
        self.refusals = []


def parse_list(path):
    dialogs = []
    current = None
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            word, _, rest = line.strip().partition(" ")
            if word == "dialog":
                current = Dialog(rest.strip())
                dialogs.append(current)
            elif current is None:
                raise SystemExit(f"{path}:{number}: a line before the first dialog")
            elif word == "load":
                current.loads += rest.split()
            elif word == "drawing":
                current.drawing = rest.strip()
            elif word == "field":
                # field ID LOW HIGH [int] [silent] [zero] [good=VALUE] [known: WHAT]
                head, _, known = rest.partition("known:")
                parts = head.split()
                field = Field(parts[0], float(parts[1]), float(parts[2]), known.strip() or None)
                field.integer = "int" in parts[3:]
                field.silent = "silent" in parts[3:]
                field.zero = "zero" in parts[3:]
                field.good = next((p[5:] for p in parts[3:] if p.startswith("good=")), None)
                current.fields.append(field)
            elif word == "refuses":
                current.refusals.append(rest.strip())
            elif word == "setting":
                # setting FILE LINE: a line of a settings file in the home folder
                name, _, text = rest.strip().partition(" ")
                current.settings.append((name, text))
            elif word == "step":
                # The step's text after one blank, as typed (an empty step is Enter).
                current.steps.append(raw.rstrip("\n")[raw.index("step") + 5:] if len(line.strip()) > 4 else "")
            else:
                raise SystemExit(f"{path}:{number}: unknown line: {line}")
    return dialogs


def make_drawings(folder, examples):
    """The drawings the dialogs are opened on, made here with ezdxf or taken
    from the project's examples; the handles of the named entities of each."""
    import ezdxf

    handles = {}
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 0))
    msp.add_lwpolyline([(0, 10), (40, 10), (80, 30), (120, 30)])
    msp.add_circle((50, 50), 20)
    doc.saveas(os.path.join(folder, "empty.dxf"))
    handles["empty"] = {}

    # Road edges for the traffic commands: a roundabout's circle with two
    # edges coming in from below, two edges meeting at a corner, an axis for
    # stationing and an edge for a bus bay.
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    named = {
        "circle": msp.add_circle((0, 0), 10),
        "left": msp.add_line((-3, -40), (-3, -12)),
        "right": msp.add_line((3, -40), (3, -12)),
        "entry": msp.add_line((200, -30), (200, -5)),
        "exit": msp.add_line((230, 0), (205, 0)),
        "axis": msp.add_line((100, 0), (125, 0)),
        "busedge": msp.add_line((300, 0), (500, 0)),
    }
    doc.saveas(os.path.join(folder, "roads.dxf"))
    handles["roads"] = {name: e.dxf.handle for name, e in named.items()}

    for name in ("hillside", "plain"):
        shutil.copy(os.path.join(examples, name + ".dxf"), os.path.join(folder, name + ".dxf"))
        handles[name] = {}
    return handles


def limit_resources():
    if MEMORY_LIMIT:
        resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))


def run_host(ovhost, home, loads, script_lines, drawing, out, work):
    args = [ovhost, "--home", home]
    for m in loads:
        args += ["--load", m]
    if script_lines is not None:
        script = os.path.join(work, "run.scr")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(script_lines) + "\n")
        args += ["--script", script]
    args += ["-o", out, drawing]
    env = dict(os.environ)
    # The allocator's large pages need no start of their own here.
    env.setdefault("GLIBC_TUNABLES", "glibc.malloc.hugetlb=0")
    try:
        done = subprocess.run(args, cwd=work, capture_output=True, timeout=TIME_LIMIT, env=env,
                              preexec_fn=limit_resources)
    except subprocess.TimeoutExpired:
        return None, "no end within %d s" % TIME_LIMIT
    text = done.stdout.decode("utf-8", "replace") + done.stderr.decode("utf-8", "replace")
    return done.returncode, text


def is_real_code(code):
    return any(low <= code <= high for low, high in REAL_CODES)


def bad_numbers_in_dxf(path):
    """Reals that are not finite or beyond HUGE, with their line."""
    found = []
    with open(path, "rb") as f:
        lines = f.read().decode("cp1252", "replace").splitlines()
    for i in range(0, len(lines) - 1, 2):
        try:
            code = int(lines[i].strip())
        except ValueError:
            found.append(f"line {i + 1}: no group code: {lines[i]!r}")
            break
        value = lines[i + 1].strip()
        if is_real_code(code):
            try:
                number = float(value)
            except ValueError:
                found.append(f"line {i + 2}: group {code} is no number: {value!r}")
                continue
            if not math.isfinite(number) or abs(number) > HUGE:
                found.append(f"line {i + 2}: group {code} = {value}")
        elif NON_FINITE_WORD.search(value) and code not in (0, 2, 5, 8, 100, 330, 360, 1001):
            found.append(f"line {i + 2}: group {code} holds {value!r}")
    return found


def bad_numbers_in_text(path):
    found = []
    with open(path, "rb") as f:
        text = f.read().decode("cp1252", "replace")
    for number, line in enumerate(text.splitlines(), 1):
        if NON_FINITE_WORD.search(line):
            found.append(f"{os.path.basename(path)}:{number}: {line.strip()}")
            continue
        for m in NUMBER.finditer(line):
            try:
                value = float(m.group(0))
            except ValueError:
                continue
            if not math.isfinite(value) or abs(value) > HUGE:
                found.append(f"{os.path.basename(path)}:{number}: {line.strip()}")
                break
    return found


def settings_files(home, before):
    """The text files of the home folder that the run made or changed."""
    changed = []
    for root, _, files in os.walk(home):
        for name in files:
            path = os.path.join(root, name)
            stamp = os.stat(path).st_mtime_ns
            if before.get(path) != stamp and name.lower().endswith((".ini", ".cfg", ".txt", ".lst")):
                changed.append(path)
    return changed


def stamps(home):
    result = {}
    for root, _, files in os.walk(home):
        for name in files:
            path = os.path.join(root, name)
            result[path] = os.stat(path).st_mtime_ns
    return result


def good_value(field):
    if field.good is not None:
        return field.good
    for text in ("1", "10", "%g" % field.low, "%g" % field.high):
        if field.allows(text):
            return text
    raise SystemExit("field %s allows none of 1, 10, its bounds" % field.ident)


def one_run(ovhost, dialog, field, value, drawings, handles, work):
    """(exit status, output, problems) of one run."""
    problems = []
    home = os.path.join(work, "home")
    if os.path.exists(home):
        shutil.rmtree(home)
    os.makedirs(home)
    for name, text in dialog.settings:
        path = os.path.join(home, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "ab") as f:
            f.write(text.encode("cp1252") + b"\r\n")
    before = stamps(home)
    drawing = os.path.join(work, "in.dxf")
    shutil.copy(os.path.join(drawings, dialog.drawing + ".dxf"), drawing)
    out = os.path.join(work, "out.dxf")
    if os.path.exists(out):
        os.remove(out)
    typed = None
    lines = []
    for step in dialog.steps:
        if step.strip() == "{field}":
            typed = ("@set %s %s" % (field.ident, value)).rstrip()
            lines.append(typed)
        elif "{value}" in step:
            # A field typed another way (a property grid's item): the step
            # names it, and the field's name is only its label.
            typed = step.replace("{value}", value)
            lines.append(typed)
        else:
            lines.append(re.sub(r"\{(\w+)\}", lambda m: handles[dialog.drawing][m.group(1)], step))
    if typed is None:
        return None, "", ["the dialog's steps have no {field} or {value} line"]
    status, text = run_host(ovhost, home, dialog.loads, lines, drawing, out, work)
    if status is None:
        return None, "", [text]
    if status not in (0, 1):
        return status, text, ["ovhost ended with status %d:\n%s" % (status, tail(text))]
    if status == 0:
        if not os.path.exists(out):
            problems.append("exit 0 but no drawing saved")
        else:
            problems += ["saved drawing: " + p for p in bad_numbers_in_dxf(out)[:5]]
            reopened = os.path.join(work, "reopened.dxf")
            again, again_text = run_host(ovhost, os.path.join(work, "home2"), [], None, out, reopened, work)
            if again != 0:
                problems.append("the saved drawing reopens with status %s:\n%s" % (again, tail(again_text)))
    for path in settings_files(home, before):
        problems += ["settings: " + p for p in bad_numbers_in_text(path)[:5]]
    return status, text, problems


# What ovhost says when a digits-only edit refuses a typed character, as the
# real control refuses the key.
DIGITS_ONLY = "takes digits only"


def messages(text, refusals=()):
    """The message boxes and alerts a run showed, as the host prints them,
    and the command-line lines that hold one of the dialog's refusals."""
    return [line for line in text.splitlines()
            if line.startswith(("[Message box]", "[Alert]")) or any(r in line for r in refusals)
            or DIGITS_ONLY in line]


def judge(dialog, field, value, status, text, problems, baseline):
    """The problems of a run, given the run of a value the field allows."""
    if status is None or status not in (0, 1):
        return problems
    # A refusal is a message the run with an allowed value did not show.
    shown = messages(text, dialog.refusals)
    refused = any(m not in baseline for m in shown) or len(shown) > len(baseline)
    if field.allows(value):
        if status != 0:
            problems = problems + ["an allowed value was not taken (status %d):\n%s" % (status, tail(text))]
    elif not refused and not field.silent:
        problems = problems + ["taken without a message (status %d):\n%s" % (status, tail(text))]
    return problems


def tail(text, n=12):
    return "\n".join(text.rstrip().splitlines()[-n:])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("ovhost")
    parser.add_argument("examples")
    parser.add_argument("list")
    parser.add_argument("--module")
    parser.add_argument("--dialog")
    parser.add_argument("--values", help="comma-separated values instead of the standard ones")
    parser.add_argument("--verbose", action="store_true", help="also the problems of known fields")
    parser.add_argument("--no-memory-limit", action="store_true",
                        help="for a sanitizer build, whose shadow memory takes terabytes of address space")
    args = parser.parse_args()
    args.ovhost = os.path.abspath(args.ovhost)
    if args.no_memory_limit:
        global MEMORY_LIMIT
        MEMORY_LIMIT = 0
    dialogs = parse_list(args.list)
    if args.module:
        dialogs = [d for d in dialogs if d.module == args.module]
    if args.dialog:
        dialogs = [d for d in dialogs if d.name == args.dialog]
    if not dialogs:
        print("no dialog of that name in the list")
        return 2
    values = args.values.split(",") if args.values is not None else VALUES
    failures = 0
    known_failed = []
    known_passed = []
    runs = 0
    with tempfile.TemporaryDirectory(prefix="numeric_sweep_") as top:
        drawings = os.path.join(top, "drawings")
        os.makedirs(drawings)
        handles = make_drawings(drawings, args.examples)
        work = os.path.join(top, "work")
        os.makedirs(work)
        for dialog in dialogs:
            for field in dialog.fields:
                field_problems = []
                good = good_value(field)
                status, text, problems = one_run(args.ovhost, dialog, field, good, drawings, handles, work)
                runs += 1
                if status != 0 or problems:
                    # The list's steps are wrong, whatever the field does.
                    failures += 1
                    print("FAIL %s field %s: the steps with the allowed value %r do not run through "
                          "(status %s):" % (dialog.name, field.ident, good, status))
                    for p in problems + [tail(text, 20)]:
                        print("  " + p.replace("\n", "\n    "))
                    continue
                baseline = messages(text, dialog.refusals)
                for value in values:
                    runs += 1
                    status, text, problems = one_run(args.ovhost, dialog, field, value, drawings, handles, work)
                    problems = judge(dialog, field, value, status, text, problems, baseline)
                    if problems:
                        field_problems.append((value, problems))
                label = "%s field %s" % (dialog.name, field.ident)
                if field.known:
                    if field_problems:
                        known_failed.append(label)
                    else:
                        known_passed.append(label)
                    if not args.verbose:
                        continue
                for value, problems in field_problems:
                    failures += 0 if field.known else 1
                    print("%s %s, typed %r:" % ("KNOWN" if field.known else "FAIL", label, value))
                    for p in problems:
                        print("  " + p.replace("\n", "\n    "))
    print("%d dialogs, %d runs, %d failed runs" % (len(dialogs), runs, failures))
    for label in known_failed:
        print("known, still failing: " + label)
    for label in known_passed:
        print("known, now passing (its mark can go): " + label)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
