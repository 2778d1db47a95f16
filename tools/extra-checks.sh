#!/usr/bin/env bash
# Checks that run after the test suite (tools/setup.sh test calls this with its build folder):
#   format    clang-format finds nothing to change in any tracked C++ file
#   tidy      clang-tidy finds nothing in any source of ours in the build
#   style     shellcheck finds nothing in any shell script, codespell nothing in any text but
#             the book's (the program's fixed captions stand as they are), no source of the
#             program passes 400 lines, and the pre-commit configuration is valid
#   desktop   the desktop entry and AppStream metainfo validate
#   install   an install into a read-only prefix starts, closes and keeps its settings per user
#   package   cpack builds the Debian package, with dependencies from the binary and every file;
#             lintian finds nothing in it but the menu caption the program must show as it is
#   valgrind  start-up, a series of commands and Exit under memcheck: no leak, no error
#   fuzz      every libFuzzer target for QUENMARK_FUZZ_SECONDS (default 45) seconds each
#   sanitize  the whole test suite built with AddressSanitizer and UBSan
#   buildtypes  the whole test suite in other build types with other compilers
#             (QUENMARK_BUILD_TYPES, default "g++:Release clang++:None": optimised without
#             debug information, and neither optimised nor with debug information)
#   windows   the README's commands for Windows as written, in a fresh clone: the core and its
#             tests cross-built (mingw-w64) and run under wine, with the comparison of the
#             settings file against Windows' own INI functions
#   documented  the README's package commands as written, twice in fresh clones (elsewhere,
#             later, another umask, time zone and locale): the two packages must be the same
#             bytes, else diffoscope shows the difference; the build commands of
#             docs/performance.md, in order, and CONTRIBUTING.md's format and static checks,
#             each in a fresh clone
# The sanitizer, fuzz and build type builds treat warnings as errors (QUENMARK_WERROR);
# install, package and valgrind use the test command's build, which does too. The documented
# commands run with the project's defaults, and a compiler warning in their output fails them.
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
checks="${QUENMARK_EXTRA_CHECKS:-format tidy style desktop install package valgrind fuzz sanitize buildtypes windows documented}"
asan_build="${QUENMARK_ASAN_BUILD_DIR:-$root/build-asan}"
fuzz_build="${QUENMARK_FUZZ_BUILD_DIR:-$root/build-fuzz}"
# Compiler:type pairs the buildtypes check builds and tests, beside the test command's own build.
build_types="${QUENMARK_BUILD_TYPES:-g++:Release clang++:None}"
build_types_root="${QUENMARK_BUILD_TYPES_DIR:-$root/build-types}"
app_id="$(sed -n 's/^QUENMARK_APP_ID:INTERNAL=//p' "$build/CMakeCache.txt")"
readme="$(sed -n 's/^QUENMARK_README:INTERNAL=//p' "$build/CMakeCache.txt")"

check_format() {
    "$root/tools/code-checks.sh" format
}

check_style() {
    local status=0
    "$root/tools/code-checks.sh" shell || status=1
    "$root/tools/code-checks.sh" spell || status=1
    "$root/tools/code-checks.sh" sizes || status=1
    (cd "$root" && pre-commit validate-config .pre-commit-config.yaml) || status=1
    return "$status"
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
    if ! { info="$(dpkg-deb --info "$deb")" && contents="$(dpkg-deb --contents "$deb")" &&
        entry="$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/applications/$app_id.desktop")"; }; then
        echo "cannot read $deb"
        rm -rf "$out"
        return 1
    fi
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
        ./usr/share/icons/hicolor/scalable/apps/$app_id.svg ./usr/share/quenmark/$readme \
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
    # shellcheck disable=SC2001 # every line indented, not one replacement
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
    echo "cmake --preset asan (-DQUENMARK_SANITIZE=ON -DQUENMARK_BENCH=ON -DQUENMARK_WERROR=ON) in $asan_build"
    echo "ASAN_OPTIONS=$ASAN_OPTIONS"
    echo "UBSAN_OPTIONS=$UBSAN_OPTIONS"
    cmake -S "$root" --preset asan -B "$asan_build" >/dev/null || return 1
    # The build runs test programs too (test discovery), under the same options.
    cmake --build "$asan_build" -j"$jobs" || return 1
    run_tests "$asan_build"
}

# The whole test suite of BUILD; a skipped test fails it too.
run_tests() { # BUILD
    local log status=0
    log="$(mktemp)"
    ctest --test-dir "$1" --output-on-failure --no-tests=error -j"$jobs" 2>&1 |
        tee "$log" || status=1
    # CTest passes a run with skipped tests; here a skip is a failure.
    if grep -Eq '\*\*\*Skipped|The following tests did not run' "$log"; then
        echo "tests were skipped"
        status=1
    fi
    rm -f "$log"
    return "$status"
}

