#!/usr/bin/env bash
# The program through the accessibility bus, as a screen reader meets it: on its own X server (Xvfb with openbox),
# in a D-Bus session of its own with the AT-SPI bus, the screen reader flag set as Orca sets it. walk.py then
# checks the names of the controls and presses Generate, Aye and Copy To Clipboard by their accessible actions.
#   tests/gui/atspi/run.sh PROGRAM
# Everything it starts ends with it; the whole run is bounded by a timeout.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:?usage: $0 PROGRAM}")

if [ "${TELLURIM_ATSPI_INSIDE:-}" != 1 ]; then
    export TELLURIM_ATSPI_INSIDE=1
    exec timeout --kill-after=5 90 dbus-run-session -- "$0" "$program" </dev/null
fi

source "$here/../../support/background.sh"

start_x_with_openbox 1280x1024

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)
bus_has_owner() {
    # Asked without starting it: the bus's service file would start a second one.
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.a11y.Bus 2>/dev/null | grep -q true
}
wait_until 100 bus_has_owner || true
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.freedesktop.DBus.Properties.Set \
    org.a11y.Status ScreenReaderEnabled '<true>' >/dev/null

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

status=0
# Debian's own python3: python3-pyatspi is installed for it alone.
/usr/bin/python3 "$here/walk.py" --pid "$program_pid" || status=$?
if [ "$status" -ne 0 ]; then
    echo "--- the program's output:" >&2
    cat "$work/program.log" >&2
fi
exit "$status"
