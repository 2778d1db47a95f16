#!/bin/sh
# A copy of the program in a folder that everyone may write (sticky, as /tmp) uses nothing that
# others put beside it: its settings go to the user's configuration folder and a link planted
# in the settings file's place stays unfollowed, Qt looks for no plugins in that folder, a print
# module planted there is not loaded (the error box names it), and a qt.conf that others could
# have written stops it before Qt reads it. Root prepares the folder and runs the program as
# nobody; anyone else prepares it and runs it as themselves.
# Usage: trust.sh PROGRAM PRINT_MODULE
set -eu
program="$1"
module="$2"
. "$(dirname "$0")/lib.sh"

need xdotool openbox wmctrl
make_work
chmod 755 "$work"
bin="$work/bin"
home="$work/home"
victim="$work/victim.ini"
mkdir -m 1777 "$bin"
mkdir "$home" "$bin/platforms" "$bin/styles" "$bin/imageformats"
cp "$program" "$bin/quenmark"
# Under the name the program looks for.
planted="$bin/$(basename "$module")"
cp "$module" "$planted"
printf '[Other]\nKeep=1\n' >"$victim"
ln -s "$victim" "$bin/Quenmark.ini"
if [ "$(id -u)" -eq 0 ]; then
    as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"
    chown nobody "$home" "$victim"
    chown -h 54321 "$bin/Quenmark.ini" # another user's link
    chown 54321 "$planted"               # another user's module
    echo "running as nobody"
else
    as_user=""
    chmod 666 "$planted" # a module others could have changed
    echo "running as $(id -un)"
fi

start_xvfb
openbox >"$work/openbox.log" 2>&1 &
bus_pids="$!" # stopped with the rest
# A window mapped while the manager takes over the screen may stay unmapped.
wm_running() { wmctrl -m >/dev/null 2>&1; }
await_start openbox "$bus_pids" "$work/openbox.log" wm_running
export HOME="$home" QT_DEBUG_PLUGINS=1 CUPS_SERVER=/nonexistent/quenmark-trust/cups.sock
unset XDG_CONFIG_HOME

# Waits up to 30 s (a loaded machine starts it slowly) for a window whose name matches $1 on
# this run's own display, where every window is the program's; its id in $window.
wait_for_window() {
    window=""
    for _ in $(seq 1 300); do
        window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && return 0
        kill -0 "$driver_pid" 2>/dev/null || fail "the program stopped: $(tail -n 20 "$work/err")"
        sleep 0.1
    done
    fail "no window \"$1\"; the windows: $(xdotool search --name . 2>/dev/null |
        while read -r id; do xdotool getwindowname "$id"; done | tr '\n' '|'); its errors: $(grep -v -e '^qt\.' -e '^ ' -e 'QFactoryLoader' "$work/err" | tail -n 5)"
}

$as_user "$bin/quenmark" >"$work/out" 2>"$work/err" &
driver_pid=$!
wait_for_window '^Orvane \[Tessarine\]$'
main_window=$window
sleep 0.5
xdotool windowactivate --sync "$main_window" 2>/dev/null || xdotool windowfocus --sync "$main_window"
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key --clearmodifiers p
wait_for_window '^quenmark$' # the error box
sleep 0.3
grep -qF "$planted" "/proc/$driver_pid/maps" && fail "the planted print module was loaded"
xdotool key --clearmodifiers Return
sleep 0.3
kill -s TERM "$driver_pid"
status=0
wait "$driver_pid" || status=$?
driver_pid=""
[ "$status" -eq 0 ] || fail "exit status $status: $(tail -n 20 "$work/err")"

grep -q "checking directory path \"/.*/platforms\"" "$work/err" || fail "no plugin search seen: $(head "$work/err")"
if grep "checking directory path \"$bin" "$work/err"; then
    fail "Qt looked for plugins beside the program"
fi
echo "Qt searched only: $(sed -n 's/.*checking directory path "\(.*\)\/[a-z]*".*/\1/p' "$work/err" | sort -u | tr '\n' ' ')"
[ "$(cat "$victim")" = "$(printf '[Other]\nKeep=1')" ] || fail "the link's target changed: $(cat "$victim")"
[ "$(readlink "$bin/Quenmark.ini")" = "$victim" ] || fail "the planted link changed"
settings="$home/.config/quenmark/Quenmark.ini"
grep -qx '\[Quenmark\]' "$settings" || fail "no settings in $settings"
echo "settings saved in $settings; the planted link and its target untouched"

printf '[Paths]\nPrefix=%s\nPlugins=%s\n' "$work" "$work" >"$bin/qt.conf"
chmod 666 "$bin/qt.conf"
status=0
$as_user "$bin/quenmark" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "with a qt.conf others may write: exit status $status"
grep -qx "Quenmark does not start: $bin/qt.conf may have been put there by another user." "$work/err" ||
    fail "no reason given: $(cat "$work/err")"
echo "a qt.conf others may write: $(cat "$work/err")"
