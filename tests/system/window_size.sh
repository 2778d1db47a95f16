#!/bin/sh
# The real program under a window manager with a saved window size that is too small to
# show (below the frame, 1 by 1, 0, negative): the window is mapped and managed, has a
# client area, ends at a close request, and the settings file gets the size it really had.
#   window_size.sh PROGRAM openbox|metacity
set -eu
program="$1"
manager="$2"
. "$(dirname "$0")/lib.sh"
need wmctrl xwininfo xprop

make_work
copy_program "$program"
start_xvfb
start_window_manager "$manager"

# Smallest outer size the program keeps; the manager may add its own.
smallest_width=136

for size in "Width=200 Height=20" "Width=1 Height=1" "Width=0 Height=0" "Width=-50 Height=-7" \
    "Width=20 Height=300"; do
    printf '[Quenmark]\nTop=40\nLeft=40\nStay on Top=0\n%s\n' "$(echo "$size" | tr ' ' '\n')" >"$ini"
    "$work/bin/quenmark" >"$work/out" 2>"$work/err" &
    driver_pid=$!
    id=""
    for _ in $(seq 1 100); do
        id=$(main_window)
        [ -n "$id" ] && break
        kill -0 "$driver_pid" 2>/dev/null || fail "$size: program stopped: $(cat "$work/err")"
        sleep 0.1
    done
    [ -n "$id" ] || fail "$size: no managed window (not in _NET_CLIENT_LIST)"
    # The program fits its outer size once the frame is known; let that happen.
    sleep 0.5
    info=$(xwininfo -id "$id")
    echo "$info" | grep -q "Map State: IsViewable" || fail "$size: window not shown: $info"
    width=$(echo "$info" | awk '/^  Width:/ { print $2 }')
    height=$(echo "$info" | awk '/^  Height:/ { print $2 }')
    if [ "$width" -lt 1 ] || [ "$height" -lt 1 ]; then
        fail "$size: client area $width x $height"
    fi
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    [ -n "$extents" ] || fail "$size: the manager gave no frame"
    left=$(echo "$extents" | cut -d, -f1)
    right=$(echo "$extents" | cut -d, -f2)
    top=$(echo "$extents" | cut -d, -f3)
    bottom=$(echo "$extents" | cut -d, -f4)
    outer_width=$((width + left + right))
    outer_height=$((height + top + bottom))
    [ "$outer_width" -ge "$smallest_width" ] || fail "$size: outer width $outer_width"

    wmctrl -i -c "$id"
    await_exit "$size: the close request"
    if [ "$(ini_value Width)" != "$outer_width" ] || [ "$(ini_value Height)" != "$outer_height" ]; then
        fail "$size: saved $(ini_value Width) x $(ini_value Height), the window had $outer_width x $outer_height"
    fi
    echo "$size: shown at $outer_width x $outer_height outside, $width x $height inside; closed and saved"
done
