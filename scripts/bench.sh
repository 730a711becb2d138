#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Measures the system from outside on a private session bus of its own and
# prints one table, every figure next to its reference taken in the same run
# (interleaved repetitions, medians), with a TSV and a JSON copy beside it.
#   scripts/bench.sh                      # the whole table, about five minutes
#   BENCH_OUT=/tmp/b scripts/bench.sh     # where bench.tsv and bench.json go
# Then the daemon's start and zone change at its caps (bench_kalendstart), and
# the clock application (bench_ring): a ring's lateness, its wake-ups between
# rings, the tap to its window and its memory with 100 alarms.
# Extra arguments go to bench_system: --repetitions N, --quiet-seconds S,
# --fill-seconds S (the time allowed for storing 10 000 events).
# BENCH_RING_ARGS goes to bench_ring (e.g. "--repetitions 9 --only taps").
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages
cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DALARMS_BUILD_BENCH=ON
cmake --build "$BUILD_DIR" -j"$(nproc)" --target bench_system bench_kalendstart bench_ring

OUT_DIR="${BENCH_OUT:-$BUILD_DIR/bench}"
mkdir -p "$OUT_DIR"
RUN_DIR="$(mktemp -d "${TMPDIR:-/tmp}/alarms-bench.XXXXXX")"
BUS_PID=""
cleanup() {
    [ -n "$BUS_PID" ] && kill "$BUS_PID" 2>/dev/null || true
    rm -rf "$RUN_DIR"
}
trap cleanup EXIT INT TERM

start_isolated_bus "$RUN_DIR"
export XDG_RUNTIME_DIR="$RUN_DIR"
# Nothing of the user's own settings or data takes part.
export XDG_CONFIG_HOME="$RUN_DIR/config" XDG_DATA_HOME="$RUN_DIR/data"
export XDG_CACHE_HOME="$RUN_DIR/cache" XDG_STATE_HOME="$RUN_DIR/state"
unset QT_LOGGING_RULES

say "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), load $(cut -d' ' -f1-3 /proc/loadavg)"
"$BUILD_DIR/bin/bench_system" --tsv "$OUT_DIR/bench.tsv" --json "$OUT_DIR/bench.json" "$@"
say "Copies: $OUT_DIR/bench.tsv, $OUT_DIR/bench.json"
# Start and zone change of the largest store the caps allow, against reading
# it (in process, processor time; about two minutes).
"$BUILD_DIR/bin/bench_kalendstart" --tsv "$OUT_DIR/bench-start.tsv" --json "$OUT_DIR/bench-start.json"
say "Copies: $OUT_DIR/bench-start.tsv, $OUT_DIR/bench-start.json"
# The clock application on a bus of its own that starts kalendd and the clock
# from the tree, as the session bus does (about two minutes).
# shellcheck disable=SC2086
"$BUILD_DIR/bin/bench_ring" --tsv "$OUT_DIR/bench-clock.tsv" --json "$OUT_DIR/bench-clock.json" ${BENCH_RING_ARGS:-}
say "Copies: $OUT_DIR/bench-clock.tsv, $OUT_DIR/bench-clock.json"
