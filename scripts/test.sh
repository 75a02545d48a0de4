#!/usr/bin/env bash
# Installs what is missing, checks the layout of the sources, builds RU Vize twice (normal, and
# with AddressSanitizer + UndefinedBehaviorSanitizer, float-cast-overflow included) with
# warnings as errors, and runs every test in both builds; the window tests run once more under
# valgrind's memcheck, which sees the memory Qt reads and writes for the windows (the sanitizers
# do not: Qt is built without them). Then the install and the Debian package are checked and
# every fuzzing target runs briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="${JOBS:-$(nproc)}" # JOBS caps the parallel jobs on a shared machine
export QT_QPA_PLATFORM=offscreen

# Every source file as .clang-format lays it out; clang-format -i on a file mends it.
git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

cmake -S . -B build -DRUVIZE_TESTS=ON -DRUVIZE_BENCH=ON -DRUVIZE_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure --no-tests=error --timeout 300 -j"$jobs"
# What `cmake --install` and the Debian package put on a machine.
bash scripts/check_package.sh build

# Qt's regular expressions compile to machine code that memcheck cannot follow; interpreted,
# they report nothing false. A block of ours definitely lost fails the run; what Qt and the
# libraries under it keep for themselves is suppressed in tests/valgrind.supp.
QT_ENABLE_REGEXP_JIT=0 valgrind --tool=memcheck --error-exitcode=1 --quiet \
    --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --suppressions=tests/valgrind.supp build/tests/qt_tests --gtest_brief=1

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# No leak is suppressed: LeakSanitizer drops a report when any frame of its stack matches, so a
# suppression of a Qt library would also hide every leak of ours made in a call from Qt (an
# event handler, a slot). Qt and the libraries under it leave no leak that it reports.
cmake -S . -B build-asan -DRUVIZE_SANITIZE=ON -DRUVIZE_TESTS=ON -DRUVIZE_BENCH=OFF \
    -DRUVIZE_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure --no-tests=error --timeout 300 -j"$jobs"

# Every fuzzing target briefly on its corpus, so an input that once crashed a reader, and a new
# crash near the seeds, shows here.
FUZZ_BUILD_JOBS="$jobs" bash scripts/fuzz.sh 20
