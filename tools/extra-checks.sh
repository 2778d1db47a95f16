#!/usr/bin/env bash
# Checks that run after the test suite (tools/setup.sh test calls this with its build folder):
#   format    clang-format finds nothing to change in any tracked C++ file
#   tidy      clang-tidy finds nothing in any source of ours in the build
#   desktop   the desktop entry and AppStream metainfo validate
#   install   an install into a read-only prefix starts, closes and keeps its settings per user
#   package   cpack builds the Debian package, with dependencies from the binary and every file;
#             lintian finds nothing in it but the menu caption the program must show as it is
#   valgrind  start-up, a series of commands and Exit under memcheck: no leak, no error
#   fuzz      every libFuzzer target for QUENMARK_FUZZ_SECONDS (default 45) seconds each
#   sanitize  the whole test suite built with AddressSanitizer and UBSan
#   windows   the core and its tests cross-built for Windows (mingw-w64) and run under wine,
#             with the comparison of the settings file against Windows' own INI functions
# Every build here treats warnings as errors (QUENMARK_WERROR); install, package and valgrind
# use the test command's build, which does too.
# Every check runs even when an earlier one failed; the exit status is non-zero if any failed.
# QUENMARK_EXTRA_CHECKS="desktop fuzz" runs only the named ones.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
build="$(cd "$1" && pwd)"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs=2
fuzz_seconds="${QUENMARK_FUZZ_SECONDS:-45}"
checks="${QUENMARK_EXTRA_CHECKS:-format tidy desktop install package valgrind fuzz sanitize windows}"
asan_build="${QUENMARK_ASAN_BUILD_DIR:-$root/build-asan}"
fuzz_build="${QUENMARK_FUZZ_BUILD_DIR:-$root/build-fuzz}"
windows_build="${QUENMARK_WINDOWS_BUILD_DIR:-$root/build-windows}"
app_id=org.quenmark.Quenmark

check_format() {
    "$root/tools/code-checks.sh" format
}

check_tidy() {
    "$root/tools/code-checks.sh" tidy "$build"
}

check_desktop() {
    local entry="$build/packaging/$app_id.desktop"
    local metainfo="$build/packaging/$app_id.metainfo.xml"
    echo "desktop-file-validate $entry"
    local report
    report="$(desktop-file-validate "$entry" 2>&1)" || { echo "$report"; return 1; }
    # Warnings and hints leave the exit status at zero.
    [ -z "$report" ] || { echo "$report"; return 1; }
    echo "appstreamcli validate --no-net --strict $metainfo"
    appstreamcli validate --no-net --strict "$metainfo"
}

check_install() {
    local listed
    listed="$(ctest --test-dir "$build" -N -R '^install_read_only_prefix$')"
    if grep -q 'Total Tests: 1' <<<"$listed"; then
        echo "ran with the test suite (install_read_only_prefix)"
        return 0
    fi
    echo "tests/install/install_test.sh $build"
    "$root/tests/install/install_test.sh" "$build"
}

check_package() {
    local out
    out="$(mktemp -d /tmp/quenmark-package.XXXXXX)"
    echo "cpack -G DEB -B $out (in $build)"
    (cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.txt" 2>&1) || {
        cat "$out/cpack.txt"
        rm -rf "$out"
        return 1
    }
    local deb info contents entry status=0
    deb="$(ls "$out"/quenmark_*.deb)"
    # Read whole before matching: grep -q would end the pipe early and fail it.
    info="$(dpkg-deb --info "$deb")" && contents="$(dpkg-deb --contents "$deb")" &&
        entry="$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/applications/$app_id.desktop")" || {
        echo "cannot read $deb"
        rm -rf "$out"
        return 1
    }
    grep -E '^ (Package|Version|Depends|Recommends):' <<<"$info"
    # Fails the check with the message unless the text matches the extended pattern.
    expect() { # pattern text message
        grep -Eq "$1" <<<"$2" || {
            echo "$3"
            status=1
        }
    }
    expect '^ Depends:.*libqt6widgets6' "$info" "no Qt dependency computed"
    # Only the print module links Qt's print support; the package still needs it.
    expect '^ Depends:.*libqt6printsupport6' "$info" \
        "no dependency on Qt's print support computed from the print module"
    # No binary links Qt's SVG library; the pictures need its plugins.
    expect '^ Depends:.*libqt6svg6' "$info" "no dependency on Qt's SVG plugins"
    expect ' \./usr/lib/([^/]+/)?quenmark/libquenmark-print\.so$' "$contents" \
        "missing from the package: the print module"
    expect '^ Recommends:.*xdg-utils' "$info" "the package does not recommend xdg-utils"
    for file in ./usr/bin/quenmark ./usr/share/applications/$app_id.desktop \
        ./usr/share/metainfo/$app_id.metainfo.xml \
        ./usr/share/icons/hicolor/scalable/apps/$app_id.svg ./usr/share/quenmark/readme.txt \
        ./usr/share/man/man1/quenmark.1.gz ./usr/share/doc/quenmark/copyright \
        ./usr/share/doc/quenmark/changelog.gz; do
        expect " $file\$" "$contents" "missing from the package: $file"
    done
    expect '^Path=/usr/share/quenmark$' "$entry" \
        "desktop entry in the package does not start in /usr/share/quenmark"
    # packaging/lintian-overrides names what is meant so (the menu caption's spelling).
    local lint
    echo "lintian --display-info --show-overrides $deb"
    lint="$(lintian --allow-root --display-info --show-overrides "$deb" 2>&1)" || {
        echo "lintian failed: $lint"
        status=1
    }
    [ -z "$lint" ] || sed 's/^/    /' <<<"$lint"
    if grep -q '^[EW]: ' <<<"$lint"; then
        echo "lintian reports errors or warnings"
        status=1
    fi
    rm -rf "$out"
    return "$status"
}

