#!/usr/bin/env bash
# make_inputs.sh DIR MEGABYTES...
# Writes DIR/N.def, DIR/N.fff (a flat file of N megabytes made of the
# records of the bundled example, so with its mix of codes) and DIR/N.sgm
# (that flat file through markwell) for each N; and, of 10 MB each, a flat
# file and an SGML document of mostly line ends (lines.fff, lines.sgm) and
# of mostly tags and codes (tags.fff, tags.sgm).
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

# repeat FILE HEAD UNIT TAIL: HEAD, then UNIT repeated to about 10 MB, then TAIL.
repeat() {
  awk -v head="$2" -v unit="$3" -v tail="$4" 'BEGIN {
    printf "%s", head
    n = int(10000000 / length(unit))
    block = ""
    for (i = 0; i < 1000; i++) block = block unit
    for (i = 0; i < n / 1000; i++) printf "%s", block
    printf "%s", tail
  }' >"$1"
}
cp "$top/examples/sample.def" "$dir/special.def"
prologue='<!DOCTYPE FLATFILE PUBLIC "-//Quorvane//DTD Folio Views 3.0 Flatfile 301093//EN" >
<FLATFILE>
'
# Blank lines with now and then a word: one token and action per line end.
repeat "$dir/lines.fff" '<RD:"Book">' $'\n\n\n\n\n\n\n\nword\n' ''
repeat "$dir/lines.sgm" "$prologue<LEVEL NAME=\"Book\"><PARA>" $'\n\n\n\n\n\n\n\nword\n' $'</PARA></LEVEL>\n</FLATFILE>'
# Codes and tags with a byte of text between them.
repeat "$dir/tags.fff" '<RD:"Book">' $'<BD+>a<BD-><IT+>b<IT><FD:"Author">c</FD:"Author"><PT:12>d<PT><HR>\n' ''
repeat "$dir/tags.sgm" "$prologue<LEVEL NAME=\"Book\">" \
  $'<PARA><BD STATE="ON">a</BD><IT STATE="OFF">b</IT><FD FDNAME="Author">c</FD><PT PTSIZE="12">d</PT></PARA>\n' \
  $'</LEVEL>\n</FLATFILE>'
