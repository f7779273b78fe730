#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""scripts/test_summary.py over hand-made ctest results: what it names,
the totals it gives and when it fails the run."""

import os
import subprocess
import sys
import tempfile
import unittest

SUMMARY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                       "test_summary.py")


def gtest_skip(case, reason):
    return ("[ RUN      ] %s\n/src/a_test.cpp:12: Skipped\n%s\n\n[  SKIPPED ] %s (0 ms)\n"
            % (case, reason, case))


def testcase(name, status, output):
    skipped = "<skipped/>" if status == "notrun" else ""
    failure = "<failure message=\"Failed\"/>" if status == "fail" else ""
    return ('<testcase name="%s" classname="%s" time="0" status="%s">%s%s'
            "<system-out>%s</system-out></testcase>\n"
            % (name, name, status, skipped, failure,
               output.replace("&", "&amp;").replace("<", "&lt;")))


def run(cases, status=0):
    with tempfile.TemporaryDirectory() as build:
        os.makedirs(os.path.join(build, "Testing"))
        with open(os.path.join(build, "Testing", "results.xml"), "w") as out:
            out.write('<?xml version="1.0"?>\n<testsuite>\n%s</testsuite>\n' % "".join(cases))
        done = subprocess.run([sys.executable, SUMMARY, "--ctest-status", str(status), build],
                              capture_output=True, text=True)
        return done.returncode, done.stdout


PASSED = testcase("Plain.Passes", "run", "[ RUN      ] Plain.Passes\n[       OK ] Plain.Passes (0 ms)\n")


class Summary(unittest.TestCase):
    def test_outcomes(self):
        # (what the run held, exit status, lines the summary must print)
        table = [
            ("all passed", [PASSED], 0, ["Totals: 1 passed, 0 failed, 0 skipped"]),
            ("a skip for want of the shared pictures is named, the run good",
             [PASSED, testcase("Suites.Read", "notrun",
                               gtest_skip("Suites.Read", "picture suites not found at /x"))],
             0, ["Suites.Read -- picture suites not found at /x",
                 "Totals: 1 passed, 0 failed, 1 skipped"]),
            ("a skip for a package make test installs fails the run",
             [testcase("ToolkitTexts.German", "notrun",
                       gtest_skip("ToolkitTexts.German",
                                  "no qtbase_de.qm (Debian package qt6-translations-l10n)"))],
             1, ["Skipped for want of what make test installs",
                 "ToolkitTexts.German -- no qtbase_de.qm (Debian package qt6-translations-l10n)"]),
            ("a script's skip (exit 77) gives its own line as the reason, and fails the run",
             [testcase("browser_chromium", "notrun",
                       "SKIPPED: Chromium is not installed (scripts/deps.sh installs it)\n")],
             1, ["browser_chromium -- Chromium is not installed (scripts/deps.sh installs it)"]),
            ("a case skipped inside a test that ran is named with it, and fails the run",
             [testcase("app_x11", "run", gtest_skip("X11Test.Stacking",
                                                    "no window manager (Debian package openbox)"))],
             1, ["app_x11 > X11Test.Stacking -- no window manager (Debian package openbox)",
                 "Totals: 1 passed, 0 failed, 0 skipped"]),
            ("a skip as root notes the ordinary user's run that passed the case",
             [testcase("Writer.ReadOnly", "notrun", gtest_skip("Writer.ReadOnly", "root")),
              testcase("unprivileged.Writer.ReadOnly", "run",
                       "[ RUN      ] Writer.ReadOnly\n[       OK ] Writer.ReadOnly (1 ms)\n")],
             0, ["Writer.ReadOnly -- root (passed in ", ": unprivileged.Writer.ReadOnly)"]),
            ("a failure is named and fails the run",
             [PASSED, testcase("Plain.Fails", "fail", "boom\n")], 1,
             ["Failed tests (1):", "Plain.Fails", "Totals: 1 passed, 1 failed, 0 skipped"]),
            ("ctest's own failure fails the run", [PASSED], 1, ["ctest ended with status 8"]),
        ]
        for what, cases, expected, lines in table:
            with self.subTest(what):
                status, out = run(cases, status=8 if "ctest's own" in what else 0)
                self.assertEqual(status, expected, out)
                for line in lines:
                    self.assertIn(line, out)

    def test_a_build_without_results_fails(self):
        with tempfile.TemporaryDirectory() as build:
            done = subprocess.run([sys.executable, SUMMARY, build], capture_output=True, text=True)
        self.assertEqual(done.returncode, 1)
        self.assertIn("its tests did not run", done.stdout)


if __name__ == "__main__":
    unittest.main()
