#!/bin/bash
# Black-box test of what every verb does with its arguments: the help lists the verbs as
# recorded, and wrong arguments give the verb's usage and status 2 before anything is run or
# written.
# Usage: bash verb_arguments.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"
cd "$work" || exit 1
cp "$fixtures/check_end.ncm" "$fixtures/check_plain.gcode" .

for help in --help -h help; do
    "$ruvize" $help >help.out 2>help.err || fail "$help: exit status $?"
    cmp -s help.out "$fixtures/help.expected" || fail "$help: $(diff "$fixtures/help.expected" help.out)"
    [ -s help.err ] && fail "$help: messages $(cat help.err)"
done
"$ruvize" chek check_end.ncm >unknown.out 2>unknown.err
[ $? = 2 ] || fail "unknown verb: exit status not 2"
[ "$(head -n 1 unknown.err)" = 'ruvize: unknown verb "chek"' ] || fail "unknown verb: $(cat unknown.err)"
tail -n +2 unknown.err | cmp -s - "$fixtures/help.expected" || fail "unknown verb: no usage"

# refused VERB ARGS...: the verb's usage on standard error, status 2, nothing on standard
# output and no file made.
refused() {
    local verb=$1
    shift
    rm -rf out && mkdir out
    (cd out && "$ruvize" "$verb" "$@" >../refused.out 2>../refused.err </dev/null)
    local status=$?
    local shown="$verb $*"
    [ "$status" = 2 ] || fail "'$shown': exit status $status, expected 2"
    grep -q "^Usage: ruvize $verb" refused.err || fail "'$shown': no usage: $(cat refused.err)"
    [ -s refused.out ] && fail "'$shown': printed $(cat refused.out)"
    [ -z "$(ls -A out)" ] || fail "'$shown': made $(ls -A out)"
}

# A mistyped option is no file name (a file whose name begins with '-' is given as ./-name),
# and nor is an empty argument.
refused check -gcode ../check_plain.gcode
refused check - ../check_end.ncm
refused check '' ../check_end.ncm
refused moves -x
refused stock --gcode -- ../check_plain.gcode
refused format --x
refused format -x
refused dxf - -o out.ncm
refused dxf '' -o out.ncm
refused print '' -o out.pdf
refused latency -x
refused password --x

# An option with a value given twice: which of the two was meant is not for the verb to guess.
refused check --max-blocks 5 --max-blocks 6 ../check_end.ncm
refused moves --max-blocks 5 ../check_end.ncm --max-blocks 5
refused stock ../check_end.ncm --stl a.stl --stl b.stl
refused render ../check_end.ncm -o a.png -o b.png
refused render ../check_end.ncm -o a.png --view iso --view top
refused render ../check_end.ncm -o a.png --size 40x30 --size 50x40
refused print ../check_end.ncm -o a.pdf -o b.pdf
refused print ../check_end.ncm -o a.pdf --paper A4 --paper Letter
refused dxf a.dxf -o a.ncm -o b.ncm
refused latency --seconds 1 --seconds 2

# A flag may repeat.
"$ruvize" check --gcode --gcode check_plain.gcode >repeat.out 2>&1
[ "$(cat repeat.out)" = "check_plain.gcode:5: M02 PROGRAM END" ] || fail "a repeated flag: $(cat repeat.out)"

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "verb arguments: all passed"
