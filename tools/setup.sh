#!/bin/sh
# Installs what is missing (Debian 12), builds, then starts the reader ("run")
# or runs every test ("test").
set -eu
mode="${1:-run}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUENMARK_BUILD_DIR:-$root/build}"

packages=$(grep -v '^#' "$root/tools/debian-packages.txt" | tr '\n' ' ')
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi

jobs="$(nproc)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$jobs"

case "$mode" in
run)
    exec "$build/src/ui/quenmark"
    ;;
test)
    ctest --test-dir "$build" --output-on-failure -j"$jobs"
    if [ -x "$root/tools/extra-checks.sh" ]; then
        "$root/tools/extra-checks.sh" "$build"
    fi
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
