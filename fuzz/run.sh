#!/usr/bin/env bash
# fuzz/run.sh [SECONDS]
# Builds the libFuzzer harnesses with clang (address and undefined-behaviour
# sanitizers) and fuzzes each program for SECONDS (default 120), starting
# from a corpus made of the test fixtures and the bundled example. Fails on
# any crash, leak or sanitizer report; findings are left in build-fuzz/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-120}
cd "$top"
# Each run writes its files to a scratch directory: keep it in memory.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz --target markwell_fuzz trimwell_fuzz flatwell_fuzz

corpus=build-fuzz/corpus
rm -rf "$corpus"
mkdir -p "$corpus/markwell" "$corpus/sgml"
n=0
# markwell seeds: a definition file, a NUL, a flat file.
for fff in examples/*.fff tests/*/fixtures/*.fff; do
  [ -f "$fff" ] || continue
  def="${fff%.fff}.def"
  [ -f "$def" ] || def=examples/sample.def
  [ -f "$def" ] || continue
  { cat "$def"; printf '\0'; head -c 4000 "$fff"; } >"$corpus/markwell/seed$((n += 1))"
done
for sgm in examples/*.sgm tests/*/fixtures/*.sgm; do
  [ -f "$sgm" ] || continue
  head -c 4000 "$sgm" >"$corpus/sgml/seed$((n += 1))"
done

status=0
# Every input that once failed must pass first.
for program in markwell trimwell flatwell; do
  if ls fuzz/regressions/$program/* >/dev/null 2>&1; then
    "build-fuzz/fuzz/${program}_fuzz" fuzz/regressions/$program/* >/dev/null 2>&1 || {
      echo "regression input fails for $program" >&2
      status=1
    }
  fi
done
for program in markwell trimwell flatwell; do
  if [ "$program" = markwell ]; then seeds="$corpus/markwell"; dict=fuzz/markwell.dict
  else seeds="$corpus/sgml"; dict=fuzz/sgml.dict; fi
  work="build-fuzz/work-$program"
  mkdir -p "$work"
  cp -r "$seeds"/. "$work"/
  echo "== fuzzing $program for ${seconds}s"
  if ! (cd build-fuzz && "./fuzz/${program}_fuzz" -max_total_time="$seconds" -dict="../$dict" \
      -max_len=8192 -timeout=10 -print_final_stats=1 "work-$program" 2>&1 | tail -n 25); then
    status=1
  fi
done
exit $status
