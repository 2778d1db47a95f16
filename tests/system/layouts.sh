#!/bin/sh
# Physical keys on every keyboard layout, in the real window under a private Xvfb.
# Each layout is switched to with setxkbmap and keys are pressed by X keycode, whatever
# the layout types there: N (57) moves one verse on, the number row's 2, 0, 5 (11, 19,
# 14) jump to II,5; on X11 also Alt+V (55) opens the Verse menu, in which N chooses Next.
#   layouts.sh DRIVER PRESS_KEYS x11
#       On X11 with openbox, all layouts in one run; then a second group switched to by
#       its key while the program runs counts from the next key on, and the find
#       dialog gets each layout's own characters.
#   layouts.sh DRIVER PRESS_KEYS wayland
#       On Wayland: weston nested in the Xvfb (its X11 backend) passes the keys on with
#       the layout's keymap; one compositor and program for each layout.
set -eu
driver="$1"
press="$2"
mode="$3"
. "$(dirname "$0")/lib.sh"

need xdotool setxkbmap
make_work
start_xvfb

# Waits up to ten seconds for the driver's latest "WHAT:" line to say VALUE.
expect() { # WHAT VALUE CONTEXT
    for _ in $(seq 1 100); do
        [ "$(grep "^$1: " "$work/out" | tail -n 1)" = "$1: $2" ] && return 0
        sleep 0.1
    done
    fail "$3: expected \"$1: $2\", saw \"$(grep "^$1: " "$work/out" | tail -n 1)\";" \
        "the program's last words: $(tail -n 8 "$work/out" | tr '\n' '|') $(tail -n 5 "$work/err")"
}

# What the last key press that reached the window gave (its keysym, hexadecimal).
last_keysym() {
    grep "^key: " "$work/out" | tail -n 1 | cut -d ' ' -f 3
}

# Waits up to ten seconds for the window to have had the key with this keycode last.
expect_last_key() { # KEYCODE CONTEXT
    for _ in $(seq 1 100); do
        [ "$(grep "^key: " "$work/out" | tail -n 1 | cut -d ' ' -f 2)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "$2: the key $1 never reached the window"
}

start_at_ii_20() { # CONTEXT
    echo "goto 1 19" >&8 # also empties the key buffer
    expect at II,20 "$1: start"
}

# N, then 2 0 5 on the number row, in the window that has the keys.
check_layout() { # LAYOUT
    start_at_ii_20 "$1"
    xdotool key 57
    expect at II,21 "$1: the N key"
    n_keysym=$(last_keysym)
    xdotool key 11 19 14
    expect at II,5 "$1: 2, 0, 5 on the number row"
    two_keysym=$(grep "^key: 11 " "$work/out" | tail -n 1 | cut -d ' ' -f 3)
    echo "$mode $1: the N key (keysym $n_keysym) moves on, 2 0 5 (the 2 key keysym $two_keysym)" \
        "jumps to II,5"
}

# Alt+V, then N in the Verse menu.
check_menu() { # LAYOUT
    start_at_ii_20 "$1"
    xdotool key alt+55
    expect menu Verse1 "$1: Alt and the V key"
    xdotool key 57
    expect menu none "$1: N in the Verse menu"
    expect at II,21 "$1: N in the Verse menu"
    echo "$mode $1: Alt+V opens the Verse menu, N in it chooses Next"
}

case "$mode" in
x11)
    start_openbox
    start_driver keys
    window=$(sed -n 's/^window: //p' "$work/out")
    for _ in $(seq 1 100); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
        sleep 0.1
    done
    [ "$(xdotool getwindowfocus)" = "$window" ] || fail "the window never got the keyboard focus"

    for layout in us de fr cz ru ua gr il ara; do
        setxkbmap "$layout" || fail "setxkbmap $layout"
        check_layout "$layout"
        check_menu "$layout"
    done

    # Two groups: Alt+Shift switches to the second. NOTE: xdotool puts the first group
    # back for each key it presses, so these keys go through quenmark_press_keys.
    setxkbmap -layout us,ru -option grp:alt_shift_toggle || fail "setxkbmap us,ru"
    start_at_ii_20 "us,ru"
    "$press" 57
    expect at II,21 "us,ru first group: the N key"
    [ "$(last_keysym)" = 6e ] || fail "us,ru first group: the N key gave keysym $(last_keysym)"
    "$press" 64+50
    # Alt and Shift went into the key buffer; empty it only once they are in.
    expect_last_key 50 "us,ru: Alt+Shift"
    start_at_ii_20 "us,ru second group"
    "$press" 57
    expect at II,21 "us,ru second group: the N key"
    [ "$(last_keysym)" = 6d4 ] ||
        fail "us,ru second group: the N key gave keysym $(last_keysym), not Cyrillic te"
    "$press" 11 19 14
    expect at II,5 "us,ru second group: 2, 0, 5"
    echo "x11 us,ru: switched to the second group while running, the N key (keysym 6d4)" \
        "moves on, 2 0 5 jumps to II,5"

    # The find dialog, opened with Ctrl+F in the second group: the N key types each
    # layout's own letter into it.
    "$press" 37+41
    expect find "" "us,ru second group: Ctrl+F"
    "$press" 57
    expect find "т" "us,ru second group: typing in the find dialog"
    "$press" 64+50 57
    expect find "тn" "us,ru back in the first group: typing in the find dialog"
    setxkbmap gr
    xdotool key 57
    expect find "тnν" "gr: typing in the find dialog"
    echo "x11 find dialog: the N key typed т, n and ν on ru, us and gr"
    stop_driver
    ;;
wayland)
    need weston
    export WAYLAND_DISPLAY=quenmark-keys QT_QPA_PLATFORM=wayland
    # NOTE: Qt 6.4's Wayland plugin leaves objects of libwayland-client allocated at exit
    # (as in wayland.sh); the sanitizer build would report that leak of Qt's, so these runs
    # do not look for leaks.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    for layout in us de fr cz ru ua gr il; do
        setxkbmap "$layout" || fail "setxkbmap $layout"
        # NOTE: weston's X11 backend builds its keymap from the names on the root window.
        "$press" --names "evdev,pc105,$layout,," || fail "cannot record the layout's names"
        weston --no-config --backend=x11-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" \
            --width=800 --height=600 --idle-time=0 >"$work/weston.log" 2>&1 &
        weston_pid=$!
        await_start weston "$weston_pid" "$work/weston.log" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
        # With no window manager, the X keyboard follows the pointer into weston's window.
        xdotool mousemove 400 300
        rm -f "$work/stdin" "$work/out"
        start_driver keys
        # NOTE: here the Verse menu opened by Alt+V is now and then closed again at once,
        # on every layout; why is not known yet. Menus are tested on X11.
        check_layout "$layout"
        stop_driver
        stop_pid "$weston_pid"
        weston_pid=""
        rm -f "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY.lock"
    done
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo PASS
