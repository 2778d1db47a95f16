#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the desktop files there, makes the prefix
# read-only and starts the installed program under Xvfb with a window manager, in the folder
# its desktop entry names; saves the book from there with a plain name, prints (the installed
# print module loads only then, from the prefix; with no spooler the error box answers),
# closes the program as a user would (Alt+F4) and checks that the book landed in the user's
# documents folder, that the settings landed in the user's configuration folder, and that
# nothing else was written.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail

build="$(cd "$1" && pwd)"
app_id="$(sed -n 's/^QUENMARK_APP_ID:INTERNAL=//p' "$build/CMakeCache.txt")"
readme="$(sed -n 's/^QUENMARK_README:INTERNAL=//p' "$build/CMakeCache.txt")"
work="$(mktemp -d /tmp/quenmark-install.XXXXXX)"
prefix="$work/prefix"
home="$work/home"
pids=()

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "== install into $prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/quenmark share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app_id.svg share/quenmark/$readme \
    share/man/man1/quenmark.1.gz share/doc/quenmark/copyright share/doc/quenmark/changelog.gz; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/quenmark" ] || fail "bin/quenmark is not executable"
print_module="$(find "$prefix/lib" -path '*/quenmark/libquenmark-print.so' 2>/dev/null)"
[ -n "$print_module" ] || fail "not installed: the print module (lib/.../quenmark/libquenmark-print.so)"
# Qt's print support is the module's alone: loading it at start costs every start-up.
readelf -d "$prefix/bin/quenmark" | grep -q 'NEEDED.*libQt6PrintSupport' &&
    fail "bin/quenmark links libQt6PrintSupport"
readelf -d "$print_module" | grep -q 'NEEDED.*libQt6PrintSupport' ||
    fail "the print module does not link libQt6PrintSupport"

echo "== validate the installed desktop entry and metainfo"
report="$(desktop-file-validate "$prefix/share/applications/$app_id.desktop" 2>&1)" || true
[ -z "$report" ] || fail "desktop-file-validate: $report"
appstreamcli validate --no-net --strict "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli validate"
readme_dir="$(sed -n 's/^Path=//p' "$prefix/share/applications/$app_id.desktop")"
[ "$readme_dir" = "$prefix/share/quenmark" ] || fail "desktop entry Path=$readme_dir"
grep -qx "Exec=quenmark" "$prefix/share/applications/$app_id.desktop" || fail "Exec line"

# Waits until a window with exactly this caption shows and activates it.
wait_for_window() {
    local found=""
    for _ in $(seq 1 100); do
        found="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)" || true
        [ -n "$found" ] && break
        sleep 0.1
    done
    if [ -z "$found" ]; then
        echo "FAIL: no window \"$1\" appeared" >&2
        return 1
    fi
    sleep 0.3
    xdotool windowactivate --sync "$found" 2>/dev/null || xdotool windowfocus --sync "$found"
}

# The program's steps, run in whatever confinement makes the prefix read-only.
run_program() {
    set -euo pipefail
    if touch "$prefix/bin/probe" 2>/dev/null; then
        echo "FAIL: the prefix is still writable" >&2
        return 1
    fi
    export HOME="$home" DISPLAY="$display"
    unset XDG_CONFIG_HOME
    export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent QT_QPA_PLATFORM=xcb
    # No spooler, so that printing ends in the error box on any machine.
    export CUPS_SERVER=/nonexistent/quenmark-install-test/cups.sock
    cd "$readme_dir"
    "$prefix/bin/quenmark" >"$home/stdout.txt" 2>"$home/stderr.txt" &
    local program=$!
    local window=""
    for _ in $(seq 1 200); do
        window="$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | head -1)" || true
        [ -n "$window" ] && break
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "FAIL: no window appeared" >&2
        cat "$home/stderr.txt" >&2
        kill "$program" 2>/dev/null || true
        return 1
    fi
    echo "window $window shown; pressing N, saving as \"book\", printing, then Alt+F4"
    sleep 1
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers n
    sleep 0.3
    xdotool key --clearmodifiers ctrl+s
    # The start folder is read-only: a plain name must land where a save can succeed.
    wait_for_window "Save As" || return 1
    xdotool type --delay 50 book
    xdotool key --clearmodifiers Return
    wait_for_window quenmark || return 1 # the "File saved as" box, captioned with the title
    xdotool key --clearmodifiers Return
    sleep 0.3
    if grep -qF -e "$print_module" -e libQt6PrintSupport "/proc/$program/maps"; then
        echo "FAIL: printing was loaded before the first print" >&2
        return 1
    fi
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    # File > Print: the command has no shortcut.
    xdotool key --clearmodifiers alt+f
    sleep 0.3
    xdotool key --clearmodifiers p
    wait_for_window quenmark || { cat "$home/stderr.txt" >&2; return 1; } # no default printer
    if ! grep -qF "$print_module" "/proc/$program/maps"; then
        echo "FAIL: printing did not load the installed module $print_module" >&2
        return 1
    fi
    echo "printing loaded $print_module"
    xdotool key --clearmodifiers Return
    sleep 0.3
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers alt+F4
    local status=0
    for _ in $(seq 1 100); do
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$program" 2>/dev/null; then
        echo "FAIL: the program did not close" >&2
        kill "$program"
        return 1
    fi
    wait "$program" || status=$?
    [ "$status" -eq 0 ] || { echo "FAIL: exit status $status" >&2; cat "$home/stderr.txt" >&2; return 1; }
}

echo "== start Xvfb and openbox"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(cat "$work/display")"
[ "$display" != ":" ] || fail "Xvfb did not start"
DISPLAY="$display" openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

mkdir -p "$home/Documents"
export -f run_program wait_for_window
export prefix home display readme_dir print_module
if [ "$(id -u)" -ne 0 ]; then
    echo "== run as $(id -un) with the prefix made read-only (chmod)"
    chmod -R a-w "$prefix"
    bash -c run_program || fail "program run"
elif unshare -m --propagation private true 2>/dev/null; then
    echo "== run with the prefix bind-mounted read-only in a private mount namespace"
    # The inner shell expands the exported prefix itself.
    # shellcheck disable=SC2016
    unshare -m --propagation private bash -c \
        'mount --bind "$prefix" "$prefix" && mount -o remount,bind,ro "$prefix" && run_program' ||
        fail "program run"
else
    echo "== run as nobody; the prefix belongs to root and is not writable by others"
    chmod -R go-w "$prefix"
    chmod 755 "$work"
    chown -R nobody "$home"
    setpriv --reuid=nobody --regid=nogroup --clear-groups bash -c run_program || fail "program run"
fi

book="$home/Documents/book.txt"
[ -f "$book" ] || fail "the book was not saved as $book; the home holds: $(find "$home" -type f)"
head -c 5 "$book" | grep -qF '{\rtf' || fail "$book is not Rich Text"
# Qt's dialogs keep their history in a file of their own unless told not to.
[ ! -e "$home/.config/QtProject.conf" ] || fail "the save dialog wrote $home/.config/QtProject.conf"
echo "book saved as $book"

settings="$home/.config/quenmark/Quenmark.ini"
[ -f "$settings" ] || fail "no settings file at $settings"
grep -q '^\[Quenmark\]' "$settings" || fail "settings file without its section"
[ ! -e "$prefix/bin/Quenmark.ini" ] || fail "settings written beside the executable"
echo "settings saved in $settings:"
sed 's/^/    /' "$settings"
echo "PASS"
