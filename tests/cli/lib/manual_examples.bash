# manual_examples MANUAL_DIR OUT_DIR: writes each ```gcode block of the manual's chapters as
# OUT_DIR/CHAPTER-K.gcode (K counting from 1 in each chapter).
manual_examples() {
    local chapter name
    for chapter in "$1"/*.md; do
        name=$(basename "$chapter" .md)
        awk -v out="$2/$name" '
            /^```gcode[[:space:]]*$/ { k++; file = out "-" k ".gcode"; inside = 1; next }
            /^```/ { inside = 0; next }
            inside { print > file }
        ' "$chapter"
    done
}
