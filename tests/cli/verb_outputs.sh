#!/bin/bash
# What `render`, `moves`, `check` and `check --machine` write for the manual's programs and a
# benchmark program stays what verb_outputs.expected records, byte for byte: reworking how a
# run is put together must not change a single move, message or pixel. The servo lateness is
# left out, being the computer's timing; of a picture, the pixels count, not how the file
# encodes them.
# Usage: bash verb_outputs.sh /path/to/ruvize /path/to/tests/cli [--record]
source "$(dirname "$0")/lib/harness.bash" "$@"
source "$(dirname "$0")/lib/manual_examples.bash"
manual=$(realpath "$fixtures/../../docs/manual")
expected="$fixtures/verb_outputs.expected"

manual_examples "$manual" "$work"
cp "$fixtures/outputs_bench.ncm" "$work/bench.ncm"

digest() {
    sed 's/, largest servo lateness [0-9.]* ms//' | sha256sum | cut -d' ' -f1
}

got="$work/outputs"
: >"$got"
for program in "$work"/*.gcode "$work/bench.ncm"; do
    name=$(basename "$program")
    gcode=()
    [ "${name##*.}" = gcode ] && gcode=(--gcode)
    cd "$work" || exit 1
    echo "$name check $("$ruvize" check "${gcode[@]}" "$name" 2>&1 | digest)" >>"$got"
    echo "$name check-machine $("$ruvize" check --machine "${gcode[@]}" "$name" 2>&1 | digest)" >>"$got"
    echo "$name moves $("$ruvize" moves "${gcode[@]}" "$name" 2>&1 | digest)" >>"$got"
    for view in top iso; do
        "$ruvize" render "${gcode[@]}" "$name" -o picture.png --view "$view" --size 400x300 \
            >/dev/null 2>&1
        echo "$name render-$view $(python3 "$fixtures/render_pixels.py" picture.png digest)" \
            >>"$got"
    done
done

if [ "${3:-}" = "--record" ]; then
    cp "$got" "$expected"
    echo "verb_outputs: recorded $(wc -l <"$got") outputs"
    exit 0
fi
diff "$expected" "$got" >"$work/diff" || fail "outputs changed: $(cat "$work/diff")"
[ "$(wc -l <"$got")" -ge 40 ] || fail "only $(wc -l <"$got") outputs"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "verb_outputs: all passed"
