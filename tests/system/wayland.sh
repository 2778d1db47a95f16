#!/bin/sh
# The real program started in a Wayland session without a platform chosen: with
# Wayland alone it runs there and writes back the window place it read, since a
# Wayland client learns none; with an X display beside it, it runs on X11.
# Usage: wayland.sh DRIVER SCRIPTED_RUN (the program's own main with a fixed
# series of commands that ends with Exit; the driver is not used here).
set -eu
program="$2"
. "$(dirname "$0")/lib.sh"

make_work
start_weston

# Runs the program from a folder of its own, so that its settings file lands there;
# prints the platform it ran on.
run() {
    rm -rf "$work/app"
    mkdir "$work/app"
    cp "$program" "$work/app/quenmark"
    printf '[Quenmark]\nTop=123\nLeft=45\nWidth=400\nHeight=300\n' >"$work/app/Quenmark.ini"
    # NOTE: Qt 6.4's Wayland plugin keeps the copied data and protocol objects for good when
    # the compositor has no seat, as headless weston has none; the sanitizer build would
    # report that leak of Qt's at exit, so this one run does not look for leaks.
    (cd "$work/app" && HOME="$work" XDG_SESSION_TYPE=wayland \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 60 ./quenmark \
        >"$work/commands" 2>"$work/err") || fail "exit status $?: $(cat "$work/err")"
    tail -n 1 "$work/commands" | grep -qx Exit1 || fail "the commands did not run: $(cat "$work/err")"
    sed -n 's/^platform //p' "$work/err"
}

unset DISPLAY QT_QPA_PLATFORM
platform=$(run)
echo "Wayland alone: ran on $platform"
[ "$platform" = wayland ] || fail "ran on \"$platform\" with Wayland alone"
for key in Top=123 Left=45; do
    grep -qx "$key" "$work/app/Quenmark.ini" ||
        fail "$key not written back: $(cat "$work/app/Quenmark.ini")"
done

start_xvfb
unset QT_QPA_PLATFORM # set by start_xvfb: here the program chooses
platform=$(run)
echo "Wayland beside an X display: ran on $platform"
[ "$platform" = xcb ] || fail "ran on \"$platform\" with an X display beside Wayland"
echo PASS
