#!/usr/bin/env bash
# Runs the round-trip property over fresh generated infobases, from seed
# FIRST for COUNT seeds (each with and without unknown codes), and prints
# every seed whose infobase does not come back, then how many they are.
#   scripts/round-trip-sweep.sh [FIRST [COUNT [BUILD_DIR]]]
# COUNT is rounded up to whole runs of the property (400 seeds each). With
# KEEP_LOGS=DIR the property's reports stay in DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
first=${1:-200000}
count=${2:-20000}
build=${3:-build}
tests="$build/tests/sgml/sgml_program_tests"
per_run=400
jobs=${JOBS:-6}
if [ -n "${KEEP_LOGS:-}" ]; then
    out=$KEEP_LOGS
    mkdir -p "$out"
else
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
fi
seq 0 $(((count + per_run - 1) / per_run - 1)) |
    xargs -P "$jobs" -I{} sh -c 'ROUND_TRIP_SEED=$(('"$first"' + {} * '"$per_run"')) "$0" \
        --gtest_filter="Infobases/RoundTripProperty.*" > "$1/{}.log" 2>&1 || true' "$tests" "$out"
cat "$out"/*.log | grep -oE "^seed [0-9]+ (with|without) unknown codes" | sort -u || true

echo "failing infobases: $(cat "$out"/*.log | grep -oE "^seed [0-9]+ (with|without) unknown codes" | sort -u | wc -l)"
echo "infobases tried: $(( ((count + per_run - 1) / per_run) * per_run * 2 ))"
