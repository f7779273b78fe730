#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Many small pictures against the number of picture threads: COUNT copies
# of a 64 x 48 JPEG (about 1 KB) drawn by tessarine-sample, ROUNDS rounds
# (default 3) of one generation for each --jobs in JOBS (default 1 4 15),
# printing wall, user and system time of each and the median wall time of
# each --jobs. Fifteen threads should be at least as fast as four. A shared
# machine's disk and neighbours move single runs by a factor of two: the
# rounds alternate, so that a slow spell falls on every --jobs alike. Set
# TMPDIR=/dev/shm to leave the disk's journal out.
#
#   bench/small_pictures_threads.sh [BUILD_DIR] [COUNT]   (defaults: build 20000)
set -eu
BUILD=${1:-build}
COUNT=${2:-20000}
CLI="$BUILD/src/cli/tessarine-cli"
SAMPLE="$BUILD/src/cli/tessarine-sample"
for program in "$CLI" "$SAMPLE"; do
    if [ ! -x "$program" ]; then
        echo "small_pictures_threads: $program is missing; build first (make build)" >&2
        exit 1
    fi
done
if [ ! -x /usr/bin/time ]; then
    echo "small_pictures_threads: /usr/bin/time is missing (Debian package 'time')" >&2
    exit 1
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tessarine-small-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

"$SAMPLE" --count 1 --size 64x48 "$WORK/one" > /dev/null
mkdir -p "$WORK/src"
picture=$(ls "$WORK"/one/*)
i=0
while [ "$i" -lt "$COUNT" ]; do
    i=$((i + 1))
    cp "$picture" "$WORK/src/p$i.jpg"
done
echo "Source: $COUNT pictures of $(wc -c < "$picture") bytes"

TIMES="$WORK/times"
mkdir -p "$TIMES"
round=1
while [ "$round" -le "${ROUNDS:-3}" ]; do
    for jobs in ${JOBS:-1 4 15}; do
        rm -rf "$WORK/out"
        # The last run's files reach the disk first, not during this run.
        sync
        /usr/bin/time -o "$TIMES/last" \
            -f "--jobs $jobs: %e s wall, %U s user, %S s system, %M KiB peak" \
            "$CLI" --quiet --jobs "$jobs" "$WORK/src" "$WORK/out"
        cat "$TIMES/last"
        cut -d' ' -f3 "$TIMES/last" >> "$TIMES/jobs$jobs"
    done
    round=$((round + 1))
done
for jobs in ${JOBS:-1 4 15}; do
    sort -g "$TIMES/jobs$jobs" | awk -v j="$jobs" '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "median --jobs %s: %.2f s wall over %d runs\n", j, m, NR }'
done
