#!/bin/bash
# Black-box test of `ruvize dxf [--inches] DRAWING.dxf -o PROGRAM.ncm`.
# Usage: bash dxf.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"
drawings="$fixtures/../cad/dxf"

# run NAME ARGS...: runs the verb, keeping stdout, stderr and the exit status.
run() {
    local name=$1
    shift
    (cd "$work" && "$ruvize" dxf "$@" >"$work/$name.out" 2>"$work/$name.err")
    echo $? >"$work/$name.status"
}

# A drawing from a current CAD writer: the whole file is read, the program holds its lines and
# arcs after the default header, and it loads back as a program.
run part "$drawings/part_r2010.dxf" -o part.ncm
expect_status part 0
[ "$(cat "$work/part.err")" = "DXF import: 3 lines and 5 arcs added; skipped 2 INSERT, 1 SPLINE, 1 TEXT" ] ||
    fail "part: stderr was '$(cat "$work/part.err")'"
cmp -s "$work/part.ncm" "$fixtures/dxf_part.expected" || fail "part: program differs from dxf_part.expected"
"$ruvize" format "$work/part.ncm" >"$work/reloaded.ncm" 2>"$work/reloaded.err" ||
    fail "part: the program does not load: $(cat "$work/reloaded.err")"
cmp -s "$work/reloaded.ncm" "$work/part.ncm" || fail "part: the program changes when loaded"
[ -s "$work/part.out" ] && fail "part: wrote to stdout"

# Inches become millimetres.
run inches --inches "$drawings/inch_r2000.dxf" -o inches.ncm
expect_status inches 0
grep -qx "( L 0.000000 0.000000 0.000000 25.400000 50.800000 0.000000" "$work/inches.ncm" ||
    fail "inches: the line was not scaled"

# A malformed group stops the import; what came before it is still saved, over the old file.
printf '0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n20\n2\n11\n3\n21\n4\n0\nLINE\n10\n1,5\n' \
    >"$work/broken.dxf"
echo "old" >"$work/broken.ncm"
run broken broken.dxf -o broken.ncm
expect_status broken 1
[ "$(cat "$work/broken.err")" = "DXF import: 1 line and 0 arcs added; stopped at line 18: the value '1,5' of group 10 is not a number" ] ||
    fail "broken: stderr was '$(cat "$work/broken.err")'"
[ "$(grep -c '^( L ' "$work/broken.ncm")" = 1 ] || fail "broken: the first line was not saved"

# A drawing that cannot be read writes nothing.
run missing no-such.dxf -o missing.ncm
expect_status missing 2
[ "$(cat "$work/missing.err")" = "The DXF file 'no-such.dxf' could not be opened" ] ||
    fail "missing: stderr was '$(cat "$work/missing.err")'"
[ -e "$work/missing.ncm" ] && fail "missing: a program was written"

# A program that cannot be written.
run unwritable "$drawings/part_r12.dxf" -o no-such-dir/p.ncm
expect_status unwritable 2
grep -q "The RU Vize program 'no-such-dir/p.ncm' could not be correctly saved." "$work/unwritable.err" ||
    fail "unwritable: stderr was '$(cat "$work/unwritable.err")'"

# Wrong use.
for args in "" "-o x.ncm" "a.dxf" "a.dxf -o" "a.dxf b.dxf -o x.ncm" "--mm a.dxf -o x.ncm"; do
    # shellcheck disable=SC2086
    run usage $args
    expect_status usage 2
    grep -q "Usage: ruvize dxf \[--inches\] DRAWING.dxf -o PROGRAM.ncm" "$work/usage.err" ||
        fail "usage '$args': no usage line"
done

ls "$work" | grep -q '\.tmp$' && fail "history files left in the working directory"

[ "$failures" -eq 0 ] && echo "dxf: all checks passed"
exit "$failures"
