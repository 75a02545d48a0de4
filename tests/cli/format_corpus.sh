#!/bin/bash
# `ruvize format` run on its own output changes nothing, for every program of the reader's fuzz
# corpus (damaged files included): Save then Open is a fixed point.
# Usage: bash format_corpus.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"
corpus="$fixtures/../../fuzz/corpus/ncm_reader"
formatted=0

for program in "$corpus"/*; do
    name=$(basename "$program")
    (cd "$work" && "$ruvize" format "$program" >"$work/first.ncm" 2>/dev/null) || continue
    formatted=$((formatted + 1))
    (cd "$work" && "$ruvize" format "$work/first.ncm" >"$work/second.ncm" 2>"$work/second.err") ||
        { fail "$name: its formatted output was refused: $(cat "$work/second.err")"; continue; }
    cmp -s "$work/first.ncm" "$work/second.ncm" || fail "$name: formatting again changed the file"
done

[ "$formatted" -ge 5 ] || fail "only $formatted programs of $corpus could be formatted"
exit $((failures > 0))
