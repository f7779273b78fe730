#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens the Tessarine window for `make run`: with the sample album as its
# source and the sample gallery as its destination, through a settings
# folder of its own (XDG_CONFIG_HOME), so that the user's own settings are
# neither read nor written. The folder's settings store is written afresh
# each time: what the window saved there last time goes.
# Usage: run-window.sh PROGRAM CONFIG_DIR SOURCE DESTINATION
# SOURCE and DESTINATION are made absolute.
set -eu
if [ $# -ne 4 ]; then
    echo "usage: run-window.sh PROGRAM CONFIG_DIR SOURCE DESTINATION" >&2
    exit 2
fi
program=$1
config=$2
absolute() {
    case $1 in
        /*) printf '%s' "$1" ;;
        *) printf '%s/%s' "$(pwd)" "$1" ;;
    esac
}
# A text value of the store: quoted, so that a comma does not make it a
# list nor a semicolon a comment, with its backslashes and quotes escaped.
ini_text() {
    printf '"%s"' "$(printf '%s' "$1" | sed 's/[\\"]/\\&/g')"
}
source=$(absolute "$3")
destination=$(absolute "$4")
mkdir -p "$config/Tessarine"
# Keys 1 and 2 are the source and the destination directory.
{
    printf '[General]\n'
    printf '1=%s\n' "$(ini_text "$source")"
    printf '2=%s\n' "$(ini_text "$destination")"
} >"$config/Tessarine/Tessarine.ini"
XDG_CONFIG_HOME=$config
export XDG_CONFIG_HOME
exec "$program"