check_buildtypes() {
    local pair compiler type dir status=0
    for pair in $build_types; do
        compiler="${pair%%:*}"
        type="${pair#*:}"
        dir="$build_types_root/$compiler-$type"
        echo "CXX=$compiler cmake -DCMAKE_BUILD_TYPE=$type -DQUENMARK_WERROR=ON in $dir"
        rm -rf "$dir"
        if ! { CXX="$compiler" cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE="$type" \
            -DBUILD_TESTING=ON -DQUENMARK_BUILD_UI=ON -DQUENMARK_WERROR=ON >/dev/null &&
            cmake --build "$dir" -j"$jobs" >"$dir.log" 2>&1; }; then
            cat "$dir.log"
            status=1
            continue
        fi
        run_tests "$dir" || status=1
    done
    return "$status"
}

# A fresh clone of this checkout's commit in FOLDER, with the uncommitted changes to tracked
# files laid over it.
fresh_clone() { # FOLDER
    git clone -q --no-checkout "$root" "$1" &&
        git -C "$1" checkout -q --detach "$(git -C "$root" rev-parse HEAD)" &&
        git -C "$root" diff HEAD --binary | git -C "$1" apply --allow-empty
}

# Runs the documented commands given on standard input, one a line, in FOLDER, each shown first.
# Output goes to LOG too; a compiler warning fails the run, as the test build's -Werror would.
run_commands() { # FOLDER LOG
    local command
    while IFS= read -r command; do
        echo "\$ $command"
        (cd "$1" && bash -euo pipefail -c "$command" </dev/null) 2>&1 | tee -a "$2" || return 1
    done
    if grep -E ': warning: ' "$2"; then
        echo "compiler warnings in the documented build"
        return 1
    fi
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
    # The README's commands as written, in a fresh clone, with a wine prefix of this run's own
    # (made by tools/wine-run.sh before the tests start).
    local work prefix status=0
    work="$(mktemp -d /tmp/quenmark-windows.XXXXXX)"
    prefix="$work/wine"
    echo "README.md \"The core on Windows\" in a fresh clone in $work/quenmark, WINEPREFIX=$prefix"
    (
        export WINEPREFIX="$prefix"
        fresh_clone "$work/quenmark" && "$root/tools/wine-run.sh" cmd /c exit &&
            "$root/tools/doc-commands.sh" "$root/README.md" "The core on Windows" |
            run_commands "$work/quenmark" "$work/log.txt"
    ) || status=1
    # Ends the wine server of this prefix alone.
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    WINEPREFIX="$prefix" wineserver -w 2>/dev/null || true
    rm -rf "$work"
    return "$status"
}

# The README's package commands, but the one that installs, in a fresh clone in FOLDER; prints
# the package they name.
build_documented_package() { # FOLDER
    local commands deb
    commands="$("$root/tools/doc-commands.sh" "$root/README.md" "Install")" || return 1
    deb="$(sed -n 's|^sudo apt-get install \./||p' <<<"$commands")"
    [ -n "$deb" ] || {
        echo "README.md \"Install\" names no package to install" >&2
        return 1
    }
    fresh_clone "$1/quenmark" >&2 &&
        grep -v '^sudo ' <<<"$commands" | run_commands "$1/quenmark" "$1/log.txt" >&2 || return 1
    [ -f "$1/quenmark/$deb" ] || {
        echo "the commands did not make $deb, which the README installs" >&2
        return 1
    }
    echo "$1/quenmark/$deb"
}

check_documented() {
    local work first second status=0
    work="$(mktemp -d /tmp/quenmark-documented.XXXXXX)"
    echo "README.md \"Install\" in a fresh clone in $work/first"
    first="$(build_documented_package "$work/first")" || status=1
    # The same commit again, later, elsewhere, with another umask, time zone and locale.
    echo "the same in $work/second-build-elsewhere with umask 077, TZ=Pacific/Kiritimati, LC_ALL=C.UTF-8"
    second="$(
        umask 077
        export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANG=C.UTF-8
        build_documented_package "$work/second-build-elsewhere"
    )" || status=1
    if [ "$status" -eq 0 ]; then
        sha256sum "$first" "$second"
        if ! cmp -s "$first" "$second"; then
            echo "the two packages differ:"
            diffoscope --no-progress --max-text-report-size 200000 "$first" "$second" || true
            status=1
        fi
    fi
    echo "CONTRIBUTING.md \"Format and static checks\" in a fresh clone in $work/contributing"
    mkdir -p "$work/contributing"
    fresh_clone "$work/contributing/quenmark" &&
        "$root/tools/doc-commands.sh" "$root/CONTRIBUTING.md" "Format and static checks" |
        run_commands "$work/contributing/quenmark" "$work/contributing/log.txt" || status=1
    # The measurements themselves are left out: they take long and want a quiet machine.
    echo "docs/performance.md: its build commands, in order, in a fresh clone in $work/bench"
    mkdir -p "$work/bench"
    fresh_clone "$work/bench/quenmark" &&
        "$root/tools/doc-commands.sh" "$root/docs/performance.md" |
        grep '^cmake ' | run_commands "$work/bench/quenmark" "$work/bench/log.txt" || status=1
    rm -rf "$work"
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
