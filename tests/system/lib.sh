# shellcheck shell=sh
# Shared by the system test scripts: a private work folder, a private CUPS
# scheduler and a private X server, each stopped by its process id on exit.
# Sourced with "set -eu" in effect.

work=""
cups_pid=""
xvfb_pid=""
weston_pid=""
wm_pid=""
driver_pid=""
bus_pids="" # the session bus and the accessibility bus's programs, last started first

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (see tools/debian-packages-test.txt)"
    done
}

stop_pid() {
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || return 0
    # Up to 5 s for a clean exit, then no more waiting.
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.5
    done
    kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

cleanup() {
    status=$?
    stop_pid "$driver_pid"
    for pid in $bus_pids; do
        stop_pid "$pid"
    done
    stop_pid "$wm_pid"
    stop_pid "$xvfb_pid"
    stop_pid "$weston_pid"
    stop_pid "$cups_pid"
    if [ "$status" -ne 0 ] && [ -n "$work" ] && [ -f "$work/cups/log/error_log" ]; then
        echo "--- scheduler log (last lines)" >&2
        tail -n 30 "$work/cups/log/error_log" >&2
    fi
    [ -n "$work" ] && rm -rf "$work"
    exit "$status"
}

# A fresh folder for this run, removed on exit along with everything started.
make_work() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/quenmark-system.XXXXXX")
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    mkdir -m 700 "$work/runtime"
    # The program under test: no session bus, its own runtime folder.
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    export XDG_RUNTIME_DIR="$work/runtime"
}

