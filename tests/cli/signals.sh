#!/bin/bash
# The windowed program ended by SIGTERM or SIGINT ends cleanly: exit status 128 + signal, its
# private edit-history directory gone, no recovery copy of an unchanged program left behind.
# Runs on Qt's offscreen platform. Usage: bash signals.sh /path/to/ruvize /path/to/tests/cli
source "$(dirname "$0")/lib/harness.bash" "$@"

for signal in TERM INT; do
    mkdir -p "$work/$signal/tmp" "$work/$signal/state" "$work/$signal/cwd"
    (cd "$work/$signal/cwd" && TMPDIR="$work/$signal/tmp" XDG_STATE_HOME="$work/$signal/state" \
        QT_QPA_PLATFORM=offscreen exec "$ruvize" >"$work/$signal.out" 2>&1) &
    pid=$!
    for _ in $(seq 100); do
        compgen -G "$work/$signal/tmp/ruvize-history-*" >/dev/null && break
        sleep 0.1
    done
    compgen -G "$work/$signal/tmp/ruvize-history-*" >/dev/null ||
        fail "$signal: the program made no history directory: $(cat "$work/$signal.out")"
    sleep 0.5
    kill -"$signal" "$pid"
    wait "$pid"
    status=$?
    expected=$((128 + $(kill -l "$signal")))
    [ "$status" = "$expected" ] || fail "$signal: exit status $status, expected $expected"
    leftovers=$(ls -A "$work/$signal/tmp" "$work/$signal/state" 2>&1)
    [ -z "$(ls -A "$work/$signal/tmp")" ] || fail "$signal: left behind: $leftovers"
    [ -z "$(ls -A "$work/$signal/state/ruvize" 2>/dev/null)" ] ||
        fail "$signal: a recovery copy of an unchanged program: $leftovers"
done
exit $((failures > 0))
