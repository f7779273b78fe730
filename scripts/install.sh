#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# make install and make uninstall: the install runs cmake --install and
# keeps its own list of the files it wrote, each with the DESTDIR it used;
# the uninstall removes the files of that list and nothing else. CMake's
# build/install_manifest.txt is not used, since every cmake --install of the
# build (the package's among them) writes it anew.
# Usage: install.sh install BUILD PREFIX DESTDIR MANIFEST
#        install.sh uninstall MANIFEST
set -eu
fail() { echo "install.sh: $*" >&2; exit 1; }

# A list's lines: "# " notes, then one absolute path a line.
do_install() {
    build=$1 prefix=$2 destdir=$3 manifest=$4
    case $prefix in /*) ;; *) fail "PREFIX must be an absolute path: $prefix" ;; esac
    # A relative DESTDIR is taken from here, as cmake --install takes it.
    case $destdir in '' | /*) ;; *) destdir=$(pwd)/$destdir ;; esac
    while [ "${destdir%/}" != "$destdir" ]; do destdir=${destdir%/}; done
    if [ -f "$manifest" ]; then
        echo "The files of the earlier install ($(sed -n 's/^# //p' "$manifest" | head -n 1))" \
             "are no longer listed: make uninstall before installing elsewhere removes them."
    fi
    cmake_list=$build/install_manifest.txt
    rm -f "$cmake_list"
    DESTDIR=$destdir cmake --install "$build" --prefix "$prefix"
    [ -f "$cmake_list" ] || fail "cmake --install wrote no $cmake_list"
    partial=$manifest.partial
    {
        echo "# PREFIX=$prefix DESTDIR=$destdir"
        # CMake lists the paths below the prefix without the DESTDIR.
        while IFS= read -r path || [ -n "$path" ]; do
            [ -n "$path" ] || continue
            case $path in /*) ;; *) fail "not an absolute path in $cmake_list: $path" ;; esac
            [ -e "$destdir$path" ] || [ -L "$destdir$path" ] ||
                fail "cmake --install lists $destdir$path, which is not there"
            echo "$destdir$path"
        done < "$cmake_list"
    } > "$partial"
    mv "$partial" "$manifest"
    echo "Installed $(grep -c '^/' "$manifest") files; make uninstall removes them ($manifest)"
}

do_uninstall() {
    manifest=$1
    [ -f "$manifest" ] || fail "nothing installed: no $manifest (make install writes it)"
    kept=0
    while IFS= read -r path || [ -n "$path" ]; do
        case $path in
            '#'* | '') continue ;;
            /*) ;;
            *) fail "not an absolute path in $manifest: $path" ;;
        esac
        if [ -d "$path" ] && [ ! -L "$path" ]; then
            echo "Kept $path: a folder now, not the file installed" >&2
            kept=$((kept + 1))
        elif [ -e "$path" ] || [ -L "$path" ]; then
            rm -f -- "$path" && echo "Removed $path" || kept=$((kept + 1))
        fi
    done < "$manifest"
    [ "$kept" -eq 0 ] || fail "$kept files not removed; $manifest kept"
    rm -f -- "$manifest"
}

case ${1:-} in
    install)
        [ $# -eq 5 ] || fail "usage: install.sh install BUILD PREFIX DESTDIR MANIFEST"
        do_install "$2" "$3" "$4" "$5"
        ;;
    uninstall)
        [ $# -eq 2 ] || fail "usage: install.sh uninstall MANIFEST"
        do_uninstall "$2"
        ;;
    *) fail "usage: install.sh install|uninstall ..." ;;
esac