# Starts a CUPS scheduler that only this run knows: its files under $work/cups,
# listening on a local socket only; CUPS_SERVER points every client at it. Runs as any
# user. Besides the system's backends it has "keep" (keep-backend.sh): a queue with
# the device keep:DIR keeps each job's document, title and options in DIR.
start_cups() {
    need cupsd lpstat lpadmin
    dir="$work/cups"
    mkdir -p "$dir/run" "$dir/spool" "$dir/cache" "$dir/state" "$dir/log" "$dir/ppd" "$dir/tmp" \
        "$dir/bin/backend"
    for part in filter daemon cgi-bin monitor notifier; do
        ln -s "/usr/lib/cups/$part" "$dir/bin/$part"
    done
    for backend in /usr/lib/cups/backend/*; do
        ln -s "$backend" "$dir/bin/backend/"
    done
    # A copy: as root, the scheduler runs only backends that root owns.
    cp "$(dirname "$0")/keep-backend.sh" "$dir/bin/backend/keep"
    chmod 755 "$dir/bin" "$dir/bin/backend" "$dir/bin/backend/keep"
    # Filters run as the unprivileged "lp" user and need to reach the spool files.
    chmod 755 "$work" "$dir"
    chmod 1777 "$dir/tmp"
    chmod 710 "$dir/spool"
    chgrp lp "$dir/spool" 2>/dev/null || true
    cat >"$dir/cupsd.conf" <<EOF
Listen $dir/run/cups.sock
Browsing No
WebInterface No
LogLevel info
# Nobody else can reach the socket; no authentication is needed on it.
DefaultAuthType None
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
ServerBin $dir/bin
RequestRoot $dir/spool
TempDir $dir/tmp
StateDir $dir/state
CacheDir $dir/cache
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
EOF
    cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/stdout" 2>&1 &
    cups_pid=$!
    export CUPS_SERVER="$dir/run/cups.sock"
    await_start cupsd "$cups_pid" "$dir/log/stdout" cups_running
}

cups_running() {
    lpstat -r 2>/dev/null | grep -q "is running"
}

# Waits up to ten seconds for the command after the first three arguments to succeed while
# the process NAME (PID, logging to LOG) lives; fails with its log when it stops.
await_start() { # NAME PID LOG COMMAND...
    _await_name=$1 _await_pid=$2 _await_log=$3
    shift 3
    for _ in $(seq 1 100); do
        "$@" && return 0
        kill -0 "$_await_pid" 2>/dev/null || fail "$_await_name stopped: $(cat "$_await_log")"
        sleep 0.1
    done
    fail "$_await_name did not start"
}

# Starts an X server on a display number that it chooses itself, so parallel
# runs never meet; DISPLAY points at it.
start_xvfb() {
    need Xvfb
    : >"$work/display"
    # NOTE: without -noreset the server resets when its last client leaves, and a layout
    # set with setxkbmap goes with it.
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    await_start Xvfb "$xvfb_pid" "$work/xvfb.log" test -s "$work/display"
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
    export QT_QPA_PLATFORM=xcb
}

# Starts openbox on the X display: as on a desktop, the window gets the focus back
# when a menu or a dialog closes. Call after start_xvfb.
start_openbox() {
    start_window_manager openbox
}

# Starts the window manager NAME (openbox or metacity) on the X display and waits until it
# manages windows. Call after start_xvfb.
start_window_manager() { # NAME
    need "$1" wmctrl
    case "$1" in
    openbox) openbox --sm-disable >"$work/$1.log" 2>&1 & ;;
    metacity) metacity --replace >"$work/$1.log" 2>&1 & ;;
    *) fail "no way to start the window manager $1" ;;
    esac
    wm_pid=$!
    await_start "$1" "$wm_pid" "$work/$1.log" wm_running
}

wm_running() {
    wmctrl -m >/dev/null 2>&1
}

# A copy of PROGRAM of its own in $work/bin, so that its settings file, $ini, lands beside it.
copy_program() { # PROGRAM
    mkdir "$work/bin"
    cp "$1" "$work/bin/quenmark"
    ini="$work/bin/Quenmark.ini"
}

# A value of the settings file $ini.
ini_value() { # KEY
    sed -n "s/^$1=//p" "$ini"
}

# The id of the program's main window as the window manager lists it; empty while there is none.
main_window() {
    wmctrl -l | awk '/Orvane \[Tessarine\]/ { print $1; exit }'
}

# Waits up to ten seconds for the program started as $driver_pid to end after WHAT; fails
# unless it ends with status 0.
await_exit() { # WHAT
    for _ in $(seq 1 100); do
        kill -0 "$driver_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$driver_pid" 2>/dev/null && fail "still running 10 s after $1"
    exit_status=0
    wait "$driver_pid" || exit_status=$?
    driver_pid=""
    [ "$exit_status" -eq 0 ] || fail "exit status $exit_status after $1: $(cat "$work/err")"
}

# Starts a headless Wayland compositor on a socket of its own in $XDG_RUNTIME_DIR
# and exports WAYLAND_DISPLAY. It has no keyboard.
start_weston() {
    need weston
    weston --backend=headless-backend.so --socket=quenmark-wayland --idle-time=0 \
        >"$work/weston.log" 2>&1 &
    weston_pid=$!
    await_start weston "$weston_pid" "$work/weston.log" test -S "$XDG_RUNTIME_DIR/quenmark-wayland"
    export WAYLAND_DISPLAY=quenmark-wayland
}

# Starts "$driver MODE $work" and waits for its "ready"; it runs on until
# stop_driver closes its standard input.
start_driver() {
    mkfifo "$work/stdin"
    # shellcheck disable=SC2154 # the sourcing script names its driver
    "$driver" "$1" "$work" <"$work/stdin" >"$work/out" 2>"$work/err" &
    driver_pid=$!
    exec 8>"$work/stdin"
    for _ in $(seq 1 300); do
        grep -qx ready "$work/out" && return 0
        kill -0 "$driver_pid" 2>/dev/null || fail "driver stopped: $(cat "$work/out" "$work/err")"
        sleep 0.1
    done
    fail "driver not ready"
}

stop_driver() {
    exec 8>&-
    wait "$driver_pid" || fail "driver failed: $(cat "$work/err")"
    driver_pid=""
}

# Starts a session bus of this run's own and exports its address.
start_session_bus() {
    need dbus-daemon dbus-send
    : >"$work/session-bus"
    dbus-daemon --session --nofork --print-address=3 3>"$work/session-bus" \
        >"$work/dbus.log" 2>&1 &
    bus_pids="$! $bus_pids"
    for _ in $(seq 1 100); do
        [ -s "$work/session-bus" ] && break
        sleep 0.1
    done
    [ -s "$work/session-bus" ] || fail "no session bus: $(cat "$work/dbus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/session-bus")
    export DBUS_SESSION_BUS_ADDRESS
}

# Starts a session bus of this run's own with the accessibility bus beside it, as
# a desktop session does, and exports its address; Qt programs started afterwards
# with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 talk to assistive technology on it.
# Call after start_xvfb: the bus's address is also put on the X display.
start_atspi() {
    launcher=/usr/libexec/at-spi-bus-launcher
    registry=/usr/libexec/at-spi2-registryd
    for tool in "$launcher" "$registry"; do
        [ -x "$tool" ] || fail "$tool is missing (at-spi2-core, see tools/debian-packages-test.txt)"
    done
    start_session_bus

    "$launcher" --launch-immediately >"$work/at-spi-bus.log" 2>&1 &
    bus_pids="$! $bus_pids"
    a11y=""
    for _ in $(seq 1 100); do
        a11y=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') || true
        [ -n "$a11y" ] && break
        sleep 0.1
    done
    [ -n "$a11y" ] || fail "no accessibility bus: $(cat "$work/at-spi-bus.log")"

    "$registry" >"$work/registryd.log" 2>&1 &
    bus_pids="$! $bus_pids"
    for _ in $(seq 1 100); do
        dbus-send --bus="$a11y" --print-reply=literal --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.atspi.Registry 2>/dev/null |
            grep -q true && return 0
        sleep 0.1
    done
    fail "the accessibility registry did not start: $(cat "$work/registryd.log")"
}
