#!/bin/bash
# Black-box test of `ruvize format FILE`.
# Usage: bash format.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"

# run NAME ARGS...: runs the verb, keeping stdout, stderr and the exit status.
run() {
    local name=$1
    shift
    (cd "$work" && "$ruvize" format "$@" >"$work/$name.out" 2>"$work/$name.err")
    echo $? >"$work/$name.status"
}

# A file already in canonical layout comes out byte for byte as it went in.
run canonical "$fixtures/format_canonical.ncm"
expect_status canonical 0
cmp -s "$work/canonical.out" "$fixtures/format_canonical.ncm" ||
    fail "canonical: output differs from input"
[ -s "$work/canonical.err" ] && fail "canonical: unexpected messages: $(cat "$work/canonical.err")"

# Loose spacing, carriage returns and unformatted code come out in the saved layout.
run messy "$fixtures/format_messy.ncm"
expect_status messy 0
cmp -s "$work/messy.out" "$fixtures/format_messy.expected" ||
    fail "messy: output differs from format_messy.expected"

# Formatting the output again changes nothing.
cp "$work/messy.out" "$work/again.ncm"
run again "$work/again.ncm"
expect_status again 0
cmp -s "$work/again.out" "$work/again.ncm" || fail "again: second format changed the text"

# An ordinary G-code file is refused with the reader's message.
run plain "$fixtures/format_plain.ncm"
expect_status plain 2
[ "$(cat "$work/plain.err")" = "This file is not an NC PROGRAM" ] ||
    fail "plain: stderr was '$(cat "$work/plain.err")'"
[ -s "$work/plain.out" ] && fail "plain: wrote to stdout"

# A file that cannot be opened.
run missing "$work/no-such.ncm"
expect_status missing 2
[ "$(cat "$work/missing.err")" = "The RU Vize program '$work/no-such.ncm' could not be opened." ] ||
    fail "missing: stderr was '$(cat "$work/missing.err")'"

# Wrong use.
run usage
expect_status usage 2
grep -q "Usage: ruvize format FILE" "$work/usage.err" || fail "usage: no usage line"

# The edit history of a run is private and does not stay behind in the working directory.
ls "$work" | grep -q '\.tmp$' && fail "history files left in the working directory"

[ "$failures" -eq 0 ] && echo "format: all checks passed"
exit "$failures"
