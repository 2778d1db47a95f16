#!/bin/sh
# The hardening the build asks for shows in the built files: hardening-check (devscripts) must
# find each feature in each file. A shared library is no executable: PIE does not apply there.
# Usage: hardening_check.sh FILE...
set -eu
command -v hardening-check >/dev/null 2>&1 || {
    echo "FAIL: hardening-check is missing (devscripts, see tools/debian-packages.txt)" >&2
    exit 1
}
status=0
report=$(hardening-check "$@") || status=$?
echo "$report"
missing=$(echo "$report" | grep -E '^ [^:]+: ' | grep -v ': yes' | grep -v '(ignored)' || true)
if [ "$status" -ne 0 ] || [ -n "$missing" ]; then
    echo "FAIL: not hardened:" >&2
    echo "$missing" >&2
    exit 1
fi