check_valgrind() {
    local program="$build/tests/install/quenmark_scripted_run"
    if [ ! -x "$program" ]; then
        echo "missing $program: tests/CMakeLists.txt must add_subdirectory(install)"
        return 1
    fi
    local work
    work="$(mktemp -d /tmp/quenmark-valgrind.XXXXXX)"
    # A copy in a folder of its own, so its settings file lands there.
    cp "$program" "$work/" || return 1
    echo "valgrind --tool=memcheck --leak-check=full $program (offscreen)"
    local status=0
    (cd "$work" && HOME="$work" QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled: \
        valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
        --errors-for-leak-kinds=definite,indirect --track-origins=yes --num-callers=40 \
        --error-exitcode=1 --log-file="$work/memcheck.txt" ./quenmark_scripted_run \
        >"$work/commands.txt" 2>"$work/stderr.txt") || status=$?
    echo "commands run: $(tr '\n' ' ' <"$work/commands.txt")"
    grep -E 'definitely lost|indirectly lost|possibly lost|ERROR SUMMARY' "$work/memcheck.txt" || true
    if [ "$status" -ne 0 ] || ! tail -1 "$work/commands.txt" | grep -qx Exit1 ||
        [ ! -f "$work/Quenmark.ini" ]; then
        echo "exit status $status; full report:"
        cat "$work/memcheck.txt" "$work/stderr.txt"
        rm -rf "$work"
        return 1
    fi
    rm -rf "$work"
}

check_fuzz() {
    echo "fuzz/run.sh $fuzz_seconds (build in $fuzz_build, warnings as errors)"
    QUENMARK_FUZZ_BUILD_DIR="$fuzz_build" QUENMARK_WERROR=ON "$root/fuzz/run.sh" "$fuzz_seconds"
}

check_sanitize() {
    # No suppressions: the suite runs clean with Qt uninstrumented, leak checking included.
    export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    echo "cmake -DQUENMARK_SANITIZE=ON -DQUENMARK_BENCH=ON -DQUENMARK_WERROR=ON in $asan_build"
    echo "ASAN_OPTIONS=$ASAN_OPTIONS"
    echo "UBSAN_OPTIONS=$UBSAN_OPTIONS"
    cmake -S "$root" -B "$asan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENMARK_SANITIZE=ON \
        -DQUENMARK_BENCH=ON -DQUENMARK_WERROR=ON >/dev/null || return 1
    # The build runs test programs too (test discovery), under the same options.
    cmake --build "$asan_build" -j"$jobs" || return 1
    local log status=0
    log="$(mktemp)"
    ctest --test-dir "$asan_build" --output-on-failure --no-tests=error -j"$jobs" 2>&1 |
        tee "$log" || status=1
    # CTest passes a run with skipped tests; here a skip is a failure.
    if grep -Eq '\*\*\*Skipped|The following tests did not run' "$log"; then
        echo "tests were skipped"
        status=1
    fi
    rm -f "$log"
    return "$status"
}

check_windows() {
    local tool missing=""
    for tool in x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix wine:wine \
        wineserver:wine; do
        command -v "${tool%%:*}" >/dev/null || missing="$missing ${tool%%:*} (Debian package ${tool#*:})"
    done
    [ -f /usr/src/googletest/CMakeLists.txt ] ||
        missing="$missing /usr/src/googletest (Debian package googletest)"
    if [ -n "$missing" ]; then
        echo "cannot build or run the Windows tests, missing:$missing"
        return 1
    fi
    # A wine prefix of this run's own, made by tools/wine-run.sh before the tests start.
    local prefix status=0
    prefix="$(mktemp -d /tmp/quenmark-wine.XXXXXX)"
    echo "cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DQUENMARK_BUILD_UI=OFF -DQUENMARK_WERROR=ON in $windows_build"
    echo "WINEPREFIX=$prefix"
    cmake -S "$root" -B "$windows_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DQUENMARK_BUILD_UI=OFF -DBUILD_TESTING=ON -DQUENMARK_WERROR=ON >/dev/null &&
        cmake --build "$windows_build" -j"$jobs" &&
        WINEPREFIX="$prefix" "$root/tools/wine-run.sh" cmd /c exit &&
        WINEPREFIX="$prefix" ctest --test-dir "$windows_build" --output-on-failure \
            --no-tests=error -j"$jobs" || status=1
    # Ends the wine server of this prefix alone.
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    WINEPREFIX="$prefix" wineserver -w 2>/dev/null || true
    rm -rf "$prefix"
    return "$status"
}

failed=()
for check in $checks; do
    echo
    echo "=== extra check: $check"
    start=$SECONDS
    # Each check stops at its own first failure ("|| return 1"); set -e does not reach here.
    if "check_$check"; then
        echo "=== $check: passed ($((SECONDS - start)) s)"
    else
        echo "=== $check: FAILED ($((SECONDS - start)) s)"
        failed+=("$check")
    fi
done

echo
if [ "${#failed[@]}" -ne 0 ]; then
    echo "extra checks FAILED: ${failed[*]}"
    exit 1
fi
echo "extra checks passed: $checks"
