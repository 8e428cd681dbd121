#!/usr/bin/env python3
"""The regular-expression rule written out plainly with Python's re, for the engine's tests.

Usage: regex_reference.py PATTERN FILE...
Prints one line per file: two digits, whether a line of the file matches PATTERN matching case,
then ignoring case. A file's lines are split at line feeds (a final line feed ends the last
line and starts none); a line that is valid UTF-8 is matched as UTF-8, any other as Latin-1.
"""
import re
import sys


def lines_of(content):
    if not content:
        return []
    pieces = content.split(b"\n")
    if content.endswith(b"\n"):
        pieces.pop()
    return pieces


def text_of(line):
    try:
        return line.decode("utf-8")
    except UnicodeDecodeError:
        return line.decode("latin-1")


def python_pattern(pattern):
    """RE2's "\\z" is Python's "\\Z"; a line holds no line feed, so turning "m" off in a flag
    set such as "(?i-m)" changes nothing."""
    pattern = pattern.replace("\\z", "\\Z")
    return re.sub(r"\(\?([is]*)-m\)", lambda flags: "(?%s)" % flags.group(1) if flags.group(1) else "", pattern)


def main():
    pattern = python_pattern(sys.argv[1])
    expressions = [re.compile(pattern), re.compile(pattern, re.IGNORECASE)]
    for name in sys.argv[2:]:
        with open(name, "rb") as file:
            lines = [text_of(line) for line in lines_of(file.read())]
        print("".join("1" if any(e.search(line) for line in lines) else "0" for e in expressions))


main()
