#!/bin/bash
# Black-box test of `ruvize moves [--gcode] FILE`.
# Usage: bash moves.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"

run() {
    local name=$1
    shift
    (cd "$fixtures" && "$ruvize" moves "$@" >"$work/$name.out" 2>"$work/$name.err")
    echo $? >"$work/$name.status"
}

# A program with a tool change, spindle, coolant, lines, arcs, a halt and a dwell.
run program moves_program.ncm
expect_status program 0
diff -u "$fixtures/moves_program.expected" "$work/program.out" >&2 || fail "program: listing differs"
# The halt shows its message on standard error and the run goes on.
[ "$(cat "$work/program.err")" = "M00 Programmed Halt" ] ||
    fail "program: messages: $(cat "$work/program.err")"

# G-code lines given directly, with an error: the listing stops at the failing block.
cat >"$work/lines.gcode" <<'GCODE'
N10 G50 X0 Y0 Z0
N20 G00 X-10 Y-10
N30 G18
N40 G03 X-20 Z0 R5 F200
N50 G01 X-5 Y-5 Z-5
N60 G01 X1
GCODE
run lines --gcode "$work/lines.gcode"
expect_status lines 1
cat >"$work/lines.expected" <<'EXPECTED'
setpos 0.0000 0.0000 0.0000
rapid -10.0000 -10.0000 0.0000
arcxz -15.0000 -10.0000 0.0000 0.000000 -3.141593 5.0000 200.0000
feed -5.0000 -5.0000 -5.0000 200.0000
end 6 Maximum X soft limit (X+) reached
EXPECTED
diff -u "$work/lines.expected" "$work/lines.out" >&2 || fail "lines: listing differs"

# A refused file writes no listing.
run refused check_plain.gcode
expect_status refused 2
[ -s "$work/refused.out" ] && fail "refused: unexpected listing"
grep -q "This file is not an NC PROGRAM" "$work/refused.err" || fail "refused: no reader message"

# Exactly one file.
run two check_end.ncm check_end.ncm
expect_status two 2

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "moves: all passed"
