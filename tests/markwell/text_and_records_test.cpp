// Running text, entity forms, comments, the code frame and records.
#include <gtest/gtest.h>

#include "tests/markwell/conversion.h"

namespace {

using markwell_test::CaseName;
using markwell_test::ConversionCase;
using markwell_test::convert;
using markwell_test::in_record;
using markwell_test::prologue;

const std::string no_change = " causes no change to current characteristics. Tag ignored.\n";
const std::string utf8_advice =
    ": flat files are Windows-1252; convert the file with iconv -f UTF-8 -t WINDOWS-1252 first.\n";

const ConversionCase text_cases[] = {
    {"newline_before_a_blank_joins_the_lines", "abc\n def", "abc def</FLATFILE>", ""},
    // The line number still counts the three newlines.
    {"several_newlines_before_a_blank", "a\n\n\n b<BD>", "a b</FLATFILE>",
     "Line 4 - tried to end element BD when no such element open. Tag ignored.\n"},
    {"newline_kept_before_other_text", "a\nb", "a\nb</FLATFILE>", ""},
    // Runs of line ends longer than the token limit are no overlong token:
    // they are taken one at a time until what is left before a blank fits.
    {"a_run_of_line_ends_past_the_token_limit", "a" + std::string(250, '\n') + "b<BD>",
     "a" + std::string(250, '\n') + "b</FLATFILE>",
     "Line 251 - tried to end element BD when no such element open. Tag ignored.\n"},
    {"a_run_past_the_token_limit_before_a_blank", "a" + std::string(150, '\n') + " b<BD>",
     "a" + std::string(51, '\n') + " b</FLATFILE>",
     "Line 151 - tried to end element BD when no such element open. Tag ignored.\n"},
    {"newline_before_hard_return_is_not_written", "<RD>x\n<HR>y", "\n<RD><PARA>x</PARA>\n<PARA>y</PARA></RD></FLATFILE>", ""},
    {"carriage_return_writes_one_newline", "<RD>a\n<CR>b<CR>c", in_record("a\nb\nc"), ""},
    {"bytes_from_127_become_entities", "\xe9\x7f\n\xc8\n\x7f", "&lat233;&lat127;\n&lat200;\n&lat127;</FLATFILE>", ""},
    {"byte_after_a_plain_code", "<RD>\xe9", in_record("&lat233;"), ""},
    {"byte_after_a_parameter_list", "<RD:Book>\xff", "\n<LEVEL NAME=\"Book\"><TITLE>&lat255;</TITLE></LEVEL>\n</FLATFILE>", ""},
    {"less_than_ampersand_and_greater_than", "<<a & b > c", "&lt;a &amp; b > c</FLATFILE>", ""},
    {"tab", "a\tb", "a<TB>b</FLATFILE>", ""},
    {"comment_is_copied_unconverted", "<CM>a<b & c\xe9\nd</CM>e", "<!--a<b & c\xe9\nd-->e</FLATFILE>", ""},
    // Control characters have no place in the document's character set:
    // each is kept as its number, in a form that flatwell turns back into
    // the byte, and reported.
    {"nul_byte_is_kept_and_reported", std::string("a\0b<CM>\0</CM>", 13),
     "a<?FLATFILE &#0;>b<!----><?FLATFILE &#0;><!----></FLATFILE>",
     "Line 1 - control character 0 kept as a processing instruction.\n"
     "Line 1 - control character 0 kept as a processing instruction.\n"},
    {"control_characters_in_text_comments_and_kept_codes", "a\f\x1b<CM>x\x1a</CM><ZZ:\x01\"\x02\">",
     "a<?FLATFILE &#12;><?FLATFILE &#27;><!--x--><?FLATFILE &#26;><!----><?FLATFILE ZZ:&#1;\"&#2;\"></FLATFILE>",
     "Line 1 - control character 12 kept as a processing instruction.\n"
     "Line 1 - control character 27 kept as a processing instruction.\n"
     "Line 1 - control character 26 kept as a processing instruction.\n"
     "Line 1 - unknown code ZZ kept as a processing instruction.\n"
     "Line 1 - control character 1 kept as a character reference.\n"
     "Line 1 - control character 2 kept as a character reference.\n"},
    {"control_characters_in_parameters", std::string("<RD><FT:\"a\fb\",x\0y>z<TS:1\x1b,L>", 28),
     in_record("<FT FTNAME=\"a&#12;b\" FTFAMILY=\"x&#0;y\">z<TSGROUP><TS TSLOC=\"1&#27;\" TSJUST=\"L\" TSLEADER=\"\"></TSGROUP></FT>"),
     "Line 1 - control character 12 kept as a character reference.\n"
     "Line 1 - control character 0 kept as a character reference.\n"
     "Line 1 - control character 27 kept as a character reference.\n"},
    {"end_of_file_mark_after_the_last_line", "<RD>a\n\x1a", in_record("a\n<?FLATFILE &#26;>"),
     "Line 2 - control character 26 kept as a processing instruction.\n"},
    {"text_after_the_definition_file_reference_is_converted",
     "<DI:\"x.def\"> & <BD+>b\nc&", "<DI DEFFILE=\"x.def\"> &amp; <BD STATE=\"ON\">b\nc&amp;</BD></FLATFILE>", ""},
    {"definition_reference_at_the_end_of_a_line_is_ended_on_the_next",
     "<DI:\"\nx.def\"> & y\nz", "<DI DEFFILE=\"\nx.def\"> &amp; y\nz</FLATFILE>", ""},
    // A reference cut short is ended where it stops, so that the document
    // goes on outside it.
    {"definition_reference_without_its_close_ends_at_the_line_end",
     "<DI:\"x.def & y\nz&", "<DI DEFFILE=\"x.def & y\">\nz&amp;</FLATFILE>",
     "Line 1 - missing \">\" from tag DI\n"},
    {"definition_reference_without_its_quote_ends_at_its_close",
     "<DI:\"x.def>y", "<DI DEFFILE=\"x.def\">y</FLATFILE>", "Line 1 - missing quote from tag DI\n"},
    {"quote_inside_the_definition_reference", "<DI:\"a\"b\">c", "<DI DEFFILE=\"a&#34;b\">c</FLATFILE>", ""},
    // A Windows path of any length.
    {"long_definition_reference", "<DI:\"C:\\" + std::string(300, 'p') + "&amp;.def\">x",
     "<DI DEFFILE=\"C:\\" + std::string(300, 'p') + "&amp;amp;.def\">x</FLATFILE>", ""},
    {"code_name_after_a_stray_character_begins_the_next_code", "<RD FD:x>y", in_record("<FD FDNAME=\"x\">y</FD>"),
     "Line 1 - unexpected character \" \" in starttag. Ignored.\n"
     "Line 1 - missing \">\" from tag RD\n"},
    {"ampersand_after_an_end_code_name", "<RD>a</NT&D>", in_record("a&amp;D"),
     "Line 1 - tried to end element NT when no such element open. Tag ignored.\n"},
    // Flat files are Windows-1252: one saved as UTF-8 gets one report, and
    // converts as ever.
    {"utf8_byte_order_mark", "\xef\xbb\xbf<RD>a\xc3\xa9", "&lat239;&lat187;&lat191;\n<RD><PARA>a&lat195;&lat169;</PARA></RD></FLATFILE>",
     "Line 1 - UTF-8 byte order mark" + utf8_advice},
    {"utf8_character_in_the_first_lines", "a\n\nb\xe2\x80\x94\xc3\xa9", "a\n\nb&lat226;&lat128;&lat148;&lat195;&lat169;</FLATFILE>",
     "Line 3 - UTF-8 character" + utf8_advice},
    {"windows_1252_text_is_no_utf8", "caf\xe9 na\xefve \x93q\x94 \xe2\x80", "caf&lat233; na&lat239;ve &lat147;q&lat148; &lat226;&lat128;</FLATFILE>", ""},
    {"utf8_after_the_first_lines_is_not_looked_for", std::string(100, '\n') + "\xc3\xa9",
     std::string(100, '\n') + "&lat195;&lat169;</FLATFILE>", ""},
    {"di_without_its_quote_is_not_the_code", "<RD><DI:x>", in_record("<?FLATFILE DI:x>"),
     "Line 1 - unknown code DI kept as a processing instruction.\n"},
    {"record_closes_the_open_elements", "<RD>one<BD+>b\n<RD>two",
     "\n<RD><PARA>one<BD STATE=\"ON\">b</BD></PARA></RD>\n<RD><PARA>two</PARA></RD></FLATFILE>", ""},
    {"header_before_the_first_record", "<HE>head</HE>text", "<HE>head</HE>text</FLATFILE>", ""},
    {"header_after_a_record_closes_everything_and_breaks_the_line", "<RD>a<HE>h</HE>b",
     "\n<RD><PARA>a<HE>h</HE></PARA></RD>\nb</FLATFILE>", ""},
    {"footer", "<RD>a<FO>f</FO>", "\n<RD><PARA>a<FO>f</FO></PARA></RD>\n</FLATFILE>", ""},
    {"group_code_after_a_record", "<RD><GR:Intro>x", "\n<RD><GR GRNAME=\"Intro\"><PARA>x</PARA></RD></FLATFILE>", ""},
    {"group_code_after_a_level_record", "<RD:Book><GR:g>t",
     "\n<LEVEL NAME=\"Book\"><GR GRNAME=\"g\"><TITLE>t</TITLE></LEVEL>\n</FLATFILE>", ""},
    {"unknown_code_is_kept_as_a_processing_instruction", "<RD>a<ZZ>b", in_record("a<?FLATFILE ZZ>b"),
     "Line 1 - unknown code ZZ kept as a processing instruction.\n"},
    {"unknown_end_code_is_kept_whole", "<RD>a</ZZZ>b", in_record("a<?FLATFILE /ZZZ>b"),
     "Line 1 - unknown code /ZZZ kept as a processing instruction.\n"},
    {"single_letter_end_code_is_kept", "a</B>c", "a<?FLATFILE /B>c</FLATFILE>",
     "Line 1 - unknown code /B kept as a processing instruction.\n"},
    {"end_code_that_starts_with_no_letter_is_copied", "a</ B>c", "a Bc</FLATFILE>", ""},
    {"newline_in_an_end_code", "a</\n>b", "a\nb</FLATFILE>", ""},
    {"newline_in_a_code_is_copied", "<RD\n>x", "\n\n<RD><PARA>x</PARA></RD></FLATFILE>", ""},
};

class Text : public testing::TestWithParam<ConversionCase> {};
TEST_P(Text, Converts) { markwell_test::expect_conversion(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Markwell, Text, testing::ValuesIn(text_cases), CaseName{});

const ConversionCase parameter_cases[] = {
    {"trailing_comma_stores_an_empty_last_value", "<RD><JL:a,>x",
     in_record("<JL JLSTYLE=\"a\" JLDESTIN=\"\">x</JL>"),
     "Line 1 - empty attribute value in tag JL. A SERIOUS ERROR.\n"},
    {"empty_quotes_report_and_add_nothing", "<RD><CS:\"\">x<CS:x\"\"y>z", in_record("x<CS CSSTYLE=\"xy\">z</CS>"),
     "Line 1 - empty attribute value in tag CS. A SERIOUS ERROR.\n"
     "Line 1 - starttag CS" + no_change +
     "Line 1 - empty attribute value in tag CS. A SERIOUS ERROR.\n"},
    {"quoted_text_joins_the_value_around_it", "<RD><JL:a\"b,<c>\"d,e>x",
     in_record("<JL JLSTYLE=\"ab,<c>d\" JLDESTIN=\"e\">x</JL>"), ""},
    {"less_than_in_a_parameter_list_completes_the_code", "<RD><CS:a<BD+>b",
     in_record("<CS CSSTYLE=\"a\"><BD STATE=\"ON\">b</BD></CS>"), "Line 1 - missing \">\" from tag CS\n"},
    {"newline_in_a_value_is_kept_and_counted", "<RD><CS:a\nb>x<JL:\"c\nd\">y<BD>",
     in_record("<CS CSSTYLE=\"a\nb\">x<JL JLSTYLE=\"c\nd\">y</JL></CS>"),
     "Line 3 - tried to end element BD when no such element open. Tag ignored.\n"},
    {"value_longer_than_its_declared_width_is_kept_whole", "<RD><JU:CENTERED>x",
     in_record("<JU JUSTYLE=\"CENTERED\">x"), ""},
    {"value_of_1000_characters", "<RD><CS:" + std::string(1000, 'v') + ">x",
     in_record("<CS CSSTYLE=\"" + std::string(1000, 'v') + "\">x</CS>"), ""},
    {"extra_values_are_ignored_with_one_report", "<RD><JU:C,x,y>a<OL:s,n,c>b",
     in_record("<JU JUSTYLE=\"C\">a<OL OLSTYLE=\"s\" OLNAME=\"n\" OLCLASS=\"c\">b</OL>"),
     "Line 1 - too many attribute values in tag JU. Extra values ignored.\n"},
    // An element without attributes given a value stands as its plain form.
    {"values_for_an_element_without_attributes", "<RD>a<HE:x>h</HE>", "\n<RD><PARA>a<HE>h</HE></PARA></RD>\n</FLATFILE>",
     "Line 1 - too many attribute values in tag HE. Extra values ignored.\n"},
    {"values_given_to_the_paragraph_after_a_code_with_no_name", "<RD>a<3:x>b", in_record("a<PARA>b"),
     "Line 1 - unexpected character \"3\" in starttag. Ignored.\n"
     "Line 1 - too many attribute values in tag PARA. Extra values ignored.\n"},
    {"first_code_with_only_empty_values_changes_nothing", "<RD><BR:>x<BR:1,2,3,4,5>y",
     in_record("x<BR LLW=\"1\" TLW=\"2\" RLW=\"3\" BLW=\"4\" LRED=\"5\">y"), "Line 1 - starttag BR" + no_change},
    // Before the first record the stack is empty: nothing to store into
    // or write, and reports name no element.
    {"codes_before_the_first_record_with_an_empty_stack", "<9>a<8:v>b<7:,>c",
     "abc</FLATFILE>",
     "Line 1 - unexpected character \"9\" in starttag. Ignored.\n"
     "Line 1 - unexpected character \"8\" in starttag. Ignored.\n"
     "Line 1 - starttag " + no_change +
     "Line 1 - unexpected character \"7\" in starttag. Ignored.\n"
     "Line 1 - empty attribute value in tag . A SERIOUS ERROR.\n"
     "Line 1 - starttag " + no_change},
};

class Parameters : public testing::TestWithParam<ConversionCase> {};
TEST_P(Parameters, Converts) { markwell_test::expect_conversion(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Markwell, Parameters, testing::ValuesIn(parameter_cases), CaseName{});

// The look-ahead for a blank after a run of line ends reaches the token
// limit at a hundred of them: the first is then taken alone, and the
// ninety-nine before the blank go as one.
TEST(Newlines, AHundredInARowBeforeABlankAreNoTokenBufferOverflow) {
    auto r = convert("a" + std::string(99, '\n') + " b");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.body(), "a b</FLATFILE>");

    r = convert("a" + std::string(100, '\n') + " b");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.console_err, "");
    EXPECT_EQ(r.body(), "a\n b</FLATFILE>");
}

// A reference longer than the token limit converts: it is read in parts.
TEST(DefinitionFileReference, AnyLengthUpToTheLineEndConverts) {
    for (const int length : {99, 100, 101, 250, 5000}) {
        const std::string name(static_cast<std::size_t>(length), 'x');
        auto r = convert("<DI:\"" + name + "\">next");
        EXPECT_EQ(r.status, 0) << length;
        EXPECT_EQ(r.output, prologue + "<DI DEFFILE=\"" + name + "\">next</FLATFILE>") << length;
    }
}

TEST(FixedTables, ValueOfMoreThan1000CharactersStopsTheRun) {
    auto r = convert("<RD>a\n<CS:" + std::string(1001, 'v') + ">x");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "\nFatal Error - attribute value longer than 1000 characters on line 2\n");
    EXPECT_EQ(r.output, prologue + "\n<RD><PARA>a\n");
}

