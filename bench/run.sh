#!/usr/bin/env bash
# bench/run.sh [RUNS]
# Times markwell, trimwell and flatwell (each with -s) against the copy
# baseline on the same inputs, at 10 MB and at 200 MB, interleaved, RUNS
# runs each (default 5). Prints each program's MB/s, the median ratio of
# its time to the baseline's, its peak resident memory, and how its time
# grows from 10 MB to 200 MB.
# Needs /usr/bin/time (Debian package time).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
cd "$top"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build >/dev/null
data=${BENCH_DATA:-$top/build/bench-data}
[ -s "$data/200.sgm" ] || bench/make_inputs.sh "$data" 10 200
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# time_run NAME SIZE INPUT COMMAND...: appends "name size ms rss_kb" to the log.
time_run() {
  local name=$1 size=$2
  shift 2
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null
  end=$(date +%s%N)
  echo "$name $size $(((end - start) / 1000)) $(cat "$work/rss")" >>"$work/log"
}

for size in 10 200; do
  for ((i = 1; i <= runs; i++)); do
    time_run markwell "$size" build/markwell/markwell -s "$data/$size.def" "$data/$size.fff" "$work/out.sgm" "$work/out.err"
    time_run copy_fff "$size" build/bench/copy_baseline "$data/$size.fff" "$work/copy"
    time_run trimwell "$size" build/trimwell/trimwell -s "$data/$size.sgm" "$work/out.sgm" "$work/out.err"
    time_run copy_sgm "$size" build/bench/copy_baseline "$data/$size.sgm" "$work/copy"
    time_run flatwell "$size" build/flatwell/flatwell -s "$data/$size.sgm" "$work/out.fff"
    time_run copy_sgm2 "$size" build/bench/copy_baseline "$data/$size.sgm" "$work/copy"
  done
done

echo "machine: $(nproc) cpus, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "runs: $runs each, interleaved; times are wall-clock medians"
printf '%-9s %5s %10s %9s %9s %12s\n' program MB median_s MB/s ratio peak_rss_KB
awk -v fff10="$(stat -c %s "$data/10.fff")" -v fff200="$(stat -c %s "$data/200.fff")" \
    -v sgm10="$(stat -c %s "$data/10.sgm")" -v sgm200="$(stat -c %s "$data/200.sgm")" '
function median(list,   n, a, i, j, t) {
  n = split(list, a, " ")
  for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
  return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{ key = $1 " " $2; times[key] = times[key] " " $3; if ($4 > rss[key]) rss[key] = $4
  seq[key]++; t[key, seq[key]] = $3 }
END {
  split("markwell copy_fff trimwell copy_sgm flatwell copy_sgm2", order, " ")
  base["markwell"] = "copy_fff"; base["trimwell"] = "copy_sgm"; base["flatwell"] = "copy_sgm2"
  for (s = 1; s <= 2; s++) {
    size = s == 1 ? 10 : 200
    for (k = 1; k <= 6; k++) {
      p = order[k]; key = p " " size
      bytes = (p ~ /fff|markwell/) ? (size == 10 ? fff10 : fff200) : (size == 10 ? sgm10 : sgm200)
      m = median(times[key]) / 1e6
      ratio = "-"
      if (p in base) {
        r = ""
        for (i = 1; i <= seq[key]; i++) r = r " " t[key, i] / t[base[p] " " size, i]
        ratio = sprintf("%.2f", median(r))
      }
      med[key] = m
      printf "%-9s %5d %10.3f %9.1f %9s %12d\n", p, size, m, bytes / 1e6 / m, ratio, rss[key]
    }
  }
  print ""
  for (k = 1; k <= 6; k += 2) {
    p = order[k]
    printf "%-9s 200 MB / 10 MB time: %.2f (linear: %.1f from the sizes)\n", p, med[p " 200"] / med[p " 10"], \
      (p == "markwell" ? fff200 / fff10 : sgm200 / sgm10)
  }
}' "$work/log"
