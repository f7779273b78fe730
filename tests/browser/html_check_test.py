#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""html_check.py on hand-made galleries: an error on a page with a Latin-1
name is reported under that name and fails the run, a clean gallery
passes, and classic galleries are not checked.

    html_check_test.py VNU_JAR
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
VNU = sys.argv.pop(1) if len(sys.argv) > 1 else ""
GOOD = (b'<!doctype html>\n<html lang="en"><head><meta charset="utf-8">'
        b'<title>Album</title><link rel="stylesheet" href="style.css"></head>'
        b'<body><h1>Album</h1></body></html>\n')
# An image without alt text: an error to the checker.
BAD = GOOD.replace(b"</h1>", b'</h1><img src="a.jpg">')
CSS = b"body { color: #fff; background: #0083c1 }\n"


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


@unittest.skipUnless(os.path.isfile(VNU), "no vnu.jar (scripts/deps.sh installs it)")
class HtmlCheckTest(unittest.TestCase):
    def run_check(self, scratch, galleries):
        manifest = os.path.join(scratch, "galleries.json")
        with open(manifest, "w") as out:
            json.dump({"galleries": galleries}, out)
        return subprocess.run([sys.executable, os.path.join(HERE, "html_check.py"), "--vnu", VNU,
                               manifest], capture_output=True, text=True, errors="replace")

    def gallery(self, scratch, name, style, pages):
        folder = os.path.join(scratch, name)
        for page, data in pages.items():
            write(os.path.join(os.fsencode(folder), page), data)
        return {"name": name, "style": style, "folder": folder, "complete": True}

    def test_error_on_a_latin1_page_is_named(self):
        with tempfile.TemporaryDirectory() as scratch:
            modern = self.gallery(scratch, "m", "modern", {
                b"index.html": GOOD, b"style.css": CSS, b"pic/caf\xe9.jpg.html": BAD})
            result = self.run_check(scratch, [modern])
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn(r"pic/caf\xe9.jpg.html", result.stdout)
            self.assertIn("alt", result.stdout)
            self.assertNotIn("index.html", result.stdout)

    def test_clean_modern_passes_and_classic_is_not_checked(self):
        with tempfile.TemporaryDirectory() as scratch:
            modern = self.gallery(scratch, "m", "modern", {b"index.html": GOOD,
                                                          b"style.css": CSS})
            classic = self.gallery(scratch, "c", "classic", {b"index.html": BAD})
            result = self.run_check(scratch, [modern, classic])
            self.assertEqual(result.returncode, 0, result.stdout)
            self.assertIn("2 files of 1 modern galleries", result.stdout)


if __name__ == "__main__":
    unittest.main()
