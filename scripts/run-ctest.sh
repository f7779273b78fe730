#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the tests of a build folder with ctest, keeping the results with
# every test's output (BUILD/Testing/results.xml), then says what was
# skipped and why (scripts/test_summary.py). Fails when ctest failed, ran
# no test, or a test skipped for want of something make test installs.
# Usage: run-ctest.sh BUILD [CTEST_ARGUMENTS...]
set -u
build=$1
shift
results=$(cd "$build" && pwd)/Testing/results.xml
rm -f "$results"
status=0
# Whole outputs (ctest keeps 1 KB of a passed test's by default): the
# summary reads the cases skipped or passed inside a test that ran.
ctest --test-dir "$build" --output-on-failure --no-tests=error --output-junit "$results" \
    --test-output-size-passed 1048576 --test-output-size-failed 1048576 "$@" ||
    status=$?
exec "$(dirname "$0")/test_summary.py" --ctest-status "$status" "$build"
