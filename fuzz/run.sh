#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs every *_fuzz executable for N seconds each
# (N = $1, default 30). Seeds come from fuzz/corpus/<name without _fuzz>/; what a run finds is
# kept under the build folder, never in the seed corpus. Stops with an error on any finding.
# QUENMARK_WERROR=ON makes warnings fail the build (tools/extra-checks.sh sets it).
set -euo pipefail

seconds="${1:-30}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(dirname "$here")"
build_dir="${QUENMARK_FUZZ_BUILD_DIR:-$source_dir/build-fuzz}"

cmake -S "$source_dir" --preset fuzz -B "$build_dir" -DCMAKE_CXX_COMPILER="${CXX:-clang++}" \
    -DQUENMARK_WERROR="${QUENMARK_WERROR:-OFF}" >/dev/null
cmake --build "$build_dir" -j2

mapfile -t targets < <(find "$build_dir" -type f -name '*_fuzz' -perm -u+x | sort)
if [ "${#targets[@]}" -eq 0 ]; then
    echo "no *_fuzz executables in $build_dir" >&2
    exit 1
fi

failed=0
for target in "${targets[@]}"; do
    name="$(basename "$target")"
    area="${name%_fuzz}"
    work="$build_dir/fuzz-work/$area"
    mkdir -p "$work/corpus" "$work/artifacts"
    seeds=()
    [ -d "$here/corpus/$area" ] && seeds=("$here/corpus/$area")
    echo "== $name for ${seconds}s"
    if "$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/" "$work/corpus" "${seeds[@]}" \
        >"$work/log.txt" 2>&1; then
        grep -E '^(stat::number_of_executed_units|Done)' "$work/log.txt" || true
    else
        echo "FINDING in $name: see $work/log.txt and $work/artifacts/" >&2
        tail -30 "$work/log.txt" >&2
        failed=1
    fi
done
exit "$failed"
