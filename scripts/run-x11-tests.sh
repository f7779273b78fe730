#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test program on a virtual X display (Xvfb) under a window
# manager (openbox), so that what only a real display and its manager do
# (stacking, transient windows, close gadgets) is tested too.
# Usage: run-x11-tests.sh PROGRAM [ARGUMENTS...]; exits 77 (skipped) when
# Xvfb is not installed.
set -u
if [ "${1:-}" != "--on-display" ]; then
    if ! command -v xvfb-run >/dev/null 2>&1; then
        echo "xvfb-run is not installed: skipped (scripts/deps.sh installs it)"
        exit 77
    fi
    exec xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$0" --on-display "$@"
fi
shift
wm=""
if command -v openbox >/dev/null 2>&1; then
    # A configuration of its own, so the user's does not change the test.
    config=$(mktemp -d)
    XDG_CONFIG_HOME=$config openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    # Until it has taken the display (it names itself on the root window).
    tries=0
    while [ $tries -lt 50 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
            grep -q 'window id'; do
        sleep 0.1
        tries=$((tries + 1))
    done
fi
QT_QPA_PLATFORM=xcb "$@"
status=$?
if [ -n "$wm" ]; then
    kill "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
    rm -rf "$config"
fi
exit $status
