#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when the files of a source folder include each other in a circle.

A header and its source file count as one unit (hooks.h and hooks.cpp are
"hooks"), so a circle through a .cpp file counts too: hooks.cpp including
tessarine_app.h while tessarine_app.cpp includes hooks.h is one. The files
of the folder's sub-folders count as well; a unit's name is its file name,
so two files of one name in different sub-folders are refused. With
--folders, the sub-folders themselves must not include each other in a
circle either (hooks/ including shell/ while shell/ includes hooks/). Prints
each unit's includes with --print, and the first circle found when there is
one.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"(?:[\w/]*/)?([\w.]+)\.h"', re.MULTILINE)


def sources(folder):
    return [path for path in sorted(folder.rglob('*')) if path.suffix in ('.h', '.cpp')]


def units(folder):
    """The unit graph, and the sub-folder each unit lives in."""
    graph = {}
    homes = {}
    for path in sources(folder):
        home = path.parent.relative_to(folder).as_posix()
        if homes.setdefault(path.stem, home) != home:
            raise ValueError(f'{path.stem} is in both {homes[path.stem]}/ and {home}/')
        graph.setdefault(path.stem, set())
    for path in sources(folder):
        for name in INCLUDE.findall(path.read_text(encoding='utf-8')):
            if name in graph and name != path.stem:
                graph[path.stem].add(name)
    return graph, homes


def folder_graph(graph, homes):
    folders = {home: set() for home in homes.values()}
    for unit, targets in graph.items():
        for target in targets:
            if homes[target] != homes[unit]:
                folders[homes[unit]].add(homes[target])
    return folders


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
        print('usage: check_include_cycles.py FOLDER [--folders] [--print]', file=sys.stderr)
        return 2
    try:
        graph, homes = units(pathlib.Path(argv[1]))
    except ValueError as error:
        print(f'ambiguous unit: {error}', file=sys.stderr)
        return 1
    folders = folder_graph(graph, homes)
    if '--print' in argv[2:]:
        for unit in sorted(graph):
            print(f'{unit}: {" ".join(sorted(graph[unit]))}')
        if '--folders' in argv[2:]:
            for home in sorted(folders):
                print(f'{home}/: {" ".join(sorted(folders[home]))}')
    circle = find_circle(graph)
    if circle:
        print('include circle: ' + ' -> '.join(circle), file=sys.stderr)
        return 1
    if '--folders' in argv[2:]:
        circle = find_circle(folders)
        if circle:
            print('include circle between folders: ' + ' -> '.join(circle), file=sys.stderr)
            return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
