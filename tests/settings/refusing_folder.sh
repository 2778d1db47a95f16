#!/bin/sh
# Runs the Windows test of a folder that takes no new file under wine. Wine enforces no access
# control list, only the Unix permissions, which root ignores: as root the test runs as
# "nobody", with copies of the program and of the wine runner. The test's files may not grow
# past QUENMARK_FILE_SIZE_LIMIT bytes, which stands for a full disk; the wine prefix is the
# script's own, and its server starts before the limit, which is for the test alone.
# Usage: refusing_folder.sh TEST.exe tools/wine-run.sh
set -eu
program="$1"
runner="$2"
work="$(mktemp -d /tmp/quenmark-refusing.XXXXXX)"
folder="$work/refusing"
cleanup() {
    chmod -R u+w "$work" 2>/dev/null || true
    # Ends this prefix's wine server alone and waits until it has gone; a wine process still
    # ending may write into the prefix meanwhile, so try again until it is all removed.
    for _ in 1 2 3 4 5; do
        if [ -d "$prefix" ]; then
            WINEPREFIX="$prefix" $as_user wineserver -k 2>/dev/null || true
            WINEPREFIX="$prefix" $as_user wineserver -w 2>/dev/null || true
        fi
        rm -rf "$work" 2>/dev/null && return 0
    done
    echo "could not remove $work" >&2
}
as_user=""
prefix="$work/wine"
limit=65536
trap cleanup EXIT

mkdir -p "$folder"
printf '[Quenmark]\r\nColor=0\r\n' >"$folder/Quenmark.ini"
printf '[Quenmark]\r\nColor=7\r\n' >"$folder/ReadOnly.ini"
printf '[Quenmark]\r\nColor=3\r\n' >"$folder/Full.ini"
chmod 444 "$folder/ReadOnly.ini"
cp "$program" "$runner" "$work/"
chmod 555 "$folder"

if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody "$work"
    chmod 555 "$folder"
    as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
    export HOME="$work"
fi
# A Unix path on wine's drive Z:, which maps the root folder.
# shellcheck disable=SC1003 # a lone backslash, not an escaped quote
windows_folder="Z:$(printf '%s' "$folder" | tr / '\\')"
cd "$work"
$as_user mkdir "$prefix"
# Its output goes nowhere: it outlives this script until the clean-up ends it.
WINEPREFIX="$prefix" $as_user wineserver -p </dev/null >/dev/null 2>&1
WINEPREFIX="$prefix" $as_user sh "./$(basename "$runner")" cmd /c exit
# A write past the limit fails instead of ending the process.
trap '' XFSZ
WINEPREFIX="$prefix" QUENMARK_REFUSING_FOLDER="$windows_folder" QUENMARK_FILE_SIZE_LIMIT="$limit" \
    $as_user prlimit --fsize="$limit" sh "./$(basename "$runner")" "./$(basename "$program")"
