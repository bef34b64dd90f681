#!/usr/bin/env bash
# bench/run.sh [RUNS]
# Times markwell, trimwell and flatwell (each with -s) against the copy
# loop (bench/copy_baseline) and against cat on the same inputs, at 10 MB
# and at 200 MB, interleaved, RUNS runs each (default 5). Prints each
# program's MB/s, the median ratios of its time to the copy loop's and to
# cat's, its peak resident memory, and how its time grows from 10 MB to
# 200 MB; then its time per byte on the 10 MB input, on a document of
# mostly line ends and on one of mostly tags and codes.
#
# REFERENCE=DIR (a build tree of an earlier revision, with its
# markwell/markwell, trimwell/trimwell and flatwell/flatwell) also times
# those programs on the same three documents, interleaved, and prints the
# ratio of the new time per byte to theirs.
#
# BENCH_CPU=N runs every timed command on processor N alone (taskset, Debian
# package util-linux): on a machine shared with other work the figures then
# move far less from run to run.
#
# PROGRAMS="trimwell ..." times only those programs, each beside its copy
# loop and cat: without the other programs' writes of hundreds of megabytes
# between a program and its yardsticks, whose write-back the next writer
# pays for.
#
# Needs /usr/bin/time (Debian package time).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
reference=${REFERENCE:-}
programs=${PROGRAMS:-markwell trimwell flatwell}
wanted() { case " $programs " in *" $1 "*) return 0 ;; *) return 1 ;; esac; }
pin=()
[ -n "${BENCH_CPU:-}" ] && pin=(taskset -c "$BENCH_CPU")
cd "$top"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build >/dev/null
data=${BENCH_DATA:-$top/build/bench-data}
[ -s "$data/200.sgm" ] && [ -s "$data/tags.sgm" ] || bench/make_inputs.sh "$data" 10 200
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# time_run NAME SIZE COMMAND...: appends "name size round us rss_kb" to the
# log. A command that is a cat writes its standard output to a file.
time_run() {
  local name=$1 size=$2
  shift 2
  local start end out=/dev/null
  [ "$1" = cat ] && out=$work/cat.out
  start=$(date +%s%N)
  "${pin[@]}" /usr/bin/time -f %M -o "$work/rss" "$@" >"$out"
  end=$(date +%s%N)
  echo "$name $size $round $(((end - start) / 1000)) $(cat "$work/rss")" >>"$work/log"
}

markwell() { wanted markwell || return 0; time_run "markwell$1" "$2" "$3/markwell/markwell" -s "$4" "$5" "$work/out.sgm" "$work/out.err"; }
trimwell() { wanted trimwell || return 0; time_run "trimwell$1" "$2" "$3/trimwell/trimwell" -s "$4" "$work/out.sgm" "$work/out.err"; }
flatwell() { wanted flatwell || return 0; time_run "flatwell$1" "$2" "$3/flatwell/flatwell" -s "$4" "$work/out.fff"; }

for size in 10 200; do
  for ((round = 1; round <= runs; round++)); do
    if wanted markwell; then
      markwell "" "$size" build "$data/$size.def" "$data/$size.fff"
      time_run copy_fff "$size" build/bench/copy_baseline "$data/$size.fff" "$work/copy"
      time_run cat_fff "$size" cat "$data/$size.fff"
    fi
    if wanted trimwell || wanted flatwell; then
      trimwell "" "$size" build "$data/$size.sgm"
      flatwell "" "$size" build "$data/$size.sgm"
      time_run copy_sgm "$size" build/bench/copy_baseline "$data/$size.sgm" "$work/copy"
      time_run cat_sgm "$size" cat "$data/$size.sgm"
    fi
  done
done
for doc in 10 lines tags; do
  def=$data/special.def
  [ "$doc" = 10 ] && def=$data/10.def
  for ((round = 1; round <= runs; round++)); do
    for dir in build $reference; do
      tag=$([ "$dir" = build ] && echo "" || echo "_ref")
      markwell "$tag" "$doc" "$dir" "$def" "$data/$doc.fff"
      trimwell "$tag" "$doc" "$dir" "$data/$doc.sgm"
      flatwell "$tag" "$doc" "$dir" "$data/$doc.sgm"
    done
  done
done

