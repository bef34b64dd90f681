// Running text, entity forms, comments, the code frame and records.
#include <gtest/gtest.h>

#include "tests/markwell/conversion.h"

namespace {

using markwell_test::CaseName;
using markwell_test::ConversionCase;
using markwell_test::convert;
using markwell_test::in_record;
using markwell_test::prologue;

// Converts short flat-file inputs and compares the document and the error reports with the
// expected text. Two tables hold most of the inputs, and each row goes through one shared check as
// a test of its own. The tests after the tables call convert directly, because they also look at
// the exit status, the console and output that stops partway, or compare two runs. The tests of
// limits pair an input that still converts with a slightly larger one, so a change to a limit or
// to the way it is counted shows up.
const std::string no_change = " causes no change to current characteristics. Tag ignored.\n";

// Each row gives the test name, the input, the expected body after the prologue and the expected
// error reports. The expected body ends where the document does, so it also shows which elements
// the end of the input closes and where a line break is added. In the row with 150 line ends, 51
// are written one by one and the last 99 join with the blank. The NUL row gives its length, 13,
// because a string built from the bare literal would end at the first NUL.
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
    {"nul_byte_writes_nothing", std::string("a\0b<CM>\0</CM>", 13), "ab<!----></FLATFILE>", ""},
    {"text_after_the_definition_file_reference_is_converted",
     "<DI:\"x.def\"> & <BD+>b\nc&", "<DI DEFFILE=\"x.def\"> &amp; <BD STATE=\"ON\">b\nc&amp;</BD></FLATFILE>", ""},
    {"definition_reference_at_the_end_of_a_line_is_ended_on_the_next",
     "<DI:\"\nx.def\"> & y\nz", "<DI DEFFILE=\"\nx.def\"> &amp; y\nz</FLATFILE>", ""},
    {"definition_reference_without_its_close_copies_the_line",
     "<DI:\"x.def & y\nz&", "<DI DEFFILE=\"x.def & y\nz&amp;</FLATFILE>", ""},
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

// The fixture adds nothing of its own; it gives this table a suite name, so its rows can be run
// apart from the parameter rows.
class Text : public testing::TestWithParam<ConversionCase> {};
TEST_P(Text, Converts) { markwell_test::expect_conversion(GetParam()); }
// CaseName supplies the last part of each test name. GoogleTest accepts only letters, digits and
// underscores there and wants no name twice in a suite, so new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Markwell, Text, testing::ValuesIn(text_cases), CaseName{});

// The rows follow values from the code to the attributes. In a"b,<c>"d,e the quotes make the comma
// and the angle brackets plain text, which leaves two values, "ab,<c>d" and "e". Empty quotes are
// reported even inside x""y, yet the value still becomes "xy". Reports are compared in the order
// they are made, so an empty value comes before the starttag report it leads to. With an empty
// stack the element name in a report is empty, which leaves two spaces after "starttag".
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
    // Ninety-nine line ends and the blank make 100 bytes, the longest run that still turns into a
    // single blank.
    auto r = convert("a" + std::string(99, '\n') + " b");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.body(), "a b</FLATFILE>");

    r = convert("a" + std::string(100, '\n') + " b");
    EXPECT_EQ(r.status, 0);
    // An overflow would leave its message here, as the definition reference test below shows for
    // text that cannot be split.
    EXPECT_EQ(r.console_err, "");
    EXPECT_EQ(r.body(), "a\n b</FLATFILE>");
}

