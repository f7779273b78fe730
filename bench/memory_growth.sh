#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Memory of a generation against its length: the peak resident size of
# tessarine-cli over 10 and over 200 pictures of 4000 x 3000 (12 megapixel
# JPEGs), for copied and for re-encoded pictures, and the ratio of the two
# (nothing may grow per picture: the ratio should stay at most 1.2). The
# runs use a fixed number of picture threads (--jobs, 1 and 4 unless JOBS
# lists others), fewer than 10, so both runs keep the same number of
# pictures in hand and only growth per picture shows. With
# --leaks it also runs a 1,000-picture generation under valgrind memcheck
# and prints its leak summary. With --large it instead measures the peak and
# the time of all picture threads over 8 pictures of 16,000 x 8,000 and 16
# of 20,000 x 10,000 (drawn 4 of each and copied; about 0.5 GB under
# TMPDIR, removed at the end): the band decode keeps them far below their
# decoded size (targets 400 MB and 1 GB).
#
#   bench/memory_growth.sh [BUILD_DIR] [--leaks|--large]      (default: build)
set -eu
BUILD=${1:-build}
LEAKS=${2:-}
CLI="$BUILD/src/cli/tessarine-cli"
SAMPLE="$BUILD/src/cli/tessarine-sample"
for program in "$CLI" "$SAMPLE"; do
    if [ ! -x "$program" ]; then
        echo "memory_growth: $program is missing; build first (make build)" >&2
        exit 1
    fi
done
if [ ! -x /usr/bin/time ]; then
    echo "memory_growth: /usr/bin/time is missing (Debian package 'time')" >&2
    exit 1
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tessarine-memory-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

# large COUNT SIZE: COUNT pictures of SIZE (4 drawn, copied), peak and time
# of a copied and of a re-encoded generation on all cores.
large() {
    count=$1
    size=$2
    rm -rf "$WORK/drawn" "$WORK/large"
    "$SAMPLE" --count 4 --size "$size" "$WORK/drawn" > /dev/null
    mkdir -p "$WORK/large"
    n=0
    while [ "$n" -lt "$count" ]; do
        for picture in "$WORK"/drawn/*; do
            n=$((n + 1))
            if [ "$n" -le "$count" ]; then
                cp "$picture" "$WORK/large/$(printf 'l%03d.jpg' "$n")"
            fi
        done
    done
    rm -rf "$WORK/drawn"
    for mode in copied re-encoded; do
        set --
        [ "$mode" = re-encoded ] && set -- --reencode pixels --width 1024 --height 768 \
            --filter lanczos
        rm -rf "$WORK/out"
        /usr/bin/time -f "%M %e" -o "$WORK/rss" "$CLI" --quiet "$@" "$WORK/large" "$WORK/out"
        awk -v l="$count x $size, $mode" '{ printf "%-40s peak %7.1f MiB  %6.2f s\n", l, $1 / 1024, $2 }' \
            "$WORK/rss"
    done
    rm -rf "$WORK/large" "$WORK/out"
}

if [ "$LEAKS" = "--large" ]; then
    large 8 16000x8000
    large 16 20000x10000
    exit 0
fi

# Ten distinct pictures, each copied 20 times: 200 files of their own.
echo "Drawing 10 pictures of 4000 x 3000 ..."
"$SAMPLE" --count 10 --size 4000x3000 "$WORK/drawn" > /dev/null
mkdir -p "$WORK/src10" "$WORK/src200"
n=0
for round in $(seq 1 20); do
    for picture in "$WORK"/drawn/*; do
        n=$((n + 1))
        name=$(printf 'p%04d.jpg' "$n")
        cp "$picture" "$WORK/src200/$name"
        [ "$round" -eq 1 ] && cp "$picture" "$WORK/src10/$name"
    done
done
echo "Sources: $(ls "$WORK/src10" | wc -l) and $(ls "$WORK/src200" | wc -l) pictures," \
    "$(du -sh "$WORK/src200" | cut -f1) for the larger"

# peak SOURCE OPTIONS...: the peak resident size of one run, in KiB.
peak() {
    source=$1
    shift
    rm -rf "$WORK/out"
    /usr/bin/time -f '%M' -o "$WORK/rss" "$CLI" --quiet "$@" "$source" "$WORK/out"
    cat "$WORK/rss"
}

# compare LABEL OPTIONS...: both runs and their ratio.
compare() {
    label=$1
    shift
    small=$(peak "$WORK/src10" "$@")
    large=$(peak "$WORK/src200" "$@")
    awk -v l="$label" -v s="$small" -v b="$large" 'BEGIN {
        r = b / s
        printf "%-52s 10: %7.1f MiB  200: %7.1f MiB  ratio %.3f %s\n", l, s / 1024, b / 1024, r,
               (r <= 1.2 ? "(ok)" : "(GROWS)")
    }'
}

for jobs in ${JOBS:-1 4}; do
    compare "--jobs $jobs: copied, 50 x 50 thumbnails" --jobs "$jobs"
    compare "--jobs $jobs: re-encoded at full size" --jobs "$jobs" --reencode none
    compare "--jobs $jobs: re-encoded to 1024 x 768, Lanczos" --jobs "$jobs" \
        --reencode pixels --width 1024 --height 768 --filter lanczos
done

if [ "$LEAKS" = "--leaks" ]; then
    if ! command -v valgrind > /dev/null; then
        echo "memory_growth: valgrind is missing: no leak check" >&2
        exit 1
    fi
    echo "Leak check: 1,000 pictures of 64 x 48 under valgrind memcheck ..."
    "$SAMPLE" --count 1 --size 64x48 "$WORK/tiny" > /dev/null
    mkdir -p "$WORK/src1000"
    for i in $(seq 1 1000); do cp "$WORK"/tiny/* "$WORK/src1000/t$i.jpg"; done
    rm -rf "$WORK/out"
    valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite,indirect \
        --error-exitcode=3 "$CLI" --quiet --reencode percent --width 50 --height 50 \
        "$WORK/src1000" "$WORK/out" 2> "$WORK/valgrind.log" || status=$?
    grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|still reachable|All heap" \
        "$WORK/valgrind.log" | sed 's/^==[0-9]*== */  /'
    exit "${status:-0}"
fi
