#!/bin/sh
# A screen reader hears each new verse: the program on a private X server and
# accessibility bus; a listener presses N, then F (flash mode at a quick speed),
# and hears the shown verse from the focused object after N and after a tick.
set -eu
driver="$1"
. "$(dirname "$0")/lib.sh"

need xdotool
/usr/bin/python3 -c "import pyatspi" 2>/dev/null ||
    fail "Debian's /usr/bin/python3 has no pyatspi (python3-pyatspi, see tools/debian-packages-test.txt)"
make_work
start_xvfb
start_atspi

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_driver listen
field() { sed -n "s/^$1: //p" "$work/out"; }

status=0
timeout 90 /usr/bin/python3 "$(dirname "$0")/atspi_listen.py" "$(field window)" \
    n "$(field next)" f "$(field tick)" || status=$?
stop_driver
[ "$status" -eq 0 ] || fail "the listener did not hear each new verse (status $status)"
