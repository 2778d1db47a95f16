#!/bin/sh
# A copy of the program in a folder that everyone may write (sticky, as /tmp) uses nothing that
# others put beside it: its settings go to the user's configuration folder and a link planted
# in the settings file's place stays unfollowed, Qt looks for no plugins in that folder, a print
# module planted there is not loaded (the error box names it), and Qt reads no qt.conf there.
# The same holds in a folder whose name has a ':', and, for a copy that cannot tell its own
# folder (no /proc), in a folder of the user's own. Planted plugins are a platform theme that
# Qt would load and that leaves a mark when created. Root prepares the folders and runs the
# program as nobody; anyone else prepares them and runs it as themselves.
# Usage: trust.sh PROGRAM PRINT_MODULE MARK_THEME_PLUGIN
set -eu
program="$1"
module="$2"
mark_theme="$3"
. "$(dirname "$0")/lib.sh"

need xdotool openbox wmctrl qtpaths6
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

# Starts the copy $1 (as the user, or through the command that follows), waits for its window
# and ends it by signal; the mark must not appear and the exit is clean.
mkdir -m 1777 "$work/marks"
export QUENMARK_TEST_MARK="$work/marks/mark" QT_QPA_PLATFORMTHEME=quenmarkmark
run_copy() {
    copy="$1"
    shift
    # shellcheck disable=SC2086 # the command's words
    [ "$#" -gt 0 ] || set -- $as_user
    "$@" "$copy" >"$work/out" 2>"$work/err" &
    driver_pid=$!
    wait_for_window '^Orvane \[Tessarine\]$'
    kill -s TERM "$driver_pid"
    status=0
    wait "$driver_pid" || status=$?
    driver_pid=""
    [ "$status" -eq 0 ] || fail "$copy: exit status $status: $(tail -n 20 "$work/err")"
    [ ! -e "$QUENMARK_TEST_MARK" ] || fail "$copy: a planted plugin ran: $(cat "$QUENMARK_TEST_MARK")"
    if grep "checking directory path \"$(dirname "$copy")" "$work/err"; then
        fail "$copy: Qt looked for plugins beside the program"
    fi
}
# A plugin folder named by a qt.conf, and a theme beside the copy in $1, another user's.
plant() {
    mkdir -p "$1/platformthemes"
    cp "$mark_theme" "$1/platformthemes/"
    [ -z "$as_user" ] || chown -R 54321 "$1/platformthemes"
}
plant "$work/plugged"
# Files of root's (or the user's own), as the user could have written them: Qt reads neither.
for name in qt.conf qt6.conf; do
    printf '[Paths]\nPlugins=%s\n' "$work/plugged" >"$bin/$name"
done
# Qt's own plugins stay within reach, were it to read the files.
QT_PLUGIN_PATH=$(qtpaths6 --query QT_INSTALL_PLUGINS)
export QT_PLUGIN_PATH
run_copy "$bin/quenmark"
unset QT_PLUGIN_PATH
echo "a qt.conf and qt6.conf beside the program: not read"

colon="$work/co:lon"
mkdir -m 1777 "$colon"
cp "$program" "$colon/quenmark"
plant "$colon"
run_copy "$colon/quenmark"
echo "a theme beside a copy in $colon: not loaded"

# NOTE: a sanitized build's runtime needs /proc itself (its leak check fails the exit).
if grep -q __asan_init "$program"; then
    echo "a sanitized build: no run without /proc"
elif [ -n "$as_user" ] && unshare -m true 2>/dev/null; then
    # The user's own folder, where the settings would go, were the folder known.
    own="$work/own"
    mkdir "$own"
    cp "$program" "$own/quenmark"
    plant "$own"
    printf '[Paths]\nPlugins=%s\n' "$work/plugged" >"$own/qt6.conf"
    chown nobody "$own"
    rm -f "$settings"
    # Hides /proc in a mount namespace of its own; $0 is the inner shell's.
    run_copy "$own/quenmark" unshare -m sh -c "mount -t tmpfs none /proc && exec $as_user \"\$0\""
    [ ! -e "$own/Quenmark.ini" ] || fail "without /proc the settings went beside the program"
    grep -qx '\[Quenmark\]' "$settings" || fail "without /proc: no settings in $settings"
    echo "without /proc: no plugin, qt.conf nor settings beside the program"
fi
