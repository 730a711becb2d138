#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# The whole system on a private session bus of its own: the time daemon
# kalendd with sample alarms, the clock application that a tap on the item
# opens and that rings the alarms, and the status indicator menu with the alarm item. In a window
# when there is a display, else rendered to a PNG, with the item printed.
#
# Run from a terminal it stays until you quit, or for DEMO_SECONDS; commands
# piped in are read too. Without a terminal (CI, </dev/null) it ends on its
# own: at once after the picture, or after DEMO_SECONDS.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

DEMO_DIR=""
BUS_PID=""
KALENDD_PID=""
CLOCK_PID=""

# Ends a program that this script started in the background and waits for
# it, so that kalendd has written its state before the demo returns.
stop_child() {
    local pid="$1"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

cleanup() {
    if [ -n "$CLOCK_PID" ]; then stop_child "$CLOCK_PID"; fi
    if [ -n "$KALENDD_PID" ]; then stop_child "$KALENDD_PID"; fi
    if [ -n "$BUS_PID" ]; then
        # dbus-daemon forked away from us: wait for it by polling.
        kill "$BUS_PID" 2>/dev/null || true
        local tries=0
        while kill -0 "$BUS_PID" 2>/dev/null && [ "$tries" -lt 50 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
    fi
    if [ -n "$DEMO_DIR" ]; then
        rm -rf "$DEMO_DIR/run"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

die() {
    say "demo: $*" >&2
    exit 1
}

# A path as the user can type it from where the demo was started.
shown_path() {
    case "$1" in
        "$PWD"/*) printf '%s\n' "${1#"$PWD"/}" ;;
        *) printf '%s\n' "$1" ;;
    esac
}

check_demo_seconds() {
    if [ -n "${DEMO_SECONDS:-}" ] && ! [[ "$DEMO_SECONDS" =~ ^[0-9]+$ ]]; then
        die "DEMO_SECONDS must be a whole number of seconds, not \"$DEMO_SECONDS\""
    fi
}

# Everything the demo writes stays under the build folder. The alarms are
# kept in kalendd's database from one run to the next.
prepare_demo_dir() {
    DEMO_DIR="$BUILD_DIR/demo"
    mkdir -p "$DEMO_DIR"
    # Two demos on one build folder would share the bus folder and the state.
    exec 9>"$DEMO_DIR/lock"
    flock -n 9 || die "another demo is running on $(shown_path "$BUILD_DIR"); end it first"
    rm -rf "$DEMO_DIR/run"
    mkdir -m 700 "$DEMO_DIR/run"
    STATE_FILE="$DEMO_DIR/kalendd.db"
    CLOCK_ALARM="$BUILD_DIR/bin/clock-alarm"
}

# A private dbus-daemon: nothing of the demo touches a bus of the machine.
start_private_bus() {
    start_isolated_bus "$DEMO_DIR/run"
    export XDG_RUNTIME_DIR="$DEMO_DIR/run"
    # Nothing of the person's own settings or data takes part.
    export XDG_CONFIG_HOME="$DEMO_DIR/config" XDG_DATA_HOME="$DEMO_DIR/data"
    say "Private session bus: $DBUS_SESSION_BUS_ADDRESS"
}

# The locale settings the item follows; the demo starts in English.
prepare_locale() {
    export VELMORA_LOCALE_FILE="$DEMO_DIR/locale.conf"
    printf '[locale]\nname=en_US\n' >"$VELMORA_LOCALE_FILE"
    # The build tree's catalogues, plug-in and the clock's sound module,
    # named here: installed programs find theirs under the install prefix,
    # never in a build tree.
    export VELMORA_TRANSLATIONS_DIR="$BUILD_DIR/translations"
    export STATUSMENU_PLUGIN="$BUILD_DIR/lib/libstatusindicatormenu-alarms.so"
    export CLOCK_SOUND_MODULE="$BUILD_DIR/lib/libclocksound.so"
}

# The clock code traces every call at debug level; the demo shows results.
quiet_logs() {
    export QT_LOGGING_RULES="${QT_LOGGING_RULES:-tarvik.clock.debug=false}"
}

start_kalendd() {
    "$BUILD_DIR/bin/kalendd" --state "$STATE_FILE" &
    KALENDD_PID=$!
    # Ready once clock-alarm gets an answer from it.
    local tries=0
    until "$CLOCK_ALARM" list >/dev/null 2>&1; do
        if ! kill -0 "$KALENDD_PID" 2>/dev/null; then
            KALENDD_PID=""
            die "kalendd did not start (its message is above); its database is $(shown_path "$STATE_FILE")"
        fi
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || die "kalendd did not come up on the private bus within 10 s"
        sleep 0.1
    done
    say "Time daemon: kalendd, alarms kept in $(shown_path "$STATE_FILE")"
}

# The clock application, waiting on the bus with no window: a tap on the
# item opens its window (offscreen when there is no display), and an alarm
# that comes due rings in it. This bus starts nothing on demand, so the demo
# starts it as the session bus would.
start_clock() {
    "$BUILD_DIR/bin/clock" --service &
    CLOCK_PID=$!
    local tries=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetNameOwner string:com.tarvik.clock >/dev/null 2>&1; do
        if ! kill -0 "$CLOCK_PID" 2>/dev/null; then
            CLOCK_PID=""
            die "the clock did not start (its message is above)"
        fi
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || die "the clock did not come up on the private bus within 10 s"
        sleep 0.1
    done
    say "Clock application: clock, opened by a tap on the item"
}

# Two sample alarms, unless the state already holds alarms of an earlier run.
add_sample_alarms() {
    if [ "$("$CLOCK_ALARM" list)" != "no alarms" ]; then
        say "Alarms kept from an earlier run:"
    else
        local weekly_day
        weekly_day="$(LC_ALL=C date -d '+3 days' +%a | tr '[:upper:]' '[:lower:]')"
        "$CLOCK_ALARM" add 07:30 --days weekdays --title Work >/dev/null
        "$CLOCK_ALARM" add 18:30 --days "$weekly_day" --title Tennis >/dev/null
        say "Sample alarms:"
    fi
    "$CLOCK_ALARM" list | sed 's/^/  /'
}

explain_second_terminal() {
    local tool cookies first last soon
    # Relative to the project folder, where the second terminal starts.
    tool="$CLOCK_ALARM"
    case "$tool" in "$ROOT_DIR"/*) tool="${tool#"$ROOT_DIR"/}" ;; esac
    cookies="$("$CLOCK_ALARM" list | awk '{ print $1 }')"
    first="$(printf '%s\n' "$cookies" | head -n 1)"
    last="$(printf '%s\n' "$cookies" | tail -n 1)"
    soon="$(date -d '+5 min' +%H:%M)"
    say ""
    say "From another terminal, talk to this demo's time daemon; the item follows:"
    say "  cd $ROOT_DIR"
    say "  export DBUS_SESSION_BUS_ADDRESS='$DBUS_SESSION_BUS_ADDRESS'"
    # Without the build tree's catalogues clock-alarm prints message IDs.
    say "  export VELMORA_TRANSLATIONS_DIR='$VELMORA_TRANSLATIONS_DIR'"
    say "  $tool list"
    say "  $tool add $soon --title Tea     # five minutes from now: the item shows it"
    if [ -n "$first" ]; then
        say "  $tool off $first                    # prints the alarm's new cookie"
    fi
    if [ -n "$last" ] && [ "$last" != "$first" ]; then
        say "  $tool remove $last"
    fi
    say "  $tool --help"
    say "To switch the language of the item: printf '[locale]\\nname=fi_FI\\n' > $VELMORA_LOCALE_FILE"
}

explain_commands() {
    say ""
    say "Commands here: tap (opens the clock, closes the menu), show (opens the menu again),"
    say "  print, screenshot FILE, quit (or Ctrl-D). Everything stops when the menu ends."
}

run_menu() {
    local host="$BUILD_DIR/bin/statusmenu-host"
    local args=(--print)
    local interactive=0 commands=0 seconds="${DEMO_SECONDS:-}"
    [ -t 0 ] && interactive=1
    # Commands come from a terminal or are piped in; /dev/null (CI) and a
    # closed stdin bring none.
    if [ "$interactive" -eq 1 ] || { [ -e /dev/stdin ] && ! [ /dev/stdin -ef /dev/null ]; }; then
        commands=1
        args+=(--commands)
    fi
    # Without a terminal to quit from, a window or a pipe that never ends
    # must still end.
    if [ -z "$seconds" ] && [ "$interactive" -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ "$commands" -eq 1 ]; }; then
        seconds=30
    fi
    if [ -n "$seconds" ]; then args+=(--exit-after "$((seconds * 1000))"); fi

    if [ -n "${DISPLAY:-}" ]; then
        say ""
        say "The menu opens in a window on $DISPLAY."
        explain_second_terminal
        if [ "$commands" -eq 1 ]; then explain_commands; fi
        if [ -n "$seconds" ]; then say "It stops after ${seconds} s."; fi
        say ""
        "$host" "${args[@]}"
        return
    fi

    local png="$BUILD_DIR/demo-menu.png"
    say ""
    say "No display: the menu is rendered offscreen to $(shown_path "$png")."
    if [ "$commands" -eq 1 ]; then
        explain_second_terminal
        explain_commands
        say "  (for example: screenshot $(shown_path "$BUILD_DIR/demo-menu-now.png"))"
        args+=(--screenshot "$png")
    elif [ -n "$seconds" ]; then
        explain_second_terminal
        args+=(--stay --screenshot "$png")
    else
        say "(Run it in a terminal, or with DEMO_SECONDS=120, to keep it running and change the alarms.)"
        args+=(--screenshot "$png")
    fi
    if [ -n "$seconds" ]; then say "It stops after ${seconds} s."; fi
    say ""
    QT_QPA_PLATFORM=offscreen "$host" "${args[@]}"
}

check_demo_seconds
ensure_packages
configure_and_build
prepare_demo_dir
start_private_bus
prepare_locale
quiet_logs
start_kalendd
start_clock
add_sample_alarms
run_menu
