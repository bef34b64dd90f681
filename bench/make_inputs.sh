#!/usr/bin/env bash
# make_inputs.sh DIR MEGABYTES...
# Writes DIR/N.def, DIR/N.fff (a flat file of N megabytes made of the
# records of the bundled example, so with its mix of codes) and DIR/N.sgm
# (that flat file through markwell) for each N.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
mkdir -p "$dir"
sample="$top/examples/sample.fff"
# The body: everything from the first record code on, so that headers and
# definition-file references are not repeated.
body="$dir/body.fff"
awk 'found || /<RD/ { found = 1; print }' "$sample" >"$body"
for mb in "$@"; do
  want=$((mb * 1000000))
  out="$dir/$mb.fff"
  cp "$sample" "$out"
  while [ "$(stat -c %s "$out")" -lt "$want" ]; do
    # Double what is there while that stays under the target.
    size=$(stat -c %s "$out")
    if [ $((size * 2)) -le "$want" ] && [ "$size" -gt 1000000 ]; then
      tail -c +"$(($(stat -c %s "$sample") + 1))" "$out" >"$out.more"
      cat "$out.more" >>"$out"
      rm -f "$out.more"
    else
      cat "$body" >>"$out"
    fi
  done
  cp "$top/examples/sample.def" "$dir/$mb.def"
  "$top/build/markwell/markwell" -s "$dir/$mb.def" "$dir/$mb.fff" "$dir/$mb.sgm" "$dir/$mb.err" >/dev/null
done
rm -f "$body"
