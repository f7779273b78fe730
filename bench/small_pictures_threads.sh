#!/bin/sh
# Many small pictures against the number of picture threads: COUNT copies
# of a 64 x 48 JPEG (about 1 KB) drawn by tessarine-sample, one generation
# of each --jobs in JOBS (default 1 4 15), printing wall, user and system
# time. Fifteen threads should be at least as fast as four.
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

for jobs in ${JOBS:-1 4 15}; do
    rm -rf "$WORK/out"
    /usr/bin/time -f "--jobs $jobs: %e s wall, %U s user, %S s system, %M KiB peak" \
        "$CLI" --quiet --jobs "$jobs" "$WORK/src" "$WORK/out"
done
