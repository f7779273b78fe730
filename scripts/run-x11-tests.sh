#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test program on a virtual X display (Xvfb) under a window
# manager (openbox), so that what only a real display and its manager do
# (stacking, transient windows, close gadgets, frames) is tested too.
# Usage: run-x11-tests.sh [--screen WxH] [--panel PIXELS] PROGRAM [ARGUMENTS...]
# --screen sizes the display (1600x1200); --panel keeps that many pixels at
# the top out of the screen's free area, as a desktop's panel does. Exits 77
# (skipped) when Xvfb is not installed.
set -u
if [ "${1:-}" != "--on-display" ]; then
    screen=1600x1200
    panel=0
    while [ $# -gt 0 ]; do
        case $1 in
            --screen) screen=$2; shift 2 ;;
            --panel) panel=$2; shift 2 ;;
            *) break ;;
        esac
    done
    case $screen in
        *[!0-9x]* | x* | *x | *x*x*) echo "run-x11-tests.sh: bad --screen $screen" >&2; exit 2 ;;
    esac
    case $panel in
        '' | *[!0-9]*) echo "run-x11-tests.sh: bad --panel $panel" >&2; exit 2 ;;
    esac
    if ! command -v xvfb-run >/dev/null 2>&1; then
        echo "xvfb-run is not installed: skipped (scripts/deps.sh installs it)"
        exit 77
    fi
    exec xvfb-run -a -s "-screen 0 ${screen}x24 -nolisten tcp" "$0" --on-display "$panel" "$@"
fi
panel=$2
shift 2
wm=""
if command -v openbox >/dev/null 2>&1; then
    # A configuration of its own, so the user's does not change the test;
    # with a panel, margins that keep its room (else openbox's defaults).
    config=$(mktemp -d)
    if [ "$panel" -gt 0 ]; then
        mkdir -p "$config/openbox"
        cat >"$config/openbox/rc.xml" <<EOT
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>$panel</top><bottom>0</bottom><left>0</left><right>0</right></margins>
</openbox_config>
EOT
    fi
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
