# Sourced by the scripts that run the real program (tests/gui/atspi/run.sh, tests/wayland/run.sh,
# tests/gui/paste/chromium.sh): a work folder, the processes started in the background, and their end.
#   [work_template=/tmp/NAME.XXXXXX] source tests/support/background.sh     (the work folder's mktemp template)
# Each process started with `&` is followed by `pids+=($!)`; on the way out they are ended, then the folder goes.
work=$(mktemp -d ${work_template:+"$work_template"})
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Runs a command every 0.05 s until it succeeds, at most TRIES times; fails if it never did.
#   wait_until TRIES COMMAND [ARGUMENT...]
wait_until() {
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# An X server of its own of the given size (WIDTHxHEIGHT) on a free display, which it names once it listens, and
# openbox on it, running before this returns: a window mapped before openbox manages the screen may lose the focus
# to it afterwards. DISPLAY names the server.
start_x_with_openbox() {
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    wait_until 100 test -s "$work/display" || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$(cat "$work/display")"
    openbox --startup "touch $work/openbox-running" >"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_until 200 test -e "$work/openbox-running" \
        || { echo "openbox did not start" >&2; cat "$work/openbox.log" >&2; exit 1; }
}
