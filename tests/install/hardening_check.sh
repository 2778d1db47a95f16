#!/bin/sh
# The hardening the build asks for shows in the built files, in every build type.
# hardening-check (devscripts) must find PIE in the program, and in each file the stack
# protector, read-only relocations, immediate binding, and fortified functions where it can
# tell. Two features it cannot see in these files, so the options each compile unit recorded
# (.GCC.command.line, from -frecord-gcc-switches or clang's -frecord-command-line) must show
# them:
# - stack clash probes appear only in functions with frames larger than a page, and this code
#   has none ("unknown");
# - the linker marks a file for control-flow protection only when every object in it is
#   marked, and Debian 12's C start files (Scrt1.o, crti.o) are not ("no").
# The module calls no libc function whose buffer size the compiler knows, so it has no
# fortified call to show ("no, only unprotected functions"). A build without the optimiser
# (Debug, None without -O) cannot fortify: FORTIFIED 0 says so, and the check says it skipped
# that feature.
# Usage: hardening_check.sh PROGRAM MODULE FORTIFIED
set -eu
program="$1"
module="$2"
fortified="$3"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in hardening-check readelf; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (see tools/debian-packages-test.txt)"
done

report=$(hardening-check "$program" "$module" || true)
echo "$report"
# Lines "FILE:" then " Feature: verdict".
verdict() { # FILE FEATURE
    echo "$report" | awk -v file="$1:" -v feature=" $2:" '
        $0 == file { inside = 1; next }
        /^[^ ]/ { inside = 0 }
        inside && index($0, feature) == 1 { print substr($0, length(feature) + 2) }'
}
expect_yes() { # FILE FEATURE
    case "$(verdict "$1" "$2")" in
    yes*) ;;
    *) fail "$1: $2: $(verdict "$1" "$2")" ;;
    esac
}
expect_yes "$program" "Position Independent Executable"
if [ "$fortified" = 1 ]; then
    expect_yes "$program" "Fortify Source functions"
    [ "$(verdict "$module" "Fortify Source functions")" = "no, only unprotected functions found!" ] ||
        expect_yes "$module" "Fortify Source functions"
else
    echo "Fortify Source functions: not checked, this build type compiles without the optimiser"
fi
for file in "$program" "$module"; do
    expect_yes "$file" "Stack protected"
    expect_yes "$file" "Read-only relocations"
    expect_yes "$file" "Immediate binding"
done

for file in "$program" "$module"; do
    # Identical option lines are merged into one when linked.
    recorded=$(readelf --string-dump=.GCC.command.line "$file" 2>/dev/null |
        sed -n 's/^ *\[ *[0-9a-f]*\]  *//p')
    [ -n "$recorded" ] || fail "$file has no .GCC.command.line: built without recording its options"
    for option in -fstack-protector-strong -fstack-clash-protection -fcf-protection; do
        without=$(echo "$recorded" | grep -c -v -e " $option" || true)
        [ "$without" -eq 0 ] || fail "$file: $without recorded option lines without $option"
    done
    echo "$file: every recorded option line ($(echo "$recorded" | wc -l)) has" \
        "-fstack-protector-strong -fstack-clash-protection -fcf-protection"
done
