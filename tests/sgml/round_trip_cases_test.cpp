// Flat files whose conversion used to lose or corrupt data on the round
// trip, through the real command lines: what markwell writes for each, that
// the document parses with OpenSP before and after trimwell, and that the
// flat file flatwell writes back converts to the same document without a
// diagnostic that the first conversion did not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/markwell/conversion.h"
#include "tests/sgml/sgml_tools.h"
#include "tests/support/cli.h"
#include "tests/support/scan_paths.h"

namespace {

using markwell_test::in_record;
using markwell_test::prologue;
using testing_support::RunResult;
using testing_support::ScratchDir;


struct TripCase {
    const char* name;
    std::string flat_file;
    std::string sgml;         // markwell's document after the prologue
    std::string diagnostics;  // markwell's error file
};
void PrintTo(const TripCase& c, std::ostream* os) { *os << c.name; }

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

std::string without_newlines(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

// The messages of an error file, without the line numbers they begin with.
std::set<std::string> messages_of(const std::string& errors) {
    std::set<std::string> messages;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);) {
        const std::size_t dash = line.find(" - ");
        messages.insert(dash == std::string::npos ? line : line.substr(dash + 3));
    }
    return messages;
}

void run(const char* program, const std::vector<std::string>& args, const ScratchDir& dir,
         scanner::ScanPath path) {
    std::vector<std::string> all = {"-s"};
    all.insert(all.end(), args.begin(), args.end());
    testing_support::RunOptions options;
    options.environment = {testing_support::scan_path_setting(path)};
    RunResult result = testing_support::run_program(program, all, dir.path(), options);
    ASSERT_EQ(result.exit_status, 0) << program << " " << result.out << result.err;
}

// markwell and trimwell on in.fff: <stem>.sgm, <stem>.err and <stem>.trimmed.sgm.
void convert_and_trim(const std::string& stem, const ScratchDir& dir, scanner::ScanPath path) {
    run(MARKWELL_PATH, {"in.def", "in.fff", stem + ".sgm", stem + ".err"}, dir, path);
    run(TRIMWELL_PATH, {stem + ".sgm", stem + ".trimmed.sgm", stem + ".removed"}, dir, path);
}

// The whole trip on one scan path, in a directory of its own; the first
// document and its trimmed form stay in `dir`, for the parser.
void convert_and_come_back(const TripCase& c, const ScratchDir& dir, scanner::ScanPath path) {
    dir.write("in.def", markwell_test::book_levels);
    dir.write("in.fff", c.flat_file);
    ASSERT_NO_FATAL_FAILURE(convert_and_trim("first", dir, path));
    EXPECT_EQ(dir.read("first.sgm"), prologue + c.sgml);
    EXPECT_EQ(dir.read("first.err"), c.diagnostics);

    run(FLATWELL_PATH, {"first.trimmed.sgm", "in.fff"}, dir, path);
    const std::string back = dir.read("in.fff");
    ASSERT_NO_FATAL_FAILURE(convert_and_trim("second", dir, path));
    EXPECT_EQ(without_newlines(dir.read("second.trimmed.sgm")), without_newlines(dir.read("first.trimmed.sgm")))
        << "the flat file that came back:\n" << back;
    const std::set<std::string> before = messages_of(c.diagnostics);
    for (const std::string& message : messages_of(dir.read("second.err")))
        EXPECT_EQ(before.count(message), 1u) << "new on the way back: " << message << "\nfrom:\n" << back;
}

class RoundTripCase : public testing::TestWithParam<TripCase> {};

TEST_P(RoundTripCase, ConvertsParsesAndComesBack) {
    const TripCase& c = GetParam();
    // Every scan path gives the same documents: the parser reads those of
    // the plain one.
    ScratchDir dir;
    for (const scanner::ScanPath path : testing_support::scan_paths) {
        SCOPED_TRACE(testing_support::name_of(path));
        ScratchDir own;
        ASSERT_NO_FATAL_FAILURE(convert_and_come_back(c, path == scanner::ScanPath::plain ? dir : own, path));
    }

    const sgml_testing::Tool onsgmls = sgml_testing::find_tool("onsgmls", "opensp");
    if (!onsgmls) GTEST_SKIP() << onsgmls.reason;
    for (const char* name : {"first.sgm", "first.trimmed.sgm"}) {
        const sgml_testing::Validation result = sgml_testing::validate(onsgmls, CATALOG_PATH, dir.file(name));
        EXPECT_TRUE(result.valid()) << name << ":\n" << sgml_testing::explain(result, dir.file(name));
    }
}

