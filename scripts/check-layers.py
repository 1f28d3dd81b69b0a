#!/usr/bin/env python3
"""Checks every #include "folder/..." of the sources against the table in docs/layers.md.

    scripts/check-layers.py [--root DIR] [--table FILE]

Prints file:line and the rule broken for each include the table does not allow and exits
with 1; exits with 0 when every include keeps to its layer, and with 2 when the table
cannot be read.
"""
import argparse
import fnmatch
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
SKIPPED_DIRS = {".git", ".ci", "build", "data", "docs", "scripts", "cmake"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ROW = re.compile(r"^\|\s*`([^`]+)`\s*\|(.*)\|\s*$")
GAME = re.compile(r"^`game/` is:(.*?)\.\s", re.S | re.M)


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(2)


def read_table(path):
    """Returns (rows, game folders): rows map a file pattern to its allowed include prefixes."""
    try:
        text = open(path, encoding="utf-8").read()
    except OSError as err:
        fail(f"{path}: cannot read the layer table ({err.strerror})")
    game_match = GAME.search(text)
    if not game_match:
        fail(f"{path}: expected a line '`game/` is: `core/ ...`.' naming the game folders")
    game = game_match.group(1).replace("`", " ").split()
    rows = {}
    for number, line in enumerate(text.splitlines(), 1):
        match = ROW.match(line)
        if not match:
            continue
        pattern, allowed = match.group(1), re.findall(r"`([^`]+)`", match.group(2))
        if not allowed:
            fail(f"{path}:{number}: expected the allowed folders of `{pattern}` in backticks")
        expanded = []
        for entry in allowed:
            expanded.extend(game if entry == "game/" else [entry])
        rows[pattern] = expanded
    if not rows:
        fail(f"{path}: expected a table of '| `files` | `may include` ... |' rows")
    return rows, game


def specificity(pattern):
    """A file pattern beats any folder; a longer folder beats a shorter one."""
    return (0 if pattern.endswith("/") else 1, len(pattern))


def row_for(rel, rows):
    best = None
    for pattern in rows:
        hit = rel.startswith(pattern) if pattern.endswith("/") else fnmatch.fnmatchcase(rel, pattern)
        if hit and (best is None or specificity(pattern) > specificity(best)):
            best = pattern
    return best


def allowed(target, entries):
    return any(entry == "*" or target.startswith(entry) for entry in entries)


def sources(root):
    for top, dirs, files in os.walk(root):
        rel_top = os.path.relpath(top, root)
        dirs[:] = sorted(d for d in dirs
                         if not (rel_top == "." and (d in SKIPPED_DIRS or d.startswith("build"))))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(rel_top, name)).replace(os.sep, "/")


def check(root, rows):
    """Yields one message per include a file's row does not allow."""
    for rel in sources(root):
        pattern = row_for(rel, rows)
        if pattern is None:
            yield f"{rel}:1: no row of the layer table covers this file"
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match or "/" not in match.group(1):
                    continue
                target = match.group(1)
                if not allowed(target, rows[pattern]):
                    yield (f"{rel}:{number}: includes \"{target}\"; rows `{pattern}` "
                           f"may include only {' '.join(rows[pattern])}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the source tree")
    parser.add_argument("--table", help="the layer table (default: ROOT/docs/layers.md)")
    args = parser.parse_args()
    rows, _ = read_table(args.table or os.path.join(args.root, "docs", "layers.md"))
    broken = list(check(args.root, rows))
    for message in broken:
        print(message)
    if broken:
        print(f"{len(broken)} include(s) break the layers of docs/layers.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
