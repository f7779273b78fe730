#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Times tessarine-cli --update against the full run it saves, on the corpus
# of bench/peers.sh (200 photo-like 4000 x 3000 JPEGs), all cores: a rerun
# with nothing changed, with one picture changed and with 10 of 200
# changed, each the median of RUNS, with its ratio to the full run and the
# project's aim beside it (0.05, 0.08 and 0.15). Then 20,000 small pictures
# in one folder, then in 200 folders as albums (--recursive): the first
# update, and an update with nothing changed (aim: under 2 s).
#
#   bench/update_bench.sh [BUILD_DIR] [RUNS] [SMALL_COUNT]   (defaults: build 3 20000)
#
# The source is a folder of links into the corpus, so a "changed" picture
# is a link turned to another photo: new bytes, new inode, no copying of
# the corpus. The corpus is drawn with ImageMagick as bench/peers.sh draws
# it when BUILD_DIR/bench-corpus lacks it.
set -eu
BUILD=${1:-build}
RUNS=${2:-3}
SMALL_COUNT=${3:-20000}
COUNT=200
CORES=$(nproc)
CLI="$BUILD/src/cli/tessarine-cli"
SAMPLE="$BUILD/src/cli/tessarine-sample"
for program in "$CLI" "$SAMPLE"; do
    if [ ! -x "$program" ]; then
        echo "update_bench: $program is missing; build first (make build)" >&2
        exit 1
    fi
done

# ---- corpus ------------------------------------------------------------
BUILD_ABS=$(cd "$BUILD" && pwd)
CORPUS="$BUILD_ABS/bench-corpus"
mkdir -p "$CORPUS"
have=$(find "$CORPUS/" -maxdepth 1 -name 'photo*.jpg' -size +0 | wc -l)
if [ "$have" -lt "$COUNT" ]; then
    if [ ! -x /usr/bin/convert ]; then
        echo "update_bench: installing imagemagick"
        if [ "$(id -u)" -eq 0 ]; then
            apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq imagemagick
        else
            sudo apt-get update -qq &&
                sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq imagemagick
        fi
    fi
    echo "update_bench: drawing the corpus ($COUNT pictures of 4000 x 3000, once) ..."
    seq 1 "$COUNT" | xargs -P "$CORES" -I{} sh -c '
        name=$(printf "photo%03d.jpg" "$1")
        [ -s "$2/$name" ] && exit 0
        MAGICK_THREAD_LIMIT=1 /usr/bin/convert -seed "$1" -size 4000x3000 plasma:fractal \
            -blur 0x1 -attenuate 0.3 +noise Gaussian -quality 90 "$2/.$name.tmp.jpg" &&
            mv "$2/.$name.tmp.jpg" "$2/$name"
    ' sh {} "$CORPUS"
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tessarine-update-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

now() { date +%s.%N; }
# Seconds one tessarine-cli run takes; its arguments follow.
timed() {
    start=$(now)
    "$CLI" --quiet "$@"
    end=$(now)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f\n", a / b }'; }
verdict() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b) ? "ok" : "OVER" }'; }

# Points link `index` (1-based) of the source at corpus photo `target`.
point() {
    ln -sfn "$CORPUS/$(printf "photo%03d.jpg" "$2")" "$WORK/src/$(printf "p%03d.jpg" "$1")"
}

mkdir -p "$WORK/src"
i=1
while [ "$i" -le "$COUNT" ]; do
    point "$i" "$i"
    i=$((i + 1))
done

# ---- the 200 photos ------------------------------------------------------
full_times=""
for round in $(seq 1 "$RUNS"); do
    rm -rf "$WORK/full"
    full_times="$full_times $(timed "$WORK/src" "$WORK/full")"
done
full=$(echo "$full_times" | tr ' ' '\n' | grep . | median)
rm -rf "$WORK/dst"
"$CLI" --quiet --update "$WORK/src" "$WORK/dst"

