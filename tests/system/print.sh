#!/bin/sh
# Printing through a private CUPS scheduler, as root or as any other user.
#   print.sh DRIVER no-queue   no printer at all: the error, and no print dialog
#   print.sh DRIVER spool      two queues that keep what they are sent, "Book" the default:
#                              cancel prints nothing; OK prints the whole book as one job
#                              named after the book, also when a page range and a page set
#                              were chosen in the dialog (no range reaches the spooler); a
#                              printer chosen for one print is the next print's printer
set -eu
driver="$1"
case_="$2"
. "$(dirname "$0")/lib.sh"

make_work
start_cups
export QT_QPA_PLATFORM=offscreen
title="Tessarine - Orvane."

if [ "$case_" = no-queue ]; then
    out=$("$driver" print "$work")
    echo "$out"
    echo "$out" | grep -qx "error: There is no default printer currently selected." ||
        fail "no error about the missing default printer"
    echo "$out" | grep -qx "printer-dialogs: 0" || fail "the print dialog was shown"
    exit 0
fi

need pdfinfo pdftotext pdftoppm
# The backend runs as the scheduler's user, "lp" under root.
mkdir -m 1777 "$work/kept"
for queue in Book Other; do
    # (The warning about raw queues is CUPS's: here the document is wanted as sent.)
    lpadmin -p "$queue" -E -v "keep:$work/kept" -m raw 2>/dev/null
done
lpadmin -d Book

# Waits for the jobs the spooler has taken since the last call to reach the backend;
# $jobs lists their numbers.
seen=0
kept_jobs() {
    jobs=""
    for _ in $(seq 1 300); do
        [ -z "$(lpstat -o 2>/dev/null)" ] && break
        sleep 0.1
    done
    [ -z "$(lpstat -o 2>/dev/null)" ] || fail "jobs still queued: $(lpstat -o)"
    for pdf in $(find "$work/kept" -maxdepth 1 -name '*.pdf' -printf '%f\n' |
        sed -n 's/^\([0-9]*\)\.pdf$/\1/p' | sort -n); do
        [ "$pdf" -gt "$seen" ] && jobs="$jobs $pdf"
        seen=$((pdf > seen ? pdf : seen))
    done
    return 0
}
# The queue, title or options (line 1, 2 or 3) of kept job $1.
job_line() {
    sed -n "$2p" "$work/kept/$1.txt"
}
# Checks the one job just printed: its queue, title, options, whole book; $pages its pages.
check_job() { # MODE QUEUE
    kept_jobs
    # shellcheck disable=SC2086 # the list, one job number a line
    [ "$(printf '%s\n' $jobs | wc -l)" -eq 1 ] || fail "$1: jobs kept: \"$jobs\", expected one"
    job=${jobs# }
    queue=$(job_line "$job" 1)
    name=$(job_line "$job" 2)
    options=$(job_line "$job" 3)
    echo "$1: job $job on $queue, \"$name\", options: $options"
    [ "$queue" = "$2" ] || fail "$1: printed on $queue, expected $2"
    [ "$name" = "$title" ] || fail "$1: job name \"$name\", expected \"$title\""
    case " $options " in
    *" page-ranges="* | *" page-set="*) fail "$1: a page choice reached the spooler: $options" ;;
    esac
    pages=$(pdfinfo "$work/kept/$job.pdf" | sed -n 's/^Pages: *//p')
    # Every word of the book, in its order: line and page breaks aside.
    LC_ALL=C tr -s '[:space:]' ' ' <"$work/expected.txt" | sed 's/^ //; s/ $//' >"$work/want"
    # NOTE: the PDF draws "fi" and its kind as ligatures, which pdftotext gives as one character.
    pdftotext -enc UTF-8 "$work/kept/$job.pdf" - |
        sed 's/ï¬/ff/g; s/ï¬/fi/g; s/ï¬/fl/g; s/ï¬/ffi/g; s/ï¬/ffl/g' |
        LC_ALL=C tr -s '[:space:]' ' ' | sed 's/^ //; s/ $//' >"$work/got"
    cmp -s "$work/want" "$work/got" ||
        fail "$1: the printed text is not the book's: $(diff "$work/want" "$work/got" | head -c 600)"
}

out=$("$driver" print-cancel "$work")
echo "$out"
echo "$out" | grep -qx "printer-dialogs: 1" || fail "no print dialog"
kept_jobs
[ -z "$jobs" ] || fail "a cancelled print left jobs:$jobs"

# A page range and a page set chosen in the dialog still print the whole book.
out=$("$driver" print-range "$work")
echo "$out"
echo "$out" | grep -qx "printer-dialogs: 1" || fail "no print dialog"
echo "$out" | grep -q "^error:" && fail "printing failed"
echo "$out" | grep -qx "range-chosen: 1" || fail "the dialog offered no range to choose"
echo "$out" | grep -qx "range-hidden: 1" || fail "the dialog showed the range choices"
check_job print-range Book
range_pages=$pages

out=$("$driver" print "$work")
echo "$out"
echo "$out" | grep -qx "printer-dialogs: 1" || fail "no print dialog"
echo "$out" | grep -q "^error:" && fail "printing failed"
min_pages=$(echo "$out" | sed -n 's/^min-pages: //p')
check_job print Book
echo "pages: $pages (at least $min_pages), with a range chosen: $range_pages"
[ "$range_pages" -eq "$pages" ] || fail "a chosen range printed $range_pages of $pages pages"
if [ "$pages" -lt "$min_pages" ] || [ "$pages" -lt 2 ]; then
    fail "too few pages: $pages"
fi
# Every page carries text: no page lost to a blank one.
pdftoppm -r 12 -gray "$work/kept/$job.pdf" "$work/page" 2>"$work/pdftoppm.log"
"$driver" ink "$work"/page*.pgm >"$work/ink"
while read -r file ink; do
    [ "$ink" -gt 0 ] || fail "blank page: $file"
done <"$work/ink"
[ "$(find "$work" -maxdepth 1 -name 'page*.pgm' | wc -l)" -eq "$pages" ] || fail "page images missing"

# The first print's dialog picks "Other"; the second dialog opens on it and prints there.
out=$("$driver" print-twice "$work")
echo "$out"
echo "$out" | grep -qx "printer-dialogs: 2" || fail "not two print dialogs"
echo "$out" | grep -qx "dialog-printers: Book Other" ||
    fail "the second print did not start on the printer chosen in the first"
kept_jobs
# shellcheck disable=SC2086 # the list, one job number a line
[ "$(printf '%s\n' $jobs | wc -l)" -eq 2 ] || fail "print-twice: jobs kept: \"$jobs\", expected two"
for job in $jobs; do
    [ "$(job_line "$job" 1)" = Other ] || fail "print-twice: job $job on $(job_line "$job" 1)"
done
echo "printed $pages pages; the chosen printer was kept for the next print"
