#!/bin/bash
# Black-box test of `ruvize stock`: the warnings of the cut, the summary and the STL part.
# Usage: bash stock.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"

run() {
    local name=$1
    shift
    (cd "$work" && "$ruvize" stock "$@" >"$work/$name.out" 2>"$work/$name.err")
    echo $? >"$work/$name.status"
}

expect_output() {
    local got
    got=$(cat "$work/$1.out")
    [ "$got" = "$2" ] || fail "$1: printed
$got
expected
$2"
}

cp "$fixtures/stock_slot.ncm" "$fixtures/stock_crash.ncm" "$work/"

# A slot of 30 mm by 6 mm, 2 mm deep, with round ends: (180 + 9 pi) x 2 = 416.5 mm3. The job:
# the rapids at the RX20's rapid feed, the feeds at F200, each ramped at its acceleration.
run slot stock_slot.ncm --stl slot.stl --resolution 0.25
expect_status slot 0
expect_output slot "stock_slot.ncm: removed volume: 0.416 cm3
stock_slot.ncm: path length: rapids 140.2 mm, feeds 34.0 mm
stock_slot.ncm: job time: 13.2 s"
# The STL is watertight and holds the stock (16000 mm3) less the slot, to 1 %.
read -r triangles volume < <(python3 "$fixtures/stl_check.py" "$work/slot.stl") ||
    fail "slot: the STL is not watertight: $triangles $volume"
python3 -c "import sys; v = float(sys.argv[1]); sys.exit(abs(v - (16000 - 416.5)) > 0.01 * 416.5)" \
    "$volume" || fail "slot: STL volume $volume, expected 15583.5"

# Every warning with its line, in program order; the summary still follows.
run crash stock_crash.ncm
expect_status crash 1
expect_output crash "stock_crash.ncm:5: warning: feed move cuts 28.3 mm3 of material with the spindle stopped
stock_crash.ncm:7: warning: rapid move (G00) cuts 180.0 mm3 of material: use G01 in material
stock_crash.ncm:8: warning: the tool goes 2.000 mm below the bottom of the stock (into the fixture or the table)
stock_crash.ncm:11: warning: cut with tool 2, which the tool table does not define
stock_crash.ncm: removed volume: 0.463 cm3
stock_crash.ncm: path length: rapids 186.2 mm, feeds 36.0 mm
stock_crash.ncm: job time: 15.4 s"

# An inch program: the amounts and the summary in inches. A 1.2 in slot of the 6 mm tool
# (0.2362 in), 0.1 in deep; the rapid back runs in the slot, through no material.
{
    head -n 4 "$work/stock_slot.ncm"
    printf 'N1 G90 G70\nN2 G50 X4 Y4 Z2\nN3 T1 M06\nN4 S1000 M03\nN5 G00 X0.2 Y0.8 Z0.1\n'
    printf 'N6 G01 Z-0.1 F8\nN7 X1.4\nN8 G00 X0.2\nN9 Z1\nN10 M02\n'
} >"$work/inch.ncm"
run inch inch.ncm
expect_status inch 0
expect_output inch "inch.ncm: removed volume: 0.0327 in3
inch.ncm: path length: rapids 7.6 in, feeds 1.4 in
inch.ncm: job time: 14.9 s"

# The estimate against the machine time of the simulated mill (which adds its homing at the
# start) on a mix of rapids, feeds and arcs: within 5 %.
cp "$fixtures/stock_mix.ncm" "$work/"
estimate=$(cd "$work" && "$ruvize" stock stock_mix.ncm | sed -n 's/^stock_mix.ncm: job time: .* (\([0-9.]*\) s)$/\1/p')
measured=$(cd "$work" && "$ruvize" check --machine stock_mix.ncm 2>&1 >/dev/null |
    sed -n 's/^.*: machine time \([0-9.]*\) s,.*$/\1/p')
python3 -c "import sys; e, m = map(float, sys.argv[1:]); sys.exit(abs(e - m) > 0.05 * m)" \
    "$estimate" "$measured" || fail "job time: estimate '$estimate' s, the simulated mill took '$measured' s", every change takes the time it takes on the simulated turret:
# into the empty spindle first, then from tool to tool.
mkdir -p "$work/turret"
printf '[MachineConfiguration]\nCurrent=Standard DC control,RX20 Axes,RX20 Spindle,None,Standard stepper control turret,Standard M codes\n' \
    >"$work/turret/zezerizo.ini"
