#!/bin/bash
# The windowed program ended by SIGTERM or SIGINT ends cleanly: exit status 128 + signal, its
# private edit-history directory gone, no recovery copy of an unchanged program left behind.
# A verb ended so in the middle of a long run leaves no directory either, in simulation or on
# the simulated mill. The window runs on Qt's offscreen platform.
# Usage: bash signals.sh /path/to/ruvize /path/to/tests/cli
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
# A program of 10^12 blocks, checked with a budget that lets it run: ended by the signal.
{
    printf '(  Material 0  Length 80.000000  Width 80.000000 Height 20.000000  Origin '
    printf '0.000000,0.000000,20.000000  Num tools 0\n( G 2.000000\n( E\n'
    printf 'N1 G50 X100 Y100 Z100\nN2 G57 R1\nN3 G01 X99 F100\nN4 G01 X100\nN5 G58\n'
    printf 'N6 G57 R2\nN7 G59 R1 C10000\nN8 G58\nN9 G57 R3\nN10 G59 R2 C10000\nN11 G58\n'
    printf 'N12 G59 R3 C10000\nN13 M02\n'
} >"$work/endless.ncm"
# end_check NAME DIRECTORY OPTION...: runs `check OPTION... endless.ncm` in a temporary folder of
# its own, waits for its private DIRECTORY-* to appear, ends it by each signal and checks the
# exit status and that the folder is left empty.
end_check() {
    local name=$1 directory=$2
    shift 2
    for signal in TERM INT; do
        local folder="$work/$name-$signal"
        mkdir -p "$folder"
        TMPDIR="$folder" "$ruvize" check "$@" --max-blocks 1000000000000000 \
            "$work/endless.ncm" >"$folder.out" 2>&1 &
        local pid=$!
        for _ in $(seq 100); do
            compgen -G "$folder/$directory-*" >/dev/null && break
            sleep 0.1
        done
        compgen -G "$folder/$directory-*" >/dev/null ||
            fail "$name, $signal: no $directory directory: $(cat "$folder.out")"
        sleep 0.3
        kill -"$signal" "$pid"
        wait "$pid"
        local status=$?
        local expected=$((128 + $(kill -l "$signal")))
        [ "$status" = "$expected" ] ||
            fail "$name, $signal: exit status $status, expected $expected: $(cat "$folder.out")"
        [ -z "$(ls -A "$folder")" ] || fail "$name, $signal: left behind: $(ls -A "$folder")"
    done
}
end_check check ruvize-history
# On the simulated mill the turret's private directory goes too.
end_check machine ruvize-check --machine
exit $((failures > 0))
