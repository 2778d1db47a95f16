#!/bin/sh
# Runs a test program of the core's Windows build under wine, without a display or any prompt.
# Set WINEPREFIX to a folder of your own (the windows step of tools/extra-checks.sh makes a
# fresh one per run);
# the default is a prefix kept for this project in the user's cache folder.
set -eu
command -v wine >/dev/null 2>&1 || {
    echo "wine-run.sh: wine is missing (Debian packages wine and wine64)" >&2
    exit 127
}
: "${WINEPREFIX:=${XDG_CACHE_HOME:-$HOME/.cache}/quenmark-wine}"
export WINEPREFIX
# No debug chatter; no offer to install Mono or Gecko, which nothing here uses.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
# Nothing here needs a window.
unset DISPLAY WAYLAND_DISPLAY
# A second drive letter for tests of a settings file on another drive than the temporary folder.
second="$WINEPREFIX/second-drive"
if [ ! -d "$second" ] || [ ! -e "$WINEPREFIX/dosdevices/q:" ]; then
    mkdir -p "$WINEPREFIX" "$second"
    # The first start creates the prefix; the drive letter goes in after that.
    wine cmd /c exit >/dev/null 2>&1 || true
    ln -sfn "$second" "$WINEPREFIX/dosdevices/q:"
fi
export QUENMARK_SECOND_DRIVE="Q:\\"
exec wine "$@"
