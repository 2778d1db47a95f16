#!/usr/bin/env bash
# The house style and the static checks, failing on any finding:
#   code-checks.sh format           clang-format on every tracked C++ file, nothing rewritten
#   code-checks.sh format-fix [F..] clang-format rewrites the named files (default: every one)
#   code-checks.sh tidy BUILD_DIR [F..]
#                                   clang-tidy (.clang-tidy at the root) on the named sources, or
#                                   on every source of ours that BUILD_DIR's compile database holds
#   code-checks.sh shell            shellcheck on every tracked shell script
#   code-checks.sh spell            codespell on every tracked text file but the book's own text;
#                                   tools/spelling-words.txt lists the words that stand as they are
#   code-checks.sh sizes            no source of the program over 400 lines
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

sources() {
    # A fresh clone has git; an unpacked tarball falls back to the folders.
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -- '*.cpp' '*.h'
    else
        find src tests bench fuzz -name '*.cpp' -o -name '*.h'
    fi
}

case "${1:-}" in
format)
    sources | xargs -r clang-format --dry-run --Werror
    echo "clang-format: $(sources | wc -l) files, no finding"
    ;;
format-fix)
    shift
    if [ $# -gt 0 ]; then
        printf '%s\n' "$@" | grep -E '\.(cpp|h)$' | xargs -r clang-format -i
    else
        sources | xargs -r clang-format -i
    fi
    ;;
shell)
    # Sourced helpers are followed from the script's own folder (.shellcheckrc).
    git ls-files -- '*.sh' .ci/run | xargs -r shellcheck
    echo "shellcheck: $(git ls-files -- '*.sh' .ci/run | wc -l) scripts, no finding"
    ;;
spell)
    # The book's text is its own composition, and pictures and corpora are not prose.
    git ls-files -- . ':!src/core/book/data' ':!fuzz/corpus' ':!*.png' ':!*.svg' |
        xargs -r codespell --ignore-words tools/spelling-words.txt
    echo "codespell: no finding"
    ;;
sizes)
    # A file that long holds more than one job: split it.
    long="$(git ls-files -- 'src/*.cpp' 'src/*.h' | xargs -r wc -l | awk '$2 != "total" && $1 > 400')"
    [ -z "$long" ] || { echo "sources over 400 lines:"; echo "$long"; exit 1; }
    echo "sizes: every source of the program within 400 lines"
    ;;
tidy)
    build="$(cd "${2:?usage: $0 tidy BUILD_DIR [FILE...]}" && pwd)"
    [ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json" >&2; exit 2; }
    shift 2
    if [ $# -gt 0 ]; then
        # Only sources this build compiles have compile commands; a header is checked through
        # them.
        mapfile -t files < <(python3 -c '
import json, os, sys
known = {os.path.realpath(e["file"]) for e in json.load(open(sys.argv[1]))}
for f in sys.argv[2:]:
    if os.path.realpath(f) in known:
        print(f)' "$build/compile_commands.json" "$@")
        [ "${#files[@]}" -eq 0 ] ||
            printf '%s\n' "${files[@]}" |
            xargs -r -P"$(nproc)" -n1 clang-tidy -p "$build" --quiet --warnings-as-errors='*' 2>/dev/null
        echo "clang-tidy: ${#files[@]} files, no finding"
        exit 0
    fi
    # Generated files (moc, resources, the book's tables) are not ours to tidy.
    mapfile -t files < <(python3 -c '
import json, sys
root = sys.argv[1] + "/"
for entry in json.load(open(sys.argv[2])):
    f = entry["file"]
    # The layer probes fail to compile on purpose.
    if f.startswith(root) and f[len(root):].split("/")[0] in ("src", "tests", "bench", "fuzz") \
            and not f[len(root):].startswith("tests/layers/"):
        print(f)' "$root" "$build/compile_commands.json" | sort -u)
    [ "${#files[@]}" -gt 0 ] || { echo "no sources of ours in $build/compile_commands.json" >&2; exit 2; }
    printf '%s\n' "${files[@]}" |
        xargs -r -P"$(nproc)" -n1 clang-tidy -p "$build" --quiet --warnings-as-errors='*' 2>/dev/null
    echo "clang-tidy: ${#files[@]} files, no finding"
    ;;
*)
    echo "usage: $0 format | format-fix [FILE...] | tidy BUILD_DIR [FILE...] | shell | spell | sizes" >&2
    exit 2
    ;;
esac
