#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the picture loader against libjpeg-turbo's own djpeg on the same
# 12-megapixel baseline JPEG and prints the ratio (the target is <= 1.15),
# with the loader's peak memory over its RGB buffer.
# Usage: bench/loader_vs_djpeg.sh [BUILD_DIR]   (default: build)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
bench=$build/bench/loader_bench
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build)"; exit 1; }
command -v djpeg >/dev/null || { echo "djpeg is missing (libjpeg-turbo-progs)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
jpeg=$work/12mp.jpg

# The bench makes its photo-like 4000 x 3000 baseline JPEG (quality 90)
# at the named place when it is absent.
TESSARINE_BENCH_JPEG=$jpeg "$bench" --benchmark_filter=ForThumbnail \
    --benchmark_min_time=0.01 >/dev/null 2>&1

echo "picture: $(djpeg -rgb -ppm "$jpeg" | head -c 20 | sed -n 2p) pixels, $(wc -c < "$jpeg") bytes"

# Nine rounds, each timing djpeg once and the loader for a short while, so
# that the load of a shared machine falls on both alike; the best of each.
best_djpeg=""
best_loader=""
for _ in 1 2 3 4 5 6 7 8 9; do
    start=$(date +%s%N)
    djpeg -rgb -outfile /dev/null "$jpeg"
    end=$(date +%s%N)
    djpeg_ms=$(awk -v n=$((end - start)) 'BEGIN { printf "%.3f", n / 1e6 }')
    loader_ms=$(TESSARINE_BENCH_JPEG=$jpeg "$bench" --benchmark_format=csv \
        --benchmark_filter='^BM_LoadJpeg12Megapixels$' --benchmark_min_time=0.3 2>/dev/null |
        awk -F, 'index($1, "BM_LoadJpeg12Megapixels") {print $3}')
    best_djpeg=$(awk -v a="$djpeg_ms" -v b="$best_djpeg" 'BEGIN { print (b == "" || a < b) ? a : b }')
    best_loader=$(awk -v a="$loader_ms" -v b="$best_loader" 'BEGIN { print (b == "" || a < b) ? a : b }')
done

run_one() {
    TESSARINE_BENCH_JPEG=$jpeg TMPDIR=$work "$bench" --benchmark_format=csv \
        --benchmark_filter="$1" 2>/dev/null | awk -F, -v name="$1" -v column="$2" \
        'index($1, name) { print (column == "last") ? $NF : $3 }'
}
thumb=$(run_one ForThumbnail time)
memory=$(run_one PeakMemoryJpeg last)
memory_png=$(run_one PeakMemoryPng last)
echo "djpeg -rgb to /dev/null:  ${best_djpeg} ms (whole process, best of 9)"
echo "LoadDTPicture:            ${best_loader} ms (mean per load, best of 9 rounds)"
echo "with a 200x150 hint:      ${thumb} ms"
awk -v l="$best_loader" -v d="$best_djpeg" \
    'BEGIN { printf "ratio loader/djpeg:       %.3f (target <= 1.15)\n", l / d }'
echo "peak memory / RGB buffer: JPEG ${memory}, PNG ${memory_png} (target <= 1.1)"
