#!/bin/sh
# Installs the Debian packages the build, the tests and the tools need,
# asking apt-get only for those that are absent.
set -e
packages="build-essential cmake ninja-build pkg-config clang-14 libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev libjpeg-turbo-progs libpng-dev libgif-dev libwebp-dev
  libtiff-dev libheif-dev
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
  qt6-translations-l10n qt6-qpa-plugins
  desktop-file-utils appstream dpkg-dev file
  xauth xvfb"
missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q || true
# Some plugin packages are absent on older releases: install what exists.
if ! $SUDO apt-get install -y -q --no-install-recommends $missing; then
    for p in $missing; do $SUDO apt-get install -y -q --no-install-recommends "$p" || true; done
fi
