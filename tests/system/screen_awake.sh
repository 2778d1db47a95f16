#!/bin/sh
# The real program in flash mode under openbox asks the desktop to keep the screen awake:
#   screen_awake.sh PROGRAM MOCKS desktop APP_ID a mock ScreenSaver service on a session bus of this
#                                          run's own logs Inhibit when F starts flash mode and
#                                          UnInhibit with the same cookie when Page Up stops it
#                                          and when the window closes; a killed program's
#                                          connection leaves the bus, so the service drops it
#   screen_awake.sh PROGRAM MOCKS bare APP_ID no session bus: flash mode advances as before and
#                                          nothing but the window is shown
set -eu
program="$1"
mocks="$2"
mode="$3"
app_id="$4"
. "$(dirname "$0")/lib.sh"
need xdotool xwd

make_work
start_xvfb
start_openbox

start_program() {
    "$program" >"$work/out" 2>"$work/err" &
    driver_pid=$!
    for _ in $(seq 1 100); do
        window=$(xdotool search --onlyvisible --name Orvane 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && return 0
        kill -0 "$driver_pid" 2>/dev/null || fail "program stopped: $(cat "$work/err")"
        sleep 0.1
    done
    fail "no window appeared: $(cat "$work/err")"
}

# F, and the speed ($1) typed over the prompt's 31.
start_flash() {
    xdotool windowactivate --sync "$window" windowfocus --sync "$window"
    xdotool key f
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --name "Flash interval" >/dev/null 2>&1 && break
        sleep 0.1
    done
    xdotool search --onlyvisible --name "Flash interval" >/dev/null 2>&1 || fail "no flash prompt"
    xdotool type "$1"
    xdotool key Return
}

# Waits up to 10 s for the mock's log to end with the line $1 (times left out).
await_call() {
    for _ in $(seq 1 100); do
        [ "$(calls | tail -n 1)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the last call is not \"$1\": $(calls)"
}

calls() {
    cut -d ' ' -f 2- "$work/calls.log"
}

# Waits up to 20 s for the program to end.
await_end() {
    for _ in $(seq 1 200); do
        kill -0 "$driver_pid" 2>/dev/null || {
            wait "$driver_pid" || true
            driver_pid=""
            return 0
        }
        sleep 0.1
    done
    fail "program still running 20 s after $1"
}

mock_serving() {
    dbus-send --session --print-reply --dest=org.freedesktop.ScreenSaver /org/freedesktop/ScreenSaver \
        org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1
}

inhibit="Inhibit \"$app_id\" \"Reading in flash mode\""

case "$mode" in
desktop)
    start_session_bus
    # NOTE: Debian's python3 has python3-dbusmock; a python3 earlier on PATH may not.
    /usr/bin/python3 -m dbusmock --session --template "$mocks/screensaver.py" \
        --logfile "$work/calls.log" >"$work/mock.log" 2>&1 &
    bus_pids="$! $bus_pids"
    await_start dbusmock "${bus_pids%% *}" "$work/mock.log" mock_serving

    start_program
    start_flash 31
    await_call "cookie 7001"
    xdotool key space # leaves flash mode on
    xdotool key Prior
    await_call "UnInhibit 7001"
    echo "Page Up: $(calls | tr '\n' ';')"

    start_flash 31
    await_call "cookie 7002"
    wmctrl -i -c "$window"
    await_end "the close request"
    await_call "UnInhibit 7002"
    echo "window closed: $(calls | tail -n 3 | tr '\n' ';')"
    if [ "$(calls | grep -c '^Inhibit')" -ne 2 ] || [ "$(calls | grep -cx "$inhibit")" -ne 2 ]; then
        fail "unexpected calls: $(calls)"
    fi

    start_program
    start_flash 31
    await_call "cookie 7003"
    # The program's own connection to the bus: the unique name that owns its process id.
    client=""
    for name in $(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.ListNames); do
        case "$name" in :*) ;; *) continue ;; esac
        pid=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
            awk '{ print $2 }') || true
        [ "$pid" = "$driver_pid" ] && client=$name
    done
    [ -n "$client" ] || fail "the program has no connection to the bus"
    kill -9 "$driver_pid"
    await_end "SIGKILL"
    has_owner=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner "string:$client")
    case "$has_owner" in
    *false*) ;;
    *) fail "the killed program's connection $client is still on the bus" ;;
    esac
    echo "killed: its connection $client left the bus, which tells the services"
    ;;
bare)
    [ "$DBUS_SESSION_BUS_ADDRESS" = disabled: ] || fail "the bare run has a session bus"
    start_program
    start_flash 1
    xwd -silent -id "$window" >"$work/first.xwd"
    changed=""
    for _ in $(seq 1 50); do
        sleep 0.2
        xwd -silent -id "$window" >"$work/next.xwd"
        cmp -s "$work/first.xwd" "$work/next.xwd" || {
            changed=yes
            break
        }
    done
    [ -n "$changed" ] || fail "flash mode did not advance"
    windows=$(wmctrl -l | wc -l)
    [ "$windows" -eq 1 ] || fail "more than the window is shown: $(wmctrl -l)"
    [ -s "$work/err" ] && echo "program's standard error: $(cat "$work/err")"
    wmctrl -i -c "$window"
    await_end "the close request"
    echo "no session bus: flash mode advanced, only the window shown"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
