#!/bin/sh
# Key to first changed pixel of the real program and of a bare QTextEdit window (bare_reader),
# both 800 by 600 under a private Xvfb with openbox, keys sent through XTEST in turns.
#   [SCALE=2] [PRESSES=40] [KEYS=n,p,r,Return,Home,End,a] [ALL=1] bench/key_to_pixels.sh BUILD_DIR [PROGRAM...]
# PROGRAM defaults to the build's own; give several (an older build's, say) to compare them in
# the same run. The keys go round in the order given, so the first key after "a" finds the
# whole book shown.
set -eu
build="$(cd "$1" && pwd)"
work=$(mktemp -d "${TMPDIR:-/tmp}/quenmark-pixels.XXXXXX")
pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="${SCALE:-1}"

Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1200x24 3>"$work/display" 2>/dev/null &
pids="$!"
while [ ! -s "$work/display" ]; do sleep 0.1; done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
openbox >/dev/null 2>&1 &
pids="$! $pids"
sleep 1

window_of() { # process id
    for _ in $(seq 1 100); do
        found="$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1)" || true
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    echo "no window of process $1" >&2
    return 1
}

shift
[ $# -gt 0 ] || set -- "$build/src/ui/quenmark"
windows=""
n=0
for program in "$@"; do
    # Each copy as a user starts it, with a settings file for an 800 by 600 window (the sizes
    # are the unscaled ones the program keeps).
    n=$((n + 1))
    mkdir "$work/$n"
    cp "$program" "$work/$n/quenmark"
    printf '[Quenmark]\nWidth=800\nHeight=600\nTop=0\nLeft=0\nStay on Top=0\n' >"$work/$n/Quenmark.ini"
    "$work/$n/quenmark" >/dev/null 2>&1 &
    pids="$! $pids"
    window="$(window_of "$!")"
    echo "$program: window $window"
    windows="$windows $window"
done
"$build/bench/bare_reader" >/dev/null 2>&1 &
pids="$! $pids"
bare="$(window_of "$!")"
echo "bare QTextEdit: window $bare; scale ${SCALE:-1}"
sleep 1
# shellcheck disable=SC2086 # one argument per window
"$build/bench/key_to_pixels" --presses "${PRESSES:-40}" \
    --keys "${KEYS:-n,p,r,Return,Home,End,a}" ${ALL:+--all} $windows "$bare"