printf 'N10 G50 X0 Y0 Z0\nN20 T2 M06\nN30 M02\n' >"$work/turret/one.nc"
printf 'N10 G50 X0 Y0 Z0\nN20 T2 M06\nN25 T5 M06\nN27 T1 M06\nN30 M02\n' >"$work/turret/three.nc"
(cd "$work/turret" && "$ruvize" stock --gcode one.nc >one.out && "$ruvize" stock --gcode three.nc >three.out) ||
    fail "turret: exit status $?"
grep -q "^one.nc: job time: 10.5 s$" "$work/turret/one.out" || fail "turret: $(cat "$work/turret/one.out")"
grep -q "^three.nc: job time: 42.3 s$" "$work/turret/three.out" || fail "turret: $(cat "$work/turret/three.out")"
[ ! -e "$work/turret/lasttool.par" ] || fail "turret: the workshop's lasttool.par was written"

# A run that stops early leaves an unfinished part: a warning with the run's message.
printf 'N10 G00 X1 Y1 Z1\nN20 M02\n' >"$work/nog50.nc"
run nog50 --gcode nog50.nc
expect_status nog50 1
grep -q "^nog50.nc:1: warning: the run ended before the program's end, the part is not finished: No previous G50 has been executed$" \
    "$work/nog50.out" || fail "nog50: $(cat "$work/nog50.out")"

# `render --stock`: the same part as a picture. The 40 x 40 mm stock fills 90 % of the 600
# pixels' height: 13.5 pixels per millimetre from (130, 570), so the slot's middle (20, 20)
# is at (400, 300).
pixels() { python3 "$fixtures/render_pixels.py" "$@"; }
(cd "$work" && "$ruvize" render --stock stock_slot.ncm -o top.png --resolution 0.2 >"$work/top.out") ||
    fail "render --stock: exit status $?"
[ "$(cat "$work/top.out")" = "stock_slot.ncm:9: M02 PROGRAM END" ] || fail "render --stock: $(cat "$work/top.out")"
read -r r g b < <(pixels "$work/top.png" at 400 300)
[ "$r" -gt $((b + 60)) ] || fail "render --stock: the slot's floor is $r $g $b, not a shallow depth's warm colour"
read -r r g b < <(pixels "$work/top.png" at 400 150)
[ "$r" = "$g" ] || [ $((b - r)) -lt 12 ] || fail "render --stock: the uncut top is $r $g $b, not grey"
[ "$(pixels "$work/top.png" at 60 300)" = "255 255 255" ] || fail "render --stock: background"
[ "$(pixels "$work/top.png" count 230 0 0)" = "0" ] || fail "render --stock: a mark without a warning"
# The warnings are marked (red rings), and the isometric view shows the stock's sides.
(cd "$work" && "$ruvize" render --stock stock_crash.ncm -o crash.png --view iso --size 400x300 >/dev/null)
[ "$(pixels "$work/crash.png" size)" = "400 300" ] || fail "render --stock: size"
[ "$(pixels "$work/crash.png" count 230 0 0)" -gt 100 ] || fail "render --stock: no warning marks"
(cd "$work" && "$ruvize" render stock_slot.ncm -o x.png --resolution 0.2 2>/dev/null) &&
    fail "render: --resolution without --stock accepted"

# Unreadable input, a resolution too fine for the memory, bad options, an unwritable STL; a
# failed STL leaves an existing file as it was.
run missing absent.ncm
expect_status missing 2
grep -q "^absent.ncm:0: " "$work/missing.out" || fail "missing: $(cat "$work/missing.out")"
run fine stock_slot.ncm --resolution 0.0001
expect_status fine 2
grep -q "too fine" "$work/fine.out" || fail "fine: $(cat "$work/fine.out")"
for bad in "--resolution 0" "--resolution x" "--resolution" "--stl" "--bogus"; do
    # shellcheck disable=SC2086
    run bad stock_slot.ncm $bad
    expect_status bad 2
    grep -q "Usage: ruvize stock" "$work/bad.err" || fail "'$bad': no usage"
done
run unwritable stock_slot.ncm --stl "$work/no/such/dir/part.stl"
expect_status unwritable 2
grep -q "could not be written" "$work/unwritable.err" || fail "unwritable: no message"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "stock: all passed"
