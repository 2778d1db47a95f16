#!/bin/sh
# A CUPS backend that keeps each job as sent, for the print tests: DIR/JOB.pdf with the
# document, and DIR/JOB.txt with the queue, the job's title and its options, one a line.
# Device URI: keep:DIR
if [ $# -eq 0 ]; then
    echo 'direct keep "Unknown" "Keeps each job in a folder"'
    exit 0
fi
dir="${DEVICE_URI#keep:}"
cat "${6:--}" >"$dir/$1.pdf.part" || exit 1
printf '%s\n%s\n%s\n' "$PRINTER" "$3" "$5" >"$dir/$1.txt"
# Renamed last: a .pdf in the folder is whole.
mv "$dir/$1.pdf.part" "$dir/$1.pdf"
