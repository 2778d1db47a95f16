#!/bin/sh
# Peak memory and close time of the program started with a saved size far past the screen
# (Width=Height=100000) beside a normal start (the first run's 200 by 200), under a private
# Xvfb (SCREEN, default 1280x1024) with openbox. The two take turns, ROUNDS times each (default 3).
#   [SCREEN=WxH] bench/huge_window.sh PROGRAM [ROUNDS]
# Prints one line per run: case, peak resident memory (MiB), time from the close request to
# the end of the process (ms), and the size written back.
set -eu
program="$1"
rounds="${2:-3}"
work=$(mktemp -d "${TMPDIR:-/tmp}/quenmark-huge.XXXXXX")
xvfb_pid=""
wm_pid=""
cleanup() {
    for pid in $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb

Xvfb -displayfd 3 -nolisten tcp -screen 0 "${SCREEN:-1280x1024}x24" 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1

now_ms() { date +%s%3N; }

run() { # case width height
    dir="$work/$1"
    rm -rf "$dir"
    mkdir "$dir"
    cp "$program" "$dir/quenmark"
    printf '[Quenmark]\nWidth=%s\nHeight=%s\nStay on Top=0\n' "$2" "$3" >"$dir/Quenmark.ini"
    /usr/bin/time -f '%M' -o "$dir/peak" "$dir/quenmark" 2>/dev/null &
    pid=$!
    window=""
    for _ in $(seq 1 600); do
        window=$(xdotool search --onlyvisible --name Orvane 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "$1: no window" >&2; exit 1; }
    sleep 3 # shown, painted and settled
    start=$(now_ms)
    wmctrl -i -c "$window"
    wait "$pid" || true
    end=$(now_ms)
    peak_kb=$(cat "$dir/peak")
    saved=$(grep -E '^(Width|Height)=' "$dir/Quenmark.ini" | tr '\n' ' ')
    echo "$1 peak_MiB=$((peak_kb / 1024)) close_ms=$((end - start)) saved: $saved"
}

for _ in $(seq 1 "$rounds"); do
    run normal 200 200
    run huge 100000 100000
done
