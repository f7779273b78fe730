#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints what the ctest runs of build folders left undone, from the JUnit
results scripts/run-ctest.sh keeps (BUILD/Testing/results.xml): every
skipped test with its reason, the cases GoogleTest skipped inside a test
that ran (app_x11 runs a whole program), each failed test, and the totals
as "N passed, M failed, K skipped".

Exits 1 when a test failed, when a build has no results, or when a test was
skipped for want of something make test installs: such a reason names
scripts/deps.sh or a Debian package, as the tests' skip messages do.

Usage: test_summary.py [--ctest-status N] BUILD...
"""

import argparse
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

RESULTS = os.path.join("Testing", "results.xml")
INSTALLED_BY_MAKE_TEST = re.compile(r"scripts/deps\.sh|Debian package")
GTEST_RUN = re.compile(r"^\[ RUN      \] (\S+)$")
GTEST_SKIPPED = re.compile(r"^\[  SKIPPED \] (\S+) \(")
GTEST_SKIP_LINE = re.compile(r": Skipped$")
GTEST_OK = re.compile(r"^\[       OK \] (\S+) \(")


def gtest_skips(output):
    """Yields (case, reason) for each case GoogleTest skipped in `output`:
    the lines between its "file:line: Skipped" and its "[  SKIPPED ]"."""
    case, reason, in_reason = None, [], False
    for line in output.splitlines():
        started = GTEST_RUN.match(line)
        if started:
            case, reason, in_reason = started.group(1), [], False
            continue
        skipped = GTEST_SKIPPED.match(line)
        if skipped and skipped.group(1) == case:
            yield case, " ".join(reason).strip() or "no reason given"
            case = None
        elif case and GTEST_SKIP_LINE.search(line):
            in_reason = True
        elif case and in_reason:
            reason.append(line.strip())


def script_skip_reason(output):
    """The reason a script gave when it skipped: its lines that say
    "skipped", else its last line."""
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    said = [re.sub(r"^SKIPPED: ", "", line) for line in lines if "skipped" in line.lower()]
    if said:
        return " ".join(said)
    return lines[-1] if lines else "no reason given"


class Tally:
    """The tests of one or more ctest runs, sorted by outcome."""

    def __init__(self):
        self.passed = 0
        self.passed_elsewhere = {}  # GoogleTest case -> the test it passed in
        self.failed = []
        self.skipped = []  # (label, reason)
        self.inner = []  # (label, reason) of cases inside tests that ran

    def add_run(self, label, path):
        root = ElementTree.parse(path).getroot()
        for case in root.iter("testcase"):
            self.add_case(label, case)

    def add_case(self, label, case):
        name = case.get("name")
        shown = "%s: %s" % (label, name)
        status = case.get("status")
        out = case.find("system-out")
        output = out.text if out is not None and out.text else ""
        if status == "run":
            self.passed += 1
            for line in output.splitlines():
                passed = GTEST_OK.match(line)
                if passed and passed.group(1) != name:
                    self.passed_elsewhere.setdefault("%s: %s" % (label, passed.group(1)), shown)
            for inner, reason in gtest_skips(output):
                if inner != name:
                    self.inner.append(("%s > %s" % (shown, inner), reason))
        elif status in ("notrun", "disabled") and case.find("skipped") is not None:
            found = list(gtest_skips(output))
            reason = "; ".join(r for _, r in found) if found else script_skip_reason(output)
            if status == "disabled":
                reason = "disabled"
            self.skipped.append((shown, reason))
        else:
            self.failed.append(shown)

    def passed_elsewhere_note(self, test):
        """Says so when `test`, skipped, passed inside another test of the
        run: as an ordinary user (unprivileged.NAME, run by
        scripts/run-unprivileged.sh) or on a virtual display (app_x11)."""
        where = self.passed_elsewhere.get(test)
        return " (passed in %s)" % where if where else ""

    def missing_dependencies(self):
        return [(test, reason) for test, reason in self.skipped + self.inner
                if INSTALLED_BY_MAKE_TEST.search(reason)]

    def print(self):
        if self.skipped:
            print("Skipped tests (%d):" % len(self.skipped))
            for test, reason in self.skipped:
                print("  %s -- %s%s" % (test, reason, self.passed_elsewhere_note(test)))
        if self.inner:
            print("Cases skipped inside tests that ran (%d):" % len(self.inner))
            for test, reason in self.inner:
                print("  %s -- %s" % (test, reason))
        missing = self.missing_dependencies()
        if missing:
            print("Skipped for want of what make test installs (scripts/deps.sh):")
            for test, reason in missing:
                print("  %s -- %s" % (test, reason))
        if self.failed:
            print("Failed tests (%d):" % len(self.failed))
            for test in self.failed:
                print("  " + test)
        print("Totals: %d passed, %d failed, %d skipped"
              % (self.passed, len(self.failed), len(self.skipped)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ctest-status", type=int, default=0,
                        help="the exit status of the ctest run summed up")
    parser.add_argument("builds", nargs="+")
    args = parser.parse_args()
    tally = Tally()
    absent = []
    for build in args.builds:
        path = os.path.join(build, RESULTS)
        if os.path.isfile(path):
            tally.add_run(os.path.basename(os.path.normpath(build)), path)
        else:
            absent.append(path)
    tally.print()
    for path in absent:
        print("No results in %s: its tests did not run" % path)
    if args.ctest_status != 0 and not tally.failed:
        print("ctest ended with status %d" % args.ctest_status)
    good = (not absent and not tally.failed and not tally.missing_dependencies()
            and args.ctest_status == 0)
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())
