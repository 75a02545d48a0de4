#!/bin/bash
# Black-box test of `ruvize render`: runs programs off screen and reads pixels of the PNG.
# Usage: bash render.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"
pixels() { python3 "$fixtures/render_pixels.py" "$@"; }

# run NAME ARGS...: runs the verb in the work directory, keeping output and exit status.
run() {
    local name=$1
    shift
    (cd "$work" && "$ruvize" render "$@" >"$work/$name.out" 2>"$work/$name.err")
    echo $? >"$work/$name.status"
}

expect_status() {
    local got
    got=$(cat "$work/$1.status")
    [ "$got" = "$2" ] || fail "$1: exit status $got, expected $2 ($(cat "$work/$1.err"))"
}

expect_output() {
    local got
    got=$(cat "$work/$1.out")
    [ "$got" = "$2" ] || fail "$1: printed '$got', expected '$2'"
}

cp "$fixtures/render_pocket.nc" "$work/pocket.nc"

# Top view, default size. The default stock 80 x 80 in 800 x 600 is limited by Y:
# Y -16 .. 96 and X -34.67 .. 114.67 at 600 / 112 pixels per millimetre.
run top --gcode pocket.nc -o top.png
expect_status top 0
expect_output top "pocket.nc:11: M30 END OF PROGRAM"
# A program that ends well leaves nothing on standard error, even in a shell without a
# runtime directory (Qt would warn about it in the middle of the messages).
(cd "$work" && env -u XDG_RUNTIME_DIR "$ruvize" render --gcode pocket.nc -o quiet.png 2>"$work/quiet.err" >/dev/null)
[ ! -s "$work/quiet.err" ] || fail "quiet: standard error: $(cat "$work/quiet.err")"
[ "$(pixels "$work/top.png" size)" = "800 600" ] || fail "top: size $(pixels "$work/top.png" size)"
# The feed along Y = 10 from X 10 to 90 is green, the rapid back along Y = 40 is red.
pixels "$work/top.png" near 453 460 0 255 0 || fail "top: no green feed at (453, 460)"
pixels "$work/top.png" near 400 300 255 0 0 || fail "top: no red rapid at (400, 300)"
# Background (white in the standard colour set) and the stock box outline (grey).
[ "$(pixels "$work/top.png" at 100 100)" = "255 255 255" ] || fail "top: background"
pixels "$work/top.png" near 400 85 128 128 128 || fail "top: no stock edge at Y = 80"
# The status panel in the top right corner: its black frame.
[ "$(pixels "$work/top.png" at 717 0)" = "0 0 0" ] || fail "top: no status panel frame"

# The slanted views draw the same path elsewhere, in the same colours.
for view in iso parallel; do
    run "$view" --gcode pocket.nc -o "$view.png" --view "$view" --size 400x300
    expect_status "$view" 0
    [ "$(pixels "$work/$view.png" size)" = "400 300" ] || fail "$view: size"
    green=$(pixels "$work/$view.png" count 0 255 0)
    red=$(pixels "$work/$view.png" count 255 0 0)
    [ "$green" -gt 100 ] || fail "$view: only $green green pixels"
    [ "$red" -gt 50 ] || fail "$view: only $red red pixels"
done
cmp -s "$work/iso.png" "$work/parallel.png" && fail "iso and parallel pictures are the same"

# A helical ramp, a full turn down 10 mm from the stock top: the tool's Z mark (inverted,
# black on white) stands on the gauge 10 mm below the top tick, 54 pixels at 600 / 112 pixels
# per millimetre; the same turn without the Z word leaves it on that tick.
printf 'N10 G90G71G94\nN20 T01M6\nN30 G50X100Y50Z50\nN40 F200\nN50 G00X30Y40Z0\nN60 G03X30Y40Z-10I10J0\nN70 M30\n' >"$work/helix.nc"
sed 's/Z-10I10/I10/' "$work/helix.nc" >"$work/circle.nc"
for program in helix circle; do
    run "$program" --gcode "$program.nc" -o "$program.png"
    expect_status "$program" 0
    run "$program-iso" --gcode "$program.nc" -o "$program-iso.png" --view iso
done
[ "$(pixels "$work/helix.png" rows 5 128 128 128)" = "342 450" ] || fail "helix: gauge ticks"
[ "$(pixels "$work/helix.png" rows 5 0 0 0)" = "396" ] || fail "helix: Z mark not at 396"
[ "$(pixels "$work/circle.png" rows 5 0 0 0)" = "" ] || fail "circle: Z mark off the top tick"
cmp -s "$work/helix-iso.png" "$work/circle-iso.png" && fail "helix: drawn as the flat circle"

# A program file: its stock (100 x 50 in 400 x 300: X -20 .. 120, Y -27.5 .. 77.5), its CAD
# line along Y = 25 in colour index 0 (red in the standard set), and the outline of tool 1
# (diameter 10) standing at the end, X 80 Y 10, drawn by inversion (black on white).
cp "$fixtures/render_drawing.ncm" "$work/drawing.ncm"
run drawing drawing.ncm -o drawing.png --size 400x300
expect_status drawing 0
expect_output drawing "drawing.ncm:9: M30 END OF PROGRAM"
pixels "$work/drawing.png" near 200 150 255 0 0 || fail "drawing: no CAD line at (200, 150)"
pixels "$work/drawing.png" near 200 192 0 255 0 || fail "drawing: no feed at (200, 192)"
pixels "$work/drawing.png" near 299 192 0 0 0 || fail "drawing: no tool outline at (299, 192)"
pixels "$work/drawing.png" near 30 150 255 255 255 || fail "drawing: background"

# A run that fails still writes its picture; the exit status is that of `check`.
printf 'N10 G01X5Y5Z5\nM30\n' >"$work/nog50.nc"
run nog50 --gcode nog50.nc -o nog50.png
expect_status nog50 1
expect_output nog50 "nog50.nc:1: No previous G50 has been executed"
[ -s "$work/nog50.png" ] || fail "nog50: no picture"
[ "$(pixels "$work/nog50.png" count 0 255 0)" = "0" ] || fail "nog50: a path was drawn"

# Unreadable input, bad options and an unwritable output.
run missing --gcode absent.nc -o x.png
expect_status missing 2
grep -q "^absent.nc:0: " "$work/missing.out" || fail "missing: $(cat "$work/missing.out")"
run noout --gcode pocket.nc
expect_status noout 2
grep -q "Usage: ruvize render" "$work/noout.err" || fail "noout: no usage"
run badview --gcode pocket.nc -o y.png --view side
expect_status badview 2
run badsize --gcode pocket.nc -o y.png --size 0x300
expect_status badsize 2
run unwritable --gcode pocket.nc -o "$work/no/such/dir/z.png"
expect_status unwritable 2
grep -q "could not be written" "$work/unwritable.err" || fail "unwritable: no message"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "render: all passed"
