"""Prints the third string of the first (command ...) form in a LISP file,
read as a LISP reader reads strings (\\" a quote, \\\\ a backslash)."""
import sys

text = open(sys.argv[1], "rb").read().decode("cp1252")
start = text.index("(command")
strings, at = [], start
while len(strings) < 3:
    at = text.index('"', at) + 1
    value = ""
    while text[at] != '"':
        if text[at] == "\\":
            at += 1
        value += text[at]
        at += 1
    strings.append(value)
    at += 1
sys.stdout.write(strings[2])
