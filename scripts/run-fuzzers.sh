#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every built libFuzzer target for a while, all at once, each in its
# own scratch corpus seeded from fuzz/corpus/<name> (kept regression inputs)
# and from the folders listed in fuzz/<name>.dirs (relative to the project).
# Usage: run-fuzzers.sh BUILD_DIR [SECONDS]
# Without SECONDS each target runs for the time in fuzz/<name>.seconds, or 30.
set -u
build=$1
seconds=${2:-}
top=$(cd "$(dirname "$0")/.." && pwd)
status=0
pids=""
for binary in "$build"/fuzz/*_fuzzer; do
    [ -x "$binary" ] || continue
    name=$(basename "$binary")
    time=$seconds
    if [ -z "$time" ]; then
        time=30
        [ -f "$top/fuzz/$name.seconds" ] && time=$(cat "$top/fuzz/$name.seconds")
    fi
    scratch="$build/corpus/$name"
    mkdir -p "$scratch" "$build/artifacts/$name"
    seeds=""
    [ -d "$top/fuzz/corpus/$name" ] && seeds="$top/fuzz/corpus/$name"
    if [ -f "$top/fuzz/$name.dirs" ]; then
        while read -r dir; do
            [ -n "$dir" ] || continue
            if [ -d "$top/$dir" ]; then seeds="$seeds $top/$dir"
            else echo "$name: seed folder $dir is absent, skipped"; fi
        done < "$top/fuzz/$name.dirs"
    fi
    options=""
    [ -f "$top/fuzz/$name.options" ] && options=$(cat "$top/fuzz/$name.options")
    echo "fuzzing $name for ${time}s"
    # shellcheck disable=SC2086
    "$binary" -max_total_time="$time" -print_final_stats=1 -timeout=20 -rss_limit_mb=2048 \
        -artifact_prefix="$build/artifacts/$name/" $options "$scratch" $seeds \
        > "$build/$name.log" 2>&1 &
    pids="$pids $!:$name"
done
for entry in $pids; do
    pid=${entry%%:*}
    name=${entry#*:}
    if wait "$pid"; then
        echo "$name: $(grep -E 'stat::number_of_executed_units' "$build/$name.log" | tail -n 1)"
    else
        echo "$name FAILED:"; tail -n 60 "$build/$name.log"; status=1
    fi
done
exit $status
