#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when the files of a source folder include each other in a circle.

A header and its source file count as one unit (hooks.h and hooks.cpp are
"hooks"), so a circle through a .cpp file counts too: hooks.cpp including
tessarine_app.h while tessarine_app.cpp includes hooks.h is one. Prints each
unit's includes with --print, and the first circle found when there is one.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"(?:[\w/]*/)?([\w.]+)\.h"', re.MULTILINE)


def units(folder):
    graph = {}
    for path in sorted(folder.iterdir()):
        if path.suffix not in ('.h', '.cpp'):
            continue
        graph.setdefault(path.stem, set())
    for path in sorted(folder.iterdir()):
        if path.suffix not in ('.h', '.cpp'):
            continue
        for name in INCLUDE.findall(path.read_text(encoding='utf-8')):
            if name in graph and name != path.stem:
                graph[path.stem].add(name)
    return graph


def find_circle(graph):
    state = {}  # 1: on the current path, 2: done
    path = []

    def visit(unit):
        state[unit] = 1
        path.append(unit)
        for target in sorted(graph[unit]):
            if state.get(target) == 1:
                return path[path.index(target):] + [target]
            if target not in state:
                found = visit(target)
                if found:
                    return found
        path.pop()
        state[unit] = 2
        return None

    for unit in sorted(graph):
        if unit not in state:
            found = visit(unit)
            if found:
                return found
    return None


def main(argv):
    if len(argv) < 2:
        print('usage: check_include_cycles.py FOLDER [--print]', file=sys.stderr)
        return 2
    graph = units(pathlib.Path(argv[1]))
    if '--print' in argv[2:]:
        for unit in sorted(graph):
            print(f'{unit}: {" ".join(sorted(graph[unit]))}')
    circle = find_circle(graph)
    if circle:
        print('include circle: ' + ' -> '.join(circle), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
