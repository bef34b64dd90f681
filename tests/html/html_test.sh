#!/usr/bin/env bash
# The HTML rendering through the real command lines:
#
#   html_test.sh CASE SOURCE_DIR BUILD_DIR
#
# CASE is one of the functions below. Pages are validated with tidy and
# read in headless Chromium (tests/html/check.js follows the contents, the
# jump links and the windows in the page itself).
set -euo pipefail

case_name=$1
source_dir=$2
build_dir=$3
here=$source_dir/tests/html
fixtures=$here/fixtures
markwell=$build_dir/markwell/markwell
command=$build_dir/html/flatfile-to-html

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
cd "$work"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
expect_same() {  # expected-file actual-file what
    if ! diff -u -- "$1" "$2" >&2; then
        fail "$3"
    fi
}
expect_in() {  # file fixed-text what
    grep -qF -- "$2" "$1" || fail "$3: no \"$2\" in $1"
}
expect_not_in() {
    if grep -qF -- "$2" "$1"; then fail "$3: \"$2\" in $1"; fi
}

# tidy's HTML5 checks; an empty element (an anchor) is no fault.
validate() {
    local page
    for page in "$@"; do
        if ! tidy -errors -q --drop-empty-elements no -- "$page" 2>"$page.tidy"; then
            cat "$page.tidy" >&2
            fail "tidy finds fault with $page"
        fi
    done
}

# Every link inside the folder lands on a page of the folder and an
# element with that id.
links_land() {
    local folder=$1 page href file id
    for page in "$folder"/*.html; do
        while read -r href; do
            file=${href%%#*}
            id=${href#*#}
            [ -n "$file" ] || file=${page##*/}
            [ "$href" != "$id" ] || id=
            if [ ! -f "$folder/$file" ]; then
                fail "${page##*/}: link to missing page $href"
            elif [ -n "$id" ] && ! grep -qF -- "id=\"$id\"" "$folder/$file"; then
                fail "${page##*/}: link to missing anchor $href"
            fi
        done < <(grep -o 'href="[^"]*"' "$page" | sed 's/^href="//; s/"$//' | grep -v '^\.\./' | grep -v '^flatfile\.css$')
    done
}

# The page read in headless Chromium with the checks appended; each
# "CHECK FAIL" line is a failure, and there must be checks at all.
in_browser() {
    local page=$1 folder dom
    folder=$(dirname -- "$page")
    cp -- "$here/check.js" "$folder/check.js"
    sed 's|</body>|<script src="check.js"></script></body>|' "$page" >"$folder/checked.html"
    local profile
    profile=$(mktemp -d -p "$work")
    local flags=(--headless --disable-gpu --no-first-run --disable-background-networking
                 --disable-component-update --disable-sync --user-data-dir="$profile")
    [ "$(id -u)" -ne 0 ] || flags+=(--no-sandbox)
    dom=$folder/checked.dom
    if ! timeout 120 chromium "${flags[@]}" --dump-dom "file://$folder/checked.html" >"$dom" 2>"$folder/chromium.err"; then
        cat "$folder/chromium.err" >&2
        fail "chromium could not read $page"
        return
    fi
    grep '^CHECK ' "$dom" >"$folder/checks" || true
    echo "$(grep -c '^CHECK ok' "$folder/checks") checks passed in the browser for ${page##*/}"
    grep '^CHECK FAIL' "$folder/checks" >&2 && fail "browser checks of $page"
    for what in "$@"; do
        [ "$what" = "$page" ] && continue
        grep -q "^CHECK ok $what" "$folder/checks" || fail "no passing check \"$what\" for $page"
    done
}

convert() {  # def fff stem
    "$markwell" -s "$1" "$2" "$3.sgm" "$3.err" >/dev/null
}

