#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs every target for SECONDS (default 600), all
# at once, each on its committed seed corpus (fuzz/corpus/NAME) plus the inputs earlier runs
# found (build-fuzz/corpus/NAME). An input that crashes a target, hangs it (10 s) or makes it
# use more than 2 GB is kept as fuzz/findings/NAME-crash-... and the script fails.
# Usage: bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
targets=(ncm_reader gcode_run ini_store dxf_reader)
build=build-fuzz
findings=fuzz/findings

CC=clang CXX=clang++ cmake -S . -B "$build" -DRUVIZE_FUZZ=ON -DRUVIZE_TESTS=OFF \
    -DRUVIZE_BENCH=OFF >/dev/null
cmake --build "$build" -j"${FUZZ_BUILD_JOBS:-6}" --target "${targets[@]/%/_fuzz}"

mkdir -p "$findings"
pids=()
for name in "${targets[@]}"; do
    mkdir -p "$build/corpus/$name"
    "$build/fuzz/${name}_fuzz" -dict="fuzz/$name.dict" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/$name-" "$build/corpus/$name" "fuzz/corpus/$name" \
        >"$build/$name.log" 2>&1 &
    pids+=($!)
done

failed=0
for index in "${!targets[@]}"; do
    name="${targets[$index]}"
    if wait "${pids[$index]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log")
        coverage=$(grep -o 'cov: [0-9]*' "$build/$name.log" | tail -n 1)
        echo "fuzz $name: ${runs:-?} runs, ${coverage:-cov: ?}, no finding"
    else
        echo "fuzz $name: FINDING (log $build/$name.log):" >&2
        grep -E '^(SUMMARY|==[0-9]+==ERROR)|Test unit written|runtime error' "$build/$name.log" >&2 || true
        failed=1
    fi
done
exit "$failed"
