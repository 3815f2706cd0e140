#!/usr/bin/env python3
"""Holds the house's walls to its #include lines.

- grading/ includes nothing of the project outside grading/, and planes/ and scale/
  nothing but grading/ and themselves;
- no Qt header is included outside platform/ (the tests, which drive the real Qt layer,
  aside);
- board/ and ui/ reach no Qt header through a project header either.

Usage: check_includes.py ROOT. Exit status 0 when every rule holds, 1 when one is broken or
when no source file was read at all."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
FOLDERS = ["board", "generator", "grading", "planes", "platform", "puzzles", "scale", "solver", "ui"]


def is_qt(header):
    """<QWidget>, <QtWidgets/QWidget>: Qt's headers all start with a capital Q."""
    return header.startswith("Q")


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = sys.argv[1]
    includes = {}  # project path -> [(kind, header)]
    for folder in FOLDERS:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    path = os.path.relpath(os.path.join(directory, name), root)
                    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                        includes[path] = INCLUDE.findall(source.read())
    problems = []
    for path, found in sorted(includes.items()):
        folder = path.split("/")[0]
        for kind, header in found:
            if folder == "grading" and kind == '"' and not header.startswith("grading/"):
                problems.append("%s: grading/ includes %s, outside itself" % (path, header))
            if folder in ("planes", "scale") and kind == '"' and not header.startswith(("grading/", folder + "/")):
                problems.append("%s: %s/ includes %s, outside itself and grading/" % (path, folder, header))
            if folder != "platform" and kind == "<" and is_qt(header):
                problems.append("%s: includes the Qt header <%s> outside platform/" % (path, header))

    # Every Qt header reached from a file, through the project's own headers.
    def reaches_qt(path, seen):
        for kind, header in includes.get(path, []):
            if kind == "<" and is_qt(header):
                return [header]
            if kind == '"' and header in includes and header not in seen:
                seen.add(header)
                chain = reaches_qt(header, seen)
                if chain:
                    return [header] + chain
        return []

    for path in sorted(includes):
        if path.split("/")[0] in ("board", "ui"):
            chain = reaches_qt(path, {path})
            if chain:
                problems.append("%s: reaches Qt through %s" % (path, " -> ".join(chain)))
    for problem in problems:
        print(problem)
    print("%d files read, %d problems" % (len(includes), len(problems)))
    return 1 if problems or not includes else 0


if __name__ == "__main__":
    sys.exit(main())
