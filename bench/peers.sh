#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Times tessarine-cli against the decode floor and the peer thumbnailers on
# a corpus of 200 photo-like 4000 x 3000 JPEGs (quality 90), everything on
# all cores, and prints each median with the ratios the project aims at;
# the modern page style against ImageMagick making the same web versions
# and thumbnails.
#
#   bench/peers.sh [BUILD_DIR] [RUNS]      (defaults: build 5)
#
# The corpus is drawn once with ImageMagick (plasma:fractal, blur 0x1,
# Gaussian noise attenuated 0.3, seeds 1 to 200) and kept in
# BUILD_DIR/bench-corpus. ImageMagick, libvips-tools and djpeg are installed
# with apt-get when they are missing. The peers run one file a process
# through xargs -P with every core, each process on one thread (the fastest
# way for them to get through many files).
set -eu
BUILD=${1:-build}
RUNS=${2:-5}
COUNT=200
CORES=$(nproc)
CLI="$BUILD/src/cli/tessarine-cli"
if [ ! -x "$CLI" ]; then
    echo "peers: $CLI is missing; build first (make build)" >&2
    exit 1
fi

# ---- tools -------------------------------------------------------------
missing=""
[ -x /usr/bin/convert ] || missing="$missing imagemagick"
command -v vipsthumbnail > /dev/null 2>&1 || missing="$missing libvips-tools"
command -v djpeg > /dev/null 2>&1 || missing="$missing libjpeg-turbo-progs"
[ -x /usr/bin/time ] || missing="$missing time"
if [ -n "$missing" ]; then
    echo "peers: installing$missing"
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
    else
        sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
    fi
fi
# ImageMagick's own program, whatever else is called convert on the PATH.
CONVERT=/usr/bin/convert
export MAGICK_THREAD_LIMIT=1 VIPS_CONCURRENCY=1 OMP_NUM_THREADS=1

# ---- corpus ------------------------------------------------------------
BUILD_ABS=$(cd "$BUILD" && pwd)
CORPUS="$BUILD_ABS/bench-corpus"
SMALL="$BUILD_ABS/bench-corpus-20"
mkdir -p "$CORPUS"
have=$(find "$CORPUS" -maxdepth 1 -name 'photo*.jpg' -size +0 | wc -l)
if [ "$have" -lt "$COUNT" ]; then
    echo "peers: drawing the corpus ($COUNT pictures of 4000 x 3000, once) ..."
    seq 1 "$COUNT" | xargs -P "$CORES" -I{} sh -c '
        name=$(printf "photo%03d.jpg" "$1")
        [ -s "$2/$name" ] && exit 0
        "$3" -seed "$1" -size 4000x3000 plasma:fractal -blur 0x1 -attenuate 0.3 \
            +noise Gaussian -quality 90 "$2/.$name.tmp.jpg" && mv "$2/.$name.tmp.jpg" "$2/$name"
    ' sh {} "$CORPUS" "$CONVERT"
fi
if [ "$(find "$SMALL" -maxdepth 1 -name 'photo*.jpg' 2> /dev/null | wc -l)" -ne 20 ]; then
    rm -rf "$SMALL"
    mkdir -p "$SMALL"
    for i in $(seq 1 20); do cp "$CORPUS/$(printf photo%03d.jpg "$i")" "$SMALL/"; done
fi
cat "$CORPUS"/*.jpg > /dev/null # into the page cache

OUT="$BUILD_ABS/bench-out"
now() { date +%s.%N; }

# time_once COMMAND...: runs COMMAND into a fresh $OUT; prints its wall time.
time_once() {
    rm -rf "$OUT"
    mkdir -p "$OUT"
    sync
    start=$(now)
    "$@"
    end=$(now)
    rm -rf "$OUT"
    echo "$end - $start" | bc -l
}

# median FILE: the median of the numbers in FILE, one a line.
median() {
    sort -g "$1" | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

tess() { "$CLI" --quiet "$@" "$CORPUS" "$OUT/gallery"; }
files() { find "$CORPUS" -maxdepth 1 -name 'photo*.jpg' | sort; }
djpeg_all() { files | xargs -P "$CORES" -n 1 djpeg -outfile /dev/null; }
djpeg_one_thread() { files | xargs -n 1 djpeg -outfile /dev/null; }
djpeg_eighth() { files | xargs -P "$CORES" -n 1 djpeg -scale 1/8 -outfile /dev/null; }
copy_corpus() { cp -r "$CORPUS" "$OUT/copy"; }
# vipsthumbnail's -o is relative to each input's folder: an absolute
# pattern keeps it from writing next to (or over) the corpus.
vips_thumbs() { files | xargs -P "$CORES" -n 4 vipsthumbnail -s 50x50 -o "$OUT/%s_thumb.jpg"; }
# convert_each ARGS...: convert FILE ARGS OUT/NAME for every file.
convert_each() {
    files | xargs -P "$CORES" -n 4 sh -c '
        out=$1; convert=$2; pre=$3; post=$4; shift 4
        for f; do "$convert" $pre "$f" $post "$out/${f##*/}"; done
    ' sh "$OUT" "$CONVERT" "$1" "$2"
}
im_sized_thumbs() { convert_each "-define jpeg:size=100x100" "-thumbnail 50x50"; }
im_thumbs() { convert_each "" "-thumbnail 50x50"; }
im_lanczos() { convert_each "" "-filter Lanczos -resize 1024x768"; }
# What the modern style makes of a picture, as ImageMagick would make it
# at its fastest: one decode, a 2048-pixel web version and a 240-pixel
# thumbnail at quality 85, one process a picture.
im_web() {
    mkdir -p "$OUT/web" "$OUT/thumb"
    files | xargs -P "$CORES" -n 1 sh -c '
        "$2" "$3" -resize 2048x2048 -quality 85 -write "$1/web/${3##*/}" \
            -thumbnail 240x240 "$1/thumb/${3##*/}"
    ' sh "$OUT" "$CONVERT"
}

