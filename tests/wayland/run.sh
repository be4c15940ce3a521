#!/usr/bin/env bash
# The program on Wayland, as on a desktop without XWayland: a headless sway (wlroots, software rendering, no
# input devices, no XWayland), the program on Qt's wayland plugin, the default year typed and generated through
# the keyboard with wtype, Copy To Clipboard pressed with Return, and the clipboard's RTF, read with wl-paste,
# compared with the golden default calendar (A4, as the C locale measures in metres).
#
#   tests/wayland/run.sh [BUILD_DIR]     (default: $TELLURIM_BUILD_DIR, else build)
#
# Needs sway, wtype, wl-clipboard and qt6-wayland (./build.sh test installs them). sway refuses to run as root:
# as root, sway and every client run as nobody (setpriv), from a copy of the program in a folder of their own,
# since the checkout may lie where nobody cannot reach it. Each step waits at most a few seconds; every process
# started here is ended on the way out.
set -euo pipefail
cd "$(dirname "$0")/../.."

build_dir=${1:-${TELLURIM_BUILD_DIR:-build}}
program="$build_dir/src/app/tellurim-calculator"
golden=tests/golden/default-year.rtf
step_timeout=10 # seconds for any one step to come about

fail() {
    echo "Wayland test FAILED: $*" >&2
    for log in sway program; do
        if [ -s "${work:-/nonexistent}/$log.log" ]; then
            echo "--- last lines of the $log log:" >&2
            tail -n 20 "$work/$log.log" >&2
        fi
    done
    exit 1
}

for tool in sway swaymsg wtype wl-paste python3; do
    command -v "$tool" > /dev/null || fail "$tool is not installed (./build.sh test installs what the test needs)"
done
[ -x "$program" ] || fail "no program at $program: build it first (./build.sh test)"
[ -n "$(find /usr/lib -path '*/qt6/plugins/platforms/libqwayland-generic.so' -print -quit 2> /dev/null)" ] \
    || fail "Qt's wayland plugin is missing (package qt6-wayland)"

# Who runs the compositor and the clients.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

work_template=/tmp/tellurim-wayland.XXXXXX
source tests/support/background.sh
trap 'exit 1' INT TERM

