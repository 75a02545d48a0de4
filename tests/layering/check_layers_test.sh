#!/usr/bin/env bash
# The include checker on small trees: it passes includes that point down the layers and
# reports, with file and line, those that point up or across to a sibling, skip to a folder
# outside the table or bring Qt into a layer without it.
set -euo pipefail
checker="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
failures=0

printf 'low no-qt\nmid no-qt low\nside no-qt low\nhigh qt mid\n' >"$tree/layers.txt"
mkdir -p "$tree/low" "$tree/mid" "$tree/side" "$tree/high"

# Writes one file and expects the checker's exit code and, on a fault, a line of its report.
expect() {
    local file="$1" content="$2" code="$3" report="${4:-}"
    rm -f "$tree"/low/* "$tree"/mid/* "$tree"/side/* "$tree"/high/*
    printf '%s\n' "$content" >"$tree/$file"
    local output status=0
    output="$(python3 "$checker" "$tree/layers.txt" "$tree")" || status=$?
    if [ "$status" -ne "$code" ]; then
        echo "FAIL: $file with '$content' exited $status, expected $code: $output"
        failures=$((failures + 1))
    elif [ -n "$report" ] && ! grep -qF "$report" <<<"$output"; then
        echo "FAIL: $file with '$content' did not report '$report': $output"
        failures=$((failures + 1))
    fi
}

expect mid/a.cpp '#include "low/b.h"' 0
expect high/a.cpp $'#include "mid/b.h"\n#include "low/c.h"\n#include <QWidget>' 0
expect mid/a.h '#include "mid/b.h"' 0
expect low/a.cpp $'// a comment\n  #  include "mid/b.h"' 1 'low/a.cpp:2: low includes mid/b.h'
expect mid/a.cpp '#include "high/b.h"' 1 'mid/a.cpp:1: mid includes high/b.h'
expect mid/a.cpp '#include "other/b.h"' 1 'not of any layer'
# Siblings on one lower layer do not see each other, whichever way the include points.
expect side/a.cpp '#include "low/b.h"' 0
expect mid/a.cpp '#include "side/b.h"' 1 'mid/a.cpp:1: mid includes side/b.h'
expect side/a.h '#include "mid/b.h"' 1 'side/a.h:1: side includes mid/b.h'
expect high/a.cpp '#include "side/b.h"' 1 'but side is not below high'
expect mid/a.cpp '#include "b.h"' 1 'names no folder'
expect mid/a.cpp '#include <QString>' 1 'mid/a.cpp:1: mid includes the Qt header <QString>'

[ "$failures" -eq 0 ]