const TripCase cases[] = {
    // Control characters: kept as their numbers, and the bytes again in
    // the flat file that comes back.
    // "]]>" in text: its ">" as its number, and back again.
    {"marked_section_end_in_text", "<RD>a ]]> b", "\n<RD><PARA>a ]]<?FLATFILE &#62;> b</PARA></RD></FLATFILE>", ""},
    {"control_characters_come_back", "<RD>a\x0c" "b<CM>c\x1b" "d</CM><FT:\"e\x01" "f\",g><ZZ:h\x02>i\n\x1a",
     "\n<RD><PARA>a<?FLATFILE &#12;>b<!--c--><?FLATFILE &#27;><!--d--><FT FTNAME=\"e&#1;f\" FTFAMILY=\"g\">"
     "<?FLATFILE ZZ:h&#2;>i\n<?FLATFILE &#26;></FT></PARA></RD></FLATFILE>",
     "Line 1 - control character 12 kept as a processing instruction.\n"
     "Line 1 - control character 27 kept as a processing instruction.\n"
     "Line 1 - control character 1 kept as a character reference.\n"
     "Line 1 - unknown code ZZ kept as a processing instruction.\n"
     "Line 1 - control character 2 kept as a character reference.\n"
     "Line 2 - control character 26 kept as a processing instruction.\n"},
    // Tab stops: every code a triple of its own, empty values in place.
    {"tab_stop_triple_completed", "<RD><TS:1.5,L>x",
     in_record("<TSGROUP><TS TSLOC=\"1.5\" TSJUST=\"L\" TSLEADER=\"\"></TSGROUP>x"), ""},
    {"tab_stops_with_an_empty_leader", "<RD><TS:1.0,L,\"\",3.5,R,\".\">x",
     in_record("<TSGROUP><TS TSLOC=\"1.0\" TSJUST=\"L\" TSLEADER=\"\"><TS TSLOC=\"3.5\" TSJUST=\"R\" "
               "TSLEADER=\".\"></TSGROUP>x"),
     ""},
    {"tab_stops_with_empty_values_between_commas", "<RD><TS:1,,2,,R>x<TS:3,L,>y",
     in_record("<TSGROUP><TS TSLOC=\"1\" TSJUST=\"\" TSLEADER=\"2\"><TS TSLOC=\"\" TSJUST=\"R\" "
               "TSLEADER=\"\"></TSGROUP>x<TSGROUP><TS TSLOC=\"3\" TSJUST=\"L\" TSLEADER=\"\"></TSGROUP>y"),
     ""},
    // What follows the definition-file reference on its line is text.
    {"definition_file_reference_then_a_record", "<DI:\"x.def\"><RD>a & b",
     "<DI DEFFILE=\"x.def\">\n<RD><PARA>a &amp; b</PARA></RD></FLATFILE>", ""},
    {"definition_file_reference_then_text_and_codes", "<DI:\"x.def\"> <BD+>a<BD>\n<RD>b",
     "<DI DEFFILE=\"x.def\"> <BD STATE=\"ON\">a</BD>\n<RD><PARA>b</PARA></RD></FLATFILE>", ""},
    // Link text of a pop-up window goes on after a paragraph end or a
    // format that ended it.
    {"link_text_across_a_paragraph_end", "<RD><PW:S,1,2>p<LT>l<HR>m<EL>",
     "\n<RD><PARA><PW PWID=\"PW1\" PWSTYLE=\"S\" PWWIDTH=\"1\" PWHEIGHT=\"2\"><PARA>p</PARA></PW>"
     "<LT REF=\"PW1\">l</LT></PARA>\n<PARA><LT REF=\"PW1\">m</LT></PARA></RD></FLATFILE>",
     ""},
    {"link_text_across_an_overlapping_format", "<RD><BD+>b<PW:S,1,2>p<LT>l<BD>m<EL>",
     in_record("<BD STATE=\"ON\">b<PW PWID=\"PW1\" PWSTYLE=\"S\" PWWIDTH=\"1\" PWHEIGHT=\"2\"><PARA>p</PARA></PW>"
               "<LT REF=\"PW1\">l</LT></BD><LT REF=\"PW1\">m</LT>"),
     ""},
    // A note or pop-up window is a text of its own: what is open only
    // outside it is not ended from inside it.
    {"format_end_inside_a_note", "<RD><BD+>b<NT:1,2>n<BD>m</NT> c",
     in_record("<BD STATE=\"ON\">b<NT NTID=\"NT1\" NTWIDTH=\"1\" NTHEIGHT=\"2\"><PARA>nm</PARA></NT> c</BD>"),
     "Line 1 - tried to end element BD when no such element open. Tag ignored.\n"},
    {"field_end_inside_a_pop_up_window", "<RD><FD:A>a<PW:S>p</FD:A>q<LT>l<EL>b</FD:A>c",
     in_record("<FD FDNAME=\"A\">a<PW PWID=\"PW1\" PWSTYLE=\"S\"><PARA>pq</PARA></PW><LT REF=\"PW1\">l</LT>b</FD>c"),
     "Line 1 - tried to end field \"A\" when field not open. Tag ignored.\n"},
    {"format_inside_a_note_ended_there", "<RD><IT+>a<NT:1>b<IT->c<IT>d</NT>e<IT>f",
     in_record("<IT STATE=\"ON\">a<NT NTID=\"NT1\" NTWIDTH=\"1\"><PARA>b<IT STATE=\"OFF\">c</IT>d</PARA></NT>e</IT>f"),
     ""},
    // A window that ends with the record or with the window around it ends
    // its paragraph: its codes are no repeat of the next ones.
    {"pop_up_window_group_ended_by_the_record", "<RD><PW:S><PS:Body><GR:Group>p\n<RD><GR:Group>x",
     "\n<RD><PARA><PW PWID=\"PW1\" PWSTYLE=\"S\"><PARA><PS PSNAME=\"Body\"><GR GRNAME=\"Group\">p</PARA></PW>"
     "</PARA></RD>\n<RD><GR GRNAME=\"Group\"><PARA>x</PARA></RD></FLATFILE>",
     ""},
    {"pop_up_window_group_ended_with_the_note_around_it", "<RD><NT:1><PW:S><PS:Body><GR:G>p</NT><PW:S><PS:Body><GR:G>q<LT>l",
     in_record("<NT NTID=\"NT1\" NTWIDTH=\"1\"><PARA><PW PWID=\"PW1\" PWSTYLE=\"S\"><PARA><PS PSNAME=\"Body\">"
               "<GR GRNAME=\"G\">p</PARA></PW></PARA></NT><PW PWID=\"PW2\" PWSTYLE=\"S\"><PARA><PS PSNAME=\"Body\">"
               "<GR GRNAME=\"G\">q</PARA></PW><LT REF=\"PW2\">l</LT>"),
     ""},
    // A link opened in a note ends with the note: the pop-up window after
    // it finds no link to end.
    {"pop_up_window_after_a_note_that_held_a_link", "<RD><NT><JL:J,x>a</NT>b<PW:S>p<LT>l",
     in_record("<NT><PARA><JL JLSTYLE=\"J\" JLDESTIN=\"x\">a</JL></PARA></NT>b<PW PWID=\"PW1\" PWSTYLE=\"S\">"
               "<PARA>p</PARA></PW><LT REF=\"PW1\">l</LT>"),
     ""},
    // A code in a window with the values of the element open around the
    // window changes the window's text; the element around the window
    // keeps its own values.
    {"format_in_a_note_as_around_it", "<RD><BD+>a<NT><BD+>b</NT>c",
     in_record("<BD STATE=\"ON\">a<NT><PARA><BD STATE=\"ON\">b</BD></PARA></NT>c</BD>"), ""},
    {"style_in_a_note_replaced_by_the_one_around_it", "<RD><CS:A>a<NT><CS:B><CS:A>n</NT>x",
     in_record("<CS CSSTYLE=\"A\">a<NT><PARA><CS CSSTYLE=\"B\"></CS><CS CSSTYLE=\"A\">n</CS></PARA></NT>x</CS>"), ""},
    {"style_around_a_window_after_a_hard_return", "<RD><CS:A>a<PW:S><CS:B>p<LT>l<EL>x<HR>y",
     "\n<RD><PARA><CS CSSTYLE=\"A\">a<PW PWID=\"PW1\" PWSTYLE=\"S\"><PARA><CS CSSTYLE=\"B\">p</CS></PARA></PW>"
     "<LT REF=\"PW1\">l</LT>x</CS></PARA>\n<PARA><CS CSSTYLE=\"A\">y</CS></PARA></RD></FLATFILE>",
     ""},
    {"index_term_around_a_window_ended_with_it_inside_a_note", "<RD><NT:1><NT><IX-><PW:S><IX->p</NT>\n<RD><IX->x",
     "\n<RD><PARA><NT NTID=\"NT1\" NTWIDTH=\"1\"><PARA><NT><PARA><IX IXTERM=\"NONE\"><PW PWID=\"PW1\" PWSTYLE=\"S\">"
     "<PARA><IX IXTERM=\"NONE\">p</IX></PARA></PW></IX></PARA></NT></PARA></NT></PARA></RD>\n"
     "<RD><PARA><IX IXTERM=\"NONE\">x</IX></PARA></RD></FLATFILE>",
     ""},
    {"group_in_a_note_as_around_it", "<RD><PS:Body><GR:G>a<NT><PS:Body><GR:G>n</NT>b",
     in_record("<PS PSNAME=\"Body\"><GR GRNAME=\"G\">a<NT><PARA><PS PSNAME=\"Body\"><GR GRNAME=\"G\">n</PARA></NT>b"),
     ""},
    // A window ended twice: the second end ends nothing.
    {"note_ended_by_its_link_text_and_its_end_code", "<RD><NT:1>n<LT></NT>b",
     in_record("<NT NTID=\"NT1\" NTWIDTH=\"1\"><PARA>n</PARA></NT>b"),
     "Line 1 - tried to end element NT when no such element open. Tag ignored.\n"},
    // A header or footer end code ends nothing when no header or footer is
    // open in the current text; inside a window it ends only what stands
    // above the header, so the text after it stays in the window.
    {"header_end_without_a_header_inside_a_pop_up_window", "<RD><PW:P,4,5>p</HE>y<LT>l<EL>",
     in_record("<PW PWID=\"PW1\" PWSTYLE=\"P\" PWWIDTH=\"4\" PWHEIGHT=\"5\"><PARA>py</PARA></PW><LT REF=\"PW1\">l</LT>"),
     "Line 1 - tried to end element HE when no such element open. Tag ignored.\n"},
    {"footer_end_without_a_footer_in_formatted_text", "<RD><BD+>a</FO>b", in_record("<BD STATE=\"ON\">ab</BD>"),
     "Line 1 - tried to end element FO when no such element open. Tag ignored.\n"},
    {"header_inside_a_pop_up_window", "<RD><PW:P>p<HE>h<BD+>b</HE>y<LT>l<EL>",
     in_record("<PW PWID=\"PW1\" PWSTYLE=\"P\"><PARA>p<HE>h<BD STATE=\"ON\">b</BD></HE>\ny</PARA></PW>"
               "<LT REF=\"PW1\">l</LT>"),
     ""},
    // An end code that ends nothing does not open again what a hard return
    // closed: the header goes on only with the text that comes after it.
    {"header_after_a_hard_return_and_end_codes_that_end_nothing", "<RD:\"Book\"><HE>x<HR></PT><BD></PW><GM>",
     "\n<LEVEL NAME=\"Book\"><TITLE><HE>x</HE></TITLE>\n<PARA><HE><GM></HE></PARA></LEVEL>\n</FLATFILE>",
     "Line 1 - tried to end element PT when no such element open. Tag ignored.\n"
     "Line 1 - tried to end element BD when no such element open. Tag ignored.\n"},
    // An element that a hard return closed and an end code ends before
    // any text ends where the hard return closed it.
    {"format_in_a_header_ended_after_a_hard_return", "<RD:\"Book\"><HE><PT:12>x<HR></PT><GM>",
     "\n<LEVEL NAME=\"Book\"><TITLE><HE><PT PTSIZE=\"12\">x</PT></HE></TITLE>\n<PARA><HE><GM></HE></PARA></LEVEL>\n"
     "</FLATFILE>",
     ""},
    {"link_in_a_header_ended_after_a_hard_return", "<RD:\"Book\">t<HE><OL:O>o<HR><EL><TS:1,L,>",
     "\n<LEVEL NAME=\"Book\"><TITLE>t<HE><OL OLSTYLE=\"O\">o</OL></HE></TITLE>\n"
     "<PARA><TSGROUP><TS TSLOC=\"1\" TSJUST=\"L\" TSLEADER=\"\"></TSGROUP><HE></HE></PARA></LEVEL>\n</FLATFILE>",
     ""},
    {"links_in_a_header_ended_by_links_and_windows_after_hard_returns",
     "<RD:\"Book\"><HE><JL:J,x>a<HR><JL:K,y>b<HR><PW:S>p<LT>l",
     "\n<LEVEL NAME=\"Book\"><TITLE><HE><JL JLSTYLE=\"J\" JLDESTIN=\"x\">a</JL></HE></TITLE>\n"
     "<PARA><HE><JL JLSTYLE=\"K\" JLDESTIN=\"y\">b</JL></HE></PARA>\n"
     "<PARA><HE><PW PWID=\"PW1\" PWSTYLE=\"S\"><PARA>p</PARA></PW><LT REF=\"PW1\">l</LT></HE></PARA></LEVEL>\n"
     "</FLATFILE>",
     ""},
    // A code dropped as changing nothing opens nothing again either.
    {"footer_across_a_hard_return_before_codes_that_change_nothing", "<RD:\"Book\"><FO><CS:Quote>a<HR><CS:Quote><LT><PS:Body>",
     "\n<LEVEL NAME=\"Book\"><TITLE><FO><CS CSSTYLE=\"Quote\">a</CS></FO></TITLE>\n"
     "<PARA><PS PSNAME=\"Body\"><FO><CS CSSTYLE=\"Quote\"></CS></FO></PARA></LEVEL>\n</FLATFILE>",
     "Line 1 - starttag CS causes no change to current characteristics. Tag ignored.\n"
     "Line 1 - starttag LT causes no change to current characteristics. Tag ignored.\n"},
    {"footer_across_a_hard_return_before_a_link_code_that_changes_nothing", "<RD:\"Book\"><FO>f<HR><JL:\"\"><CM>c</CM>",
     "\n<LEVEL NAME=\"Book\"><TITLE><FO>f</FO></TITLE>\n<PARA><!--c--><FO></FO></PARA></LEVEL>\n</FLATFILE>",
     "Line 1 - empty attribute value in tag JL. A SERIOUS ERROR.\n"
     "Line 1 - starttag JL causes no change to current characteristics. Tag ignored.\n"},
    // A format replaced after a hard return is opened again once, with
    // the new values.
    {"formats_replaced_after_hard_returns", "<RD><CS:A><BD+>a<HR><CS:B>b<HR><BD->c",
     "\n<RD><PARA><CS CSSTYLE=\"A\"><BD STATE=\"ON\">a</BD></CS></PARA>\n"
     "<PARA><CS CSSTYLE=\"B\"><BD STATE=\"ON\">b</BD></CS></PARA>\n"
     "<PARA><CS CSSTYLE=\"B\"><BD STATE=\"OFF\">c</BD></CS></PARA></RD></FLATFILE>",
     ""},
    // Link text started again after a hard return replaces the one that
    // goes on there, in its place: the paragraph format before any text
    // stays outside the footer.
    {"link_text_in_a_footer_started_again_after_a_hard_return", "<RD:\"Book\"><FO><PW:S>p<LT>l<HR><LT><PS:Body>",
     "\n<LEVEL NAME=\"Book\"><TITLE><FO><PW PWID=\"PW1\" PWSTYLE=\"S\"><PARA>p</PARA></PW><LT REF=\"PW1\">l</LT>"
     "</FO></TITLE>\n<PARA><PS PSNAME=\"Body\"><FO><LT REF=\"PW1\"></LT></FO></PARA></LEVEL>\n</FLATFILE>",
     ""},
    // A tab, an ampersand, a doubled "<" and a Latin-1 byte are text too:
    // they go inside the footer that goes on after the hard return.
    {"footer_across_a_hard_return_before_bytes_written_in_another_form", "<RD:\"Book\"><FO>f<HR>\t&<<\xe9",
     "\n<LEVEL NAME=\"Book\"><TITLE><FO>f</FO></TITLE>\n<PARA><FO><TB>&amp;&lt;&lat233;</FO></PARA></LEVEL>\n"
     "</FLATFILE>",
     ""},
    // A group tag is text too: it goes inside the footer that goes on after
    // the hard return, also where the link before it comes out empty.
    {"footer_across_a_hard_return_before_a_group_tag", "<RD><FO>f<HR><QL:Query,q,Y><EL><GA></FO>",
     "\n<RD><PARA><FO>f</FO></PARA>\n<PARA><FO><QL QLSTYLE=\"Query\" QUERY=\"q\" RWHITS=\"Y\"></QL><GA></FO></PARA>"
     "</RD>\n</FLATFILE>",
     ""},
    // A Latin-1 byte right after a code's ">" is text all the same, after a
    // code dropped as changing nothing too.
    {"latin_byte_after_a_dropped_code_across_a_hard_return", "<RD><SP:2>a<HR><SP:2>\xe9<PS:Body>\xe8",
     "\n<RD><PARA><SP OFFSET=\"2\">a</SP></PARA>\n<PARA><SP OFFSET=\"2\">&lat233;<PS PSNAME=\"Body\">&lat232;</SP>"
     "</PARA></RD></FLATFILE>",
     "Line 1 - starttag SP causes no change to current characteristics. Tag ignored.\n"},
    // A hard return with no paragraph to end is ignored: the paragraph
    // formats in force stay so.
    {"hard_return_before_the_first_record_keeps_the_paragraph_formats", "<PS:Body><HR><PS:Body>x",
     "<PS PSNAME=\"Body\">x</FLATFILE>",
     "Line 1 - tried to end PARA or TITLE when no such element open. Tag ignored.\n"
     "Line 1 - starttag PS causes no change to current characteristics. Tag ignored.\n"},
    // Links are ended by what is open: a dropped link text code leaves
    // the object link to be ended by the pop-up window.
    {"link_ended_by_a_pop_up_window_after_a_dropped_link_text", "<RD><OL:S>o <LT>x<PW:P>p<LT>l<EL>",
     in_record("<OL OLSTYLE=\"S\">o x</OL><PW PWID=\"PW1\" PWSTYLE=\"P\"><PARA>p</PARA></PW><LT REF=\"PW1\">l</LT>"),
     "Line 1 - starttag LT causes no change to current characteristics. Tag ignored.\n"},
    {"pop_up_window_after_a_link_inside_link_text", "<RD><PW:a>p<LT>l<OL:O>o<PW:b>q<LT>r<EL>",
     in_record("<PW PWID=\"PW1\" PWSTYLE=\"a\"><PARA>p</PARA></PW><LT REF=\"PW1\">l<OL OLSTYLE=\"O\">o</OL></LT>"
               "<PW PWID=\"PW2\" PWSTYLE=\"b\"><PARA>q</PARA></PW><LT REF=\"PW2\">r</LT>"),
     ""},
    {"pop_up_window_after_a_link_inside_link_text_under_a_format", "<RD><PW:a>p<LT>l<JL:j>k<BD+>b<PW:c>q<LT>r",
     in_record("<PW PWID=\"PW1\" PWSTYLE=\"a\"><PARA>p</PARA></PW><LT REF=\"PW1\">l<JL JLSTYLE=\"j\">k"
               "<BD STATE=\"ON\">b</BD></JL></LT><BD STATE=\"ON\"><PW PWID=\"PW2\" PWSTYLE=\"c\"><PARA>q</PARA></PW>"
               "<LT REF=\"PW2\">r</LT></BD>"),
     ""},
    // </SS> ends the subscript or superscript opened last.
    {"superscript_inside_a_subscript_across_a_paragraph_end", "<RD><SB:2>a<SP:1>b<HR>c",
     "\n<RD><PARA><SB OFFSET=\"2\">a<SP OFFSET=\"1\">b</SP></SB></PARA>\n"
     "<PARA><SB OFFSET=\"2\"><SP OFFSET=\"1\">c</SP></SB></PARA></RD></FLATFILE>",
     ""},
    {"script_ends_in_turn", "<RD><SP:1>a<SB:2>b</SS>c</SS>d",
     in_record("<SP OFFSET=\"1\">a<SB OFFSET=\"2\">b</SB>c</SP>d"), ""},
    // Dashes in a comment: a space after a dash that a dash or the end of
    // the comment follows.
    {"comment_with_dashes", "<RD>a<CM>x--y - z---</CM>b",
     in_record("a<!--x- -y - z- - - -->b"), ""},
    {"comment_of_one_dash", "<RD><CM>-</CM>", in_record("<!--- -->"), ""},
    {"comment_with_a_dash_run_and_dashes_around_line_ends", "<RD><CM>" + std::string(120, '-') + "\nx-\n-</CM>",
     in_record("<!--" + repeated("- ", 119) + "-\nx-\n- -->"), ""},
    // An "&" before a letter or "#" in a value would be read as a
    // reference: it is written as "&amp;" in every attribute value.
    {"ampersand_in_a_definition_file_name", "<DI:\"R&D.def\">\n<RD>a",
     "<DI DEFFILE=\"R&amp;D.def\">\n<RD><PARA>a</PARA></RD></FLATFILE>", ""},
    {"ampersand_in_a_field_name", "<RD><FD:\"R&D\">z</FD:\"R&D\">",
     in_record("<FD FDNAME=\"R&amp;D\">z</FD>"), ""},
    {"ampersands_in_a_jump_link", "<RD><JL:Q&A,\"AT&T & co &#38;\">x<EL>",
     in_record("<JL JLSTYLE=\"Q&amp;A\" JLDESTIN=\"AT&amp;T & co &amp;#38;\">x</JL>"), ""},
    {"ampersands_in_tab_stops", "<RD><TS:&1,&L,\"&\"x>",
     in_record("<TSGROUP><TS TSLOC=\"&1\" TSJUST=\"&amp;L\" TSLEADER=\"&amp;x\"></TSGROUP>"), ""},
    {"ampersands_before_other_bytes_stay", "<RD><CS:\"a & b&\">x</CS><TS:1&,L\"&\",&>",
     in_record("<CS CSSTYLE=\"a & b&\">x</CS><TSGROUP><TS TSLOC=\"1&\" TSJUST=\"L&\" TSLEADER=\"&\"></TSGROUP>"), ""},
    // A company handbook with one tab-stop code among levels, fields and
    // formats.
    {"handbook",
     "<RD:\"Book\">Staff handbook\n"
     "<RD:\"Chapter\">Leave<HR>\n"
     "<TS:1.0,L,\"\",3.5,R,\".\">Type<TB>Days<HR>\n"
     "<BD+>Annual<BD><TB><FD:Days>25</FD:Days><HR>\n"
     "Sick<TB><FD:Days>10</FD:Days>\n"
     "<RD:\"Section\">Notes\n",
     "\n<LEVEL NAME=\"Book\"><TITLE>Staff handbook</TITLE>\n"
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
     ""},
};

INSTANTIATE_TEST_SUITE_P(Markwell, RoundTripCase, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<TripCase>& c) { return std::string(c.param.name); });

}  // namespace
