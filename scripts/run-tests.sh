#!/usr/bin/env bash
# Builds the programs and their tests in the normal and the sanitizer
# configuration, with warnings as errors, and runs every test in both.
# Installs what they need first where it is missing (as root; see
# scripts/install-deps.sh). Arguments go to both ctest runs, as in
#   scripts/run-tests.sh -E DebianPackage
# which leaves out the test that installs and purges the package.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh tests
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DWERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" "$@"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_TESTING=ON -DWERROR=ON
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs" "$@"
