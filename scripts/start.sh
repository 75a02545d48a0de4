#!/usr/bin/env bash
# Installs what is missing, builds RU Vize and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target ruvize
exec build/ruvize "$@"
