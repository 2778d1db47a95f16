#!/bin/sh
# Installs what is missing (Debian 12), builds, then starts the reader ("run")
# or runs every test ("test"). "run" installs and builds only the program and its print
# module; "test" adds the test tools and services and builds everything.
set -eu
mode="${1:-run}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUENMARK_BUILD_DIR:-$root/build}"

case "$mode" in
run) lists="run" ;;
test) lists="run test" ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
packages=""
for list in $lists; do
    packages="$packages $(grep -v '^#' "$root/tools/debian-packages-$list.txt" | tr '\n' ' ')"
done
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    # shellcheck disable=SC2086 # the lists, split into package names
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi

jobs="$(nproc)"
case "$mode" in
run)
    # The program alone (its print module comes with it): the tests need packages "run" does
    # not install.
    # The presets (CMakePresets.json) say what each build holds, for this script and by hand.
    cmake -S "$root" --preset run -B "$build"
    cmake --build "$build" -j"$jobs" --target quenmark
    exec "$build/src/ui/quenmark"
    ;;
test)
    # What decides the tests built is set here, so a cached OFF cannot thin out a test run.
    # Warnings fail this build and every build of the extra checks; a user's build leaves
    # them warnings, as a newer compiler may find new ones.
    cmake -S "$root" --preset test -B "$build"
    cmake --build "$build" -j"$jobs"
    # A skipped test is a failed one: CTest reports it as not run, and passes the run.
    log="$(mktemp)"
    status=0
    # (sh has no pipefail: the summary line says whether every test passed.)
    ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$jobs" 2>&1 | tee "$log"
    grep -q "^100% tests passed" "$log" || status=1
    if grep -Eq "\*\*\*Skipped|The following tests did not run" "$log"; then
        echo "tests were skipped: a skipped test fails the run" >&2
        status=1
    fi
    rm -f "$log"
    # By its interpreter, so a lost execute bit cannot drop the extra checks.
    bash "$root/tools/extra-checks.sh" "$build" || status=1
    exit "$status"
    ;;
esac
