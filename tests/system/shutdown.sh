#!/bin/sh
# The real program ended by a signal or by losing its X server keeps its settings:
#   shutdown.sh PROGRAM signals   SIGTERM, SIGINT and SIGHUP each save, as the close box does
#   shutdown.sh PROGRAM error     a save that fails on SIGTERM reports on stderr, never waits
#   shutdown.sh PROGRAM display   the X server goes away under the program
#   shutdown.sh PROGRAM compositor the Wayland compositor goes away under the program, which
#                                 then ends without running any code of its own
#   shutdown.sh PROGRAM modal     SIGTERM while a modal dialog is open closes and saves too
#   shutdown.sh PROGRAM twice     a second signal while the first is handled ends it at once
#   shutdown.sh PROGRAM ignored   a signal ignored at start (nohup) stays ignored
#   shutdown.sh PROGRAM storm     signals keep coming while the window closes: the program ends
#                                 at once or saves, its settings file is the old or the new one
set -eu
program="$1"
mode="$2"
. "$(dirname "$0")/lib.sh"

make_work
copy_program "$program"

# Starts the program; "$1" (optional) names a signal to start it with ignored.
start_program() {
    # sh starts background jobs with SIGINT ignored, and the program keeps an ignored signal
    # ignored (as nohup wants); perl gives it back its default first.
    perl -e '$SIG{INT} = "DEFAULT"; $SIG{$ARGV[0]} = "IGNORE" if $ARGV[0]; shift; exec @ARGV' \
        "${1:-}" "$work/bin/quenmark" >"$work/out" 2>"$work/err" &
    driver_pid=$!
}

# The bit of signal number $2 in the mask line $1 (SigIgn, SigCgt) of the program's status.
signal_bit() {
    mask=$(awk -v line="$1:" '$1 == line { print $2 }' "/proc/$driver_pid/status")
    [ $((0x$mask >> ($2 - 1) & 1)) -eq 1 ]
}

# Waits up to 10 s for a visible window named $1.
wait_for_window() {
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
        kill -0 "$driver_pid" 2>/dev/null || fail "program stopped: $(cat "$work/err")"
        sleep 0.1
    done
    fail "no window \"$1\" appeared: $(cat "$work/err")"
}

# Until the program has its signal handlers (SigCgt holds SIGTERM, bit 15).
wait_for_handlers() {
    for _ in $(seq 1 300); do
        caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$driver_pid/status" 2>/dev/null || true)
        [ -n "$caught" ] && [ $((0x$caught & 0x4000)) -ne 0 ] && return 0
        kill -0 "$driver_pid" 2>/dev/null || fail "program stopped: $(cat "$work/err")"
        sleep 0.1
    done
    fail "program did not start"
}

# Waits up to 20 s for the program to end; its exit status in $status.
wait_for_end() {
    for _ in $(seq 1 200); do
        if ! kill -0 "$driver_pid" 2>/dev/null || grep -q zombie "/proc/$driver_pid/status" 2>/dev/null; then
            status=0
            wait "$driver_pid" || status=$?
            driver_pid=""
            return 0
        fi
        sleep 0.1
    done
    fail "program still running 20 s after $1"
}

expect_saved() {
    [ -f "$ini" ] || fail "$1: no settings file"
    for line in Color=12345 "Tool Bar=0" "Font Name=Courier" "Stay on Top=0" Italic=0; do
        grep -qx "$line" "$ini" || fail "$1: no \"$line\" in: $(cat "$ini")"
    done
    [ "$(grep -c = "$ini")" -eq 13 ] || fail "$1: not all 13 keys in: $(cat "$ini")"
}

seed_settings() {
    printf '[Quenmark]\nColor=12345\nTool Bar=0\nFont Name=Courier\nStay on Top=0\n' >"$ini"
}

export QT_QPA_PLATFORM=offscreen
case "$mode" in
signals)
    for signal in TERM INT HUP; do
        seed_settings
        start_program
        wait_for_handlers
        kill -s "$signal" "$driver_pid"
        wait_for_end "SIG$signal"
        [ "$status" -eq 0 ] || fail "SIG$signal: exit status $status: $(cat "$work/err")"
        expect_saved "SIG$signal"
        echo "SIG$signal: closed and saved"
    done
    ;;
