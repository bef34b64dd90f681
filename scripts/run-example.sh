#!/usr/bin/env bash
# Builds the programs and takes the bundled example infobase round the whole
# trip: markwell converts it to SGML, trimwell removes the empty elements,
# flatwell turns the result back into a flat file, and markwell converts
# that again. Everything goes to out/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
mkdir -p out
bin=build
set -x
"$bin/markwell/markwell" examples/sample.def examples/sample.fff out/sample.sgm out/sample.err
"$bin/trimwell/trimwell" out/sample.sgm out/sample.trimmed.sgm out/sample.removed
"$bin/flatwell/flatwell" out/sample.trimmed.sgm out/sample.back.fff
"$bin/markwell/markwell" examples/sample.def out/sample.back.fff out/sample.back.sgm out/sample.back.err
