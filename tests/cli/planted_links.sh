#!/bin/bash
# The verbs' outputs in a folder another user may write (protected symlinks off): a link that
# user planted at the output's name, or at a name a temporary file could have, never leads the
# output into another file; a picture that cannot be written completely leaves the old one.
# Usage: bash planted_links.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"

shared="$work/shared"
mkdir -m 0777 "$shared"
victim="$work/profile"
echo "keep me" >"$victim"

# plant NAME: a link to the victim at NAME in the shared folder, the other user's (as root).
plant() {
    ln -s "$victim" "$shared/$1"
    if [ "$(id -u)" = 0 ]; then chown -h 65534:65534 "$shared/$1"; fi
}

# check NAME: the output NAME is a file of its own and the victim is as it was.
check() {
    [ "$(cat "$victim")" = "keep me" ] || fail "$1: the linked file was overwritten"
    [ -L "$shared/$1" ] && fail "$1: the output was written through the link"
    [ -s "$shared/$1" ] || fail "$1: no output"
}

head -n 4 "$fixtures/moves_program.ncm" >"$work/part.ncm"
printf "N5 G50 X100 Y100 Z100\nN10 G01 X10 F100\nN20 M02\n" >>"$work/part.ncm"

plant .listing.pdf.part
"$ruvize" print "$work/part.ncm" -o "$shared/listing.pdf" 2>"$work/print.err" ||
    fail "print: $(cat "$work/print.err")"
check listing.pdf

plant target.pdf
"$ruvize" print "$work/part.ncm" -o "$shared/target.pdf" 2>"$work/target.err" ||
    fail "print over a link: $(cat "$work/target.err")"
check target.pdf
head -c 4 "$shared/target.pdf" | grep -q "%PDF" || fail "print over a link: not a PDF"

plant program.ncm
"$ruvize" dxf "$fixtures/../cad/dxf/part_r2010.dxf" -o "$shared/program.ncm" 2>"$work/dxf.err"
[ $? = 0 ] || fail "dxf: $(cat "$work/dxf.err")"
check program.ncm

plant picture.png
"$ruvize" render "$work/part.ncm" -o "$shared/picture.png" >/dev/null 2>"$work/render.err" ||
    fail "render: $(cat "$work/render.err")"
check picture.png

# A file size limit stands in for a full disk: the old picture stays whole.
cp "$shared/picture.png" "$work/old.png"
(
    trap '' XFSZ
    ulimit -f 2
    exec "$ruvize" render "$work/part.ncm" -o "$shared/picture.png"
) >/dev/null 2>"$work/full.err"
status=$?
[ "$status" = 2 ] || fail "full disk: exit status $status, expected 2: $(cat "$work/full.err")"
cmp -s "$work/old.png" "$shared/picture.png" || fail "full disk: the old picture was damaged"
grep -q "could not be written" "$work/full.err" || fail "full disk: stderr was $(cat "$work/full.err")"
compgen -G "$shared/.picture.png-*" >/dev/null && fail "full disk: a temporary file was left"

[ "$failures" -eq 0 ] && echo "planted links: all checks passed"
exit "$failures"
