#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Gallery generation speed: draws COUNT pictures of 4000 x 3000 (JPEG) with
# tessarine-sample, then times tessarine-cli over them with the default
# settings and with re-encoding to 1024 x 768 through the Lanczos filter,
# printing pictures per second for each.
#
#   bench/generate_bench.sh [BUILD_DIR] [COUNT]      (defaults: build 200)
set -eu
BUILD=${1:-build}
COUNT=${2:-200}
CLI="$BUILD/src/cli/tessarine-cli"
SAMPLE="$BUILD/src/cli/tessarine-sample"
for program in "$CLI" "$SAMPLE"; do
    if [ ! -x "$program" ]; then
        echo "generate_bench: $program is missing; build first (make build)" >&2
        exit 1
    fi
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tessarine-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

echo "Drawing $COUNT pictures of 4000 x 3000 ..."
"$SAMPLE" --count "$COUNT" --size 4000x3000 "$WORK/src"
echo "Source: $(du -sh "$WORK/src" | cut -f1)"

now() { date +%s.%N; }

# run LABEL OPTIONS...: one generation into a fresh destination.
run() {
    label=$1
    shift
    rm -rf "$WORK/out"
    start=$(now)
    "$CLI" --quiet "$@" "$WORK/src" "$WORK/out"
    end=$(now)
    awk -v n="$COUNT" -v s="$start" -v e="$end" -v l="$label" \
        'BEGIN { t = e - s; printf "%-58s %7.2f s  %7.2f pictures/s\n", l, t, n / t }'
}

run "default (copy, 50 x 50 box thumbnails)"
run "--reencode pixels --width 1024 --height 768 --filter lanczos" \
    --reencode pixels --width 1024 --height 768 --filter lanczos
