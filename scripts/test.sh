#!/usr/bin/env bash
# Builds everything and runs every test through CTest. Extra arguments go to
# ctest, for example: scripts/test.sh -R velmoratouch
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages
configure_and_build

cd "$BUILD_DIR"
exec ctest --output-on-failure "$@"
