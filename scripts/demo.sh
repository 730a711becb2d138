#!/usr/bin/env bash
# Shows the status indicator menu with the alarm item, on a private session
# bus of its own. In a window when there is a display, else rendered to a PNG.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

DEMO_DIR=""
BUS_PID=""

cleanup() {
    if [ -n "$BUS_PID" ]; then
        kill "$BUS_PID" 2>/dev/null || true
    fi
    if [ -n "$DEMO_DIR" ]; then
        rm -rf "$DEMO_DIR/run"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Everything the demo writes stays under the build folder.
prepare_demo_dir() {
    DEMO_DIR="$BUILD_DIR/demo"
    mkdir -p "$DEMO_DIR"
    rm -rf "$DEMO_DIR/run"
    mkdir -m 700 "$DEMO_DIR/run"
}

# A private dbus-daemon: nothing of the demo touches a bus of the machine.
start_private_bus() {
    dbus-daemon --session --fork --nopidfile \
        --print-address=3 --print-pid=4 \
        --address="unix:path=$DEMO_DIR/run/bus" \
        3>"$DEMO_DIR/run/bus.address" 4>"$DEMO_DIR/run/bus.pid"
    BUS_PID="$(cat "$DEMO_DIR/run/bus.pid")"
    DBUS_SESSION_BUS_ADDRESS="$(cat "$DEMO_DIR/run/bus.address")"
    export DBUS_SESSION_BUS_ADDRESS
    export XDG_RUNTIME_DIR="$DEMO_DIR/run"
    say "Private session bus: $DBUS_SESSION_BUS_ADDRESS"
}

# The locale settings the item follows; the demo starts in English.
prepare_locale() {
    export VELMORA_LOCALE_FILE="$DEMO_DIR/locale.conf"
    printf '[locale]\nname=en_US\n' >"$VELMORA_LOCALE_FILE"
    export VELMORA_TRANSLATIONS_DIR="$BUILD_DIR/translations"
}

explain_language_switch() {
    say ""
    say "To switch the language while the menu runs, in another terminal:"
    say "  printf '[locale]\\nname=fi_FI\\n' > $VELMORA_LOCALE_FILE"
    say "and back with name=en_US."
}

explain_commands() {
    say "Commands here: tap (opens the clock, closes the menu), show (opens the menu again),"
    say "  print, screenshot FILE, quit (or Ctrl-D)."
}

run_menu() {
    local host="$BUILD_DIR/bin/statusmenu-host"
    local args=(--print)
    local interactive=0
    [ -t 0 ] && interactive=1
    if [ "$interactive" -eq 1 ]; then
        args+=(--commands)
    elif [ -n "${DEMO_SECONDS:-}" ]; then
        args+=(--exit-after "$((DEMO_SECONDS * 1000))")
    fi

    if [ -n "${DISPLAY:-}" ]; then
        say "The menu opens in a window."
        explain_language_switch
        [ "$interactive" -eq 1 ] && explain_commands
        say ""
        "$host" "${args[@]}"
    else
        local png="$BUILD_DIR/demo-menu.png"
        say "No display: the menu is rendered offscreen to $png"
        explain_language_switch
        if [ "$interactive" -eq 1 ]; then
            explain_commands
            say "  (for example: screenshot $BUILD_DIR/demo-menu-fi.png after switching)"
        else
            if [ -n "${DEMO_SECONDS:-}" ]; then say "It stops after ${DEMO_SECONDS} s."; else say "Stop it with Ctrl-C."; fi
        fi
        say ""
        QT_QPA_PLATFORM=offscreen "$host" "${args[@]}" --stay --screenshot "$png"
    fi
}

ensure_packages
configure_and_build
prepare_demo_dir
start_private_bus
prepare_locale
run_menu
