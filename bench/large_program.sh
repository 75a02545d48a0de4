#!/usr/bin/env bash
# Times the verbs and the window on the large benchmark program and prints the figures that
# bench/README.md keeps. Needs a build with benchmarks (build/, as scripts/test.sh leaves it),
# node and npm for the gcode-toolpath comparison (skipped without them).
# Usage: bash bench/large_program.sh [BUILD_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for lines in 100000 1000000; do
    "$build/bench/bench_make_program" "$lines" "$work/p$lines.ncm"
    "$build/bench/bench_make_program" "$lines" "$work/p$lines.gcode" --gcode
done

# best SECONDS and its peak MB of three runs of a command
best() {
    local best_s="" best_mb=""
    for _ in 1 2 3; do
        /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || true
        read -r s kb <"$work/time"
        if [ -z "$best_s" ] || awk "BEGIN{exit !($s < $best_s)}"; then
            best_s=$s
            best_mb=$((kb / 1024))
        fi
    done
    echo "$best_s $best_mb"
}

declare -A t
for lines in 100000 1000000; do
    read -r s mb < <(best "$build/ruvize" check --gcode "$work/p$lines.gcode")
    t[gcode$lines]=$s; echo "check --gcode, $lines lines: ${s} s, ${mb} MB"
    read -r s mb < <(best "$build/ruvize" check "$work/p$lines.ncm")
    t[ncm$lines]=$s; echo "check (.ncm), $lines lines: ${s} s, ${mb} MB"
    read -r s mb < <(best "$build/ruvize" render "$work/p$lines.ncm" -o "$work/out.png")
    t[render$lines]=$s; echo "render (top, 800x600), $lines lines: ${s} s, ${mb} MB"
done
# The cut part of the same file, and of a copy whose stock is raised under the moves (top at
# Z90) with a 6 mm end mill changed in after the G50, so that every feed cuts 5 to 10 mm deep.
sed -e 's/Origin 0.000000,0.000000,20.000000  Num tools 0/Origin 0.000000,0.000000,-70.000000  Num tools 1\n(  Tool 0 : Type 0  Diameter 6.000000  Length Offset 0.000000/' \
    -e 's/^\(N20 .*G50.*\)$/\1\nN25 T1 M06\nN26 S1000 M03/' "$work/p1000000.ncm" >"$work/cut1000000.ncm"
read -r s mb < <(best "$build/ruvize" stock "$work/p1000000.ncm")
t[stock]=$s; echo "stock (0.1 mm), 1,000,000 lines: ${s} s, ${mb} MB"
read -r s mb < <(best "$build/ruvize" stock --resolution 0.02 "$work/p1000000.ncm")
echo "stock (0.02 mm, 16 M cells), 1,000,000 lines: ${s} s, ${mb} MB"
read -r s mb < <(best "$build/ruvize" stock "$work/cut1000000.ncm")
echo "stock (0.1 mm, every feed cutting), 1,000,000 lines: ${s} s, ${mb} MB"
read -r s mb < <(best "$build/ruvize" stock --resolution 0.02 "$work/cut1000000.ncm")
echo "stock (0.02 mm, every feed cutting), 1,000,000 lines: ${s} s, ${mb} MB"
ratio() { awk "BEGIN{printf \"%.2f\", $1 / $2}"; }
echo "stock / check (.ncm), 1,000,000 lines: $(ratio "${t[stock]}" "${t[ncm1000000]}")"
echo "render / check (.ncm), 1,000,000 lines: $(ratio "${t[render1000000]}" "${t[ncm1000000]}")"
echo "render 1,000,000 / 100,000 lines: $(ratio "${t[render1000000]}" "${t[render100000]}")"
echo "check .ncm / --gcode, 1,000,000 lines: $(ratio "${t[ncm1000000]}" "${t[gcode1000000]}")"

BENCH_PROGRAM="$work/p1000000.ncm" "$build/bench/bench_window_simulation" \
    --benchmark_filter='/1000000' 2>/dev/null | grep BM_ | awk '{print "Simulate in the window at 100 %, 1,000,000 lines: " $2 " ms"}'

"$build/bench/bench_recovery_copy" --benchmark_filter=/1000000 2>/dev/null | grep recoveryCopy |
    awk '{$1 = $2 = $3 = $4 = $5 = $6 = ""; print "recovery copy after an edit, 1,000,000 lines:" $0}'

"$build/bench/bench_bare_parse" --benchmark_filter=/1000000 2>/dev/null | grep BM_ |
    awk '{print "bare parse of every word, 1,000,000 lines: " $2 " ms"}'
"$build/bench/bench_interpreter" --benchmark_filter='BM_Check(Gcode)?File/1000000' 2>/dev/null |
    grep BM_ | awk '{print $1 ": " $2 " ms (in process)"}'

if command -v node >/dev/null && command -v npm >/dev/null; then
    (cd "$work" && npm install --silent --no-audit --no-fund gcode-toolpath@3.0.0 >/dev/null 2>&1) &&
        cp "$here/compare/toolpath.js" "$work/" &&
        (cd "$work" && node toolpath.js "$work/p1000000.gcode") |
        awk -F'[:,}]' '{for (i = 1; i < NF; i++) if ($i ~ /seconds/) print "gcode-toolpath 3.0.0, 1,000,000 lines (in process): " $(i+1) " s"}'
fi
