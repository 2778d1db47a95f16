#!/bin/sh
# Physical keys on every keyboard layout, in the real window under a private Xvfb with
# openbox. Each layout is switched to with setxkbmap and keys are pressed by X keycode,
# whatever the layout types there: N (57) moves one verse on, the number row's 2, 0, 5
# (11, 19, 14) jump to II,5, Alt+V (55) opens the Verse menu and N in it chooses Next.
# A second group, switched to by its key while the program runs, counts from the next
# key on; the find dialog gets the layout's own characters.
# Usage: layouts.sh DRIVER PRESS_KEYS
set -eu
driver="$1"
press="$2"
. "$(dirname "$0")/lib.sh"

need xdotool setxkbmap
make_work
start_xvfb
start_openbox
start_driver keys
window=$(sed -n 's/^window: //p' "$work/out")

# Waits up to ten seconds for the driver's latest "WHAT:" line to say VALUE.
expect() { # WHAT VALUE CONTEXT
    for _ in $(seq 1 100); do
        [ "$(grep "^$1: " "$work/out" | tail -n 1)" = "$1: $2" ] && return 0
        sleep 0.1
    done
    fail "$3: expected \"$1: $2\", saw \"$(grep "^$1: " "$work/out" | tail -n 1)\""
}

# What the last key press that reached the window typed (its keysym, hexadecimal).
last_keysym() {
    grep "^key: " "$work/out" | tail -n 1 | cut -d ' ' -f 3
}

start_at_ii_20() { # CONTEXT
    echo "goto 1 19" >&8 # also empties the key buffer
    expect at II,20 "$1: start"
}

for _ in $(seq 1 100); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
    sleep 0.1
done
[ "$(xdotool getwindowfocus)" = "$window" ] || fail "the window never got the keyboard focus"

for layout in us de fr cz ru ua gr il ara; do
    setxkbmap "$layout" || fail "setxkbmap $layout"
    start_at_ii_20 "$layout"
    xdotool key 57
    expect at II,21 "$layout: the N key"
    n_typed=$(last_keysym)
    xdotool key 11 19 14
    expect at II,5 "$layout: 2, 0, 5 on the number row"
    start_at_ii_20 "$layout"
    xdotool key alt+55
    expect menu Verse1 "$layout: Alt and the V key"
    xdotool key 57
    expect menu none "$layout: N in the Verse menu"
    expect at II,21 "$layout: N in the Verse menu"
    echo "$layout: the N key (keysym $n_typed) moves on, 2 0 5 jumps to II,5, Alt+V N chooses Next"
done

# Two groups: Alt+Shift switches to the second. xdotool would put the first group back
# for each key it presses, so these keys go through quenmark_press_keys.
setxkbmap -layout us,ru -option grp:alt_shift_toggle || fail "setxkbmap us,ru"
start_at_ii_20 "us,ru"
"$press" 57
expect at II,21 "us,ru first group: the N key"
[ "$(last_keysym)" = 6e ] || fail "us,ru first group: the N key typed keysym $(last_keysym)"
"$press" 64+50
start_at_ii_20 "us,ru second group"
"$press" 57
expect at II,21 "us,ru second group: the N key"
[ "$(last_keysym)" = 6d4 ] || fail "us,ru second group: the N key typed keysym $(last_keysym), not Cyrillic te"
"$press" 11 19 14
expect at II,5 "us,ru second group: 2, 0, 5"
echo "us,ru: switched to the second group while running, the N key (keysym 6d4) moves on, 2 0 5 jumps"

# The find dialog, opened with Ctrl+F in the second group: the N key types each
# layout's own letter into it.
"$press" 37+41
expect find "" "us,ru second group: Ctrl+F"
"$press" 57
expect find "т" "us,ru second group: typing in the find dialog"
"$press" 64+50
"$press" 57
expect find "тn" "us,ru back in the first group: typing in the find dialog"
setxkbmap gr
xdotool key 57
expect find "тnν" "gr: typing in the find dialog"
echo "find dialog: typed тnν with the N key on ru, us and gr"

stop_driver
echo PASS