# Each round turns `changed` links to other photos (a new one each round),
# then times the update that follows.
shift_round=0
measure() {
    changed=$1
    times=""
    for round in $(seq 1 "$RUNS"); do
        shift_round=$((shift_round + 1))
        j=1
        while [ "$j" -le "$changed" ]; do
            link=$(((j * 19 + shift_round * 7) % COUNT + 1))
            point "$link" $(((link + shift_round) % COUNT + 1))
            j=$((j + 1))
        done
        times="$times $(timed --update "$WORK/src" "$WORK/dst")"
    done
    echo "$times" | tr ' ' '\n' | grep . | median
}
none=$(measure 0)
one=$(measure 1)
ten=$(measure 10)

# The update's gallery must be the full run's over the same links.
rm -rf "$WORK/full"
"$CLI" --quiet "$WORK/src" "$WORK/full"
if ! diff -r -x .tessarine-manifest "$WORK/dst" "$WORK/full" > /dev/null; then
    echo "update_bench: the updated gallery differs from a full run" >&2
    exit 1
fi

echo "200 photos of 4000 x 3000, $CORES cores, median of $RUNS:"
printf '  full run                  %8.3f s\n' "$full"
printf '  update, nothing changed   %8.3f s  %6.4f x full (aim <= 0.05: %s)\n' "$none" \
    "$(ratio "$none" "$full")" "$(verdict "$(ratio "$none" "$full")" 0.05)"
printf '  update, 1 changed         %8.3f s  %6.4f x full (aim <= 0.08: %s)\n' "$one" \
    "$(ratio "$one" "$full")" "$(verdict "$(ratio "$one" "$full")" 0.08)"
printf '  update, 10 of 200 changed %8.3f s  %6.4f x full (aim <= 0.15: %s)\n' "$ten" \
    "$(ratio "$ten" "$full")" "$(verdict "$(ratio "$ten" "$full")" 0.15)"

# ---- many small pictures -------------------------------------------------
"$SAMPLE" --count 1 --size 64x48 "$WORK/one" > /dev/null
picture=$(ls "$WORK"/one/*)
mkdir -p "$WORK/small"
i=0
while [ "$i" -lt "$SMALL_COUNT" ]; do
    i=$((i + 1))
    cp "$picture" "$WORK/small/s$i.jpg"
done
small_full=$(timed --update "$WORK/small" "$WORK/small-out")
small_times=""
for round in $(seq 1 "$RUNS"); do
    small_times="$small_times $(timed --update "$WORK/small" "$WORK/small-out")"
done
small_none=$(echo "$small_times" | tr ' ' '\n' | grep . | median)
echo "$SMALL_COUNT pictures of $(wc -c < "$picture") bytes in one folder, median of $RUNS:"
printf '  first update (full)       %8.3f s\n' "$small_full"
printf '  update, nothing changed   %8.3f s  (aim < 2 s: %s)\n' "$small_none" \
    "$(verdict "$small_none" 1.9999)"

# ---- the same pictures in 200 folders, as albums ------------------------
mkdir -p "$WORK/tree"
f=0
while [ "$f" -lt 200 ]; do
    mkdir -p "$WORK/tree/f$f"
    # shellcheck disable=SC2046
    mv $(seq -f "$WORK/small/s%g.jpg" $((f + 1)) 200 "$SMALL_COUNT") "$WORK/tree/f$f/"
    f=$((f + 1))
done
tree_full=$(timed --recursive --update "$WORK/tree" "$WORK/tree-out")
tree_times=""
for round in $(seq 1 "$RUNS"); do
    tree_times="$tree_times $(timed --recursive --update "$WORK/tree" "$WORK/tree-out")"
done
tree_none=$(echo "$tree_times" | tr ' ' '\n' | grep . | median)
echo "the same $SMALL_COUNT pictures in 200 folders (--recursive), median of $RUNS:"
printf '  first update (full)       %8.3f s\n' "$tree_full"
printf '  update, nothing changed   %8.3f s  (aim < 2 s: %s)\n' "$tree_none" \
    "$(verdict "$tree_none" 1.9999)"
