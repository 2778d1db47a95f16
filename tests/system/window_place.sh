#!/bin/sh
# The real program's place under a window manager: once the frame is known the window's
# outer top left is the saved Left and Top; Stay on top, which makes a new native window,
# keeps that place; after a move and a resize, an exit by SIGTERM saves the new place and size,
# and so does the end that the loss of the X server brings.
#   window_place.sh PROGRAM openbox|metacity
set -eu
program="$1"
manager="$2"
. "$(dirname "$0")/lib.sh"
need xdotool wmctrl xwininfo xprop

make_work
copy_program "$program"
start_xvfb
start_window_manager "$manager"

# The window's outer place and size, frame included, as "LEFT TOP WIDTH HEIGHT".
outer() {
    id=$(main_window)
    [ -n "$id" ] || return 1
    info=$(xwininfo -id "$id")
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    [ -n "$extents" ] || return 1
    echo "$info" | awk -v e="$extents" '
        /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /^  Width:/ { w = $2 } /^  Height:/ { h = $2 }
        END { split(e, f, ","); print x - f[1], y - f[3], w + f[1] + f[2], h + f[3] + f[4] }'
}

# Waits up to ten seconds for the outer place and size to be "$1" (a pattern for grep).
await_outer() {
    for _ in $(seq 1 100); do
        outer 2>/dev/null | grep -qx "$1" && return 0
        kill -0 "$driver_pid" 2>/dev/null || fail "program stopped: $(cat "$work/err")"
        sleep 0.1
    done
    fail "$2: the window is at $(outer || echo nowhere), not at $1"
}

printf '[Quenmark]\nLeft=90\nTop=120\nWidth=420\nHeight=310\nStay on Top=0\n' >"$ini"
"$work/bin/quenmark" >"$work/out" 2>"$work/err" &
driver_pid=$!
await_outer "90 120 420 310" "at start"
echo "at start: outer place and size as saved: $(outer)"

# Options > Stay on top, from the keyboard: Alt+O opens the menu on its first item.
xdotool search --onlyvisible --name Orvane windowactivate --sync windowfocus --sync
xdotool key alt+o
sleep 0.3
xdotool key Down Down Return
for _ in $(seq 1 100); do
    xprop -id "$(main_window)" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE && break
    sleep 0.1
done
xprop -id "$(main_window)" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE ||
    fail "Stay on top did not reach the window manager: $(xprop -id "$(main_window)" _NET_WM_STATE)"
await_outer "90 120 420 310" "after Stay on top"
echo "after Stay on top: above the others, still at $(outer)"

# Moves and resizes the window through the window manager and waits for the new outer place
# and size, "LEFT TOP WIDTH HEIGHT", in $moved.
move_window() { # X Y WIDTH HEIGHT
    before=$(outer)
    wmctrl -i -r "$(main_window)" -e "0,$1,$2,$3,$4"
    for _ in $(seq 1 100); do
        [ "$(outer)" != "$before" ] && break
        sleep 0.1
    done
    [ "$(outer)" != "$before" ] || fail "the window manager did not move the window from $before"
    # What the window manager did reaches the program as events of its own; a second lets
    # them arrive even on a loaded machine.
    sleep 1
    moved=$(outer)
}

saved_place() {
    echo "$(ini_value Left) $(ini_value Top) $(ini_value Width) $(ini_value Height)"
}

move_window 200 150 500 350
kill -s TERM "$driver_pid"
await_exit SIGTERM
[ "$(saved_place)" = "$moved" ] || fail "SIGTERM: saved $(saved_place), the window was at $moved"
[ "$(ini_value "Stay on Top")" = 1 ] || fail "Stay on top not saved: $(cat "$ini")"
echo "after a move and a resize, SIGTERM saved the window's place and size: $(saved_place)"

# Started again and moved, or resized where it stands; then its X server goes away.
for change in "150 100 500 350" "-1 -1 380 280"; do
    if [ -z "$xvfb_pid" ]; then
        start_xvfb
        start_window_manager "$manager"
    fi
    "$work/bin/quenmark" >"$work/out" 2>"$work/err" &
    driver_pid=$!
    await_outer "$(saved_place)" "started again"
    # shellcheck disable=SC2086 # the four numbers
    move_window $change
    stop_pid "$xvfb_pid"
    xvfb_pid=""
    for _ in $(seq 1 100); do
        kill -0 "$driver_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$driver_pid" 2>/dev/null && fail "still running 10 s after the X server ended"
    wait "$driver_pid" 2>/dev/null || true # NOTE: Qt ends a program whose display went away with exit(1).
    driver_pid=""
    [ "$(saved_place)" = "$moved" ] ||
        fail "X server lost after $change: saved $(saved_place), the window was at $moved"
    echo "after $change, the end by the X server's loss saved the window's place and size: $moved"
done
