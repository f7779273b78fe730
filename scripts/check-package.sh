#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package of a build directory (make package): its file
# list against the install list, lintian (no error, no warning), the
# changelog's version, the validators over the installed desktop and
# AppStream files, and the installed programs run from a scratch root
# unpacked with dpkg -x: tessarine-cli --version, a small gallery, and the
# window's --version and a short offscreen start.
set -eu
build=${1:-build}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tessarine-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

deb=$(ls "$build"/tessarine_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no tessarine_*.deb in $build (make package)"
echo "Checking $deb"

# What an installation holds, below its prefix.
cat > "$scratch/expected" <<'LIST'
bin/tessarine
bin/tessarine-cli
share/applications/tessarine.desktop
share/bash-completion/completions/tessarine-cli
share/doc/tessarine/changelog.gz
share/doc/tessarine/copyright
share/icons/hicolor/128x128/apps/tessarine.png
share/icons/hicolor/256x256/apps/tessarine.png
share/icons/hicolor/48x48/apps/tessarine.png
share/icons/hicolor/scalable/apps/tessarine.svg
share/man/man1/tessarine-cli.1.gz
share/man/man1/tessarine.1.gz
share/metainfo/org.tessarine.Tessarine.metainfo.xml
LIST

# The package's files, and those cmake --install puts into a prefix.
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort \
    > "$scratch/packaged"
diff -u "$scratch/expected" "$scratch/packaged" || fail "the package's files differ from the list"
# (make install keeps a list of its own, which this install leaves alone.)
cmake --install "$build" --prefix "$scratch/prefix" > /dev/null
(cd "$scratch/prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) > "$scratch/installed"
diff -u "$scratch/expected" "$scratch/installed" || fail "cmake --install's files differ from the list"

# Debian's own checks of a package, with no local configuration.
command -v lintian > /dev/null 2>&1 || fail "lintian is not installed (scripts/deps.sh installs it)"
lintian --no-cfg --fail-on error,warning "$deb" > "$scratch/lintian" 2>&1 ||
    { cat "$scratch/lintian"; fail "lintian finds errors or warnings"; }
grep -v '^running with root privileges' "$scratch/lintian" || true
echo "lintian: no error, no warning"

version=$(dpkg-deb -f "$deb" Version)
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/tessarine/changelog.gz | gzip -dc |
    head -n 1 | grep -q "^tessarine ($version) " ||
    fail "the changelog's latest entry is not version $version"
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "$recommends" | grep -q "bash-completion" || fail "Recommends lacks bash-completion"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libjpeg62-turbo libpng16-16 libheif1 libexif12; do
    echo "$depends" | grep -q "$library" || fail "Depends lacks $library"
done

desktop-file-validate "$scratch/prefix/share/applications/tessarine.desktop"
appstreamcli validate --no-net \
    "$scratch/prefix/share/metainfo/org.tessarine.Tessarine.metainfo.xml" > "$scratch/appstream" ||
    { cat "$scratch/appstream"; fail "appstreamcli refuses the metainfo file"; }

root="$scratch/root"
dpkg -x "$deb" "$root"
cli="$root/usr/bin/tessarine-cli"
window="$root/usr/bin/tessarine"
"$cli" --version
"$build/src/cli/tessarine-sample" "$scratch/album" > /dev/null
"$cli" --quiet --columns 3 "$scratch/album" "$scratch/gallery"
[ -s "$scratch/gallery/index.html" ] || fail "the installed tessarine-cli wrote no index page"
echo "tessarine-cli wrote $(ls "$scratch/gallery/pic" | wc -l) files into pic/"

# The window: its version without a display, then a start on the offscreen
# platform that must reach the main window and quit on SIGTERM with 0.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$window" --version
XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=offscreen TESSARINE_DEBUG=1 \
    "$window" 2> "$scratch/window.log" &
pid=$!
waited=0
until grep -q "main window shown" "$scratch/window.log" 2> /dev/null; do
    kill -0 "$pid" 2> /dev/null || { cat "$scratch/window.log"; fail "the window ended early"; }
    [ "$waited" -lt 600 ] || { kill "$pid"; fail "the window did not show within 60 s"; }
    sleep 0.1
    waited=$((waited + 1))
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { cat "$scratch/window.log"; fail "the window quit with $status"; }
echo "The installed window started offscreen and quit cleanly"
