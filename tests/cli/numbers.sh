#!/bin/bash
# Black-box test: numbers no mill can reach end a run promptly with a message and a failing
# status in `check`, `moves` and `check --machine`; a huge-radius arc reaches its end point.
# Every run has a time limit, so that a loop that never ends fails the test instead of hanging.
# Usage: bash numbers.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"
cd "$work" || exit 1

# limited NAME VERB ARGS...: runs the verb with a time limit, keeping stdout, stderr, status.
limited() {
    local name=$1
    shift
    timeout 60 "$ruvize" "$@" >"$name.out" 2>"$name.err"
    echo $? >"$name.status"
    [ "$(cat "$name.status")" = 124 ] && fail "$name: still running after 60 s"
}

# program NAME LINE...: writes the lines as NAME.gcode.
program() {
    local name=$1
    shift
    printf '%s\n' "$@" >"$name.gcode"
}

# refused NAME LINE MESSAGE: in all three verbs the run ends at LINE with MESSAGE, status 1.
refused() {
    local name=$1 line=$2 message=$3
    limited "$name-check" check --gcode "$name.gcode"
    expect_status "$name-check" 1
    [ "$(cat "$name-check.out")" = "$name.gcode:$line: $message" ] ||
        fail "$name: check says $(cat "$name-check.out")"
    limited "$name-moves" moves --gcode "$name.gcode"
    expect_status "$name-moves" 1
    [ "$(tail -n 1 "$name-moves.out")" = "end $line $message" ] ||
        fail "$name: moves ends with $(tail -n 1 "$name-moves.out")"
    grep -q -i 'nan\|inf' "$name-moves.out" && fail "$name: moves lists $(cat "$name-moves.out")"
    limited "$name-machine" check --machine --gcode "$name.gcode"
    expect_status "$name-machine" 1
    [ "$(cat "$name-machine.out")" = "$name.gcode:$line: $message" ] ||
        fail "$name: check --machine says $(cat "$name-machine.out")"
}

program nan_arc 'N1 G50 X0 Y0 Z0' 'N2 G02 X1e309 Y0 R1 F100' 'N3 M02'
refused nan_arc 2 'ERROR : Number out of range'

program inf_origin 'N1 G50 X1e309 Y0 Z0' 'N2 G00 X1e309' 'N3 M02'
refused inf_origin 1 'ERROR : Number out of range'

program inf_lead_in 'N1 G50 X0 Y0 Z0' 'N2 G42 G01 X1e309 F100' 'N3 G01 X-10' 'N4 M02'
refused inf_lead_in 2 'ERROR : Number out of range'

# Finite, but infinite once scaled to millimetres: the executor refuses it.
program inf_inches 'N1 G50 X0 Y0 Z0' 'N2 G70 G00 X-1e308' 'N3 M02'
refused inf_inches 2 'Value out of range'

program huge_g18 'N1 G50 X0 Y0 Z0' 'N2 G18' 'N3 G02 X-9 Z-10 R1e300 F100' 'N4 M02'
program huge_g18_long 'N1 G50 X0 Y0 Z0' 'N2 G18' 'N3 G02 X-9 Z-10 R-1e300 F100' 'N4 M02'
refused huge_g18_long 3 'Maximum X soft limit (X+) reached'

program pocket_levels 'N1 G50 X0 Y0 Z1e17' \
    'N2 G54 X-20 Y-10 Z99999999999999984 D1 K1e17 P100 F100' 'N3 M02'
refused pocket_levels 2 'ERROR : Cycle step too small for its coordinates'

program pecks 'N1 G50 X0 Y0 Z1e17' 'N2 G83 X-5 Y-5 Z99999999999999984 R1e17 Q5 F100' 'N3 M02'
refused pecks 2 'ERROR : Cycle step too small for its coordinates'

program repeat_empty 'N1 G50 X0 Y0 Z0' 'N2 G59 R1 C2147483647' 'N3 M02' 'N4 G57 R1' 'N5 G58'
refused repeat_empty 2 'ERROR : Run would execute too many blocks'

program nested 'N1 G50 X0 Y0 Z0' 'N2 G59 R1 C10000' 'N3 M02' \
    'N4 G57 R1' 'N5 G59 R2 C10000' 'N6 G58' 'N7 G57 R2' 'N8 G59 R3 C10000' 'N9 G58' \
    'N10 G57 R3' 'N11 G01 X-1 F100' 'N12 G58'
refused nested 2 'ERROR : Run would execute too many blocks'

# The budget is a setting: 50 blocks refuse a call of 100.
program hundred 'N1 G50 X0 Y0 Z0' 'N2 G59 R1 C100' 'N3 M02' 'N4 G57 R1' 'N5 G01 X-1 F100' 'N6 G58'
limited hundred check --gcode hundred.gcode
[ "$(cat hundred.out)" = "hundred.gcode:3: M02 PROGRAM END" ] || fail "hundred: $(cat hundred.out)"
printf '[Defaults]\nmaxblocks=50\n' >zezerizo.ini
refused hundred 2 'ERROR : Run would execute too many blocks'
rm zezerizo.ini

# A radius of 1e300 in the XZ plane: the chord, ending at X-9 Z-10 in simulation and on the
# simulated mill within 0.01 mm.
limited huge_g18-moves moves --gcode huge_g18.gcode
expect_status huge_g18-moves 0
grep -q '^feed -9.0000 0.0000 -10.0000 100.0000$' huge_g18-moves.out ||
    fail "huge_g18: moves $(cat huge_g18-moves.out)"
program huge_g19 'N1 G50 X0 Y0 Z0' 'N2 G19' 'N3 G02 Y-9 Z-10 R1e17 F100' 'N4 M02'
for plane in g18 g19; do
    limited "huge_$plane-machine" check --machine --gcode "huge_$plane.gcode"
    expect_status "huge_$plane-machine" 0
    read -r x y z < <(sed -n 's/.*position X\([-0-9.]*\) Y\([-0-9.]*\) Z\([-0-9.]*\),.*/\1 \2 \3/p' \
        "huge_$plane-machine.err")
    if [ $plane = g18 ]; then want="-9 0"; else want="0 -9"; fi
    awk -v x="$x" -v y="$y" -v z="$z" -v want="$want" 'BEGIN {
        split(want, w, " "); d = (x - w[1]) ^ 2 + (y - w[2]) ^ 2 + (z + 10) ^ 2
        exit !(d < 0.01 ^ 2) }' || fail "huge_$plane: end point $x $y $z"
done

[ "$failures" = 0 ]
