#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages a make target needs, asking apt-get only for
# those that are absent.
# Usage: deps.sh [run|test]
#   run   what building and running the window, the CLI and the sample
#         maker need (make run, make sample, make programs);
#   test  (the default) all of that and what the tests, fuzzers, benchmarks
#         and the package check need, with the browser tests' npm packages
#         (make test and the builds it calls).
set -e
side=${1:-test}
run_packages="build-essential cmake ninja-build pkg-config
  libjpeg62-turbo-dev libpng-dev libgif-dev libwebp-dev
  libtiff-dev libheif-dev libexif-dev
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
  qt6-translations-l10n qt6-qpa-plugins"
test_packages="clang-14 libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libjpeg-turbo-progs
  desktop-file-utils appstream dpkg-dev file lintian
  xauth xvfb x11-utils openbox libxcb1-dev
  python3 chromium default-jre-headless"
case $side in
    run) packages=$run_packages ;;
    test) packages="$run_packages $test_packages" ;;
    *)
        echo "usage: $0 [run|test]" >&2
        exit 2
        ;;
esac
missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
# Node and npm drive the browser tests; a Node installed some other way
# (with its own npm) is kept.
if [ "$side" = test ]; then
    command -v node > /dev/null 2>&1 || missing="$missing nodejs"
    command -v npm > /dev/null 2>&1 || missing="$missing npm"
fi
if [ -n "$missing" ]; then
    if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q || true
    # Some plugin packages are absent on older releases: install what exists.
    if ! $SUDO apt-get install -y -q --no-install-recommends $missing; then
        for p in $missing; do $SUDO apt-get install -y -q --no-install-recommends "$p" || true; done
    fi
fi
[ "$side" = test ] || exit 0
# The browser tests' npm packages, exactly as locked, once per lock: no
# install scripts, so nothing downloads a browser or a Java of its own.
browser=$(dirname "$0")/../tests/browser
if ! cmp -s "$browser/package-lock.json" "$browser/node_modules/.installed-lock.json"; then
    echo "Installing the browser tests' npm packages"
    (cd "$browser" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    cp "$browser/package-lock.json" "$browser/node_modules/.installed-lock.json"
fi
