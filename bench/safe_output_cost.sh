#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# What writing every output under a temporary name and renaming it into
# place costs on many small pictures: a folder of COUNT pictures of 64 x 48
# (default 2000) made into a gallery by tessarine-cli, copied, into a fresh
# destination and into the same one again (every file replaced) on one
# picture thread, and again at the default thread count. Each is run
# ROUNDS times (default 9); the median CPU time (user + system) and wall
# time are printed. With a second build folder the same runs are made by
# its program too, interleaved, so a change of load falls on both alike.
#
#   bench/safe_output_cost.sh [BUILD_DIR] [OTHER_BUILD_DIR] [COUNT] [ROUNDS]
set -eu
BUILD=${1:-build}
OTHER=${2:-}
COUNT=${3:-2000}
ROUNDS=${4:-9}
SAMPLE="$BUILD/src/cli/tessarine-sample"
for program in "$BUILD/src/cli/tessarine-cli" "$SAMPLE" ${OTHER:+"$OTHER/src/cli/tessarine-cli"}; do
    if [ ! -x "$program" ]; then
        echo "safe_output_cost: $program is missing; build first (make build)" >&2
        exit 1
    fi
done
if [ ! -x /usr/bin/time ]; then
    echo "safe_output_cost: /usr/bin/time is missing (Debian package 'time')" >&2
    exit 1
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tessarine-safeout-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
"$SAMPLE" --count "$COUNT" --size 64x48 "$WORK/src" >/dev/null

# Appends "cpu wall" of one run of $1 (a build folder) with the rest of the
# arguments to the file $WORK/<label>.
measure() {
    label=$1
    build=$2
    shift 2
    /usr/bin/time -f "%U %S %e" -o "$WORK/time" "$build/src/cli/tessarine-cli" --quiet "$@" \
        "$WORK/src" "$WORK/dst"
    awk '{ printf "%.3f %.3f\n", $1 + $2, $3 }' "$WORK/time" >>"$WORK/$label"
}

round=0
while [ "$round" -lt "$ROUNDS" ]; do
    for build in "$BUILD" $OTHER; do
        tag=$(printf '%s' "$build" | tr '/' '_')
        rm -rf "$WORK/dst"
        measure "$tag.fresh" "$build" --jobs 1
        measure "$tag.again" "$build" --jobs 1
        measure "$tag.pool" "$build"
    done
    round=$((round + 1))
done

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
for build in "$BUILD" $OTHER; do
    tag=$(printf '%s' "$build" | tr '/' '_')
    for run in fresh again pool; do
        cpu=$(cut -d' ' -f1 "$WORK/$tag.$run" | median)
        wall=$(cut -d' ' -f2 "$WORK/$tag.$run" | median)
        echo "$build $run: $COUNT pictures, median CPU $cpu s, wall $wall s"
    done
done