# The folder is readable by all; the runtime folder belongs to the user alone (mode 0700), as Wayland asks.
chmod 755 "$work"
runtime="$work/runtime"
mkdir -m 700 "$runtime"
cp "$program" "$work/tellurim-calculator"
chmod 755 "$work/tellurim-calculator"
# A program may take the focus back for its window (xdg-activation): sway's "smart" answer to that, where its
# default only marks the window urgent.
printf 'xwayland disable\nfocus_on_window_activation smart\n' > "$work/sway.conf"
chmod 644 "$work/sway.conf"
touch "$work/sway.log" "$work/program.log"
if [ ${#as_user[@]} -gt 0 ]; then
    chown nobody:nogroup "$runtime" "$work/sway.log" "$work/program.log"
fi

# A command as the user, in a clean environment (started in the background as it stands, so that $! is the
# process itself: setpriv and env each become the command they start).
environment=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" LC_ALL=C.UTF-8)
# Runs a command as the user on the compositor, and waits for it.
client() {
    "${as_user[@]}" "${environment[@]}" WAYLAND_DISPLAY="$display" SWAYSOCK="$swaysock" "$@" < /dev/null
}

# Waits until `check` (a function) succeeds, or fails the test naming `what`.
wait_for() {
    local what=$1 check=$2 deadline=$((SECONDS + step_timeout))
    until "$check"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "waited $step_timeout s for $what"
        sleep 0.05
    done
}

started=$SECONDS
"${as_user[@]}" "${environment[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$work/sway.conf" < /dev/null > "$work/sway.log" 2>&1 &
sway_pid=$!
pids+=("$sway_pid")
display=
swaysock=
sway_ready() {
    kill -0 "$sway_pid" 2> /dev/null || fail "sway stopped at its start"
    display=$(find "$runtime" -maxdepth 1 -name 'wayland-*' -type s -printf '%f\n' 2> /dev/null | head -n 1)
    swaysock=$(find "$runtime" -maxdepth 1 -name 'sway-ipc.*.sock' -type s -print 2> /dev/null | head -n 1)
    [ -n "$display" ] && [ -n "$swaysock" ] && client timeout 5 swaymsg -t get_version > /dev/null 2>&1
}
wait_for "sway to start" sway_ready

# The name of the focused window, empty when none has the focus.
focused_window() {
    client timeout 5 swaymsg -r -t get_tree | python3 2> /dev/null -c '
import json, sys
def walk(node):
    if node.get("focused"):
        return node.get("name") or ""
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found = walk(child)
        if found is not None:
            return found
    return None
print(walk(json.load(sys.stdin)) or "")'
}
# Waits until the window named $1 has the focus, and Qt has taken it: Qt makes a window active only after a
# round trip to the compositor, and keys that come before are lost to its shortcuts and focus widget.
expect_window() {
    local deadline=$((SECONDS + step_timeout)) seen=
    until seen=$(focused_window) && [ "$seen" = "$1" ]; do
        kill -0 "$program_pid" 2> /dev/null || fail "the program stopped while \"$1\" was awaited"
        [ "$SECONDS" -lt "$deadline" ] \
            || fail "waited $step_timeout s for the window \"$1\" to have the focus (it is on \"$seen\")"
        sleep 0.05
    done
    sleep 0.5
}

# One virtual keyboard held for the whole run: each short wtype below adds and removes a keyboard of its own,
# and without a keyboard in between the seat loses its keyboard and Qt the keys typed while it comes back.
"${as_user[@]}" "${environment[@]}" WAYLAND_DISPLAY="$display" wtype -s 600000 < /dev/null > /dev/null 2>&1 &
pids+=("$!")
type_keys() {
    client timeout "$step_timeout" wtype "$@" || fail "wtype $* did not type"
}

"${as_user[@]}" "${environment[@]}" WAYLAND_DISPLAY="$display" QT_QPA_PLATFORM=wayland "$work/tellurim-calculator" \
    < /dev/null > "$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
expect_window "Tellurim Calculator"

# The name dialog takes the focus back, and keeps the keys, when the compositor focuses the setup window that it
# blocks: from Name of Year (Alt+N) six Tabs to Day Names, F2 opens the dialog; once sway has focused the setup
# window, Return reaches the dialog, takes the name as it is and closes it. (sway 1.7 gives a window that takes the
# focus back the focus without raising it, so the dialog's place in the stack is not checked here.)
type_keys -M alt -k n -m alt -k Tab -k Tab -k Tab -k Tab -k Tab -k Tab -k F2
expect_window "Enter Text"
client timeout 5 swaymsg '[title="^Tellurim Calculator$"] focus' > /dev/null \
    || fail "swaymsg could not focus the setup window"
expect_window "Enter Text"
type_keys -k Return
expect_window "Tellurim Calculator"

# The default year, typed again: Days Per Year (Alt+Y) and Days Per Month (Alt+M) retyped over their whole
# text, then from Name of Year (Alt+N) four Tabs to Generate, which Space presses.
type_keys -M alt -k y -m alt -M ctrl -k a -m ctrl 360 -M alt -k m -m alt -M ctrl -k a -m ctrl 30 \
    -M alt -k n -m alt -k Tab -k Tab -k Tab -k Tab -k space
expect_window "Data for Moon: Moon 1"
type_keys -k Return # Aye, the default button
expect_window "Tellurim"
type_keys -k Return # Copy To Clipboard, the default button

rtf_offered() {
    kill -0 "$program_pid" 2> /dev/null || fail "the program stopped after the copy"
    client timeout "$step_timeout" wl-paste -l 2> /dev/null | grep -qx 'text/rtf'
}
wait_for "the clipboard to offer text/rtf" rtf_offered
client timeout "$step_timeout" wl-paste -n -t text/rtf > "$work/pasted.rtf" 2> "$work/paste.log" \
    || fail "wl-paste could not read the clipboard: $(cat "$work/paste.log")"
if ! cmp -s "$work/pasted.rtf" "$golden"; then
    echo "--- first differences between the clipboard and $golden:" >&2
    diff <(tr '\r' '\n' < "$work/pasted.rtf") <(tr '\r' '\n' < "$golden") | head -n 20 >&2 || true
    fail "the clipboard's RTF ($(wc -c < "$work/pasted.rtf") bytes) is not the golden default calendar"
fi
echo "Wayland test passed: the default year typed, generated and copied on sway in $((SECONDS - started)) s"