# peak_kb DIR: the largest resident size of a default run over DIR, in KiB.
peak_kb() {
    rm -rf "$OUT"
    mkdir -p "$OUT"
    /usr/bin/time -f '%M' -o "$OUT/.peak" "$CLI" --quiet "$1" "$OUT/gallery"
    cat "$OUT/.peak"
    rm -rf "$OUT"
}

echo "Corpus: $COUNT JPEGs of 4000 x 3000, quality 90 ($(du -sh "$CORPUS" | cut -f1)); $CORES cores; medians of $RUNS rounds"
echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
# Every round runs every command once, so that a change in the machine's
# load while the script runs falls on all of them alike.
TIMES="$BUILD_ABS/bench-times"
rm -rf "$TIMES"
mkdir -p "$TIMES"
set -- \
    default "tessarine-cli (defaults: copy, 50 x 50 box thumbnails)" "tess" \
    fast "tessarine-cli --fast-thumbnails" "tess --fast-thumbnails" \
    reencode "tessarine-cli --reencode pixels 1024 x 768 --filter lanczos" \
    "tess --reencode pixels --width 1024 --height 768 --filter lanczos" \
    jobs1 "tessarine-cli --jobs 1" "tess --jobs 1" \
    djpeg "floor: djpeg (full decode), all cores" "djpeg_all" \
    djpeg1 "floor: djpeg (full decode), one thread" "djpeg_one_thread" \
    copy "floor: cp -r of the corpus" "copy_corpus" \
    eighth "floor: djpeg -scale 1/8, all cores" "djpeg_eighth" \
    vips "vipsthumbnail -s 50x50" "vips_thumbs" \
    im_sized "convert -define jpeg:size=100x100 -thumbnail 50x50" "im_sized_thumbs" \
    im_thumb "convert -thumbnail 50x50" "im_thumbs" \
    im_lanczos "convert -filter Lanczos -resize 1024x768" "im_lanczos"
# The modern page style (its defaults: 240-pixel thumbnails and their 2x,
# 2048-pixel web versions, quality 85) once the command line has it.
modern=no
if "$CLI" --help | grep -q -- '--style'; then
    modern=yes
    set -- "$@" \
        modern "tessarine-cli --style modern (defaults)" "tess --style modern" \
        im_web "convert -resize 2048x2048 -quality 85, -thumbnail 240x240" "im_web"
fi
round=1
while [ "$round" -le "$RUNS" ]; do
    echo "round $round of $RUNS ..."
    i=1
    while [ "$i" -le $# ]; do
        eval "key=\${$i} command=\${$((i + 2))}"
        # shellcheck disable=SC2086 # the command is a function and its words
        time_once $command >> "$TIMES/$key"
        i=$((i + 3))
    done
    round=$((round + 1))
done
echo
i=1
while [ "$i" -le $# ]; do
    eval "key=\${$i} label=\${$((i + 1))}"
    m=$(median "$TIMES/$key")
    eval "t_$key=$m"
    printf '%-62s %8.3f s\n' "$label" "$m"
    i=$((i + 3))
done
echo "Load average after the rounds: $(cut -d' ' -f1-3 /proc/loadavg)"
peak200=$(peak_kb "$CORPUS")
peak20=$(peak_kb "$SMALL")
printf '%-62s %8d KiB\n' "peak memory, tessarine-cli over 200 pictures" "$peak200"
printf '%-62s %8d KiB\n' "peak memory, tessarine-cli over 20 pictures" "$peak20"

# ratio LABEL NUMERATOR DENOMINATOR TARGET
ratio() {
    awk -v l="$1" -v a="$2" -v b="$3" -v t="$4" 'BEGIN {
        r = a / b
        printf "%-62s %6.3f  (target <= %s: %s)\n", l, r, t, (r <= t ? "met" : "missed")
    }'
}
echo
ratio "default / (parallel full decode + copy)" "$t_default" "$(echo "$t_djpeg + $t_copy" | bc -l)" 0.75
ratio "--fast-thumbnails / convert -define jpeg:size -thumbnail" "$t_fast" "$t_im_sized" 1.0
ratio "--fast-thumbnails / vipsthumbnail" "$t_fast" "$t_vips" 0.5
ratio "--jobs 1 / (one-thread full decode + copy)" "$t_jobs1" "$(echo "$t_djpeg1 + $t_copy" | bc -l)" 1.25
ratio "re-encode 1024 x 768 lanczos / convert Lanczos resize" "$t_reencode" "$t_im_lanczos" 0.5
ratio "peak memory 200 pictures / 20 pictures" "$peak200" "$peak20" 1.2
ratio "peak memory 200 pictures / 120 MB" "$peak200" 117187.5 1.0
if [ "$modern" = yes ]; then
    ratio "--style modern / convert web version + thumbnail" "$t_modern" "$t_im_web" 0.5
else
    echo "(--style modern not timed: this tessarine-cli has no --style)"
fi
# What the default run cannot go below: it decodes every picture in full,
# as djpeg does, and copies it besides.
echo "(for reference: default / parallel full decode alone: $(echo "$t_default / $t_djpeg" | bc -l | cut -c1-5))"
echo "(for reference: --fast-thumbnails / djpeg -scale 1/8: $(echo "$t_fast / $t_eighth" | bc -l | cut -c1-5);" \
    "convert -thumbnail: $t_im_thumb s)"
