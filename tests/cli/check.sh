#!/bin/bash
# Black-box test of `ruvize check [--gcode] FILE...`.
# Usage: bash check.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"

# run NAME ARGS...: runs the verb in the fixtures directory, keeping stdout, stderr, status.
run() {
    local name=$1
    shift
    (cd "$fixtures" && "$ruvize" check "$@" >"$work/$name.out" 2>"$work/$name.err")
    echo $? >"$work/$name.status"
}

expect_output() {
    local name=$1
    shift
    printf '%s\n' "$@" >"$work/$name.expected"
    diff -u "$work/$name.expected" "$work/$name.out" >&2 || fail "$name: output differs"
}

# A program that ends with M30: its last block's line and message, status 0.
run end check_end.ncm
expect_status end 0
expect_output end "check_end.ncm:5: M30 END OF PROGRAM"
[ -s "$work/end.err" ] && fail "end: unexpected messages: $(cat "$work/end.err")"

# One line per file, in order; any run not ended by M02/M30 gives status 1.
run several check_end.ncm check_error.ncm check_limit.ncm check_missing.ncm
expect_status several 1
expect_output several \
    "check_end.ncm:5: M30 END OF PROGRAM" \
    "check_error.ncm:3: ERROR : Unknown G code" \
    "check_limit.ncm:2: Maximum X soft limit (X+) reached" \
    "check_missing.ncm:2: M02 block missing."

# Arcs whose I and J are rounded to a thousandth end a little off their programmed end: the
# next arc starts from there, and the program runs to its end.
run rounded --gcode check_rounded_arcs.gcode
expect_status rounded 0
expect_output rounded "check_rounded_arcs.gcode:7: M02 PROGRAM END"

# A file that is not an NC program is refused with the reader's message (status 2), and the
# other files are still checked.
run refused check_plain.gcode check_end.ncm
expect_status refused 2
expect_output refused \
    "check_plain.gcode:0: This file is not an NC PROGRAM" \
    "check_end.ncm:5: M30 END OF PROGRAM"

# With --gcode every line is a G-code line; the dwell does not hold the check up.
run gcode --gcode check_plain.gcode
expect_status gcode 0
expect_output gcode "check_plain.gcode:5: M02 PROGRAM END"

# A file that cannot be read at all.
run missing no_such_file.ncm
expect_status missing 2
grep -q "^no_such_file.ncm:0: " "$work/missing.out" || fail "missing: $(cat "$work/missing.out")"

# An empty program has executed no block.
: >"$work/empty.gcode"
run empty --gcode "$work/empty.gcode"
expect_status empty 1
expect_output empty "$work/empty.gcode:0: M02 block missing."

# No file, or an unknown option, is a usage error.
run nofile
expect_status nofile 2
run badoption --fast check_end.ncm
expect_status badoption 2

# --max-blocks sets the run's block budget: 5 repetitions of a 2-block subprogram fit in 20
# blocks, not in 8; a budget that is not a whole number from 1 up is a usage error.
printf 'N5 G50 X100 Y100 Z100\nN10 G57 R1\nN20 G91 G01 X-1 F100\nN30 G90\nN40 G58\nN50 G59 R1 C5\nN60 M02\n' \
    >"$work/repeat.gcode"
for verb in check moves; do
    "$ruvize" $verb --gcode --max-blocks 20 "$work/repeat.gcode" >"$work/roomy.out" 2>&1 ||
        fail "$verb --max-blocks 20: $(cat "$work/roomy.out")"
    "$ruvize" $verb --max-blocks 8 --gcode "$work/repeat.gcode" >"$work/tight.out" 2>&1
    status=$?
    [ "$status" = 1 ] || fail "$verb --max-blocks 8: exit status $status"
    grep -Eq "(:6:|end 6) ERROR : Run would execute too many blocks" "$work/tight.out" ||
        fail "$verb --max-blocks 8: $(cat "$work/tight.out")"
    for bad in 0 -3 1.5 many; do
        "$ruvize" $verb --max-blocks "$bad" --gcode "$work/repeat.gcode" >/dev/null 2>&1
        status=$?
        [ "$status" = 2 ] || fail "$verb --max-blocks $bad: exit status $status, expected 2"
    done
done

# A result that cannot be written is a failure, not a pass: check and moves on a full disk.
for verb in check moves; do
    (cd "$fixtures" && "$ruvize" $verb check_end.ncm >/dev/full 2>"$work/full.err")
    status=$?
    [ "$status" = 2 ] || fail "$verb to a full disk: exit status $status, expected 2"
    grep -q "could not be written" "$work/full.err" || fail "$verb to a full disk: no message"
done

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "check: all passed"
