#!/usr/bin/env python3
"""Checks the #include lines of every layer folder against the table of layers.

Usage: check_layers.py LAYER_TABLE SOURCE_ROOT

The table (written by the build, one line per layer) reads "<folder> qt|no-qt <lower
layers>...". A file of a layer may include headers of its own folder and of every layer
below it, directly or through the layers it depends on; an include of any other folder, and
a Qt header in a layer not marked qt, is reported with its file and line, and the exit code
is 1.
"""
import pathlib
import re
import sys

QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r'^\s*#\s*include\s*<([^>]+)>')
QT_HEADER = re.compile(r'^(Q[A-Za-z]|qt)')


def read_table(path):
    layers = {}
    for number, line in enumerate(pathlib.Path(path).read_text().splitlines(), 1):
        words = line.split()
        if not words:
            continue
        if len(words) < 2 or words[1] not in ("qt", "no-qt"):
            sys.exit(f"{path}:{number}: not a layer line: {line!r}")
        layers[words[0]] = (words[1] == "qt", words[2:])
    return layers


def reachable(layers, name):
    """The layers below name: those it depends on and theirs."""
    seen = set()
    pending = list(layers[name][1])
    while pending:
        below = pending.pop()
        if below in seen:
            continue
        seen.add(below)
        pending.extend(layers.get(below, (False, []))[1])
    return seen


def check(layers, root):
    faults = []
    for name, (uses_qt, _) in layers.items():
        allowed = reachable(layers, name) | {name}
        folder = root / name
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            text = path.read_text(errors="replace").splitlines()
            for number, line in enumerate(text, 1):
                where = f"{path.relative_to(root)}:{number}"
                quoted = QUOTED.match(line)
                if quoted:
                    target = quoted.group(1)
                    top = target.split("/", 1)[0] if "/" in target else None
                    if top is None:
                        faults.append(f"{where}: include \"{target}\" names no folder")
                    elif top not in layers:
                        faults.append(f"{where}: {name} includes {target}, not of any layer")
                    elif top not in allowed:
                        faults.append(f"{where}: {name} includes {target}, but {top} is not "
                                      f"below {name}")
                    continue
                angled = ANGLED.match(line)
                if angled and not uses_qt and QT_HEADER.match(angled.group(1)):
                    faults.append(f"{where}: {name} includes the Qt header <{angled.group(1)}>")
    return faults


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    layers = read_table(sys.argv[1])
    unknown = {dep for _, deps in layers.values() for dep in deps if dep not in layers}
    if unknown:
        sys.exit(f"layers depend on undeclared layers: {' '.join(sorted(unknown))}")
    faults = check(layers, pathlib.Path(sys.argv[2]))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
