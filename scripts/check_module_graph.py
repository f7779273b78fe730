#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a file includes a module its own module may not build on.

The graph (scripts/module_graph.txt) gives each module the modules it
builds on directly; a module may include its own files and those of every
module reached from it through the graph. A module is a folder of src/,
whose files are included as "module/file.h", or a folder of the tree's root
named in the graph (tools/). Every "..." include of every .h and .cpp file
of the modules is checked: one whose first folder is a module is checked
against the graph; any other must be a file of the including file's own
module (found beside the including file or from the module's folder), or
it is reported as a file of no module. A folder of src/ without a line in
the graph fails too, and so does a graph with a circle; a module whose
folder does not exist yet has no files to check. Prints every fault found,
one a line.

usage: check_module_graph.py ROOT [GRAPH]
ROOT is the tree (the folder that holds src/); GRAPH defaults to
ROOT/scripts/module_graph.txt.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def read_graph(path):
    """The modules and the ones each builds on directly, in file order."""
    graph = {}
    for number, line in enumerate(path.read_text(encoding='utf-8').splitlines(), 1):
        line = line.split('#', 1)[0].strip()
        if not line:
            continue
        name, colon, below = line.partition(':')
        name = name.strip()
        if not colon or not re.fullmatch(r'[\w-]+', name):
            raise ValueError(f'{path}:{number}: expected "module: modules below it"')
        if name in graph:
            raise ValueError(f'{path}:{number}: {name} has a second line')
        graph[name] = below.split()
    for name, below in graph.items():
        for target in below:
            if target not in graph:
                raise ValueError(f'{path}: {name} builds on {target}, which has no line')
    return graph


def reachable(graph):
    """Every module each module may include, itself not counted; raises on
    a circle."""
    done = {}

    def visit(name, path):
        if name in path:
            raise ValueError('circle in the graph: ' + ' -> '.join(path + [name]))
        if name not in done:
            found = set()
            for target in graph[name]:
                found.add(target)
                found |= visit(target, path + [name])
            done[name] = found
        return done[name]

    for name in graph:
        visit(name, [])
    return done


def module_folders(root, graph):
    """Each module's folder that exists: src/NAME, or ROOT/NAME for a module
    outside src/."""
    folders = {}
    for name in graph:
        for folder in (root / 'src' / name, root / name):
            if folder.is_dir():
                folders[name] = folder
                break
    return folders


def check(root, graph_path):
    graph = read_graph(graph_path)
    allowed = reachable(graph)
    folders = module_folders(root, graph)
    src = root / 'src'
    faults = []
    for folder in sorted(path for path in src.iterdir() if path.is_dir()):
        if folder.name not in graph:
            faults.append(f'src/{folder.name}/ has no line in {graph_path.name}')
    in_src = {name for name, folder in folders.items() if folder.parent == src}
    for name, folder in folders.items():
        for path in sorted(folder.rglob('*')):
            if path.suffix not in ('.h', '.cpp'):
                continue
            where = path.relative_to(root).as_posix()
            text = path.read_text(encoding='utf-8')
            for match in INCLUDE.finditer(text):
                included = match.group(1)
                line = text.count('\n', 0, match.start()) + 1
                first = included.split('/', 1)[0]
                if '/' in included and first in in_src:
                    if first != name and first not in allowed[name]:
                        faults.append(f'{where}:{line}: {name} includes "{included}", '
                                      f'but {name} does not build on {first}')
                elif not ((path.parent / included).is_file() or (folder / included).is_file()):
                    faults.append(f'{where}:{line}: "{included}" is a file of no module')
    return faults


def main(argv):
    if len(argv) not in (2, 3):
        print('usage: check_module_graph.py ROOT [GRAPH]', file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1])
    graph_path = pathlib.Path(argv[2]) if len(argv) == 3 else root / 'scripts' / 'module_graph.txt'
    try:
        faults = check(root, graph_path)
    except ValueError as error:
        print(f'module graph: {error}', file=sys.stderr)
        return 1
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
