#!/bin/sh
# Printing through a private CUPS scheduler.
#   print.sh DRIVER no-queue   no printer at all: the error, and no print dialog
#   print.sh DRIVER spool      a cups-pdf queue as the default printer: cancel
#                              prints nothing; OK prints the whole book as one job,
#                              also when a page range was chosen in the dialog
set -eu
driver="$1"
case_="$2"
. "$(dirname "$0")/lib.sh"

if [ "$(id -u)" -ne 0 ]; then
    # cups-pdf writes its files only when the scheduler runs as root.
    echo "SKIP: needs root for a private CUPS scheduler with cups-pdf"
    exit "$SKIP"
fi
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

need ipptool pdfinfo pdftoppm flock
# Label=1: the file name starts with the job number, so no file of the user's own
# with the job's name is replaced. (The warning about printer drivers is CUPS's.)
lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -o Label=1 2>/dev/null
lpadmin -d PDF

# The jobs the scheduler has seen, one "name,state" line each.
jobs_seen() {
    socket=$(printf '%s' "$CUPS_SERVER" | sed 's,/,%2F,g')
    ipptool -c "ipp://$socket/printers/PDF" "$(dirname "$0")/get-jobs.test" | tail -n +2
}

out=$("$driver" print-cancel "$work")
echo "$out"
echo "$out" | grep -qx "printer-dialogs: 1" || fail "no print dialog"
sleep 1
[ -z "$(jobs_seen)" ] || fail "a cancelled print left a job: $(jobs_seen)"

# NOTE: cups-pdf writes into the job owner's ~/PDF, the same folder for every
# scheduler on this machine; runs from other build trees wait their turn.
outdir="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
outdir_existed=$([ -d "$outdir" ] && echo yes || echo no)
exec 9>"${TMPDIR:-/tmp}/quenmark-cups-pdf.lock"
flock -w 300 9 || fail "another run kept the cups-pdf lock"
# Prints through the driver in mode $1 and leaves the PDF's page count in $pages.
print_pages() {
    touch "$work/before"
    known=$(jobs_seen | grep -c . || true)
    out=$("$driver" "$1" "$work")
    echo "$out"
    echo "$out" | grep -qx "printer-dialogs: 1" || fail "no print dialog"
    echo "$out" | grep -q "^error:" && fail "printing failed"
    min_pages=$(echo "$out" | sed -n 's/^min-pages: //p')

    # NOTE: the scheduler drops a job's name soon after the job completes, so the
    # name is taken while the job is still queued or printing.
    name=""
    state=""
    for _ in $(seq 1 600); do
        seen=$(jobs_seen | tail -n +$((known + 1)))
        [ "$(echo "$seen" | grep -c .)" -le 1 ] || fail "more than one job: $seen"
        [ -n "${seen%,*}" ] && name="${seen%,*}"
        state="${seen##*,}"
        case "$state" in
        completed) break ;;
        aborted | canceled) fail "the job was $state" ;;
        esac
        sleep 0.1
    done
    echo "job: \"$name\", $state"
    [ "$state" = completed ] || fail "the job did not complete"
    [ "$name" = "$title" ] || fail "job name \"$name\", expected \"$title\""

    pdf=""
    for _ in $(seq 1 100); do
        pdf=$(find "$outdir" -maxdepth 1 -name 'job_*-*.pdf' -newer "$work/before" 2>/dev/null | head -n 1)
        [ -n "$pdf" ] && break
        sleep 0.1
    done
    [ -n "$pdf" ] || fail "cups-pdf wrote no file into $outdir"
    mv "$pdf" "$work/book-$1.pdf"
    pages=$(pdfinfo "$work/book-$1.pdf" | sed -n 's/^Pages: *//p')
}

# A page range and a page set chosen in the dialog still print the whole book.
print_pages print-range
echo "$out" | grep -qx "range-chosen: 1" || fail "the dialog offered no range to choose"
echo "$out" | grep -qx "range-hidden: 1" || fail "the dialog showed the range choices"
range_pages=$pages
print_pages print
[ "$outdir_existed" = yes ] || rmdir "$outdir" 2>/dev/null || true
exec 9>&-
echo "pages: $pages, with a range chosen: $range_pages"
[ "$range_pages" -eq "$pages" ] || fail "a chosen range printed $range_pages of $pages pages"
mv "$work/book-print.pdf" "$work/book.pdf"
echo "pages: $pages (at least $min_pages)"
if [ "$pages" -lt "$min_pages" ] || [ "$pages" -lt 2 ]; then
    fail "too few pages: $pages"
fi
# Every page carries text: no page lost to a blank one.
pdftoppm -r 12 -gray "$work/book.pdf" "$work/page" 2>"$work/pdftoppm.log"
"$driver" ink "$work"/page*.pgm >"$work/ink"
while read -r file ink; do
    [ "$ink" -gt 0 ] || fail "blank page: $file"
done <"$work/ink"
[ "$(ls "$work"/page*.pgm | wc -l)" -eq "$pages" ] || fail "page images missing"
echo "printed $pages pages"