storm)
    # The storm starts later each round, to meet the close, the save and the teardown.
    for delay in 0 0.02 0.05 0.1 0.2 0.3 0.5; do
        seed_settings
        seeded=$(cat "$ini")
        start_program
        wait_for_handlers
        kill -s TERM "$driver_pid"
        sleep "$delay"
        # A zombie takes signals too: the storm ends when the program has.
        while kill -s HUP "$driver_pid" 2>/dev/null && kill -s INT "$driver_pid" 2>/dev/null &&
            ! grep -q zombie "/proc/$driver_pid/status" 2>/dev/null; do :; done
        wait_for_end "a storm after ${delay} s"
        case "$status" in
        0 | 129 | 130 | 143) ;; # saved and ended, or ended at once by the second signal
        *) fail "storm after ${delay} s: exit status $status: $(cat "$work/err")" ;;
        esac
        if [ "$(cat "$ini")" = "$seeded" ]; then
            echo "storm after ${delay} s: ended before saving (status $status)"
        else
            expect_saved "storm after ${delay} s"
            echo "storm after ${delay} s: saved (status $status)"
        fi
    done
    ;;
error)
    rm -f "$ini"
    mkdir "$ini" # the save cannot replace a folder
    start_program
    wait_for_handlers
    kill -s TERM "$driver_pid"
    wait_for_end "SIGTERM with a failing save"
    grep -q "^Unable to write to $ini\.\$" "$work/err" || fail "no error on stderr: $(cat "$work/err")"
    echo "failed save reported on stderr: $(grep Unable "$work/err")"
    ;;
display)
    need xdotool
    start_xvfb
    seed_settings
    start_program
    wait_for_handlers
    wait_for_window Orvane
    stop_pid "$xvfb_pid"
    xvfb_pid=""
    wait_for_end "the X server ended"
    # NOTE: Qt ends a program whose display went away with exit(1).
    [ "$status" -eq 1 ] || fail "display lost: exit status $status: $(cat "$work/err")"
    expect_saved "display lost"
    echo "display lost: settings saved, exit status $status"
    ;;
compositor)
    start_weston
    seed_settings
    # NOTE: leaks of Qt's Wayland plugin without a seat, as in wayland.sh.
    QT_QPA_PLATFORM=wayland ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        start_program
    wait_for_handlers
    # The program saves a moment after its look last changed; the compositor goes only then.
    for _ in $(seq 1 200); do
        [ "$(grep -c = "$ini")" -eq 13 ] && break
        sleep 0.1
    done
    stop_pid "$weston_pid"
    weston_pid=""
    wait_for_end "the compositor ended"
    grep -q "Wayland connection broke" "$work/err" ||
        fail "the program did not lose its compositor: status $status: $(cat "$work/err")"
    expect_saved "compositor lost"
    echo "compositor lost: settings saved before it went, exit status $status"
    ;;
modal)
    need xdotool openbox wmctrl
    start_xvfb
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    bus_pids="$!" # stopped with the rest on exit
    # Up before the program maps its window: one taken over while mapping may stay hidden.
    await_start openbox "$bus_pids" "$work/openbox.log" wmctrl -m
    seed_settings
    start_program
    wait_for_handlers
    wait_for_window Orvane
    xdotool search --onlyvisible --name Orvane windowactivate --sync windowfocus --sync
    xdotool key f # the flash interval's prompt, a modal dialog
    wait_for_window "Flash interval"
    kill -s TERM "$driver_pid"
    wait_for_end "SIGTERM with a modal dialog open"
    [ "$status" -eq 0 ] || fail "SIGTERM under a dialog: exit status $status: $(cat "$work/err")"
    expect_saved "SIGTERM under a dialog"
    echo "SIGTERM with a modal dialog open: closed and saved"
    ;;
twice)
    seed_settings
    start_program
    wait_for_handlers
    # Stopped, the program takes both at once when it goes on: the first starts the close,
    # the second finds it started.
    kill -s STOP "$driver_pid"
    kill -s INT "$driver_pid"
    kill -s TERM "$driver_pid"
    kill -s CONT "$driver_pid"
    wait_for_end "two signals"
    case "$status" in
    130 | 143) ;;
    *) fail "two signals: exit status $status, expected 130 or 143: $(cat "$work/err")" ;;
    esac
    grep -q "Italic=" "$ini" && fail "two signals: the settings were still saved: $(cat "$ini")"
    echo "two signals: ended at once with exit status $status"
    ;;
ignored)
    seed_settings
    start_program HUP
    wait_for_handlers
    signal_bit SigIgn 1 || fail "SIGHUP ignored at start is no longer ignored"
    signal_bit SigCgt 1 && fail "SIGHUP ignored at start is caught"
    signal_bit SigCgt 2 || fail "SIGINT is not caught"
    kill -s HUP "$driver_pid"
    kill -s TERM "$driver_pid"
    wait_for_end "SIGHUP then SIGTERM"
    [ "$status" -eq 0 ] || fail "SIGHUP then SIGTERM: exit status $status: $(cat "$work/err")"
    expect_saved "SIGHUP then SIGTERM"
    echo "SIGHUP ignored at start stayed ignored; SIGTERM closed and saved"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
