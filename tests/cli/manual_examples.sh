#!/bin/bash
# The complete programs that the manual shows (its ```gcode blocks) run to their end as the
# manual says: `ruvize check --gcode` ends each of them with M02 or M30, in simulation and on
# the simulated mill (`--machine`).
# Usage: bash manual_examples.sh /path/to/ruvize /path/to/tests/cli
set -u
ruvize=$(realpath "$1")
manual=$(realpath "$2/../../docs/manual")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
examples=0
source "$(dirname "$0")/lib/manual_examples.bash"

manual_examples "$manual" "$work"

for program in "$work"/*.gcode; do
    [ -e "$program" ] || continue
    examples=$((examples + 1))
    for machine in "" --machine; do
        # A machine run reports the machine on standard error; a simulation writes nothing
        # there, and anything it did write would show in the output checked.
        if [ -n "$machine" ]; then
            output=$(cd "$work" && "$ruvize" check --machine --gcode "$program" 2>/dev/null)
        else
            output=$("$ruvize" check --gcode "$program" 2>&1)
        fi
        status=$?
        case "$output" in
        *": M02 PROGRAM END" | *": M30 END OF PROGRAM") ;;
        *) echo "FAIL: $(basename "$program") $machine: $output" >&2; failures=$((failures + 1)) ;;
        esac
        [ "$status" = 0 ] || { echo "FAIL: $(basename "$program") $machine: exit status $status" >&2; failures=$((failures + 1)); }
    done
done

if [ "$examples" -lt 4 ]; then
    echo "FAIL: found $examples example programs in $manual, expected at least 4" >&2
    failures=$((failures + 1))
fi
exit $((failures > 0))