TEST(DefinitionFileReference, HundredBytesOnTheLineOverflowTheTokenBuffer) {
    auto r = convert("<DI:\"" + std::string(99, 'x') + "\nnext");
    EXPECT_EQ(r.status, 0);
    // One more byte than the input above is enough to stop the run. Unlike a run of line ends,
    // this text is not taken in smaller pieces.
    r = convert("<DI:\"" + std::string(100, 'x') + "\nnext");
    EXPECT_EQ(r.status, 1);
    // Only the two ends of the message are compared; what stands between the program name and the
    // line number is left open.
    EXPECT_TRUE(r.console_err.starts_with("yylex: Token buffer overflow\nmarkwell: ")) << r.console_err;
    EXPECT_TRUE(r.console_err.ends_with(":1: token longer than 100 bytes\n")) << r.console_err;
    // The start tag is already written up to its opening quote when the run stops. Neither the
    // long text nor any end tag follows.
    EXPECT_EQ(r.output, prologue + "<DI DEFFILE=\"");
}

TEST(FixedTables, ValueOfMoreThan1000CharactersStopsTheRun) {
    auto r = convert("<RD>a\n<CS:" + std::string(1001, 'v') + ">x");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "\nFatal Error - attribute value longer than 1000 characters on line 2\n");
    // What came before the code stays in the output, but nothing of the CS tag is written and the
    // open elements get no end tags.
    EXPECT_EQ(r.output, prologue + "\n<RD><PARA>a\n");
}

TEST(FixedTables, TwoHundredAndFiftySixthOpenElementStopsTheRun) {
    // Each note opens its element and a paragraph inside it: the 127th
    // note's paragraph would be the 256th element.
    std::string notes;
    // The record and its paragraph are 2 elements and each note adds 2, so 126 notes make 254 and
    // the 127th note itself is the 255th.
    for (int i = 0; i < 127; ++i) notes += "<NT:1,1>";
    auto r = convert("<RD>\n" + notes + "x");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "\nFatal Error - too many open elements on line 2\n");
    // The last note still got its name and was written, so it is the paragraph inside it that goes
    // over the limit.
    EXPECT_NE(r.output.find("NTID=\"NT127\""), std::string::npos);

    std::string fewer;
    for (int i = 0; i < 126; ++i) fewer += "<NT:1,1>";
    // This input stays at 254 open elements and ends normally.
    EXPECT_EQ(convert("<RD>\n" + fewer + "x").status, 0);
}

TEST(FixedTables, ValuesSetAsideForWindowsFillTheirBufferAndStopTheRun) {
    // A query link open around each of the notes, and one inside each:
    // the values around every note are set aside until it ends.
    const std::string link = "<QL:Q," + std::string(1000, 'q') + ",Y>";
    // Long values make the buffer for values fill before the element stack does. Seventy notes,
    // each with a paragraph and a link, add 210 elements to the first three, which is still below
    // 256, while each link carries 1 + 1000 + 1 = 1002 characters. The long value itself is just
    // within its own limit of 1000.
    std::string notes;
    for (int i = 0; i < 70; ++i) notes += "<NT:1,1>" + link;
    auto r = convert("<RD>\n" + link + notes + "x");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "\nFatal Error - too many elements open both inside and around windows on line 2\n");

    std::string fewer;
    for (int i = 0; i < 60; ++i) fewer += "<NT:1,1>" + link;
    // The same nesting with ten notes fewer converts, so the limit lies between the two. A change
    // to the buffer size or to what is set aside may need new counts here.
    EXPECT_EQ(convert("<RD>\n" + link + fewer + "x").status, 0);
}

TEST(Runs, RepeatInOneProcessWithNothingCarriedOver) {
    // The input uses a level, a numbered note, a field and a format, and leaves the field and the
    // format without end codes. Anything kept from the first run could therefore change the
    // second.
    const std::string flat = "<RD:Book>t<NT:1,1>n</NT><FD:F>f<HR><IT+>x";
    auto first = convert(flat);
    auto second = convert(flat);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(second.output, first.output);
    EXPECT_EQ(second.errors, first.errors);
    // Equal outputs alone would not show that a note was numbered at all. This shows that the
    // count was used and began at 1; carried over, it would give NT2 in the second run.
    EXPECT_NE(first.output.find("NTID=\"NT1\""), std::string::npos);
}

}  // namespace
