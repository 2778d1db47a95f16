#!/bin/sh
# Copy on a real X clipboard: a private Xvfb, the whole book selected and
# copied, then read back with xclip while the program still holds it.
set -eu
driver="$1"
. "$(dirname "$0")/lib.sh"

need xclip unrtf iconv
make_work
start_xvfb

start_driver copy # it keeps the clipboard until stop_driver
grep -q "^error:" "$work/out" && fail "$(cat "$work/out")"

clip() { xclip -selection clipboard -o -t "$1"; }
clip TARGETS >"$work/targets"
echo "targets: $(tr '\n' ' ' <"$work/targets")"
for target in text/plain UTF8_STRING text/rtf application/rtf; do
    grep -qx "$target" "$work/targets" || fail "clipboard offers no $target"
done

clip UTF8_STRING >"$work/text"
cmp "$work/text" "$work/expected.txt" || fail "plain text differs from the book"

clip text/rtf >"$work/copy.rtf"
clip application/rtf | cmp - "$work/copy.rtf" || fail "the two RTF forms differ"
head -c 6 "$work/copy.rtf" | grep -qx '{\\rtf1' || fail "not RTF: $(head -c 40 "$work/copy.rtf")"
# unrtf's text, after its header, is the book line for line (in Latin-1).
unrtf --text "$work/copy.rtf" | sed '1,/^-----------------$/d' >"$work/rtf.txt"
if iconv -f UTF-8 -t LATIN1 "$work/expected.txt" >"$work/expected.latin1" 2>/dev/null; then
    cmp "$work/rtf.txt" "$work/expected.latin1" || fail "the RTF's text differs from the book"
else
    # unrtf's text output has no form for characters beyond Latin-1.
    [ "$(wc -l <"$work/rtf.txt")" -eq "$(wc -l <"$work/expected.txt")" ] ||
        fail "the RTF's text has not the book's lines"
fi

stop_driver
echo "clipboard held $(wc -l <"$work/text") lines as plain text and RTF"
