#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A folder of hostile pictures, two of each kind (tiny files asking for
# gigabytes of memory or minutes of work, sparse files of 4 GB), through
# tessarine-cli at the default thread count: prints its peak resident size,
# its wall time and its exit status. Targets: peak under 3 GB, done within
# 3 minutes, no crash (exit status 0 or 1, never a signal).
#
#   bench/hostile_folder.sh [BUILD_DIR] [COPIES]      (default: build, 2)
set -eu
BUILD=${1:-build}
COPIES=${2:-2}
CLI="$BUILD/src/cli/tessarine-cli"
MAKER="$BUILD/bench/make_hostile_folder"
for program in "$CLI" "$MAKER"; do
    if [ ! -x "$program" ]; then
        echo "hostile_folder: $program is missing; build first (make build)" >&2
        exit 1
    fi
done
if [ ! -x /usr/bin/time ]; then
    echo "hostile_folder: /usr/bin/time is missing (Debian package 'time')" >&2
    exit 1
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tessarine-hostile-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

"$MAKER" "$WORK/src" "$COPIES"
echo "Files: $(ls "$WORK/src" | wc -l), on disk: $(du -sh "$WORK/src" | cut -f1)" \
     "(apparent: $(du -sh --apparent-size "$WORK/src" | cut -f1))"
status=0
/usr/bin/time -v -o "$WORK/time.txt" "$CLI" --quiet "$WORK/src" "$WORK/out" \
    > "$WORK/out.txt" 2> "$WORK/err.txt" || status=$?
peak_kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$WORK/time.txt")
wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$WORK/time.txt")
signal=$(sed -n 's/.*Command terminated by signal //p' "$WORK/time.txt")
echo "Peak resident size: $((peak_kb / 1024)) MiB"
echo "Wall time: $wall"
echo "Exit status: $status${signal:+ (signal $signal)}"
echo "Thumbnails written: $(ls "$WORK/out/prev" 2> /dev/null | wc -l)"
if [ -s "$WORK/err.txt" ]; then
    echo "Messages:"
    sed 's/^/  /' "$WORK/err.txt" | head -40
fi
if [ -n "$signal" ] || [ "$status" -gt 1 ]; then
    exit 1
fi
