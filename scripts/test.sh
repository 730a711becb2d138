#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Builds everything and runs every test through CTest. Extra arguments go to
# ctest, for example: scripts/test.sh -R velmoratouch
#
# scripts/test.sh --sanitize [ctest arguments] builds with AddressSanitizer
# and UndefinedBehaviorSanitizer in a build folder of its own (build-sanitize,
# or SANITIZE_BUILD_DIR) and runs the same suite there. Every report, also one
# from a daemon or host that a test started, fails the run.
set -euo pipefail

sanitize=0
if [ "${1:-}" = "--sanitize" ]; then
    sanitize=1
    shift
    BUILD_DIR="${SANITIZE_BUILD_DIR:-build-sanitize}"
fi

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages

if [ "$sanitize" -eq 0 ]; then
    configure_and_build
    cd "$BUILD_DIR"
    exec ctest --output-on-failure "$@"
fi

sanitizer_flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# -O1 keeps the build and the run quick while the reports keep their lines.
cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DCMAKE_CXX_FLAGS="$sanitizer_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizer_flags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$sanitizer_flags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$sanitizer_flags" \
    -DALARMS_BUILD_BENCH=OFF -DALARMS_TEST_TIMEOUT=1200
cmake --build "$BUILD_DIR" -j"$(nproc)"

# Reports go to files, so that one from a program a test started in the
# background is not lost with that program's output.
report_dir="$BUILD_DIR/sanitizer-reports"
rm -rf "$report_dir"
mkdir -p "$report_dir"
suppressions="$ROOT_DIR/scripts/lsan.supp"
# verify_asan_link_order=0: the fixed-clock tests preload libfaketime, which
# then comes before the sanitizer runtime; both work side by side.
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:verify_asan_link_order=0:detect_stack_use_after_return=0:log_path=$report_dir/asan"
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$report_dir/ubsan"

cd "$BUILD_DIR"
status=0
ctest --output-on-failure "$@" || status=$?

shopt -s nullglob
reports=("$report_dir"/*)
if [ "${#reports[@]}" -gt 0 ]; then
    say "Sanitizer reports (${#reports[@]}):" >&2
    for report in "${reports[@]}"; do
        say "==== $report" >&2
        cat "$report" >&2
    done
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
