#!/bin/bash
# Black-box test of `ruvize latency`: both runs' figures in the documented layout, and a
# refused option.
# Usage: bash latency.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"

cd "$work" || exit 1
"$ruvize" latency --seconds 5 >out.txt 2>err.txt
status=$?
[ "$status" = 0 ] || fail "exit status $status, $(cat err.txt)"
cat out.txt
for line in '^Normal priority \(servo period 1\.000 ms, the monotonic clock, lateness limit 3 ms\)$' \
    '^  passes        [0-9]+$' '^  worst gap     [0-9]+\.[0-9]{3} ms$' \
    '^  50 %          [0-9]+\.[0-9]{3} ms$' '^  99.99 %       [0-9]+\.[0-9]{3} ms$' \
    '^  gap up to     passes$' '^    1\.050 ms    [0-9]+$' '^    longer      [0-9]+$' \
    '^  verdict: (GOOD|USABLE|UNFIT): '; do
    grep -Eq "$line" out.txt || fail "no line matching '$line'"
done
# The second run, or the reason there is none.
grep -Eq '^(Real-time priority SCHED_FIFO 80 \(|Real-time priority: not allowed\.$)' out.txt ||
    fail "no real-time run and no reason"
grep -q 'normal priority: 5 of 5 s' err.txt || fail "no progress line: $(cat err.txt)"
# About 5000 passes of 1 ms in 5 s.
passes=$(grep -m1 -E '^  passes' out.txt | awk '{print $2}')
[ "$passes" -gt 4000 ] && [ "$passes" -le 5001 ] || fail "$passes passes in 5 s"

"$ruvize" latency --seconds 0 >/dev/null 2>bad.txt
[ $? = 2 ] || fail "--seconds 0 accepted"
grep -q '^Usage: ruvize latency' bad.txt || fail "no usage: $(cat bad.txt)"

[ "$failures" = 0 ]
