#!/bin/bash
# Black-box test of `ruvize check --machine FILE...`: the program runs on the simulated mill.
# Usage: bash check_machine.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"

cp "$fixtures/machine_arcs.gcode" "$fixtures/check_end.ncm" "$fixtures/machine_tools.ncm" "$work/"
cd "$work" || exit 1

# Without a stored selection: the RX20 mill.
"$ruvize" check --machine --gcode machine_arcs.gcode >default.out 2>default.err
status=$?
[ "$status" = 0 ] || fail "default: exit status $status"
[ "$(cat default.out)" = "machine_arcs.gcode:9: M02 PROGRAM END" ] ||
    fail "default: output $(cat default.out)"
grep -q '^machine_arcs.gcode: machine time [0-9.]* s, position X-[0-9.]* Y-[0-9.]* Z-[0-9.]*, largest following error [0-9.]*, largest servo lateness [0-9.]* ms$' default.err ||
    fail "default: report $(cat default.err)"
# The end point within 0.05 mm.
read -r x y z < <(sed -n 's/.*position X\([-0-9.]*\) Y\([-0-9.]*\) Z\([-0-9.]*\),.*/\1 \2 \3/p' default.err)
awk -v x="$x" -v y="$y" -v z="$z" 'BEGIN {
    d = (x + 30) ^ 2 + (y + 35) ^ 2 + (z + 3) ^ 2; exit !(d < 0.05 ^ 2) }' ||
    fail "default: end point $x $y $z"

# Both streams on one terminal: each program's line, then its report, in that order.
cp machine_arcs.gcode second.gcode
"$ruvize" check --machine --gcode machine_arcs.gcode second.gcode >both.txt 2>&1
sed 's/: machine time .*/: report/' both.txt >both.order
printf '%s\n' "machine_arcs.gcode:9: M02 PROGRAM END" "machine_arcs.gcode: report" \
    "second.gcode:9: M02 PROGRAM END" "second.gcode: report" | cmp -s - both.order ||
    fail "one terminal: $(cat both.txt)"

# A stored selection is used: the RX60 mill; and the plain check is unchanged.
printf '[MachineConfiguration]\nCurrent=Standard DC control,RX60 Axes,RX60 Spindle,None,None,None\n' >zezerizo.ini
"$ruvize" check --machine check_end.ncm >rx60.out 2>rx60.err
[ "$(cat rx60.out)" = "check_end.ncm:5: M30 END OF PROGRAM" ] || fail "rx60: output $(cat rx60.out)"
grep -q 'position X-\(29.9\|30.0\)' rx60.err || fail "rx60: report $(cat rx60.err)"
"$ruvize" check check_end.ncm >plain.out 2>plain.err
[ "$(cat plain.out)" = "check_end.ncm:5: M30 END OF PROGRAM" ] || fail "plain: $(cat plain.out)"
[ -s plain.err ] && fail "plain: unexpected messages $(cat plain.err)"

# With the turret the changes run on the simulated turret and are counted; the workshop's
# lasttool.par, which belongs to the real turret, is neither read nor written.
printf '[MachineConfiguration]\nCurrent=Standard DC control,RX20 Axes,RX20 Spindle,None,Standard stepper control turret,Standard M codes\n' >zezerizo.ini
printf '3\n' >lasttool.par
"$ruvize" check --machine machine_tools.ncm >turret.out 2>turret.err
[ "$(cat turret.out)" = "machine_tools.ncm:5: M02 PROGRAM END" ] ||
    fail "turret: output $(cat turret.out) $(cat turret.err)"
grep -q ', tool changes 2, tool in spindle 5, largest servo lateness [0-9.]* ms$' turret.err || fail "turret: report $(cat turret.err)"
[ "$(cat lasttool.par)" = 3 ] || fail "turret: lasttool.par changed to $(cat lasttool.par)"
grep -q 'tool changes' default.err && fail "default: a changer report without a turret"

# A program that faults on the machine reports the fault and status 1.
printf 'N10 G50 X0 Y0 Z0\nN20 G01 X-400 F4000\nN30 M02\n' >travel.gcode
rm zezerizo.ini
"$ruvize" check --machine --gcode travel.gcode >travel.out 2>travel.err
status=$?
[ "$status" = 1 ] || fail "travel: exit status $status"
grep -q '^travel.gcode:2: ' travel.out || fail "travel: output $(cat travel.out)"

[ "$failures" = 0 ]
