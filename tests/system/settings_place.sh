#!/bin/sh
# The real program decides where its settings live once, at start: moving and resizing the
# window asks neither the password nor the group database (which may sit behind a network
# directory) again.
# Usage: settings_place.sh PROGRAM
set -eu
program="$1"
. "$(dirname "$0")/lib.sh"
need strace xdotool

make_work
mkdir "$work/bin"
cp "$program" "$work/bin/quenmark"
ini="$work/bin/Quenmark.ini"
start_xvfb

# The databases' files as the program opens them, so far.
lookups() {
    grep -cE 'open(at)?\(.*"/etc/(passwd|group)"' "$work/trace" || true
}

# Waits up to 20 s for the settings file to hold the line $1.
wait_for_line() {
    for _ in $(seq 1 200); do
        grep -qx "$1" "$ini" 2>/dev/null && return 0
        kill -0 "$driver_pid" 2>/dev/null || fail "program stopped: $(cat "$work/err")"
        sleep 0.1
    done
    fail "the settings file never held \"$1\": $(cat "$ini" 2>/dev/null)"
}

printf '[Quenmark]\nLeft=10\nTop=10\nWidth=300\nHeight=200\n' >"$ini"
# NOTE: the sanitizer build's leak check cannot run under ptrace; this run does not look for
# leaks.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -qq -e trace=open,openat -o "$work/trace" "$work/bin/quenmark" >"$work/out" 2>"$work/err" &
driver_pid=$!
window=""
for _ in $(seq 1 200); do
    window=$(xdotool search --onlyvisible --name Orvane 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    kill -0 "$driver_pid" 2>/dev/null || fail "program stopped: $(cat "$work/err")"
    sleep 0.1
done
[ -n "$window" ] || fail "no window appeared: $(cat "$work/err")"
# Settled: the look as it came up is saved.
wait_for_line "Italic=0"
before=$(lookups)

for step in $(seq 1 21); do
    xdotool windowmove --sync "$window" $((20 + step)) 30
    xdotool windowsize --sync "$window" $((300 + step)) 200
done
# Every move has reached the program once the last one is saved.
wait_for_line "Left=41"
wait_for_line "Width=321"
after=$(lookups)
echo "database files opened: $before at start, $((after - before)) more over 21 moves and 21 resizes"
# The one quiet save of the last look asks again (as the save at exit does); a look-up at
# each move or resize would be 42 more.
[ $((after - before)) -lt 21 ] || fail "$((after - before)) look-ups while the window moved"

kill -s TERM "$(xdotool getwindowpid "$window")"
wait "$driver_pid" || fail "exit status $?: $(cat "$work/err")"
driver_pid=""
echo PASS
