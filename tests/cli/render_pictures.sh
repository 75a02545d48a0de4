#!/bin/bash
# The pictures `ruvize render` draws of the manual's programs (its ```gcode blocks) and of a
# drawing of arcs from a hundredth of a millimetre to most of the stock, in every view, are the
# pictures render_pictures.expected records, pixel for pixel: drawing arcs with fewer sines and
# cosines must not move a single pixel.
# Usage: bash render_pictures.sh /path/to/ruvize /path/to/tests/cli [--record]
source "$(dirname "$0")/lib/harness.bash" "$@"
source "$(dirname "$0")/lib/manual_examples.bash"
manual=$(realpath "$fixtures/../../docs/manual")
expected="$fixtures/render_pictures.expected"

manual_examples "$manual" "$work"
cp "$fixtures/render_arcs.ncm" "$work/arcs.ncm"

got="$work/pictures"
: >"$got"
for program in "$work"/*.gcode "$work/arcs.ncm"; do
    [ -e "$program" ] || continue
    name=$(basename "$program")
    gcode=()
    [ "${name##*.}" = gcode ] && gcode=(--gcode)
    for view in top iso parallel; do
        (cd "$work" && "$ruvize" render "${gcode[@]}" "$name" -o "$work/picture.png" --view "$view" \
            --size 400x300 >/dev/null 2>&1)
        echo "$name $view $(python3 "$fixtures/render_pixels.py" "$work/picture.png" digest)" >>"$got"
    done
done

if [ "${3:-}" = "--record" ]; then
    cp "$got" "$expected"
    echo "render_pictures: recorded $(wc -l <"$got") pictures"
    exit 0
fi
diff "$expected" "$got" >"$work/diff" || fail "pictures changed: $(cat "$work/diff")"
[ "$(wc -l <"$got")" -ge 18 ] || fail "only $(wc -l <"$got") pictures"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "render_pictures: all passed"
