#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# HEIF grids through tessarine-cli at the default thread count: each grid
# of make_hostile_folder --grids alone (peak resident size, wall time,
# exit status, its refusal), eight of each together, and the time from a
# first SIGINT to the end of the program over eight of the largest grids
# within the bound of items at 67 megapixels (1089 tiles).
# Targets: a refused grid within a second; the 67-megapixel grids within a
# few seconds of the plain one; the stop within 10 s.
#
#   bench/heif_grids.sh [BUILD_DIR]      (default: build)
set -eu
BUILD=${1:-build}
CLI="$BUILD/src/cli/tessarine-cli"
MAKER="$BUILD/bench/make_hostile_folder"
for program in "$CLI" "$MAKER"; do
    if [ ! -x "$program" ]; then
        echo "heif_grids: $program is missing; build first (make build)" >&2
        exit 1
    fi
done
if [ ! -x /usr/bin/time ]; then
    echo "heif_grids: /usr/bin/time is missing (Debian package 'time')" >&2
    exit 1
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tessarine-grids-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

# run FOLDER: peak, wall time, status and the first message of a run.
run() {
    rm -rf "$WORK/out"
    status=0
    /usr/bin/time -f '%M %e' -o "$WORK/rss" "$CLI" --quiet "$1" "$WORK/out" \
        2> "$WORK/err.txt" || status=$?
    read -r kb seconds < "$WORK/rss"
    message=$(grep -v 'picture.* written' "$WORK/err.txt" | head -1 | sed 's/.*: too/too/')
    echo "$((kb / 1024)) MiB peak, $seconds s, exit $status${message:+, $message}"
}

"$MAKER" --grids "$WORK/all" 1 > /dev/null
echo "Each grid alone:"
for file in "$WORK"/all/*; do
    mkdir -p "$WORK/one"
    rm -f "$WORK"/one/*
    cp "$file" "$WORK/one/"
    echo "  $(basename "$file" | sed 's/^1_//'): $(run "$WORK/one")"
done

"$MAKER" --grids "$WORK/eight" 8 > /dev/null
echo "Eight of each together: $(run "$WORK/eight")"

now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

mkdir -p "$WORK/stop"
cp "$WORK"/eight/*_heic_grid_1089_of_248.heic "$WORK/stop/"
rm -rf "$WORK/out"
"$CLI" --quiet "$WORK/stop" "$WORK/out" 2> "$WORK/err.txt" &
pid=$!
while [ -z "$(ls "$WORK/out/prev" 2> /dev/null)" ]; do
    sleep 0.01
done
sent=$(now_ms)
kill -INT "$pid"
status=0
wait "$pid" || status=$?
echo "First SIGINT over eight 67-megapixel grids of 1089 tiles:" \
    "$(($(now_ms) - sent)) ms to exit, status $status"