TEST(FixedTables, TwoHundredAndFiftySixthOpenElementStopsTheRun) {
    // Each note opens its element and a paragraph inside it: the 127th
    // note's paragraph would be the 256th element.
    std::string notes;
    for (int i = 0; i < 127; ++i) notes += "<NT:1,1>";
    auto r = convert("<RD>\n" + notes + "x");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "\nFatal Error - too many open elements on line 2\n");
    EXPECT_NE(r.output.find("NTID=\"NT127\""), std::string::npos);

    std::string fewer;
    for (int i = 0; i < 126; ++i) fewer += "<NT:1,1>";
    EXPECT_EQ(convert("<RD>\n" + fewer + "x").status, 0);
}

TEST(FixedTables, ValuesSetAsideForWindowsFillTheirBufferAndStopTheRun) {
    // A query link open around each of the notes, and one inside each:
    // the values around every note are set aside until it ends.
    const std::string link = "<QL:Q," + std::string(1000, 'q') + ",Y>";
    std::string notes;
    for (int i = 0; i < 70; ++i) notes += "<NT:1,1>" + link;
    auto r = convert("<RD>\n" + link + notes + "x");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "\nFatal Error - too many elements open both inside and around windows on line 2\n");

    std::string fewer;
    for (int i = 0; i < 60; ++i) fewer += "<NT:1,1>" + link;
    EXPECT_EQ(convert("<RD>\n" + link + fewer + "x").status, 0);
}

TEST(Runs, RepeatInOneProcessWithNothingCarriedOver) {
    const std::string flat = "<RD:Book>t<NT:1,1>n</NT><FD:F>f<HR><IT+>x";
    auto first = convert(flat);
    auto second = convert(flat);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(second.output, first.output);
    EXPECT_EQ(second.errors, first.errors);
    EXPECT_NE(first.output.find("NTID=\"NT1\""), std::string::npos);
}

}  // namespace
