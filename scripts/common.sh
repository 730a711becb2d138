# SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Shared by test.sh and demo.sh: the Debian packages the project needs and
# the build. Sourced, not run.

ROOT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-build}"
case "$BUILD_DIR" in
    /*) ;;
    *) BUILD_DIR="$ROOT_DIR/$BUILD_DIR" ;;
esac

REQUIRED_PACKAGES=(
    qtbase5-dev qttools5-dev qttools5-dev-tools libqt5svg5-dev libicu-dev libsqlite3-dev libkf5coreaddons-dev
    libcap-dev libcap2-bin
    dbus-daemon fonts-dejavu-core faketime xvfb python3-pyatspi at-spi2-core libxcb1-dev fonts-wqy-microhei
    libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    cmake g++ make
    debhelper dpkg-dev fakeroot lintian pkgconf reuse help2man
)

say() { printf '%s\n' "$*"; }

# The fuzz targets need clang with its libFuzzer runtime; only
# scripts/fuzz.sh asks for them.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# Installs what is missing when we are root; otherwise names it and stops.
# Without arguments: REQUIRED_PACKAGES.
ensure_packages() {
    local wanted=("$@")
    [ "${#wanted[@]}" -gt 0 ] || wanted=("${REQUIRED_PACKAGES[@]}")
    if ! command -v dpkg >/dev/null 2>&1; then
        say "This needs a Debian 12 machine (dpkg not found). Packages: ${wanted[*]}" >&2
        exit 1
    fi
    local missing=() package
    for package in "${wanted[@]}"; do
        # A removed package whose configuration is left still answers dpkg -s.
        # Read whole, not piped into grep -q: under pipefail an early exit of
        # grep kills dpkg with SIGPIPE and an installed package reads missing.
        [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" = 'install ok installed' ] || missing+=("$package")
    done
    [ "${#missing[@]}" -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        say "Missing Debian packages: ${missing[*]}" >&2
        say "Install them as root with:" >&2
        say "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    say "Installing missing Debian packages: ${missing[*]}"
    # Without --no-install-recommends apt pulls in hundreds of MB of services.
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
}

# A private session bus for the demo and the benchmarks, on a configuration
# of its own: the machine's session.conf would start services from the
# system's and the user's service folders (an installed kalendd on the
# user's own alarms). This one starts no service on demand.
# start_isolated_bus DIR: the bus listens on DIR/bus and runs in the
# background; sets BUS_PID and exports DBUS_SESSION_BUS_ADDRESS.
start_isolated_bus() {
    local dir="$1"
    cat >"$dir/bus.conf" <<EOF_CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:path=$dir/bus</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF_CONF
    dbus-daemon --config-file="$dir/bus.conf" --fork --nopidfile \
        --print-address=3 --print-pid=4 \
        3>"$dir/bus.address" 4>"$dir/bus.pid"
    BUS_PID="$(cat "$dir/bus.pid")"
    DBUS_SESSION_BUS_ADDRESS="$(cat "$dir/bus.address")"
    export DBUS_SESSION_BUS_ADDRESS
}

# The build type is the user's choice for a build folder; a new folder gets
# the project's default (RelWithDebInfo, set in CMakeLists.txt).
configure_and_build() {
    # ccache, where installed, makes rebuilds of other checkouts cheap.
    if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null 2>&1; then
        export CMAKE_CXX_COMPILER_LAUNCHER=ccache
    fi
    cmake -S "$ROOT_DIR" -B "$BUILD_DIR"
    cmake --build "$BUILD_DIR" -j"$(nproc)"
}
