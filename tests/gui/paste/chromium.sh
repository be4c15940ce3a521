#!/usr/bin/env bash
# The view's copy pasted into a real browser-based editor: the program on its own X server (Xvfb with openbox) with
# the default year, Ctrl+A and Ctrl+C in the calendar, a paste into a contenteditable page in Debian's chromium, then
# the editor's own copy of what it holds read back with xclip: a table with the header row naming the moon and a row
# per day line; and the plain text of the view's copy with its Unicode moons. Run by hand (needs xvfb, openbox,
# xdotool, xclip, chromium):
#   tests/gui/paste/chromium.sh PROGRAM
set -euo pipefail
program=$(realpath "${1:?usage: $0 PROGRAM}")
source "$(dirname "$0")/../../support/background.sh"

start_x_with_openbox 1600x1000
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

key() { xdotool key --clearmodifiers --delay 50 "$@"; sleep 0.4; }
wait_window() { # the id of the first visible window whose name matches $1
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.2
    done
    [ -z "${TELLURIM_PASTE_SHOT:-}" ] || import -window root "$TELLURIM_PASTE_SHOT"
    echo "no window $1" >&2
    exit 1
}

"$program" >"$work/program.log" 2>&1 &
pids+=($!)
wait_window '^Tellurim Calculator$' >/dev/null
sleep 1
# Generate (four Tabs from the year's name), the moon's dialog answered with Enter; then into the calendar: select
# all and copy.
key alt+n Tab Tab Tab Tab space
wait_window '^Data for Moon' >/dev/null
sleep 0.5
key Return
calendar=$(wait_window '^Tellurim$')
sleep 1
xdotool windowactivate --sync "$calendar"
key Tab ctrl+a ctrl+c
sleep 0.5
plain=$(xclip -o -selection clipboard -t UTF8_STRING)
moons=$(printf '%s\n' "$plain" | grep -c $'^1\t\xF0\x9F\x8C' || true)
[ "$moons" -ge 1 ] || { echo "FAIL: the plain text has no Unicode moon on day 1's line" >&2; exit 1; }

cat >"$work/edit.html" <<'PAGE'
<!DOCTYPE html><html><head><meta charset="utf-8"><title>Editor</title></head>
<body><div contenteditable="true" style="min-height:800px">x</div></body></html>
PAGE
chromium --no-sandbox --user-data-dir="$work/chromium" --no-first-run --disable-gpu --password-store=basic \
    --window-size=1200,900 --window-position=0,0 "file://$work/edit.html" >"$work/chromium.log" 2>&1 &
pids+=($!)
editor=$(wait_window '^Editor')
sleep 2
xdotool windowactivate --sync "$editor"
eval "$(xdotool getwindowgeometry --shell "$editor")"
xdotool mousemove $((X + 300)) $((Y + 300)) click 1
sleep 0.5
key ctrl+a ctrl+v
sleep 3
key ctrl+a ctrl+c
sleep 1
xclip -o -selection clipboard -t text/html >"$work/pasted.html"
tables=$(grep -o '<table' "$work/pasted.html" | wc -l)
days=$(grep -o '<tr><td>[0-9]*</td>' "$work/pasted.html" | wc -l)
header=$(grep -c '<th>Day</th><th>Moon 1</th><th>Weekday</th><th>Notes</th>' "$work/pasted.html" || true)
echo "pasted: $tables table(s), $days day rows, header row: $header"
[ "$tables" -eq 1 ] && [ "$days" -eq 360 ] && [ "$header" -eq 1 ] || { echo "FAIL" >&2; exit 1; }
echo "PASS"
