#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the Nu HTML Checker over every page and stylesheet of every
complete modern gallery that make_galleries.py made; any error fails.
Classic pages are HTML 4.01 in quirks mode by design and not checked.

    html_check.py --vnu VNU_JAR galleries.json

Exits 0 when the checker reports no error, 1 when it does, 77 (skipped)
when Java or vnu.jar is missing.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77


def skip(reason):
    print("SKIPPED: " + reason)
    sys.exit(SKIPPED)


def gallery_files(folder):
    for parent, _, names in os.walk(os.fsencode(folder)):
        for name in sorted(names):
            if name.endswith((b".html", b".css")):
                yield os.path.join(parent, name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--vnu", required=True)
    parser.add_argument("manifest")
    args = parser.parse_args()
    java = shutil.which("java")
    if java is None:
        skip("no java (scripts/deps.sh installs default-jre-headless)")
    if not os.path.isfile(args.vnu):
        skip("no %s (scripts/deps.sh runs npm ci in tests/browser)" % args.vnu)
    with open(args.manifest) as manifest:
        galleries = [g for g in json.load(manifest)["galleries"]
                     if g["style"] == "modern" and g["complete"]]
    if not galleries:
        print("galleries.json names no modern gallery")
        return 1
    with tempfile.TemporaryDirectory() as scratch:
        # The checker reads names as UTF-8, which a Latin-1 name is not:
        # each file is checked under a plain name, told back on a fault
        # (a byte that is not UTF-8 shown as \xe9).
        checked = {}
        for gallery in galleries:
            for path in gallery_files(gallery["folder"]):
                extension = os.path.splitext(path)[1].decode()
                copy = os.path.join(scratch, "%04d%s" % (len(checked), extension))
                shutil.copyfile(path, copy)
                checked[copy] = path.decode("utf-8", "backslashreplace")
        result = subprocess.run(
            [java, "-jar", args.vnu, "--errors-only", "--also-check-css", "--format", "gnu"] +
            sorted(checked), capture_output=True, text=True)
        report = result.stdout + result.stderr
        for copy, original in checked.items():
            report = report.replace(copy, original)
    print("%d files of %d modern galleries checked" % (len(checked), len(galleries)))
    if result.returncode != 0 or report.strip():
        print(report)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
