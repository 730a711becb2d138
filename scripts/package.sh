#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Builds the Debian packages from this tree with dpkg-buildpackage and
# leaves them in one folder, $PACKAGE_DIR (default build/packages), with the
# .changes and .buildinfo files and the build log (build.log), then checks
# them with lintian, which must find no error. The build itself needs no
# root: as an ordinary user it runs as that user (fakeroot where a step
# would want root).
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
say "Building the packages in $work (log: $PACKAGE_DIR/build.log)"
if [ "$(id -u)" -eq 0 ]; then
    say "(running as root; an ordinary account builds them as well)"
fi
status=0
(cd "$work/source" && DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage -us -uc -b -rfakeroot) >"$work/build.log" 2>&1 || status=$?

# The results of this run replace those of the last one; the log stays
# whether the build worked or not.
rm -f "$PACKAGE_DIR"/*.deb "$PACKAGE_DIR"/*.changes "$PACKAGE_DIR"/*.buildinfo "$PACKAGE_DIR"/build.log "$PACKAGE_DIR"/lintian.log
cp "$work/build.log" "$PACKAGE_DIR/build.log"
if [ "$status" -ne 0 ]; then
    tail -n 60 "$work/build.log" >&2
    say "dpkg-buildpackage failed; the whole log is $PACKAGE_DIR/build.log" >&2
    exit 1
fi
cp "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo "$PACKAGE_DIR"/
rm -rf "$work"
say "lintian:"
lintian --fail-on error "$PACKAGE_DIR"/*.changes | tee "$PACKAGE_DIR/lintian.log"
# Beyond errors: every program has its manual page and every library
# package the name of its SONAME.
if grep -E ' (no-manual-page|package-name-doesnt-match-sonames) ' "$PACKAGE_DIR/lintian.log" >&2; then
    say "lintian: a program without its manual page or a library package not named after its SONAME" >&2
    exit 1
fi
say "Packages in $PACKAGE_DIR (the -dbgsym ones hold the debug symbols):"
ls -1 "$PACKAGE_DIR"/*.deb
