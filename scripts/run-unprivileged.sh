#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as an ordinary user, for the tests whose point is a
# permission that root would override (a read-only file, a file no one may
# read). Run by root (as CI is), it becomes the user nobody with setpriv:
# no capabilities, no groups, no way back; HOME and TMPDIR are a scratch
# folder of that user's, and the program is copied there when nobody cannot
# reach it where it was built. Anyone else runs the program as they are.
# Usage: run-unprivileged.sh PROGRAM [ARGUMENTS...]
set -eu
[ "$(id -u)" -eq 0 ] || exec "$@"
if ! command -v setpriv > /dev/null 2>&1; then
    echo "setpriv is not installed: skipped (Debian package util-linux, which scripts/deps.sh installs)"
    exit 77
fi
uid=$(id -u nobody 2> /dev/null || echo 65534)
gid=$(id -g nobody 2> /dev/null || echo 65534)
as_nobody() {
    setpriv --reuid="$uid" --regid="$gid" --clear-groups --inh-caps=-all --no-new-privs "$@"
}
base=${TMPDIR:-/tmp}
as_nobody test -w "$base" -a -x "$base" || base=/tmp
scratch=$(mktemp -d "$base/tessarine-unprivileged.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
chown "$uid:$gid" "$scratch"
program=$1
shift
if ! as_nobody test -x "$program" -a -r "$program"; then
    cp "$program" "$scratch/"
    program=$scratch/$(basename "$program")
    chmod 0755 "$program"
fi
# A leak suppressions file that nobody cannot read would end the run.
options=""
old_ifs=$IFS
IFS=:
for option in ${LSAN_OPTIONS:-}; do
    case $option in
        suppressions=*)
            file=${option#suppressions=}
            if ! as_nobody test -r "$file"; then
                cp "$file" "$scratch/lsan.supp"
                chmod 0644 "$scratch/lsan.supp"
                option=suppressions=$scratch/lsan.supp
            fi
            ;;
    esac
    options=${options:+$options:}$option
done
IFS=$old_ifs
echo "Running as $(id -un "$uid" 2> /dev/null || echo "$uid") (uid $uid): $program $*"
status=0
as_nobody env -u XDG_RUNTIME_DIR HOME="$scratch" TMPDIR="$scratch" LSAN_OPTIONS="$options" \
    "$program" "$@" || status=$?
exit $status
