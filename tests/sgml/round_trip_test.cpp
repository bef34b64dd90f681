// The round trip, case by case, grouped by what each case exercises: a
// flat file through markwell, trimwell and flatwell in process, on every
// scan path, what the stages give for it where the case says, that both
// documents parse with OpenSP, and that the flat file that comes back
// converts to the same document, with no diagnostic that the first
// conversion did not have, and comes back unchanged.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/markwell/conversion.h"
#include "tests/sgml/sgml_tools.h"
#include "tests/sgml/trip_in_process.h"
#include "tests/support/cli.h"
#include "tests/support/round_trip.h"
#include "tests/support/scan_paths.h"

namespace {

using markwell_test::in_record;
using testing_support::Pass;
using testing_support::ScratchDir;
using testing_support::without_newlines;

// A flat file, and what the case says of its first pass: markwell's
// document after the prologue and its error file, and the flat file that
// flatwell writes back. What it leaves out is not compared.
struct TripCase {
    const char* name;
    std::string flat_file;
    std::optional<std::string> sgml = std::nullopt;
    std::optional<std::string> diagnostics = std::nullopt;
    std::optional<std::string> back = std::nullopt;
};
void PrintTo(const TripCase& c, std::ostream* os) { *os << c.name; }

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

Pass trip(const std::string& flat_file, scanner::ScanPath path, const ScratchDir& dir) {
    Pass pass = sgml_testing::trip_in_process(flat_file, markwell_test::book_levels, path, dir);
    EXPECT_EQ(pass.failures, "");
    return pass;
}

class RoundTrip : public testing::TestWithParam<TripCase> {};

TEST_P(RoundTrip, ConvertsParsesAndComesBack) {
    const TripCase& c = GetParam();
    // The parser reads the documents of the plain path, the reference that
    // the others match.
    ScratchDir reference_dir;
    Pass reference;
    for (const scanner::ScanPath path : testing_support::scan_paths) {
        SCOPED_TRACE(testing_support::name_of(path));
        ScratchDir own;
        const bool plain = path == scanner::ScanPath::plain;
        const Pass first = trip(c.flat_file, path, plain ? reference_dir : own);
        if (!first.failures.empty()) return;
        if (plain) {
            reference = first;
        } else {
            EXPECT_EQ(first.sgml, reference.sgml);
            EXPECT_EQ(first.trimmed, reference.trimmed);
            EXPECT_EQ(first.flat_file, reference.flat_file);
        }
        if (c.sgml) {
            EXPECT_EQ(first.sgml, markwell_test::prologue + *c.sgml);
        }
        if (c.diagnostics) {
            EXPECT_EQ(first.diagnostics, *c.diagnostics);
        }
        if (c.back) {
            EXPECT_EQ(first.flat_file, *c.back);
        }

        ScratchDir again;
        const Pass second = trip(first.flat_file, path, again);
        EXPECT_EQ(without_newlines(second.trimmed), without_newlines(first.trimmed))
            << "the flat file that came back:\n" << first.flat_file;
        EXPECT_EQ(testing_support::new_diagnostics(first.diagnostics, second.diagnostics), std::vector<std::string>{})
            << "the flat file that came back:\n" << first.flat_file;
        EXPECT_EQ(second.flat_file, first.flat_file);
    }

    const sgml_testing::Tool onsgmls = sgml_testing::find_tool("onsgmls", "opensp");
    if (!onsgmls) GTEST_SKIP() << onsgmls.reason;
    for (const char* name : {"out.sgm", "trimmed.sgm"}) {
        const sgml_testing::Validation result = sgml_testing::validate(onsgmls, CATALOG_PATH, reference_dir.file(name));
        EXPECT_TRUE(result.valid()) << name << ":\n" << sgml_testing::explain(result, reference_dir.file(name));
    }
}

const auto case_name = [](const testing::TestParamInfo<TripCase>& c) { return std::string(c.param.name); };

// What a hard return closed, opened again before the next content.
const TripCase hard_return_reopening[] = {
    // A header, a footer or a window's link text that markwell closes and
    // opens again (at a paragraph end, or where an element below it ends
    // or is replaced) has no code for either in the flat file: markwell
    // does both again by itself.
    {.name = "footer_across_a_paragraph_end_at_the_record_end",
     .flat_file = "<RD:Chapter><FO>f<HR>",
     .back = "\n<RD:Chapter><FO>f\n<HR>"},
    {.name = "header_across_a_paragraph_end_inside_and_around_formats",
     .flat_file = "<RD><BD+>b<HE>h<IT+>i<HR>x",
     .back = "\n<RD><BD+>b\n<HE>h<IT+>i\n<HR>x<IT></HE>"},
    {.name = "footer_and_field_across_a_paragraph_end",
     .flat_file = "<RD><FO><FD:A>c<HR>d",
     .back = "\n<RD><FO><FD:A>c\n<HR>d</FD:\"A\"></FO>"},
    {.name = "footer_across_a_paragraph_end_before_a_paragraph_format",
     .flat_file = "<RD:Book><FO>f<HR><JU:LF>",
     .back = "\n<RD:Book><FO>f\n<HR><JU:LF>"},
    {.name = "header_across_a_paragraph_end_before_a_comment_tab_stops_and_text",
     .flat_file = "<RD><HE>h<HR><CM>c</CM><TS:3>&x",
     .back = "\n<RD>\n<HE>h\n<HR><CM>c</CM><TS:3,,>&x</HE>"},
    {.name = "footer_across_a_paragraph_end_before_a_comment_at_the_record_end",
     .flat_file = "<RD:Book><FO>f<HR><CM>b</CM>",
     .back = "\n<RD:Book><FO>f\n<HR><CM>b</CM>"},
    {.name = "footer_across_a_paragraph_end_before_a_group_tag",
     .flat_file = "<RD:Book><FO>f<HR><GF>",
     .back = "\n<RD:Book><FO>f\n<HR><GF></FO>"},
    {.name = "footer_across_a_paragraph_end_before_a_record",
     .flat_file = "<RD:Book><FO>f<HR>\n<RD>",
     .back = "\n<RD:Book><FO>f\n<HR>\n<RD>"},
    // A tab after a hard return is in the footer that markwell opens again.
    {.name = "tab_character_in_a_footer_after_a_hard_return",
     .flat_file = "<RD>t<FO>f<HR>\t",
     .back = "\n<RD>t<FO>f\n<HR><TB></FO>"},
    // markwell opens the header again for the line break code, not for a
    // kept code.
    {.name = "line_break_first_in_a_header_opened_again",
     .flat_file = "<RD><PW><HE>a<HR><CR><GT>",
     .back = "\n<RD><PW>\n<HE>a\n<HR><CR><GT>"},
    {.name = "line_break_first_in_a_format_opened_again",
     .flat_file = "<RD><PW><HE><BD+>a<HR><CR>",
     .back = "\n<RD><PW>\n<HE><BD+>a\n<HR><CR>"},
    {.name = "line_break_after_text_in_a_footer_opened_again",
     .flat_file = "<RD><FO>a<HR>xyz\nc",
     .back = "\n<RD><FO>a\n<HR>xyz\nc</FO>"},
    {.name = "style_around_a_window_after_a_hard_return",
     .flat_file = "<RD><CS:A>a<PW:S><CS:B>p<LT>l<EL>x<HR>y",
     .sgml = "\n<RD><PARA><CS CSSTYLE=\"A\">a<PW PWID=\"PW1\" PWSTYLE=\"S\"><PARA><CS CSSTYLE=\"B\">p</CS></PARA></PW>"
     "<LT REF=\"PW1\">l</LT>x</CS></PARA>\n<PARA><CS CSSTYLE=\"A\">y</CS></PARA></RD></FLATFILE>",
     .diagnostics = ""},
    // An end code that ends nothing does not open again what a hard return
    // closed: the header goes on only with the text that comes after it.
    {.name = "header_after_a_hard_return_and_end_codes_that_end_nothing",
     .flat_file = "<RD:\"Book\"><HE>x<HR></PT><BD></PW><GM>",
     .sgml = "\n<LEVEL NAME=\"Book\"><TITLE><HE>x</HE></TITLE>\n<PARA><HE><GM></HE></PARA></LEVEL>\n</FLATFILE>",
     .diagnostics = "Line 1 - tried to end element PT when no such element open. Tag ignored.\n"
     "Line 1 - tried to end element BD when no such element open. Tag ignored.\n"},
    // An element that a hard return closed and an end code ends before
    // any text ends where the hard return closed it.
    {.name = "format_in_a_header_ended_after_a_hard_return",
     .flat_file = "<RD:\"Book\"><HE><PT:12>x<HR></PT><GM>",
     .sgml = "\n<LEVEL NAME=\"Book\"><TITLE><HE><PT PTSIZE=\"12\">x</PT></HE></TITLE>\n<PARA><HE><GM></HE></PARA></LEVEL>\n"
     "</FLATFILE>",
     .diagnostics = ""},
    {.name = "link_in_a_header_ended_after_a_hard_return",
     .flat_file = "<RD:\"Book\">t<HE><OL:O>o<HR><EL><TS:1,L,>",
     .sgml = "\n<LEVEL NAME=\"Book\"><TITLE>t<HE><OL OLSTYLE=\"O\">o</OL></HE></TITLE>\n"
     "<PARA><TSGROUP><TS TSLOC=\"1\" TSJUST=\"L\" TSLEADER=\"\"></TSGROUP><HE></HE></PARA></LEVEL>\n</FLATFILE>",
     .diagnostics = ""},
    {.name = "links_in_a_header_ended_by_links_and_windows_after_hard_returns",
     .flat_file = "<RD:\"Book\"><HE><JL:J,x>a<HR><JL:K,y>b<HR><PW:S>p<LT>l",
     .sgml = "\n<LEVEL NAME=\"Book\"><TITLE><HE><JL JLSTYLE=\"J\" JLDESTIN=\"x\">a</JL></HE></TITLE>\n"
     "<PARA><HE><JL JLSTYLE=\"K\" JLDESTIN=\"y\">b</JL></HE></PARA>\n"
     "<PARA><HE><PW PWID=\"PW1\" PWSTYLE=\"S\"><PARA>p</PARA></PW><LT REF=\"PW1\">l</LT></HE></PARA></LEVEL>\n"
     "</FLATFILE>",
     .diagnostics = ""},
    // A code dropped as changing nothing opens nothing again either.
    {.name = "footer_across_a_hard_return_before_codes_that_change_nothing",
     .flat_file = "<RD:\"Book\"><FO><CS:Quote>a<HR><CS:Quote><LT><PS:Body>",
     .sgml = "\n<LEVEL NAME=\"Book\"><TITLE><FO><CS CSSTYLE=\"Quote\">a</CS></FO></TITLE>\n"
     "<PARA><PS PSNAME=\"Body\"><FO><CS CSSTYLE=\"Quote\"></CS></FO></PARA></LEVEL>\n</FLATFILE>",
     .diagnostics = "Line 1 - starttag CS causes no change to current characteristics. Tag ignored.\n"
     "Line 1 - starttag LT causes no change to current characteristics. Tag ignored.\n"},
    {.name = "footer_across_a_hard_return_before_a_link_code_that_changes_nothing",
     .flat_file = "<RD:\"Book\"><FO>f<HR><JL:\"\"><CM>c</CM>",
     .sgml = "\n<LEVEL NAME=\"Book\"><TITLE><FO>f</FO></TITLE>\n<PARA><!--c--><FO></FO></PARA></LEVEL>\n</FLATFILE>",
     .diagnostics = "Line 1 - empty attribute value in tag JL. A SERIOUS ERROR.\n"
     "Line 1 - starttag JL causes no change to current characteristics. Tag ignored.\n"},
    // A tab, an ampersand, a doubled "<" and a Latin-1 byte are text too:
    // they go inside the footer that goes on after the hard return.
    {.name = "footer_across_a_hard_return_before_bytes_written_in_another_form",
     .flat_file = "<RD:\"Book\"><FO>f<HR>\t&<<\xe9",
     .sgml = "\n<LEVEL NAME=\"Book\"><TITLE><FO>f</FO></TITLE>\n<PARA><FO><TB>&amp;&lt;&lat233;</FO></PARA></LEVEL>\n"
     "</FLATFILE>",
     .diagnostics = ""},
    // A group tag is text too: it goes inside the footer that goes on after
    // the hard return, also where the link before it comes out empty.
    {.name = "footer_across_a_hard_return_before_a_group_tag",
     .flat_file = "<RD><FO>f<HR><QL:Query,q,Y><EL><GA></FO>",
     .sgml = "\n<RD><PARA><FO>f</FO></PARA>\n<PARA><FO><QL QLSTYLE=\"Query\" QUERY=\"q\" RWHITS=\"Y\"></QL><GA></FO></PARA>"
     "</RD>\n</FLATFILE>",
     .diagnostics = ""},
    // A Latin-1 byte right after a code's ">" is text all the same, after a
    // code dropped as changing nothing too.
    {.name = "latin_byte_after_a_dropped_code_across_a_hard_return",
     .flat_file = "<RD><SP:2>a<HR><SP:2>\xe9<PS:Body>\xe8",
     .sgml = "\n<RD><PARA><SP OFFSET=\"2\">a</SP></PARA>\n<PARA><SP OFFSET=\"2\">&lat233;<PS PSNAME=\"Body\">&lat232;</SP>"
     "</PARA></RD></FLATFILE>",
     .diagnostics = "Line 1 - starttag SP causes no change to current characteristics. Tag ignored.\n"},
    // A hard return with no paragraph to end is ignored: the paragraph
    // formats in force stay so.
    {.name = "hard_return_before_the_first_record_keeps_the_paragraph_formats",
     .flat_file = "<PS:Body><HR><PS:Body>x",
     .sgml = "<PS PSNAME=\"Body\">x</FLATFILE>",
     .diagnostics = "Line 1 - tried to end PARA or TITLE when no such element open. Tag ignored.\n"
     "Line 1 - starttag PS causes no change to current characteristics. Tag ignored.\n"},
    // </SS> ends the subscript or superscript opened last.
    {.name = "superscript_inside_a_subscript_across_a_paragraph_end",
     .flat_file = "<RD><SB:2>a<SP:1>b<HR>c",
     .sgml = "\n<RD><PARA><SB OFFSET=\"2\">a<SP OFFSET=\"1\">b</SP></SB></PARA>\n"
     "<PARA><SB OFFSET=\"2\"><SP OFFSET=\"1\">c</SP></SB></PARA></RD></FLATFILE>",
     .diagnostics = ""},
};

// An element ended below others: those above it close and open again.
const TripCase out_of_order_end[] = {
    {.name = "header_above_a_format_that_ends",
     .flat_file = "<RD><BD+>b<HE>h<BD>c</HE>d",
     .back = "\n<RD><BD+>b\n<HE>h<BD>c</HE>d"},
    {.name = "header_above_a_field_that_ends",
     .flat_file = "<RD><PN:page><FD:A><HE>h</FD:A>x",
     .back = "\n<RD><PN:page><FD:A>\n<HE>h</FD:\"A\">x</HE>"},
    // A format that the flat file ended just before the hard return is not
    // opened again with the header.
    {.name = "header_across_a_paragraph_end_after_a_format_ended",
     .flat_file = "<RD><HE><IX+><IN:1,2,3><IX><HR>x",
     .back = "\n<RD>\n<HE><IX+><IN:1,2,3><IX>\n<HR>x</HE>"},
    // A link below the header that the next code ends at once needs no end
    // code after the hard return: the next link ends it.
    {.name = "header_across_a_paragraph_end_where_the_link_below_ends",
     .flat_file = "<RD><QL:Q,x,Y><HE>h<HR><JL:J,d>j",
     .back = "\n<RD><QL:Q,x,Y>\n<HE>h\n<HR><JL:J,d>j<EL></HE>"},
    // A link ended just before a format below the header ends.
    {.name = "header_above_a_format_that_ends_after_a_link_ended",
     .flat_file = "<RD><HD+><HE><JL:J,x>l<EL><HD>m",
     .back = "\n<RD><HD+>\n<HE><JL:J,x>l<EL><HD>m</HE>"},
    // A field ended in a footer, and then the link below both: the footer
    // opens again, the field does not, and the flat file ends both.
    {.name = "field_ended_in_a_footer_then_the_link_below",
     .flat_file = "<RD><JL:J,q><FD:A><FO>u</FD:A><JL:J,r>l",
     .back = "\n<RD><JL:J,q><FD:A><FO>u</FD:\"A\"><EL><JL:J,r>l<EL></FO>"},
    // A field opened again above the field that ended is another field,
    // not the ended one with another name.
    {.name = "outer_field_ended_under_a_header_in_an_inner_field",
     .flat_file = "<RD><FD:A><FD:B><HE>x</FD:A>y",
     .back = "\n<RD><FD:A><FD:B>\n<HE>x</FD:\"A\">y</HE>"},
    // A field ended under a header, the field in it opened again after the
    // hard return: the other field's code there replaces nothing.
    {.name = "field_ended_under_a_header_before_the_field_in_it_after_a_hard_return",
     .flat_file = "<RD><HE><FD:A>a<FD:B><HR></FD:A>b",
     .back = "\n<RD>\n<HE><FD:A>a</FD:\"A\">\n<HR><FD:B>b</FD:\"B\"></HE>"},
    {.name = "script_ends_in_turn",
     .flat_file = "<RD><SP:1>a<SB:2>b</SS>c</SS>d",
     .sgml = in_record("<SP OFFSET=\"1\">a<SB OFFSET=\"2\">b</SB>c</SP>d"),
     .diagnostics = ""},
};

// The same code with other values takes the place of the one open.
const TripCase replacement[] = {
    {.name = "header_above_a_format_that_is_replaced",
     .flat_file = "<RD><BD+><HE>h<BD->i",
     .back = "\n<RD><BD+>\n<HE>h<BD->i</HE>"},
    {.name = "header_across_a_paragraph_end_then_a_format_replaced",
     .flat_file = "<RD><HE>a<HR>b<BD->c",
     .back = "\n<RD>\n<HE>a\n<HR>b<BD->c<BD></HE>"},
    {.name = "footer_across_a_paragraph_end_then_the_format_below_replaced",
     .flat_file = "<RD:Book><BD-><FO>f<HR><BD+>b",
     .back = "\n<RD:Book><BD-><FO>f\n<HR><BD+>b</FO>"},
    {.name = "header_above_a_format_replaced_after_a_field_ended",
     .flat_file = "<RD><IX-><HE><FD:A>a</FD:A><IX+>x",
     .back = "\n<RD><IX->\n<HE><FD:A>a</FD:\"A\"><IX+>x</HE>"},
    // A code replaced under a header just before the code below it ended.
    {.name = "format_replaced_under_a_header_before_the_style_below_ends",
     .flat_file = "<RD><CS:a><IX+><HE>h<IX-></CS>x",
     .back = "\n<RD><CS:a><IX+>\n<HE>h<IX-></CS>x</HE>"},
    {.name = "subscript_replaced_under_a_header_after_the_field_below_ended",
     .flat_file = "<RD><FD:A><SB:3><HE>h</FD:A><SB:2>x",
     .back = "\n<RD><FD:A><SB:3>\n<HE>h<SB:2></FD:\"A\">x</HE>"},
    // A code in a window with the values of the element open around the
    // window changes the window's text; the element around the window
    // keeps its own values.
    {.name = "format_in_a_note_as_around_it",
     .flat_file = "<RD><BD+>a<NT><BD+>b</NT>c",
     .sgml = in_record("<BD STATE=\"ON\">a<NT><PARA><BD STATE=\"ON\">b</BD></PARA></NT>c</BD>"),
     .diagnostics = ""},
    {.name = "style_in_a_note_replaced_by_the_one_around_it",
     .flat_file = "<RD><CS:A>a<NT><CS:B><CS:A>n</NT>x",
     .sgml = in_record("<CS CSSTYLE=\"A\">a<NT><PARA><CS CSSTYLE=\"B\"></CS><CS CSSTYLE=\"A\">n</CS></PARA></NT>x</CS>"),
     .diagnostics = ""},
    {.name = "index_term_around_a_window_ended_with_it_inside_a_note",
     .flat_file = "<RD><NT:1><NT><IX-><PW:S><IX->p</NT>\n<RD><IX->x",
     .sgml = "\n<RD><PARA><NT NTID=\"NT1\" NTWIDTH=\"1\"><PARA><NT><PARA><IX IXTERM=\"NONE\"><PW PWID=\"PW1\" PWSTYLE=\"S\">"
     "<PARA><IX IXTERM=\"NONE\">p</IX></PARA></PW></IX></PARA></NT></PARA></NT></PARA></RD>\n"
     "<RD><PARA><IX IXTERM=\"NONE\">x</IX></PARA></RD></FLATFILE>",
     .diagnostics = ""},
    {.name = "group_in_a_note_as_around_it",
     .flat_file = "<RD><PS:Body><GR:G>a<NT><PS:Body><GR:G>n</NT>b",
     .sgml = in_record("<PS PSNAME=\"Body\"><GR GRNAME=\"G\">a<NT><PARA><PS PSNAME=\"Body\"><GR GRNAME=\"G\">n</PARA></NT>b"),
     .diagnostics = ""},
    // A format replaced after a hard return is opened again once, with
    // the new values.
    {.name = "formats_replaced_after_hard_returns",
     .flat_file = "<RD><CS:A><BD+>a<HR><CS:B>b<HR><BD->c",
     .sgml = "\n<RD><PARA><CS CSSTYLE=\"A\"><BD STATE=\"ON\">a</BD></CS></PARA>\n"
     "<PARA><CS CSSTYLE=\"B\"><BD STATE=\"ON\">b</BD></CS></PARA>\n"
     "<PARA><CS CSSTYLE=\"B\"><BD STATE=\"OFF\">c</BD></CS></PARA></RD></FLATFILE>",
     .diagnostics = ""},
};

// A header's or footer's end, which ends everything open with it.
const TripCase header_footer_end[] = {
    {.name = "header_inside_formatted_text",
     .flat_file = "<RD><BD+>b\n<HE>h</HE>c",
     .back = "\n<RD><BD+>b\n<HE>h</HE>c"},
    {.name = "footer_inside_a_field_and_a_character_style",
     .flat_file = "<RD><FD:F><CS:Quote>a\n<FO>f</FO>b",
     .back = "\n<RD><FD:F><CS:Quote>a\n<FO>f</FO>b"},
    // A header open below a window is not ended from inside it.
    {.name = "window_inside_a_header_at_the_end",
     .flat_file = "<HE>h<PW>p",
     .back = "\n<HE>h<PW>p"},
    // A header's end right after a hard return ends the new paragraph, and
    // the text after it stands outside the paragraph.
    {.name = "header_end_right_after_a_hard_return",
     .flat_file = "<RD:Book><HE>h<HR></HE>x",
     .back = "\n<RD:Book>\n<HE>h\n<HR></HE>x"},
    {.name = "footer_end_right_after_a_hard_return_before_a_link",
     .flat_file = "<RD:Book><FO>h<HR></FO><JL:J,x>y",
     .back = "\n<RD:Book><FO>h\n<HR></FO><JL:J,x>y"},
    {.name = "footer_end_after_a_hard_return_and_a_paragraph_format",
     .flat_file = "<RD:Book><FO>h<HR><PS:Body></FO>x",
     .back = "\n<RD:Book><FO>h\n<HR><PS:Body></FO>x"},
    // In a window a header's end ends only what stands above the header:
    // the end tags after it are the flat file's own.
    {.name = "header_end_in_a_window_after_the_code_below_it_ended",
     .flat_file = "<RD><PW:a><PN:p><HE>n</PN></HE>x",
     .back = "\n<RD><PW:a><PN:p>\n<HE>n</HE></PN>\nx"},
    // A footer's end puts the text after it outside the record; a note
    // ended in the footer does not keep the footer's end from being written.
    {.name = "footer_ended_after_a_note_in_it",
     .flat_file = "<RD><FO><NT:2,3>n</NT></FO>b",
     .back = "\n<RD><FO><NT:2,3>n</NT></FO>b"},
    // A header or footer end code ends nothing when no header or footer is
    // open in the current text; inside a window it ends only what stands
    // above the header, so the text after it stays in the window.
    {.name = "header_end_without_a_header_inside_a_pop_up_window",
     .flat_file = "<RD><PW:P,4,5>p</HE>y<LT>l<EL>",
     .sgml = in_record("<PW PWID=\"PW1\" PWSTYLE=\"P\" PWWIDTH=\"4\" PWHEIGHT=\"5\"><PARA>py</PARA></PW><LT REF=\"PW1\">l</LT>"),
     .diagnostics = "Line 1 - tried to end element HE when no such element open. Tag ignored.\n"},
    {.name = "footer_end_without_a_footer_in_formatted_text",
     .flat_file = "<RD><BD+>a</FO>b",
     .sgml = in_record("<BD STATE=\"ON\">ab</BD>"),
     .diagnostics = "Line 1 - tried to end element FO when no such element open. Tag ignored.\n"},
    {.name = "header_inside_a_pop_up_window",
     .flat_file = "<RD><PW:P>p<HE>h<BD+>b</HE>y<LT>l<EL>",
     .sgml = in_record("<PW PWID=\"PW1\" PWSTYLE=\"P\"><PARA>p<HE>h<BD STATE=\"ON\">b</BD></HE>\ny</PARA></PW>"
               "<LT REF=\"PW1\">l</LT>"),
     .diagnostics = ""},
};

// Notes and pop-up windows, texts of their own, and a pop-up window's link text.
const TripCase window_link_text[] = {
    {.name = "note_and_popup_without_parameters",
     .flat_file = "<RD>a <NT>n</NT> b<PW>p<HR>q<LT>l<EL>.",
     .back = "\n<RD>a <NT>n</NT> b<PW>p\n<HR>q<LT>l<EL>."},
    // A link of the text around a note is not the note's to end.
    {.name = "popup_window_in_a_note_inside_a_link",
     .flat_file = "<RD><JL:J,x><NT:2,3><JL:J,t><PW:P>",
     .back = "\n<RD><JL:J,x><NT:2,3><PW:P>"},
    // A note's end ends everything in it, an unended pop-up window too.
    {.name = "popup_window_ended_with_its_note",
     .flat_file = "<RD><NT:2,3><IT+>a<PW:P>p</NT>b",
     .back = "\n<RD><NT:2,3><IT+>a<PW:P>p</NT>b"},
    // ... but the end of a note in it is written.
    {.name = "note_in_a_note_ended_with_it",
     .flat_file = "<RD><NT><BD+>b<NT:1,2>n<BD>m</NT></NT>x",
     .back = "\n<RD><NT><BD+>b<NT:1,2>nm</NT></NT>x"},
    {.name = "popup_window_in_a_note_ended_by_link_text",
     .flat_file = "<RD><IT-><NT><IT+>a<PW:S>p<LT>l<IT>m",
     .back = "\n<RD><IT-><NT><IT+>a<PW:S>p</NT>l<IT>m"},
    {.name = "link_text_around_a_header_started_again",
     .flat_file = "<RD><PW:S,1,2><LT><HE>p<LT>l",
     .back = "\n<RD><PW:S,1,2><LT>\n<HE>p<LT>l</HE>"},
    {.name = "link_text_of_a_nested_window_across_a_paragraph_end",
     .flat_file = "<RD><PW:a><PW:b>p<LT>l<HR>m<EL>",
     .back = "\n<RD><PW:a><PW:b>p<LT>l\n<HR>m"},
    {.name = "link_text_of_a_nested_window_above_a_format_that_ends",
     .flat_file = "<RD><PW:a><BD+>b<PW:S>p<LT>l<BD>m<EL>",
     .back = "\n<RD><PW:a><BD+>b<PW:S>p<LT>l<BD>m"},
    // Link text of a window goes on across a paragraph end after a later
    // window, which a link text code would name.
    {.name = "link_text_across_a_paragraph_end_after_a_note_with_a_window",
     .flat_file = "<RD><PW:a>p<LT>x<NT:2>n<PW:b>q</NT>l<HR>m<EL>",
     .back = "\n<RD><PW:a>p<LT>x<NT:2>n<PW:b>q</NT>l\n<HR>m"},
    // Link text in a window has an end code, though no code opens it
    // again there: the header above it goes on.
    {.name = "header_in_link_text_of_a_nested_window_goes_on_after_the_link_ends",
     .flat_file = "<RD><PW:a><PW:b><LT><HE>t<EL>c",
     .back = "\n<RD><PW:a><PW:b><LT>\n<HE>t<EL>c"},
    {.name = "link_text_across_a_paragraph_end_after_windows_without_parameters",
     .flat_file = "<RD><PW:a>p<LT>x<NT>n<PW>q</NT>l<HR>m<EL>",
     .back = "\n<RD><PW:a>p<LT>x<NT>n<PW>q</NT>l\n<HR>m"},
    // Link text of an earlier window ended with the format below it: only
    // the footer above both opens again.
    {.name = "link_text_of_an_earlier_window_ended_with_the_format_below_it",
     .flat_file = "<RD><NT>n</NT><BD-><LT><FO>f</LT><BD>g",
     .back = "\n<RD><NT>n</NT><BD-><LT><FO>f<EL><BD>g</FO>"},
    // A link ended below link text that opens again: the end-of-link code
    // would end the link text.
    {.name = "link_ended_below_link_text_in_a_footer",
     .flat_file = "<RD><PW:S>p<LT>l<EL><QL:Q,q,Y><LT><FO>x<JL:J,r>y",
     .back = "\n<RD><PW:S>p<LT>l<EL><QL:Q,q,Y><LT><FO>x</QL><JL:J,r>y<EL></FO>"},
    // ... and link text ended below a link gets its own end code too.
    {.name = "link_text_ended_below_a_link_opened_in_it",
     .flat_file = "<RD><PW><LT><JL:J,x>a</LT>b",
     .back = "\n<RD><PW><LT><JL:J,x>a</LT>b"},
    // A header opened in a link in a pop-up window's link text goes on
    // around the next window, which ends both links.
    {.name = "header_in_a_link_in_link_text_around_the_next_window",
     .flat_file = "<RD><PW:S,1,2><LT><JL:Jump,x><HE>b<PW:S,1,2>",
     .back = "\n<RD><PW:S,1,2><LT><JL:Jump,x>\n<HE>b<EL><EL><PW:S,1,2>"},
    // Link text of a pop-up window goes on after a paragraph end or a
    // format that ended it.
    {.name = "link_text_across_a_paragraph_end",
     .flat_file = "<RD><PW:S,1,2>p<LT>l<HR>m<EL>",
     .sgml = "\n<RD><PARA><PW PWID=\"PW1\" PWSTYLE=\"S\" PWWIDTH=\"1\" PWHEIGHT=\"2\"><PARA>p</PARA></PW>"
     "<LT REF=\"PW1\">l</LT></PARA>\n<PARA><LT REF=\"PW1\">m</LT></PARA></RD></FLATFILE>",
     .diagnostics = ""},
    {.name = "link_text_across_an_overlapping_format",
     .flat_file = "<RD><BD+>b<PW:S,1,2>p<LT>l<BD>m<EL>",
     .sgml = in_record("<BD STATE=\"ON\">b<PW PWID=\"PW1\" PWSTYLE=\"S\" PWWIDTH=\"1\" PWHEIGHT=\"2\"><PARA>p</PARA></PW>"
               "<LT REF=\"PW1\">l</LT></BD><LT REF=\"PW1\">m</LT>"),
     .diagnostics = ""},
    // A note or pop-up window is a text of its own: what is open only
    // outside it is not ended from inside it.
    {.name = "format_end_inside_a_note",
     .flat_file = "<RD><BD+>b<NT:1,2>n<BD>m</NT> c",
     .sgml = in_record("<BD STATE=\"ON\">b<NT NTID=\"NT1\" NTWIDTH=\"1\" NTHEIGHT=\"2\"><PARA>nm</PARA></NT> c</BD>"),
     .diagnostics = "Line 1 - tried to end element BD when no such element open. Tag ignored.\n"},
    {.name = "field_end_inside_a_pop_up_window",
     .flat_file = "<RD><FD:A>a<PW:S>p</FD:A>q<LT>l<EL>b</FD:A>c",
     .sgml = in_record("<FD FDNAME=\"A\">a<PW PWID=\"PW1\" PWSTYLE=\"S\"><PARA>pq</PARA></PW><LT REF=\"PW1\">l</LT>b</FD>c"),
     .diagnostics = "Line 1 - tried to end field \"A\" when field not open. Tag ignored.\n"},
    {.name = "format_inside_a_note_ended_there",
     .flat_file = "<RD><IT+>a<NT:1>b<IT->c<IT>d</NT>e<IT>f",
     .sgml = in_record("<IT STATE=\"ON\">a<NT NTID=\"NT1\" NTWIDTH=\"1\"><PARA>b<IT STATE=\"OFF\">c</IT>d</PARA></NT>e</IT>f"),
     .diagnostics = ""},
    // A window that ends with the record or with the window around it ends
    // its paragraph: its codes are no repeat of the next ones.
    {.name = "pop_up_window_group_ended_by_the_record",
     .flat_file = "<RD><PW:S><PS:Body><GR:Group>p\n<RD><GR:Group>x",
     .sgml = "\n<RD><PARA><PW PWID=\"PW1\" PWSTYLE=\"S\"><PARA><PS PSNAME=\"Body\"><GR GRNAME=\"Group\">p</PARA></PW>"
     "</PARA></RD>\n<RD><GR GRNAME=\"Group\"><PARA>x</PARA></RD></FLATFILE>",
     .diagnostics = ""},
    {.name = "pop_up_window_group_ended_with_the_note_around_it",
     .flat_file = "<RD><NT:1><PW:S><PS:Body><GR:G>p</NT><PW:S><PS:Body><GR:G>q<LT>l",
     .sgml = in_record("<NT NTID=\"NT1\" NTWIDTH=\"1\"><PARA><PW PWID=\"PW1\" PWSTYLE=\"S\"><PARA><PS PSNAME=\"Body\">"
               "<GR GRNAME=\"G\">p</PARA></PW></PARA></NT><PW PWID=\"PW2\" PWSTYLE=\"S\"><PARA><PS PSNAME=\"Body\">"
               "<GR GRNAME=\"G\">q</PARA></PW><LT REF=\"PW2\">l</LT>"),
     .diagnostics = ""},
    // A link opened in a note ends with the note: the pop-up window after
    // it finds no link to end.
    {.name = "pop_up_window_after_a_note_that_held_a_link",
     .flat_file = "<RD><NT><JL:J,x>a</NT>b<PW:S>p<LT>l",
     .sgml = in_record("<NT><PARA><JL JLSTYLE=\"J\" JLDESTIN=\"x\">a</JL></PARA></NT>b<PW PWID=\"PW1\" PWSTYLE=\"S\">"
               "<PARA>p</PARA></PW><LT REF=\"PW1\">l</LT>"),
     .diagnostics = ""},
    // A window ended twice: the second end ends nothing.
    {.name = "note_ended_by_its_link_text_and_its_end_code",
     .flat_file = "<RD><NT:1>n<LT></NT>b",
     .sgml = in_record("<NT NTID=\"NT1\" NTWIDTH=\"1\"><PARA>n</PARA></NT>b"),
     .diagnostics = "Line 1 - tried to end element NT when no such element open. Tag ignored.\n"},
    // Link text started again after a hard return replaces the one that
    // goes on there, in its place: the paragraph format before any text
    // stays outside the footer.
    {.name = "link_text_in_a_footer_started_again_after_a_hard_return",
     .flat_file = "<RD:\"Book\"><FO><PW:S>p<LT>l<HR><LT><PS:Body>",
     .sgml = "\n<LEVEL NAME=\"Book\"><TITLE><FO><PW PWID=\"PW1\" PWSTYLE=\"S\"><PARA>p</PARA></PW><LT REF=\"PW1\">l</LT>"
     "</FO></TITLE>\n<PARA><PS PSNAME=\"Body\"><FO><LT REF=\"PW1\"></LT></FO></PARA></LEVEL>\n</FLATFILE>",
     .diagnostics = ""},
    // Links are ended by what is open: a dropped link text code leaves
    // the object link to be ended by the pop-up window.
    {.name = "link_ended_by_a_pop_up_window_after_a_dropped_link_text",
     .flat_file = "<RD><OL:S>o <LT>x<PW:P>p<LT>l<EL>",
     .sgml = in_record("<OL OLSTYLE=\"S\">o x</OL><PW PWID=\"PW1\" PWSTYLE=\"P\"><PARA>p</PARA></PW><LT REF=\"PW1\">l</LT>"),
     .diagnostics = "Line 1 - starttag LT causes no change to current characteristics. Tag ignored.\n"},
    {.name = "pop_up_window_after_a_link_inside_link_text",
     .flat_file = "<RD><PW:a>p<LT>l<OL:O>o<PW:b>q<LT>r<EL>",
     .sgml = in_record("<PW PWID=\"PW1\" PWSTYLE=\"a\"><PARA>p</PARA></PW><LT REF=\"PW1\">l<OL OLSTYLE=\"O\">o</OL></LT>"
               "<PW PWID=\"PW2\" PWSTYLE=\"b\"><PARA>q</PARA></PW><LT REF=\"PW2\">r</LT>"),
     .diagnostics = ""},
    {.name = "pop_up_window_after_a_link_inside_link_text_under_a_format",
     .flat_file = "<RD><PW:a>p<LT>l<JL:j>k<BD+>b<PW:c>q<LT>r",
     .sgml = in_record("<PW PWID=\"PW1\" PWSTYLE=\"a\"><PARA>p</PARA></PW><LT REF=\"PW1\">l<JL JLSTYLE=\"j\">k"
               "<BD STATE=\"ON\">b</BD></JL></LT><BD STATE=\"ON\"><PW PWID=\"PW2\" PWSTYLE=\"c\"><PARA>q</PARA></PW>"
               "<LT REF=\"PW2\">r</LT></BD>"),
     .diagnostics = ""},
};

// Elements that came out empty and that trimwell took out.
const TripCase trimmed_empties[] = {
    {.name = "footer_across_empty_paragraphs",
     .flat_file = "<RD><FO>f<HR><HR>g</FO>h",
     .back = "\n<RD><FO>f\n<HR>\n<HR>g</FO>h"},
    // An empty footer that trimwell took out still ended the record.
    {.name = "empty_footer_before_text",
     .flat_file = "<RD:Book><FO></FO>q",
     .back = "\n<RD:Book><HE></HE>q"},
    // Before the first record, between two codes of the same values: the
    // empty header that stands for it ends what the first one set.
    {.name = "empty_footer_between_equal_codes_before_the_first_record",
     .flat_file = "<AP:2><FO></FO><AP:2>",
     .back = "<AP:2><HE></HE><AP:2>"},
    {.name = "empty_header_before_a_code_that_markwell_kept",
     .flat_file = "<RD:Book><HE></HE><PX:a>",
     .back = "\n<RD:Book><HE></HE><PX:a>"},
    // ... and a note in the text after it leaves that text where it was.
    {.name = "note_after_an_empty_footer_inside_a_format",
     .flat_file = "<RD:Book><FO></FO><BD+><NT:1,2>n</NT>x",
     .back = "\n<RD:Book><HE></HE><BD+><NT:1,2>n</NT>x"},
    // Link text that trimwell took out as empty still ended its window.
    {.name = "popup_window_with_empty_link_text",
     .flat_file = "<RD><PW:a>p<LT><EL>x",
     .back = "\n<RD><PW:a>p<LT><EL>x"},
    {.name = "nested_popup_window_with_empty_link_text",
     .flat_file = "<RD><PW><PW><LT><HR>",
     .back = "\n<RD><PW><PW><LT>\n<HR>"},
    {.name = "nested_popup_window_with_empty_link_text_before_the_outer_ones_link_text",
     .flat_file = "<RD><PW:P><PW:Q><LT><LT>x",
     .back = "\n<RD><PW:P><PW:Q><LT><LT>x"},
    // A paragraph format stays in the paragraph that held it, where the
    // header it stands in opens again only after the paragraph's end.
    {.name = "paragraph_format_in_a_header_before_an_empty_paragraph",
     .flat_file = "<RD:Chapter>t<HE><AP:1><HR><PS:Body><HR>",
     .back = "\n<RD:Chapter>t\n<HE><AP:1>\n<HR><PS:Body>\n<HR>"},
    // A format switched off and on again in a footer: trimwell took out the
    // empty off part, and the format starts again with the same values.
    {.name = "format_off_and_on_again_in_a_footer",
     .flat_file = "<RD><BD+><IT+><FO><AP:1><IT-><IT+>a",
     .back = "\n<RD><BD+><IT+><FO><AP:1><IT-><IT+>a</FO>"},
    {.name = "index_term_on_and_off_again_in_a_footer",
     .flat_file = "<RD><BD+><IX-><FO><AP:1><IX+><IX->a",
     .back = "\n<RD><BD+><IX-><FO><AP:1><IX+><IX->a</FO>"},
    // A note ended in a footer just before a paragraph that leaves the
    // footer empty: markwell opens the footer again, never the note.
    {.name = "note_ended_in_a_footer_before_an_empty_paragraph",
     .flat_file = "<RD>a<FO><NT>n</NT><HR>",
     .back = "\n<RD>a<FO><NT>n</NT>\n<HR>"},
    // Link text empty before a hard return, which trimwell took out: it
    // stays open across the hard return, also for a window without a name
    // inside another, where a second link text code would end the outer one.
    {.name = "empty_link_text_across_a_paragraph_end",
     .flat_file = "<RD><PW:S,1,2>p<LT><HR>x<EL>",
     .back = "\n<RD><PW:S,1,2>p<LT>\n<HR>x"},
    {.name = "empty_link_text_of_an_unnamed_window_in_a_window_across_a_paragraph_end",
     .flat_file = "<RD><PW:P><PW><LT><HR><IT+>i<FO>f</FO>j",
     .back = "\n<RD><PW:P><PW><LT>\n<HR><IT+>i<FO>f</FO>j"},
    // A format changed under a header right after a pop-up window's end:
    // the window's link text, which trimwell took out when it was empty,
    // opens again after the change, or stays empty before it.
    {.name = "format_changed_under_a_header_in_the_link_text_of_a_nested_window",
     .flat_file = "<RD><IT-><HE><PW:P,4,5><PW:S,1,2>p<LT>l<EL><LT><IT+>g",
     .back = "\n<RD><IT->\n<HE><PW:P,4,5><PW:S,1,2>p<LT>l<LT><IT+>g<EL></HE>"},
    {.name = "format_changed_under_a_header_after_empty_link_text",
     .flat_file = "<RD><IT-><HE><PW:P,4,5><LT><IT+><EL>g",
     .back = "\n<RD><IT->\n<HE><PW:P,4,5><LT><EL><IT+>g</HE>"},
    // A link text code again in the outer window would end that window.
    {.name = "format_ended_after_empty_link_text_in_a_window",
     .flat_file = "<RD><PW:P,4,5><BC:1,2,3,N><PW:S,1,2><LT></BC>t",
     .back = "\n<RD><PW:P,4,5><BC:1,2,3,N><PW:S,1,2><LT><BC>t"},
    // The format ends with the inner window, whose link text goes on.
    {.name = "format_in_a_window_before_empty_link_text_under_a_header",
     .flat_file = "<RD><PW:P,4,5><HE><PW:S,1,2><BD+>c<LT><HR>t",
     .back = "\n<RD><PW:P,4,5>\n<HE><PW:S,1,2><BD+>c<LT>\n<HR>t"},
};

// Codes and bytes that markwell keeps as they stood.
const TripCase kept_codes[] = {
    {.name = "header_across_a_paragraph_end_before_an_unknown_code",
     .flat_file = "<RD><HE>h<HR><KN>x",
     .back = "\n<RD>\n<HE>h\n<HR><KN>x</HE>"},
    // Control characters: kept as their numbers, and the bytes again in
    // the flat file that comes back.
    // "]]>" in text: its ">" as its number, and back again.
    {.name = "marked_section_end_in_text",
     .flat_file = "<RD>a ]]> b",
     .sgml = "\n<RD><PARA>a ]]<?FLATFILE &#62;> b</PARA></RD></FLATFILE>",
     .diagnostics = ""},
    {.name = "control_characters_come_back",
     .flat_file = "<RD>a\x0c" "b<CM>c\x1b" "d</CM><FT:\"e\x01" "f\",g><ZZ:h\x02>i\n\x1a",
     .sgml = "\n<RD><PARA>a<?FLATFILE &#12;>b<!--c--><?FLATFILE &#27;><!--d--><FT FTNAME=\"e&#1;f\" FTFAMILY=\"g\">"
     "<?FLATFILE ZZ:h&#2;>i\n<?FLATFILE &#26;></FT></PARA></RD></FLATFILE>",
     .diagnostics = "Line 1 - control character 12 kept as a processing instruction.\n"
     "Line 1 - control character 27 kept as a processing instruction.\n"
     "Line 1 - control character 1 kept as a character reference.\n"
     "Line 1 - unknown code ZZ kept as a processing instruction.\n"
     "Line 1 - control character 2 kept as a character reference.\n"
     "Line 2 - control character 26 kept as a processing instruction.\n"},
};

// Values, text and the codes that hold them.
const TripCase values_and_text[] = {
    // Bytes above 127 that an end code ending nothing, or a character code,
    // stood between: side by side they would read as a UTF-8 character.
    {.name = "bytes_side_by_side_that_would_read_as_utf8",
     .flat_file = "<RD>\xcb</BC>\xa4 caf\xc2<CH:$A7>",
     .back = "\n<RD>\xcb<CH:164> caf\xc2<CH:167>"},
    {.name = "values_with_commas_and_angle_brackets",
     .flat_file = "<RD><JL:Jump,\"a,b\">x<EL><QL:Query,\"x<y\",Y>q</QL>.",
     .back = "\n<RD><JL:Jump,\"a,b\">x<QL:Query,\"x<y\",Y>q<EL>."},
    {.name = "value_holding_a_greater_than_sign",
     .flat_file = "<RD><JL:Jump,\"a>b\">x<EL>.",
     .back = "\n<RD><JL:Jump,\"a>b\">x<EL>."},
    {.name = "level_record_without_title",
     .flat_file = "<RD:Book>t\n<RD:Book>\n<RD:Chapter>c",
     .back = "\n<RD:Book>t\n<RD:Book>\n<RD:Chapter>c"},
    // Tab stops: every code a triple of its own, empty values in place.
    {.name = "tab_stop_triple_completed",
     .flat_file = "<RD><TS:1.5,L>x",
     .sgml = in_record("<TSGROUP><TS TSLOC=\"1.5\" TSJUST=\"L\" TSLEADER=\"\"></TSGROUP>x"),
     .diagnostics = ""},
    {.name = "tab_stops_with_an_empty_leader",
     .flat_file = "<RD><TS:1.0,L,\"\",3.5,R,\".\">x",
     .sgml = in_record("<TSGROUP><TS TSLOC=\"1.0\" TSJUST=\"L\" TSLEADER=\"\"><TS TSLOC=\"3.5\" TSJUST=\"R\" "
               "TSLEADER=\".\"></TSGROUP>x"),
     .diagnostics = ""},
    {.name = "tab_stops_with_empty_values_between_commas",
     .flat_file = "<RD><TS:1,,2,,R>x<TS:3,L,>y",
     .sgml = in_record("<TSGROUP><TS TSLOC=\"1\" TSJUST=\"\" TSLEADER=\"2\"><TS TSLOC=\"\" TSJUST=\"R\" "
               "TSLEADER=\"\"></TSGROUP>x<TSGROUP><TS TSLOC=\"3\" TSJUST=\"L\" TSLEADER=\"\"></TSGROUP>y"),
     .diagnostics = ""},
    // What follows the definition-file reference on its line is text.
    {.name = "definition_file_reference_then_a_record",
     .flat_file = "<DI:\"x.def\"><RD>a & b",
     .sgml = "<DI DEFFILE=\"x.def\">\n<RD><PARA>a &amp; b</PARA></RD></FLATFILE>",
     .diagnostics = ""},
    {.name = "definition_file_reference_then_text_and_codes",
     .flat_file = "<DI:\"x.def\"> <BD+>a<BD>\n<RD>b",
     .sgml = "<DI DEFFILE=\"x.def\"> <BD STATE=\"ON\">a</BD>\n<RD><PARA>b</PARA></RD></FLATFILE>",
     .diagnostics = ""},
    // Dashes in a comment: a space after a dash that a dash or the end of
    // the comment follows.
    {.name = "comment_with_dashes",
     .flat_file = "<RD>a<CM>x--y - z---</CM>b",
     .sgml = in_record("a<!--x- -y - z- - - -->b"),
     .diagnostics = ""},
    {.name = "comment_of_one_dash",
     .flat_file = "<RD><CM>-</CM>",
     .sgml = in_record("<!--- -->"),
     .diagnostics = ""},
    {.name = "comment_with_a_dash_run_and_dashes_around_line_ends",
     .flat_file = "<RD><CM>" + std::string(120, '-') + "\nx-\n-</CM>",
     .sgml = in_record("<!--" + repeated("- ", 119) + "-\nx-\n- -->"),
     .diagnostics = ""},
    // An "&" before a letter or "#" in a value would be read as a
    // reference: it is written as "&amp;" in every attribute value.
    {.name = "ampersand_in_a_definition_file_name",
     .flat_file = "<DI:\"R&D.def\">\n<RD>a",
     .sgml = "<DI DEFFILE=\"R&amp;D.def\">\n<RD><PARA>a</PARA></RD></FLATFILE>",
     .diagnostics = ""},
    {.name = "ampersand_in_a_field_name",
     .flat_file = "<RD><FD:\"R&D\">z</FD:\"R&D\">",
     .sgml = in_record("<FD FDNAME=\"R&amp;D\">z</FD>"),
     .diagnostics = ""},
    {.name = "ampersands_in_a_jump_link",
     .flat_file = "<RD><JL:Q&A,\"AT&T & co &#38;\">x<EL>",
     .sgml = in_record("<JL JLSTYLE=\"Q&amp;A\" JLDESTIN=\"AT&amp;T & co &amp;#38;\">x</JL>"),
     .diagnostics = ""},
    {.name = "ampersands_in_tab_stops",
     .flat_file = "<RD><TS:&1,&L,\"&\"x>",
     .sgml = in_record("<TSGROUP><TS TSLOC=\"&1\" TSJUST=\"&amp;L\" TSLEADER=\"&amp;x\"></TSGROUP>"),
     .diagnostics = ""},
    {.name = "ampersands_before_other_bytes_stay",
     .flat_file = "<RD><CS:\"a & b&\">x</CS><TS:1&,L\"&\",&>",
     .sgml = in_record("<CS CSSTYLE=\"a & b&\">x</CS><TSGROUP><TS TSLOC=\"1&\" TSJUST=\"L&\" TSLEADER=\"&\"></TSGROUP>"),
     .diagnostics = ""},
    // A company handbook with one tab-stop code among levels, fields and
    // formats.
    {.name = "handbook",
     .flat_file = "<RD:\"Book\">Staff handbook\n"
     "<RD:\"Chapter\">Leave<HR>\n"
     "<TS:1.0,L,\"\",3.5,R,\".\">Type<TB>Days<HR>\n"
     "<BD+>Annual<BD><TB><FD:Days>25</FD:Days><HR>\n"
     "Sick<TB><FD:Days>10</FD:Days>\n"
     "<RD:\"Section\">Notes\n",
     .sgml = "\n<LEVEL NAME=\"Book\"><TITLE>Staff handbook</TITLE>\n"
     "<LEVEL NAME=\"Chapter\"><TITLE>Leave</TITLE>\n"
     "<PARA>\n"
     "<TSGROUP><TS TSLOC=\"1.0\" TSJUST=\"L\" TSLEADER=\"\"><TS TSLOC=\"3.5\" TSJUST=\"R\" TSLEADER=\".\">"
     "</TSGROUP>Type<TB>Days</PARA>\n"
     "<PARA>\n"
     "<BD STATE=\"ON\">Annual</BD><TB><FD FDNAME=\"Days\">25</FD></PARA>\n"
     "<PARA>\n"
     "Sick<TB><FD FDNAME=\"Days\">10</FD></PARA>\n"
     "<LEVEL NAME=\"Section\"><TITLE>Notes\n"
     "</TITLE></LEVEL>\n</LEVEL>\n</LEVEL>\n</FLATFILE>",
     .diagnostics = ""},
};

// Tables: each cell a text of its own, whose first paragraph format is
// never a repeat of the cell's before; written back in the exporter's shape.
const TripCase tables[] = {
    {.name = "each_cell_keeps_its_first_style",
     .flat_file = "<RD><TA><RO><CE><PS:Cell>a<CE><PS:Cell>b</TA>",
     .sgml = "\n<RD><PARA><TA><RO><CE><PARA><PS PSNAME=\"Cell\">a</PARA></CE><CE><PARA><PS PSNAME=\"Cell\">b</PARA>"
             "</CE></RO></TA></PARA></RD></FLATFILE>",
     .diagnostics = "",
     .back = "\n<RD>\n<TA>\n<RO><CE><PS:Cell>a</CE><CE><PS:Cell>b</TA>\n"},
    {.name = "exporter_shape",
     .flat_file = "<RD><PS:Body>Rates\n"
                  "<TA:2,30%,70%; BR:AL:0.02,0,HZ:0.01,0,VT:0.01,0>\n"
                  "<RO,HE><CE><PS:Cell>Pump</CE><CE><PS:Cell>Rating\n"
                  "<RO><CE><PS:Cell>P1</CE><CE: VA:TO><PS:Cell>40 kW</TA>\n"
                  "<BP:0>After the table.",
     .diagnostics = "",
     .back = "\n<RD><PS:Body>Rates\n"
             "<TA:2,30%,70%;BR:AL:0.02,0,HZ:0.01,0,VT:0.01,0>\n"
             "<RO,HE><CE><PS:Cell>Pump</CE><CE><PS:Cell>Rating\n"
             "<RO><CE><PS:Cell>P1</CE><CE:VA:TO><PS:Cell>40 kW</TA>\n"
             "<BP:0>After the table."},
    // Widths in inches, merged cells, a header cell and the attributes that
    // stay as they stand; the reference's header row with a colon.
    {.name = "merged_cells_and_widths_in_inches",
     .flat_file = "<RD><TA:3,1.5,2,1.25;JU:CN;VG:0.1>\n<RO:HE><CE:MD:2;MR:2;HC;SD:192,192,192;KT:+>a<CE>b\n"
                  "<RO><CE:VA:BO;HI:0.5>c</TA>",
     .sgml = "\n<RD><PARA><TA COLUMNS=\"3\" WIDTHS=\"1.5,2,1.25\" TAMORE=\"JU:CN;VG:0.1\">\n<RO HEADROW=\"HE\">"
             "<CE MERGEDOWN=\"2\" MERGERIGHT=\"2\" HEADCELL=\"HC\" CEMORE=\"SD:192,192,192;KT:+\"><PARA>a</PARA></CE>"
             "<CE><PARA>b</PARA></CE></RO>\n<RO><CE VALIGN=\"BO\" CEMORE=\"HI:0.5\"><PARA>c</PARA></CE></RO></TA>"
             "</PARA></RD></FLATFILE>",
     .diagnostics = "",
     .back = "\n<RD>\n<TA:3,1.5,2,1.25;JU:CN;VG:0.1>\n<RO,HE><CE:MD:2;MR:2;HC;SD:192,192,192;KT:+>a</CE><CE>b\n"
             "<RO><CE:VA:BO;HI:0.5>c</TA>\n"},
    // A cell holds what a record does but records: paragraphs, links,
    // notes, fields, formatting, a table of its own.
    {.name = "cells_with_paragraphs_links_notes_and_a_table",
     .flat_file = "<RD><TA:2,50%,50%>\n<RO><CE><PS:Cell>one<HR><PS:Cell>two <JL:Jump,\"Fees\">fees<EL>"
                  "<CE><NT>Ask first.</NT><FD:Berth>B12</FD:Berth>\n<RO><CE><TA:1,100%>\n<RO><CE>inner</TA> after"
                  "<CE>last</TA>",
     .diagnostics = ""},
    // Formatting ends with the cell it stands in; what is open around the
    // table is not the cell's to end, and goes on after the table.
    {.name = "formatting_and_cell_ends",
     .flat_file = "<RD><BD+>x<TA>\n<RO><CE><IT+>a<PT:12>b<CE>c<IT>d<CE>e</CE></RO>\n<RO><CE>f</TA>y<BD>z",
     .diagnostics = "Line 2 - tried to end element IT when no such element open. Tag ignored.\n"},
    {.name = "end_codes_of_every_cell_and_row",
     .flat_file = "<RD><TA>\n<RO><CE>a</CE><CE>b</CE></RO>\n<RO><CE>c</CE></RO></TA>",
     .diagnostics = "",
     .back = "\n<RD>\n<TA>\n<RO><CE>a</CE><CE>b\n<RO><CE>c</TA>\n"},
    {.name = "in_a_popup_window_and_a_named_popup",
     .flat_file = "<DP:\"Glossary\"><TA:1,100%>\n<RO><CE>term</TA></DP>"
                  "<RD>See <PW:Popup,2,2><TA:2,1,1>\n<RO><CE>a<CE>b</TA><LT>rates<EL>.",
     .diagnostics = "Line 1 - unknown code DP kept as a processing instruction.\n"
                    "Line 2 - unknown code /DP kept as a processing instruction.\n"},
    // What no table holds: reported once each, and kept.
    {.name = "table_left_open_and_codes_outside_a_table",
     .flat_file = "<RD><CE>a<RO></TA><TA><CE>b\n<RD>c",
     .diagnostics = "Line 1 - table code CE outside a table kept as a processing instruction.\n"
                    "Line 1 - table code RO outside a table kept as a processing instruction.\n"
                    "Line 1 - table code /TA outside a table kept as a processing instruction.\n"
                    "Line 1 - cell code CE outside a row. Row RO opened.\n"
                    "Line 1 - table TA still open at record code RD. Closed there.\n"},
};

INSTANTIATE_TEST_SUITE_P(HardReturnReopening, RoundTrip, testing::ValuesIn(hard_return_reopening), case_name);
INSTANTIATE_TEST_SUITE_P(OutOfOrderEnd, RoundTrip, testing::ValuesIn(out_of_order_end), case_name);
INSTANTIATE_TEST_SUITE_P(Replacement, RoundTrip, testing::ValuesIn(replacement), case_name);
INSTANTIATE_TEST_SUITE_P(HeaderFooterEnd, RoundTrip, testing::ValuesIn(header_footer_end), case_name);
INSTANTIATE_TEST_SUITE_P(WindowLinkText, RoundTrip, testing::ValuesIn(window_link_text), case_name);
INSTANTIATE_TEST_SUITE_P(TrimmedEmpties, RoundTrip, testing::ValuesIn(trimmed_empties), case_name);
INSTANTIATE_TEST_SUITE_P(KeptCodes, RoundTrip, testing::ValuesIn(kept_codes), case_name);
INSTANTIATE_TEST_SUITE_P(ValuesAndText, RoundTrip, testing::ValuesIn(values_and_text), case_name);
INSTANTIATE_TEST_SUITE_P(Tables, RoundTrip, testing::ValuesIn(tables), case_name);

}  // namespace
