#!/usr/bin/env bash
# fuzz/run.sh [SECONDS]
# Builds the libFuzzer harnesses with clang (address and undefined-behaviour
# sanitizers) and fuzzes each program for SECONDS (default 120), starting
# from a corpus made of the test fixtures, the bundled example and the
# inputs in fuzz/regressions/. Fails on any crash, leak, timeout or
# sanitizer report; the input that caused it is left in
# build-fuzz/findings/<program>/ and the whole log in build-fuzz/fuzz-<program>.log.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-120}
cd "$top"
# Each run writes its files to a scratch directory: keep it in memory.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON -DWERROR=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz --target markwell_fuzz trimwell_fuzz flatwell_fuzz

corpus=build-fuzz/corpus
rm -rf "$corpus"
mkdir -p "$corpus/markwell" "$corpus/sgml"
# The seeds are numbered outside the redirections: bash expands the
# redirection of an external command in the child, where a counter's
# increment is lost.
n=0
# markwell seeds: a definition file, a NUL, a flat file.
for fff in examples/*.fff tests/*/fixtures/*.fff; do
  [ -f "$fff" ] || continue
  def="${fff%.fff}.def"
  [ -f "$def" ] || def=examples/sample.def
  [ -f "$def" ] || continue
  n=$((n + 1))
  { cat "$def"; printf '\0'; head -c 4000 "$fff"; } >"$corpus/markwell/seed$n"
done
for sgm in examples/*.sgm tests/*/fixtures/*.sgm; do
  [ -f "$sgm" ] || continue
  n=$((n + 1))
  head -c 4000 "$sgm" >"$corpus/sgml/seed$n"
done
# Seeds one step short of each fixed limit, so that a mutation or two
# reaches the stops: 255 open elements, 30 open fields, a 1000-character
# value, and tokens just under trimwell's and flatwell's limits. markwell's
# 100 newlines are short enough to be found without help.
repeat() { for ((i = 1; i <= $2; i++)); do printf '%s' "${1//\#/$i}"; done; }
{ printf '<LN:Book>\n\0<RD>\n'; repeat '<NT:1,1>' 126; printf 'x'; } >"$corpus/markwell/limit-elements"
{ printf '<LN:Book>\n\0<RD>\n'; repeat '<FD:f#>' 30; printf 'x</FD:f30>'; } >"$corpus/markwell/limit-fields"
{ printf '<LN:Book>\n\0<RD>\n<CS:'; repeat v 1000; printf '>x'; } >"$corpus/markwell/limit-value"
mkdir -p "$corpus/trimwell" "$corpus/flatwell"
# A long tag or line whose end is followed by enough text that losing the
# end makes the token too long.
{ printf '<A><B '; repeat x 4990; printf '>a few words of text</B></A>\n'; } >"$corpus/trimwell/limit-token"
{ printf '<!DOCTYPE '; repeat d 9980; printf '>\n<RD><PARA>a few words of text</PARA></RD>\n'; } \
  >"$corpus/flatwell/limit-token"
{ repeat '<FD FDNAME="f#">' 32; printf 'x'; repeat '</FD>' 32; } >"$corpus/flatwell/limit-fields"

status=0
findings=build-fuzz/findings
# Every input that once failed must pass first.
for program in markwell trimwell flatwell; do
  if ls fuzz/regressions/$program/* >/dev/null 2>&1; then
    log="build-fuzz/regressions-$program.log"
    "build-fuzz/fuzz/${program}_fuzz" fuzz/regressions/$program/* >"$log" 2>&1 || {
      echo "a regression input fails for $program:" >&2
      grep -v '^INFO:' "$log" >&2
      status=1
    }
  fi
done
for program in markwell trimwell flatwell; do
  if [ "$program" = markwell ]; then seeds=("$corpus/markwell"); dict=fuzz/markwell.dict
  else seeds=("$corpus/sgml" "$corpus/$program"); dict=fuzz/sgml.dict; fi
  # Room for a token over the program's limit.
  max_len=8192
  [ "$program" = flatwell ] && max_len=16384
  work="build-fuzz/work-$program"
  mkdir -p "$work" "$findings/$program"
  for dir in "${seeds[@]}" "fuzz/regressions/$program"; do [ ! -d "$dir" ] || cp -r "$dir"/. "$work"/; done
  log="build-fuzz/fuzz-$program.log"
  echo "== fuzzing $program for ${seconds}s (log: $log)"
  # -keep_seed: the seeds at the limits add no coverage of their own until
  # mutated past them, and would otherwise be dropped from the start.
  if (cd build-fuzz && "./fuzz/${program}_fuzz" -max_total_time="$seconds" -dict="../$dict" \
      -max_len="$max_len" -timeout=10 -keep_seed=1 -print_final_stats=1 \
      -artifact_prefix="findings/$program/" "work-$program") >"$log" 2>&1; then
    # The figures: executions, coverage edges (cov), features (ft), corpus.
    grep -E '^#[0-9]+[[:space:]]+DONE|^stat::(number_of_executed_units|average_exec_per_sec)' "$log"
  else
    grep -Ev '^"|^#{6} |^INFO:' "$log" | tail -n 80
    echo "finding for $program in $findings/$program/" >&2
    status=1
  fi
done
exit $status