size_of() { stat -c %s "$1"; }
echo "machine: $(nproc --all) cpus${BENCH_CPU:+ (timed on processor $BENCH_CPU)}, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(awk '/^MemTotal/ { printf "%.0f", $2 / 1048576 }' /proc/meminfo) GB of memory"
echo "runs: $runs each, interleaved; times are wall-clock medians, ratios medians of each round's ratio"
awk -v fff10="$(size_of "$data/10.fff")" -v fff200="$(size_of "$data/200.fff")" \
    -v sgm10="$(size_of "$data/10.sgm")" -v sgm200="$(size_of "$data/200.sgm")" \
    -v lines_fff="$(size_of "$data/lines.fff")" -v lines_sgm="$(size_of "$data/lines.sgm")" \
    -v tags_fff="$(size_of "$data/tags.fff")" -v tags_sgm="$(size_of "$data/tags.sgm")" \
    -v reference="$reference" -v programs="$programs" '
function median(list,   n, a, i, j, t) {
  n = split(list, a, " ")
  for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
  return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function minimum(list,   n, a, i, m) {
  n = split(list, a, " ")
  m = a[1]
  for (i = 2; i <= n; i++) if (a[i] + 0 < m + 0) m = a[i]
  return m
}
# The median over the rounds of the ratio of p to q, both at size s.
function ratio(p, q, s,   r, i) {
  r = ""
  for (i = 1; i <= rounds[p " " s]; i++) r = r " " t[p, s, i] / t[q, s, i]
  return median(r)
}
{ key = $1 " " $2; times[key] = times[key] " " $4; if ($5 > rss[key]) rss[key] = $5
  t[$1, $2, $3] = $4; if ($3 > rounds[key]) rounds[key] = $3 }
END {
  printf "%-9s %4s %9s %8s %8s %8s %12s\n", "program", "MB", "median_s", "MB/s", "x copy", "x cat", "peak_rss_KB"
  split("markwell copy_fff cat_fff trimwell flatwell copy_sgm cat_sgm", order, " ")
  for (s = 10; s <= 200; s += 190) {
    for (k = 1; k <= 7; k++) {
      p = order[k]; key = p " " s
      if (!(key in times)) continue
      fff = p ~ /fff|markwell/
      bytes = fff ? (s == 10 ? fff10 : fff200) : (s == 10 ? sgm10 : sgm200)
      m = median(times[key]) / 1e6; med[key] = m
      xcopy = xcat = "-"
      if (p !~ /copy|cat/) {
        xcopy = sprintf("%.2f", ratio(p, fff ? "copy_fff" : "copy_sgm", s))
        xcat = sprintf("%.2f", ratio(p, fff ? "cat_fff" : "cat_sgm", s))
      }
      printf "%-9s %4d %9.3f %8.1f %8s %8s %12d\n", p, s, m, bytes / 1e6 / m, xcopy, xcat, rss[key]
    }
  }
  print ""
  n_programs = split(programs, timed, " ")
  for (k = 1; k <= n_programs; k++) {
    p = timed[k]
    printf "%-9s 200 MB / 10 MB time: %.2f (linear: %.1f from the sizes)\n", p, med[p " 200"] / med[p " 10"], \
      (p == "markwell" ? fff200 / fff10 : sgm200 / sgm10)
  }
  print ""
  # On a shared machine the fastest run is the least disturbed one: its
  # ratio is printed beside the median one.
  printf "%-9s %-6s %8s %8s %10s %10s\n", "program", "doc", "ns/byte", "ref", "new/ref", "fastest"
  for (k = 1; k <= n_programs; k++) {
    p = timed[k]
    for (d = 0; d <= 2; d++) {
      doc = d == 0 ? "10" : d == 1 ? "lines" : "tags"
      bytes = p == "markwell" ? (d == 0 ? fff10 : d == 1 ? lines_fff : tags_fff) \
                              : (d == 0 ? sgm10 : d == 1 ? lines_sgm : tags_sgm)
      ns = median(times[p " " doc]) * 1000 / bytes
      label = d == 0 ? "10 MB" : doc
      if (reference != "") {
        printf "%-9s %-6s %8.2f %8.2f %10.2f %10.2f\n", p, label, ns, median(times[p "_ref " doc]) * 1000 / bytes,
          ratio(p, p "_ref", doc), minimum(times[p " " doc]) / minimum(times[p "_ref " doc])
      } else {
        printf "%-9s %-6s %8.2f %8s %10s %10s\n", p, label, ns, "-", "-", "-"
      }
    }
  }
}' "$work/log"