# The bundled example, one page and split: valid pages, every internal link
# lands, the contents, jump links and pop-up windows work in the browser,
# and the report lists the one link of the example that leads nowhere (a
# named pop-up link to a pop-up it does not define).
case_sample() {
    convert "$source_dir/examples/sample.def" "$source_dir/examples/sample.fff" sample
    "$command" sample.sgm one >console
    expect_in console "Done! HTML written to one/index.html" "closing line"
    expect_in console "1 link leading nowhere found in the document. Reported in one/links.txt" "summary line"
    [ -f one/flatfile.css ] || fail "no stylesheet beside the page"
    validate one/index.html
    links_land "$work/one"
    expect_same "$fixtures/sample.links" one/links.txt "the example's link report"
    in_browser "$work/one/index.html" "contents list level" "jump link lands jd-Curlew" "window opens PW1" "window opens NT1"

    "$command" --split sample.sgm split >/dev/null
    ls split/part-*.html >/dev/null || fail "no pages of the top-level levels"
    validate split/*.html
    links_land "$work/split"
    expect_in split/index.html 'href="part-1.html#r1-4-1-1"' "contents entry on its page"
    expect_same one/links.txt split/links.txt "the report does not depend on the pages"
    # A later run with fewer pages leaves none of the old ones behind.
    "$command" --one-page sample.sgm split >/dev/null
    if ls split/part-*.html >/dev/null 2>&1; then fail "pages of the split run left behind"; fi
}

# A small infobase in the form a 4.x export has, through markwell: its
# codes that markwell does not know yet (named pop-ups, web links, the
# infobase information) show nothing, its table reads as its cells' text,
# the rest works.
case_infobase() {
    convert "$fixtures/harbour.def" "$fixtures/harbour.fff" harbour
    "$command" harbour.sgm out >console
    expect_in console "No links leading nowhere found in the document." "summary line"
    [ ! -s out/links.txt ] || fail "links reported in a document whose links all land"
    validate out/index.html
    links_land "$work/out"
    expect_in out/index.html "<title>Harbour By-laws</title>" "the infobase title"
    expect_not_in out/index.html "A place where a vessel" "a named pop-up's definition in the text"
    # The author is the page's, in its head, not text of the page.
    expect_in out/index.html 'name="author" content="Harbour office"' "the author in the head"
    expect_not_in out/index.html ">Harbour office" "the author in the text"
    expect_in out/index.html 'href="../Tidal%20Atlas/index.html#jd-Index"' "a link to another infobase"
    expect_in out/index.html 'data-field="Berth"' "a field's name"
    in_browser "$work/out/index.html" "jump link lands jd-Sec%202.1" "jump link lands jd-Sec%201.1" "window opens PW1" "window opens NT1"
    [ ! -e out/objects ] || fail "objects copied without the definition file"
    expect_in out/index.html '<span class="object" data-object="Harbour plan"' "an object without its file"

    # With the definition file, its objects whose files are there: an image
    # shown, a document linked; none outside the definition file's folder.
    mkdir def
    cp -R -- "$fixtures/harbour.def" "$fixtures/harbour.OB" def/
    echo secret >secret
    ln -sf ../../secret def/harbour.OB/FFF2.OB
    "$command" --definitions def/harbour.def harbour.sgm out >/dev/null
    validate out/index.html
    expect_in out/index.html '<img class="object" src="objects/object-1.png" alt="Harbour plan"' "an image object"
    expect_in out/index.html '<span class="object-link" data-object="Fee schedule"' "an object whose file is a link out of the folder"
    expect_in out/index.html '<span class="object" data-object="Secret"' "an object outside the folder"
    expect_in out/index.html '<span class="object" data-object="Missing"' "an object whose file is not there"
    cmp -s "$fixtures/harbour.OB/FFF1.OB" out/objects/object-1.png || fail "the image not copied"
    [ "$(ls out/objects | wc -l)" -eq 1 ] || fail "objects copied: $(ls out/objects)"
    rm def/harbour.OB/FFF2.OB
    cp -- "$fixtures/harbour.OB/FFF2.OB" def/harbour.OB/
    "$command" --definitions def/harbour.def harbour.sgm out >/dev/null
    expect_in out/index.html '<a class="object-link" href="objects/object-2.ob" data-object="Fee schedule">' "an object link"
    [ "$(ls out/objects | wc -l)" -eq 2 ] || fail "objects copied: $(ls out/objects)"
    # A later run without it leaves no objects behind.
    "$command" harbour.sgm out >/dev/null
    [ ! -e out/objects ] || fail "objects of the earlier run left behind"
}

# Links to a missing destination, a destination given twice and a named
# pop-up link without its definition: those three lines, exit status 0.
case_report() {
    local status=0
    "$command" "$fixtures/broken-links.sgm" out >console || status=$?
    [ "$status" -eq 0 ] || fail "exit status $status for a document with broken links"
    expect_same "$fixtures/broken-links.links" out/links.txt "the link report"
    expect_in console "3 links leading nowhere found in the document. Reported in out/links.txt" "summary line"
    validate out/index.html
    # Only the first destination of a name is an anchor.
    [ "$(grep -o 'id="jd-Moorings"' out/index.html | wc -l)" -eq 1 ] || fail "a duplicate anchor"
}

# Split into pages, links go to the page their destination is on, and
# each page lists its own part of the contents.
case_pages() {
    "$command" --split "$fixtures/two-parts.sgm" out >/dev/null
    validate out/*.html
    links_land "$work/out"
    expect_in out/index.html 'href="part-2.html#jd-Second">the second part' "a link from the index"
    expect_in out/part-1.html 'href="part-2.html#jd-Second">part two' "a link to the next page"
    expect_in out/part-2.html 'href="part-1.html#jd-First">part one' "a link to the page before"
    expect_in out/index.html 'href="part-2.html#r3"' "the index's contents"
    expect_not_in out/part-1.html 'href="part-2.html#r3"' "another page's part of the contents"
    expect_in out/links.txt 'Record r3 "Part two": jump link "start" to "Top": no such destination.' "the report"
}

# Record IDs, custom headings and the infobase title: the document uses the
# 4.x names, read against the FLATFILE DTD with them declared where the
# shipped one does not have them yet.
case_record_ids() {
    cp -- "$fixtures/record-ids.sgm" doc.sgm
    if onsgmls -s -c "$source_dir/doc/sgml/catalog" doc.sgm 2>/dev/null; then
        "$build_dir/html/to-xml" doc.sgm doc.xml
    else
        sed -e 's/^<!ATTLIST LEVEL    NAME     CDATA #IMPLIED>/<!ATTLIST LEVEL NAME CDATA #IMPLIED RECID CDATA #IMPLIED HEADING CDATA #IMPLIED>/' \
            -e 's/^<!ATTLIST RD       LEVEL    CDATA #IMPLIED>/<!ATTLIST RD LEVEL CDATA #IMPLIED RECID CDATA #IMPLIED HEADING CDATA #IMPLIED>/' \
            -e 's/| TSGROUP | GR">/| TSGROUP | GR | BH | TT">/' \
            "$source_dir/doc/sgml/flatfile.dtd" >flatfile.dtd
        printf '%s\n' '<!ELEMENT BH - O %content;>' '<!ELEMENT TT - O EMPTY>' '<!ATTLIST TT TTTEXT CDATA #IMPLIED>' >>flatfile.dtd
        cp -- "$source_dir/doc/sgml/flatfile.dcl" .
        printf '%s\n' 'SGMLDECL "flatfile.dcl"' \
            'PUBLIC "-//Quorvane//DTD Folio Views 3.0 Flatfile 301093//EN" "flatfile.dtd"' >catalog
        SP_ENCODING=ISO-8859-1 osx -b UTF-8 -c catalog -x no-nl-in-tag -x empty doc.sgm >doc.xml
    fi
    "$command" doc.xml out >/dev/null
    validate out/index.html
    links_land "$work/out"
    expect_in out/index.html '<title>Harbour By-laws</title>' "the infobase title"
    expect_in out/index.html '<section id="id-1A" class="level depth-1"' "a record's anchor from its ID"
    expect_in out/index.html '<a href="#id-2F">Mooring without leave</a>' "the custom heading in the contents"
    expect_in out/index.html '<section id="id-30" class="record"' "a record without a level"
    # A record ID given twice, or one that is no hexadecimal number, gives
    # the record's place instead.
    expect_in out/index.html '<section id="r1-3" class="level depth-2"' "a second record with the same ID"
    expect_in out/index.html '<section id="r1-4" class="level depth-2"' "a record ID that is no number"
    expect_in out/index.html '<a class="jump" href="#jd-Fees">' "a jump link"
}

# Pop-up windows and notes inside a title and inside formats: still valid
# (no details element in a span or a heading), and they open.
case_windows_in_formats() {
    "$command" "$fixtures/windows-in-formats.sgm" out >/dev/null
    validate out/index.html
    in_browser "$work/out/index.html" "window opens PW9" "window opens PW1" "window opens NT1" "jump link lands jd-D"
}

# Values of the document stay values: no markup, no style declaration and
# no folder of their own choosing.
case_hostile() {
    "$command" "$fixtures/hostile.sgm" out >/dev/null
    validate out/index.html
    expect_not_in out/index.html "<script" "markup from an attribute value"
    expect_not_in out/index.html "<img" "markup from an attribute value"
    grep -o "style=\"[^\"]*\"\|style='[^']*'" out/index.html >styles || true
    expect_in styles "margin-right: 0.5in" "an indent that is a number"
    expect_not_in styles "position" "a declaration from an indent"
    expect_not_in styles "color: red" "a declaration from a value"
    expect_not_in styles "url(" "a declaration from a font name"
    expect_not_in styles "display: none" "a declaration from a colour"
    expect_in out/index.html 'href="../passwd/index.html#jd-x"' "another infobase's folder from its file name only"
    expect_in out/index.html 'href="#jd-a%22%20onmouseover%3D%22alert(2)"' "a destination name encoded"
}

# The command line: usage, refusals, names that look like options, and
# files already in the folder.
case_command_line() {
    local status
    status=0; "$command" >out 2>err || status=$?
    [ "$status" -eq 1 ] && grep -q '^Usage : flatfile-to-html' err || fail "no arguments: status $status"
    status=0; "$command" --help >out 2>err || status=$?
    [ "$status" -eq 0 ] && grep -q '^Usage : flatfile-to-html' out || fail "--help: status $status"
    status=0; "$command" --version >out || status=$?
    [ "$status" -eq 0 ] && grep -qx 'flatfile-to-html [0-9.]*' out || fail "--version: $(cat out)"
    status=0; "$command" -x a b 2>err || status=$?
    [ "$status" -eq 1 ] && grep -q 'unknown option -x' err || fail "unknown option: status $status"

    cp -- "$fixtures/broken-links.sgm" ./-doc.sgm
    status=0; "$command" -- -doc.sgm -out >/dev/null 2>err || status=$?
    [ "$status" -eq 0 ] && [ -f ./-out/index.html ] || fail "names after --: status $status $(cat err)"

    : >file
    status=0; "$command" -- -doc.sgm file 2>err || status=$?
    [ "$status" -eq 1 ] && grep -q 'is not a folder' err || fail "a file for the folder: status $status"
    status=0; "$command" missing.sgm out 2>err || status=$?
    [ "$status" -eq 1 ] && grep -q "can't read the document" err || fail "a missing document: status $status"

    printf '%s\n' '<!DOCTYPE FLATFILE PUBLIC "-//Quorvane//DTD Folio Views 3.0 Flatfile 301093//EN" >' \
        '<FLATFILE><NOSUCH>text</NOSUCH></FLATFILE>' >invalid.sgm
    status=0; "$command" invalid.sgm bad >/dev/null 2>err || status=$?
    [ "$status" -eq 1 ] && grep -q 'is not a valid FLATFILE document' err || fail "an invalid document: status $status"
    [ ! -e bad/index.html ] || fail "pages written for an invalid document"
    [ -z "$(ls -A bad)" ] || fail "work files left behind: $(ls -A bad)"

    echo '<?xml version="1.0"?><other>text</other>' >other.xml
    status=0; "$command" other.xml other >/dev/null 2>err || status=$?
    [ "$status" -eq 1 ] && grep -q 'is not a FLATFILE document' err || fail "XML of another kind: status $status"

    printf '%s\n' '<?xml version="1.0"?>' '<!DOCTYPE FLATFILE [<!ENTITY secret SYSTEM "secret">]>' \
        '<FLATFILE><RD><PARA>&secret;</PARA></RD></FLATFILE>' >entity.xml
    echo secret >secret
    status=0; "$command" entity.xml entity >/dev/null 2>err || status=$?
    [ "$status" -eq 1 ] && grep -q 'has a document type declaration' err || fail "XML with entities: status $status"

    # A page name that is a link to a file elsewhere is replaced, not
    # written through.
    mkdir linked
    echo keep >elsewhere
    ln -s ../elsewhere linked/index.html
    "$command" -- -doc.sgm linked >/dev/null
    [ "$(cat elsewhere)" = keep ] || fail "written through a link"
    [ -f linked/index.html ] && [ ! -L linked/index.html ] || fail "the link not replaced"
}

# Installed under a prefix, the command finds to-xml and its stylesheets in
# the FLATFILE data folder, and its manual page renders cleanly.
case_installed() {
    cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
    cp -- "$fixtures/broken-links.sgm" doc.sgm
    "$work/prefix/bin/flatfile-to-html" doc.sgm out >/dev/null
    expect_same "$fixtures/broken-links.links" out/links.txt "the installed command's report"
    for file in flatfile-html.xsl flatfile-links.xsl flatfile-common.xsl flatfile.css to-xml; do
        [ -f "$work/prefix/share/sgml/flatfile/$file" ] || fail "$file not installed beside the catalog"
    done
    local page=$work/prefix/share/man/man1/flatfile-to-html.1
    MANWIDTH=200 man --warnings -l "$page" >man.out 2>man.err || fail "man fails on the manual page"
    [ ! -s man.err ] || { cat man.err >&2; fail "the formatter warns on the manual page"; }
    for section in SYNOPSIS DESCRIPTION OPTIONS FILES "LINK REPORT" DIAGNOSTICS "EXIT STATUS" EXAMPLES "SEE ALSO"; do
        grep -qx "$section" man.out || fail "no $section in the manual page"
    done
}

"case_${case_name//-/_}"
if [ "$failures" -ne 0 ]; then
    echo "$failures failures" >&2
    exit 1
fi
