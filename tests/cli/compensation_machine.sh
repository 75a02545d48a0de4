#!/bin/bash
# Black-box test of cutter compensation on the simulated mill: the contour wizard's program
# (the manual's example with its approach point) runs with G41 or G42 with no larger following
# error than without compensation, whatever the direction of the approach.
# Usage: bash compensation_machine.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"
cd "$work" || exit 1

# program NAME COMPENSATION APPROACH_X APPROACH_Y: the wizard's lines for a closed contour.
program() {
    {
        printf '(  Material 0  Length 80.000000  Width 80.000000 Height 20.000000  Origin 0.000000,0.000000,20.000000  Num tools 1\n'
        printf '(  Tool 0 : Type 0  Diameter 6.000000  Length Offset 0.000000\n( G 2.000000\n( E\n'
        printf 'N10 G90 G71 G94\nN20 T01 M6\nN30 G50 X100.00 Y100.00 Z50.00\nN40 S1000 M3\n'
        [ -n "$2" ] && printf 'N50 %s\n' "$2"
        printf 'N60 G00 X%s Y%s Z5.00\nN70 G00 X0.00 Y0.00 Z5.00\n' "$3" "$4"
        printf 'N80 G01 X0.00 Y0.00 Z-2.00 F200.00\nN90 G01 X50.00 Y0.00 Z-2.00\n'
        printf 'N100 G03 X50.00 Y20.00 Z-2.00 I0.00 J10.00\nN110 G01 X0.00 Y20.00 Z-2.00\n'
        printf 'N120 G01 X0.00 Y0.00 Z-2.00\nN130 G00 X0.00 Y0.00 Z5.00\n'
        printf 'N140 G00 X%s Y%s Z5.00\n' "$3" "$4"
        [ -n "$2" ] && printf 'N150 G40\n'
        printf 'N160 G52 X0.0 Y0.0 Z0.0\nN170 M5\nN180 M2\n'
    } >"$1.ncm"
}

# following NAME: the largest following error of the program's machine run.
following() {
    "$ruvize" check --machine "$1.ncm" >"$1.out" 2>"$1.err"
    [ "$(cat "$1.out")" = "$1.ncm:$(wc -l <"$1.ncm" | awk '{print $1 - 4}'): M02 PROGRAM END" ] ||
        fail "$1: $(cat "$1.out" "$1.err")"
    sed -n 's/.*largest following error \([0-9.]*\),.*$/\1/p' "$1.err"
}

for approach in "-10.00 -10.00" "-10.00 -5.00" "0.00 -10.00" "20.00 -10.00"; do
    read -r x y <<<"$approach"
    program plain "" "$x" "$y"
    limit=$(following plain)
    for side in G41 G42; do
        program "$side" "$side" "$x" "$y"
        error=$(following "$side")
        awk -v e="$error" -v l="$limit" 'BEGIN { exit !(e != "" && e <= l + 0.01) }' ||
            fail "$side from ($x, $y): following error $error, without compensation $limit"
    done
done

[ "$failures" = 0 ]
