#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The second stop and the memory budget, measured on a folder of large
# pictures (default 30 of 8000 x 6000, 48 megapixels) through tessarine-cli
# at the default thread count:
# - the time from a stop signal to the end of the program: after one
#   SIGINT (the pictures in hand are finished) and after a second one sent
#   0.1 s later (they are cancelled), for copied and for re-encoded pictures;
# - the peak resident size and wall time of a whole run, with the default
#   budget and with --memory 512 and 256.
#
#   bench/stop_and_budget.sh [BUILD_DIR] [COUNT]      (default: build, 30)
set -eu
BUILD=${1:-build}
COUNT=${2:-30}
CLI="$BUILD/src/cli/tessarine-cli"
SAMPLE="$BUILD/src/cli/tessarine-sample"
for program in "$CLI" "$SAMPLE"; do
    if [ ! -x "$program" ]; then
        echo "stop_and_budget: $program is missing; build first (make build)" >&2
        exit 1
    fi
done
if [ ! -x /usr/bin/time ]; then
    echo "stop_and_budget: /usr/bin/time is missing (Debian package 'time')" >&2
    exit 1
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tessarine-stop-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

echo "Drawing $COUNT pictures of 8000 x 6000 ..."
"$SAMPLE" --count "$COUNT" --size 8000x6000 "$WORK/src" > /dev/null

now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

# stop_time SIGNALS OPTIONS...: starts a run, waits for its first
# thumbnail, sends SIGINT SIGNALS times 0.1 s apart and prints the
# milliseconds from the last one to the end, with the exit status and the
# thumbnails left.
stop_time() {
    signals=$1
    shift
    rm -rf "$WORK/out"
    "$CLI" --quiet "$@" "$WORK/src" "$WORK/out" 2> "$WORK/err.txt" &
    pid=$!
    while [ -z "$(ls "$WORK/out/prev" 2> /dev/null)" ]; do
        sleep 0.01
    done
    sent=0
    while [ "$sent" -lt "$signals" ]; do
        [ "$sent" -gt 0 ] && sleep 0.1
        last=$(now_ms)
        kill -INT "$pid" 2> /dev/null || true
        sent=$((sent + 1))
    done
    status=0
    wait "$pid" || status=$?
    end=$(now_ms)
    echo "$((end - last)) ms to exit, status $status," \
        "$(ls "$WORK/out/prev" | wc -l) thumbnails kept"
}

echo "Time from the stop to the end of the program:"
for mode in copy reencode; do
    if [ "$mode" = copy ]; then
        set --
    else
        set -- --reencode pixels --width 4000 --height 3000 --filter lanczos
    fi
    echo "  $mode, one SIGINT:   $(stop_time 1 "$@")"
    echo "  $mode, two SIGINTs:  $(stop_time 2 "$@")"
done

# peak OPTIONS...: peak resident size and wall time of a whole run.
peak() {
    rm -rf "$WORK/out"
    /usr/bin/time -f '%M %e' -o "$WORK/rss" "$CLI" --quiet "$@" "$WORK/src" "$WORK/out"
    read -r kb seconds < "$WORK/rss"
    echo "$((kb / 1024)) MiB peak, $seconds s"
}

echo "Peak memory of a whole run ($COUNT pictures, default thread count):"
echo "  default budget: $(peak)"
echo "  --memory 512:   $(peak --memory 512)"
echo "  --memory 256:   $(peak --memory 256)"
