#!/bin/bash
# Black-box test of `ruvize print FILE.ncm -o LISTING.pdf [--paper A4|Letter]`.
# Usage: bash print.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"

# run NAME ARGS...: runs the verb, keeping stderr and the exit status.
run() {
    local name=$1
    shift
    (cd "$work" && "$ruvize" print "$@" >"$work/$name.out" 2>"$work/$name.err")
    echo $? >"$work/$name.status"
}

# A long program: the header and tool of the fixture, then 400 numbered lines.
long="$work/long.ncm"
head -n 4 "$fixtures/moves_program.ncm" >"$long"
for i in $(seq 1 400); do printf 'N%d\tG01\tX%d\n' $((i * 10)) "$i" >>"$long"; done

run long long.ncm -o long.pdf
expect_status long 0
[ -s "$work/long.err" ] && fail "long: unexpected messages: $(cat "$work/long.err")"
pdftotext -layout "$work/long.pdf" "$work/long.txt" || fail "long: pdftotext could not read the PDF"
text="$work/long.txt"
for expected in "RU Vize Program Listing" "long.ncm" "Units +MM" "Material +Mild steel" \
    "Stock Length +80.000" "Z Origin +20.000" "TOOLS" "Number of tools 1" "Tool Index +02" \
    "Tool Type +End" "Tool Diameter +6.000" "Tool Z offset +10.000" "NC Program Code"; do
    grep -Eq "$expected" "$text" || fail "long: '$expected' is not in the listing"
done
# Every program line, in order.
grep -Eo 'N[0-9]+ +G01 +X[0-9]+' "$text" | tr -s ' ' >"$work/printed"
for i in $(seq 1 400); do echo "N$((i * 10)) G01 X$i"; done >"$work/expected"
cmp -s "$work/printed" "$work/expected" || fail "long: the program lines are not all there in order"
# Every page carries its number.
pages=$(pdfinfo "$work/long.pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" -ge 2 ] || fail "long: $pages pages, expected several"
for page in $(seq 1 "$pages"); do
    pdftotext -f "$page" -l "$page" "$work/long.pdf" - | grep -qx "Page $page" ||
        fail "long: page $page does not carry its number"
done

# Letter paper gives pages of 8.5 x 11 inches.
run letter long.ncm -o letter.pdf --paper Letter
expect_status letter 0
pdfinfo "$work/letter.pdf" | grep -q "612 x 792 pts" || fail "letter: not on Letter paper"

# A program that cannot be read: the reader's message, and no PDF.
printf 'G01 X10\n' >"$work/plain.ncm"
run plain plain.ncm -o plain.pdf
expect_status plain 2
[ "$(cat "$work/plain.err")" = "This file is not an NC PROGRAM" ] ||
    fail "plain: stderr was '$(cat "$work/plain.err")'"
[ -e "$work/plain.pdf" ] && fail "plain: a PDF was written"

# A PDF that cannot be written is reported, and nothing is left behind.
run unwritable long.ncm -o missing/dir/out.pdf
expect_status unwritable 2
grep -q "The program listing was not printed" "$work/unwritable.err" ||
    fail "unwritable: stderr was '$(cat "$work/unwritable.err")'"

# Wrong options give the usage.
run usage long.ncm -o x.pdf --paper A3
expect_status usage 2
grep -q "^Usage: ruvize print" "$work/usage.err" || fail "usage: no usage line"

[ "$failures" -eq 0 ] && echo "print: all checks passed"
exit "$failures"
