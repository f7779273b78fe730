#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""scripts/check_module_graph.py over small trees made here: the includes
it lets through and the ones it refuses, with the file and line it names."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                       "check_module_graph.py")

GRAPH = """# lowest first
file:
picture: file
storage: file
settings: picture
gallery: settings storage
tools: gallery
"""

# A tree that keeps to GRAPH: each module includes its own files and
# modules below it, also those reached only through others.
CLEAN = {
    "src/file/path.h": "#pragma once\n",
    "src/file/path.cpp": '#include "file/path.h"\n#include <string>\n',
    "src/picture/picture.h": '#pragma once\n#include "file/path.h"\n',
    "src/storage/entity.h": '#include "file/path.h"\n',
    "src/settings/gallery_settings.h": '#include "picture/picture.h"\n',
    "src/gallery/run.cpp": ('#include "file/path.h"\n#include "settings/gallery_settings.h"\n'
                            '#include "storage/entity.h"\n#include "gallery/run.h"\n'),
    "src/gallery/run.h": "#pragma once\n",
    "tools/sample/png.h": '#include "picture/picture.h"\n',
    "tools/sample/album.cpp": '#include "sample/png.h"\n#include "gallery/run.h"\n',
}


def check(files, graph=GRAPH):
    with tempfile.TemporaryDirectory() as root:
        for name, text in dict(CLEAN, **files).items():
            if text is None:
                continue
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
        graph_path = os.path.join(root, "graph.txt")
        with open(graph_path, "w", encoding="utf-8") as out:
            out.write(graph)
        done = subprocess.run([sys.executable, CHECKER, root, graph_path],
                              capture_output=True, text=True)
        return done.returncode, done.stderr


class ModuleGraphCheck(unittest.TestCase):
    def test_a_tree_that_keeps_to_the_graph_passes(self):
        self.assertEqual(check({}), (0, ""))

    def test_includes_against_the_graph_are_named_with_file_and_line(self):
        cases = [
            # A lower module including a higher one: the back-edge.
            ("src/picture/decode.cpp", '#include "file/path.h"\n#include "gallery/run.h"\n',
             'src/picture/decode.cpp:2: picture includes "gallery/run.h", '
             "but picture does not build on gallery"),
            # A header-only back-edge counts the same.
            ("src/file/report.h", '#pragma once\n#include "settings/gallery_settings.h"\n',
             "src/file/report.h:2: file includes"),
            # Two modules on the same level do not see each other.
            ("src/storage/tags.h", '#include "settings/gallery_settings.h"\n',
             "storage does not build on settings"),
            # Nothing in src/ builds on tools/.
            ("src/gallery/plan.cpp", '#include "sample/png.h"\n',
             'src/gallery/plan.cpp:1: "sample/png.h" is a file of no module'),
            ("src/picture/x.cpp", '#include "missing.h"\n', '"missing.h" is a file of no module'),
        ]
        for name, text, fault in cases:
            with self.subTest(name=name):
                status, errors = check({name: text})
                self.assertEqual(status, 1)
                self.assertIn(fault, errors)

    def test_every_fault_is_printed(self):
        status, errors = check({
            "src/picture/a.cpp": '#include "gallery/run.h"\n',
            "src/picture/b.cpp": '#include "settings/gallery_settings.h"\n',
        })
        self.assertEqual(status, 1)
        self.assertEqual(len(errors.splitlines()), 2, errors)

    def test_a_folder_of_src_needs_its_line(self):
        status, errors = check({"src/styles/style.h": '#include "file/path.h"\n'})
        self.assertEqual(status, 1)
        self.assertIn("src/styles/ has no line", errors)

    def test_a_graph_that_does_not_hold_is_refused(self):
        cases = [
            ("file: gallery\n" + GRAPH.replace("file:\n", ""), "circle in the graph"),
            (GRAPH + "cli: window\n", "cli builds on window, which has no line"),
            (GRAPH + "file:\n", "file has a second line"),
            (GRAPH + "just words\n", 'expected "module: modules below it"'),
        ]
        for graph, fault in cases:
            with self.subTest(fault=fault):
                status, errors = check({}, graph)
                self.assertEqual(status, 1)
                self.assertIn(fault, errors)


if __name__ == "__main__":
    unittest.main()
