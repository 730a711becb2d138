#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Builds the libFuzzer targets with clang in a build folder of their own
# (build-fuzz, or FUZZ_BUILD_DIR) and runs each on its corpus under fuzz/corpus,
# for 10 minutes each unless told otherwise:
#
#   scripts/fuzz.sh                          # every target, 600 s each
#   scripts/fuzz.sh --seconds 3600 fuzz_attributes
#   scripts/fuzz.sh --seconds 30             # what CI runs
#
# New inputs that reach new code are kept in build-fuzz/work/TARGET between
# runs; a finding is written to build-fuzz/findings/ and fails the run.
set -euo pipefail

seconds=600
targets=()
while [ "$#" -gt 0 ]; do
    case "$1" in
        --seconds)
            [ "$#" -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] || { echo "fuzz.sh: --seconds needs a whole number" >&2; exit 2; }
            seconds="$2"
            shift 2
            ;;
        -h|--help)
            sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
            exit 0
            ;;
        -*)
            echo "fuzz.sh: unknown option $1" >&2
            exit 2
            ;;
        *)
            targets+=("$1")
            shift
            ;;
    esac
done

BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${REQUIRED_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

if [ "${#targets[@]}" -eq 0 ]; then
    for corpus in "$ROOT_DIR"/fuzz/corpus/*/; do
        targets+=("$(basename "$corpus")")
    done
fi

# Only the fuzz targets are built here; tests and benchmarks stay off.
CC=clang CXX=clang++ cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DALARMS_BUILD_FUZZ=ON -DALARMS_BUILD_BENCH=OFF -DBUILD_TESTING=OFF
cmake --build "$BUILD_DIR" -j"$(nproc)" --target "${targets[@]}"

findings="$BUILD_DIR/findings"
mkdir -p "$findings"
# Qt's offscreen plug-in is never loaded here; the leak check stays on.
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1"

failed=()
for target in "${targets[@]}"; do
    work="$BUILD_DIR/work/$target"
    mkdir -p "$work"
    say "== $target: ${seconds} s"
    # One process, one worker: the machine is shared.
    if ! "$BUILD_DIR/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/$target-" \
        "$work" "$ROOT_DIR/fuzz/corpus/$target" 2>"$BUILD_DIR/$target.log"; then
        failed+=("$target")
        tail -n 60 "$BUILD_DIR/$target.log" >&2
    else
        grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$BUILD_DIR/$target.log" | tail -n 2 || true
    fi
done

if [ "${#failed[@]}" -gt 0 ]; then
    say "Fuzzing found faults in: ${failed[*]} (inputs in $findings)" >&2
    exit 1
fi
say "Fuzzing: no finding in ${targets[*]}"
