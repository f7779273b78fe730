#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Memory of large libraries: the peak resident size and the time of
# tessarine-cli over one folder of FILES tiny pictures, and with --recursive
# over a tree of TREE tiny pictures in FOLDERS folders, each against a run
# of a tenth of the pictures. What a run holds grows by the names it lists,
# not by the pictures it makes. The large runs keep an update record
# (--update) and are run a second time with nothing changed. The pictures
# are 16 x 16 JPEGs drawn once by tessarine-sample and linked (hard links)
# into place.
#
#   bench/albums_scale.sh [BUILD_DIR] [FILES] [TREE] [FOLDERS]
#                         (defaults: build 100000 40000 600)
set -eu
BUILD=${1:-build}
FILES=${2:-100000}
TREE=${3:-40000}
FOLDERS=${4:-600}
CLI="$BUILD/src/cli/tessarine-cli"
SAMPLE="$BUILD/src/cli/tessarine-sample"
for program in "$CLI" "$SAMPLE"; do
    if [ ! -x "$program" ]; then
        echo "albums_scale: $program is missing; build first (make build)" >&2
        exit 1
    fi
done
if [ ! -x /usr/bin/time ]; then
    echo "albums_scale: /usr/bin/time is missing (Debian package 'time')" >&2
    exit 1
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tessarine-albums-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
"$SAMPLE" --count 1 --size 16x16 "$WORK/drawn" > /dev/null
PICTURE=$(ls "$WORK"/drawn/* | head -n 1)

LINKED=0

# flat DIR COUNT: COUNT links to a copy of the picture in DIR, a new copy
# every 50,000 links (file systems allow some 65,000 links to a file).
flat() {
    mkdir -p "$1"
    n=0
    while [ "$n" -lt "$2" ]; do
        n=$((n + 1))
        base="$WORK/base$((LINKED / 50000)).jpg"
        [ -e "$base" ] || cp "$PICTURE" "$base"
        ln "$base" "$1/$(printf 'p%06d.jpg' "$n")"
        LINKED=$((LINKED + 1))
    done
}

# tree DIR COUNT FOLDERS: COUNT pictures spread over FOLDERS folders, ten
# sub-folders to a folder at the top, the rest below them.
tree() {
    per=$(( $2 / $3 ))
    f=0
    while [ "$f" -lt "$3" ]; do
        folder="$1/year$((f % 10))/$(printf 'album%04d' "$f")"
        flat "$folder" "$per"
        f=$((f + 1))
    done
}

# measure LABEL ARGS...: the peak and time of one run into a fresh folder.
measure() {
    rm -rf "$WORK/out"
    run "$@"
}

# run LABEL ARGS...: the peak and time of one run into the output folder.
run() {
    label=$1
    shift
    /usr/bin/time -f "%M %e" -o "$WORK/rss" "$CLI" --quiet "$@" "$WORK/out"
    awk -v l="$label" '{ printf "%-44s peak %7.1f MiB  %7.2f s\n", l, $1 / 1024, $2 }' "$WORK/rss"
}

flat "$WORK/small" $((FILES / 10))
measure "$((FILES / 10)) pictures in one folder" "$WORK/small"
rm -rf "$WORK/small"
flat "$WORK/flat" "$FILES"
measure "$FILES pictures in one folder, --update" --update "$WORK/flat"
run "$FILES pictures in one folder, again" --update "$WORK/flat"
rm -rf "$WORK/flat"
tree "$WORK/smalltree" $((TREE / 10)) $((FOLDERS / 10))
measure "$((TREE / 10)) pictures in $((FOLDERS / 10)) folders" --recursive "$WORK/smalltree"
rm -rf "$WORK/smalltree"
tree "$WORK/tree" "$TREE" "$FOLDERS"
measure "$TREE pictures in $FOLDERS folders, --update" --recursive --update "$WORK/tree"
run "$TREE pictures in $FOLDERS folders, again" --recursive --update "$WORK/tree"
