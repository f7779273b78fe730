#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# make install into a scratch DESTDIR, then make uninstall: the install's
# list names every file it wrote with its DESTDIR, and the uninstall
# removes those, keeps a file of someone else's beside them and another
# install of the same build (as the package build makes), and leaves no
# list behind.
# Usage: install_uninstall_test.sh SOURCE_DIR BUILD_DIR
set -eu
source=$1
build=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tessarine-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Run from a make of its own, not the one that may have started ctest.
unset MAKEFLAGS MFLAGS MAKELEVEL
root=$scratch/root
prefix=/opt/tessarine
manifest=$scratch/install-list
run_make() {
    make --no-print-directory -C "$source" BUILD="$build" JOBS=2 \
        INSTALL_MANIFEST="$manifest" "$@"
}

mkdir -p "$root$prefix/bin"
echo "not ours" > "$root$prefix/bin/other-program"
# A DESTDIR spelled with a trailing slash is listed without it.
run_make install PREFIX="$prefix" DESTDIR="$root/" > "$scratch/install.log" ||
    { cat "$scratch/install.log"; fail "make install failed"; }

(cd "$root" && find . ! -type d ! -path ".$prefix/bin/other-program" | sed 's|^\.||') |
    sed "s|^|$root|" | sort > "$scratch/written"
grep '^/' "$manifest" | sort > "$scratch/listed"
diff -u "$scratch/written" "$scratch/listed" || fail "the list is not the files the install wrote"
grep -q "^$root$prefix/bin/tessarine-cli\$" "$manifest" || fail "the list lacks tessarine-cli"
[ "$(head -n 1 "$manifest")" = "# PREFIX=$prefix DESTDIR=$root" ] ||
    fail "the list does not say where it installed: $(head -n 1 "$manifest")"

# Another install of the build, as make package's: CMake's own list now
# names its files, which the uninstall must leave alone.
cmake --install "$build" --prefix "$scratch/package" > /dev/null
run_make uninstall > "$scratch/uninstall.log" ||
    { cat "$scratch/uninstall.log"; fail "make uninstall failed"; }
left=$(cd "$root" && find . ! -type d)
[ "$left" = ".$prefix/bin/other-program" ] || fail "left after the uninstall: $left"
[ -f "$scratch/package/bin/tessarine-cli" ] || fail "the uninstall removed another install's files"
[ ! -e "$manifest" ] || fail "the uninstall kept its list"

# Nothing is left to remove, and the second uninstall says so.
if run_make uninstall > "$scratch/again.log" 2>&1; then
    fail "a second uninstall succeeded"
fi
grep -q "nothing installed" "$scratch/again.log" || { cat "$scratch/again.log"; fail "no reason given"; }
echo "install and uninstall: $(grep -c '^Removed' "$scratch/uninstall.log") files, the others kept"
