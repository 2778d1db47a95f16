#!/bin/sh
# Prints the commands of the first indented code block under a heading of a Markdown file, or
# of every block without a heading, one command a line (a line ending in a backslash joined to
# the next), so a check runs the commands the documents show rather than copies of them.
# Usage: doc-commands.sh FILE [HEADING]   (HEADING as written after the hashes, e.g. "Install")
set -eu
[ $# -eq 1 ] || [ $# -eq 2 ] || {
    echo "usage: $0 FILE [HEADING]" >&2
    exit 2
}
awk -v heading="${2-}" -v all=$(($# == 1)) '
    all && !state { state = 1 }
    /^#+ / && !all { line = $0; sub(/^#+ /, "", line); if (state == 2) exit; state = (line == heading) }
    state >= 1 && /^    / { state = 2; line = substr($0, 5)
        if (sub(/\\$/, "", line)) { pending = pending line; next }
        print pending line; pending = ""; next }
    state == 2 && !/^ *$/ && !all { exit }
    END { if (state != 2) exit 1 }
' "$1" || {
    echo "$0: no code block${2+ under \"$2\"} in $1" >&2
    exit 1
}
