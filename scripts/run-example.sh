#!/usr/bin/env bash
# Builds the programs and runs them on the bundled example; the results go
# to out/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
mkdir -p out
build/trimwell/trimwell examples/untrimmed.sgm out/trimmed.sgm out/trimmed.err
echo
echo "trimwell: examples/untrimmed.sgm -> out/trimmed.sgm (removed elements listed in out/trimmed.err)"
