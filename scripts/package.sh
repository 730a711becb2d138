#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Builds the Debian packages from this tree with dpkg-buildpackage and
# leaves the .deb files in one folder, $PACKAGE_DIR (default
# build/packages), then checks them with lintian, which must find no error.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages

PACKAGE_DIR="${PACKAGE_DIR:-$BUILD_DIR/packages}"
case "$PACKAGE_DIR" in
    /*) ;;
    *) PACKAGE_DIR="$PWD/$PACKAGE_DIR" ;;
esac
work="$PACKAGE_DIR.work"

# dpkg-buildpackage writes its results beside the source folder and its
# build folders inside it: it works on a copy, never on the tree itself.
rm -rf "$work"
mkdir -p "$work/source" "$PACKAGE_DIR"
tar -C "$ROOT_DIR" --exclude=./.git --exclude='./build*' --exclude='./obj-*' -cf - . \
    | tar -C "$work/source" -xf -

# A compiler cache, when there is one, makes a second build quick.
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null 2>&1; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
say "Building the packages in $work (log: $work/build.log)"
if ! (cd "$work/source" && DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" \
        dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1; then
    tail -n 60 "$work/build.log" >&2
    say "dpkg-buildpackage failed; the whole log is $work/build.log" >&2
    exit 1
fi

rm -f "$PACKAGE_DIR"/*.deb
cp "$work"/*.deb "$PACKAGE_DIR"/
say "lintian:"
lintian --fail-on error "$work"/*.changes
rm -rf "$work"
say "Packages in $PACKAGE_DIR:"
ls -1 "$PACKAGE_DIR"/*.deb
