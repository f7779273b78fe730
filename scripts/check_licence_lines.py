#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every source file of the project names its licence in its
first lines (after a #! or <?xml line), so a file copied out of the tree
still says under which terms it may be used. Prints the files without one
and exits 1, or exits 0 when all have it."""
import pathlib
import re
import subprocess
import sys

TAG = "SPDX-License-Identifier: GPL-3.0-or-later"
SOURCE = re.compile(r"(\.(cpp|h|js|py|sh|cmake|1|ts|xml)|CMakeLists\.txt|Makefile)$")


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    listed = subprocess.run(["git", "-C", str(root), "ls-files"], capture_output=True,
                            text=True, check=False)
    if listed.returncode != 0:
        print("not a git checkout; nothing checked")
        return 0
    missing = []
    for name in listed.stdout.splitlines():
        if not SOURCE.search(name) or "node_modules" in name:
            continue
        path = root / name
        if not path.is_file():
            continue
        head = path.read_bytes()[:400].decode("utf-8", "replace").split("\n")[:3]
        if not any(TAG in line for line in head):
            missing.append(name)
    for name in missing:
        print(f"{name}: no '{TAG}' line at the top")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
