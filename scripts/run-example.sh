#!/usr/bin/env bash
# Builds the programs and takes the bundled example infobase round the whole
# trip: markwell converts it to SGML, trimwell removes the empty elements,
# flatwell turns the result back into a flat file, and markwell converts
# that again. Everything goes to out/. Installs the compiler and the build
# tools first where they are missing (as root; see scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh example
# The programs alone, without the tests and what they need.
bin=build-example
cmake -S . -B "$bin" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$bin" -j "$(nproc 2>/dev/null || echo 2)" --target markwell trimwell flatwell >/dev/null
mkdir -p out
set -x
"$bin/markwell/markwell" examples/sample.def examples/sample.fff out/sample.sgm out/sample.err
"$bin/trimwell/trimwell" out/sample.sgm out/sample.trimmed.sgm out/sample.removed
"$bin/flatwell/flatwell" out/sample.trimmed.sgm out/sample.back.fff
"$bin/markwell/markwell" examples/sample.def out/sample.back.fff out/sample.back.sgm out/sample.back.err
