#!/bin/bash
# Black-box test of drilling cycles, subprograms, cutter compensation and pockets as
# `ruvize moves` lists them.
# Usage: bash cycles.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"

# G81 with a modal repetition, a G83 peck sequence, a subprogram called twice, a square with
# the tool left of the path (diameter 10), a G54 pocket on two levels, and a call of a
# subprogram that does not exist.
(cd "$fixtures" && "$ruvize" moves cycles_program.ncm >"$work/out" 2>"$work/err")
status=$?
[ "$status" = 1 ] || fail "exit status $status, expected 1"
diff -u "$fixtures/cycles_program.expected" "$work/out" >&2 || fail "listing differs"

# A subprogram that calls itself stops with a message instead of exhausting the stack.
cat >"$work/self.gcode" <<'GCODE'
N10 G50 X500 Y500 Z500
N20 G57 R1
N30 G59 R1
N40 G58
N50 G59 R1
N60 M02
GCODE
(cd "$work" && "$ruvize" moves --gcode self.gcode >"$work/self.out" 2>"$work/self.err")
[ "$(tail -n 1 "$work/self.out")" = "end 3 ERROR : Subprogram calls nested too deeply" ] ||
    fail "self call: $(tail -n 1 "$work/self.out")"

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "cycles: all passed"
