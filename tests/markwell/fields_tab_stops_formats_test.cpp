// Fields, tab stops and character formats, in whole conversions; the end
// tags of elements that a hard return left closed; and fields over the
// element stack alone, and tab stops over an output alone.
#include <gtest/gtest.h>

#include <string>

#include "markwell/element_table.h"
#include "markwell/fields_tab_stops_formats.h"
#include "scanner/run.h"
#include "tests/markwell/conversion.h"
#include "tests/markwell/stack_parts.h"

namespace {

using markwell::Element;
using markwell_test::CaseName;
using markwell_test::ConversionCase;
using markwell_test::convert;
using markwell_test::in_record;

const ConversionCase cases[] = {
    {"field_ended_by_name_with_or_without_quotes", "<RD><FD:Author>Kim</FD:\"Author\"> <FD:A>x</FD:A>",
     in_record("<FD FDNAME=\"Author\">Kim</FD> <FD FDNAME=\"A\">x</FD>"), ""},
    {"field_end_without_a_name_is_an_unknown_end_code", "<RD><FD:A>x</FD>y",
     in_record("<FD FDNAME=\"A\">x<?FLATFILE /FD>y</FD>"),
     "Line 1 - unknown code /FD kept as a processing instruction.\n"},
    {"field_end_naming_no_open_field", "<RD>a</FD:Nobody>b", in_record("ab"),
     "Line 1 - tried to end field \"Nobody\" when field not open. Tag ignored.\n"},
    {"overlapping_fields", "<RD><FD:A>a<FD:B>b</FD:A>c</FD:B>",
     in_record("<FD FDNAME=\"A\">a<FD FDNAME=\"B\">b</FD></FD><FD FDNAME=\"B\">c</FD>"), ""},
    {"field_open_twice_under_one_name_closes_the_upper", "<RD><FD:A>x<FD:A>y</FD:A>z",
     in_record("<FD FDNAME=\"A\">x<FD FDNAME=\"A\">y</FD>z</FD>"), ""},
    {"field_name_with_blanks_and_a_newline", "<RD><FD:\"Two words\nhere\">x</FD:Two words\nhere>",
     in_record("<FD FDNAME=\"Two words\nhere\">x</FD>"), ""},
    {"tab_stops", "<RD><TS:1.5,L,\".\">a<TS:1.5,L,.,3.0,C,.>",
     in_record("<TSGROUP><TS TSLOC=\"1.5\" TSJUST=\"L\" TSLEADER=\".\"></TSGROUP>a"
               "<TSGROUP><TS TSLOC=\"1.5\" TSJUST=\"L\" TSLEADER=\".\"><TS TSLOC=\"3.0\" TSJUST=\"C\" "
               "TSLEADER=\".\"></TSGROUP>"),
     ""},
    // Every code starts a triple of its own; empty parameters keep their
    // places, and a triple cut short is completed with empty values.
    {"tab_stop_parameters_keep_their_places", "<RD><TS:1,L><TS:\".\",,C,\"\",4,><TS:,\"\"><TS:>",
     in_record("<TSGROUP><TS TSLOC=\"1\" TSJUST=\"L\" TSLEADER=\"\"></TSGROUP>"
               "<TSGROUP><TS TSLOC=\".\" TSJUST=\"\" TSLEADER=\"C\"><TS TSLOC=\"\" TSJUST=\"4\" TSLEADER=\"\">"
               "</TSGROUP><TSGROUP><TS TSLOC=\"\" TSJUST=\"\" TSLEADER=\"\"></TSGROUP><TSGROUP></TSGROUP>"),
     ""},
    {"tab_stop_value_around_quotes_is_one_value", "<RD><TS:\"1.\"5,L,x\" \"y>",
     in_record("<TSGROUP><TS TSLOC=\"1.5\" TSJUST=\"L\" TSLEADER=\"x y\"></TSGROUP>"), ""},
    {"character_formats_on_off_and_end",
     "<RD><BD+>a<BD><BD->b<BD><IT+>c<IT><HD+>d<HD><SO->e<SO><UN+>f<UN><IX+>g<IX><IX->h<IX>",
     in_record("<BD STATE=\"ON\">a</BD><BD STATE=\"OFF\">b</BD><IT STATE=\"ON\">c</IT>"
               "<HD STATE=\"ON\">d</HD><SO STATE=\"OFF\">e</SO><UN STATE=\"ON\">f</UN>"
               "<IX IXTERM=\"AS-ONE\">g</IX><IX IXTERM=\"NONE\">h</IX>"),
     ""},
    {"format_on_while_it_is_on_changes_nothing", "<RD><BD+>a<BD+>b",
     in_record("<BD STATE=\"ON\">ab</BD>"),
     "Line 1 - starttag BD causes no change to current characteristics. Tag ignored.\n"},
    {"format_on_while_it_is_off_replaces_it", "<RD><BD->a<IT+>b<BD+>c",
     in_record("<BD STATE=\"OFF\">a<IT STATE=\"ON\">b</IT></BD><BD STATE=\"ON\"><IT STATE=\"ON\">c</IT></BD>"), ""},
    {"ending_a_format_below_another", "<RD><BD+>a<IT+>b<BD>c",
     in_record("<BD STATE=\"ON\">a<IT STATE=\"ON\">b</IT></BD><IT STATE=\"ON\">c</IT>"), ""},
    {"ending_a_format_that_is_not_open", "<RD>a<BD>b", in_record("ab"),
     "Line 1 - tried to end element BD when no such element open. Tag ignored.\n"},
    {"format_stays_open_across_paragraphs", "<RD><UN+>a<HR>\nb<UN>",
     "\n<RD><PARA><UN STATE=\"ON\">a</UN></PARA>\n<PARA>\n<UN STATE=\"ON\">b</UN></PARA></RD></FLATFILE>", ""},

    // After a hard return the elements of the paragraph are closed in the
    // output; the end of the input or a record code opens them again to
    // close them, an end code that ends one of them leaves it where the hard
    // return closed it.
    {"end_of_input_after_a_hard_return", "<RD><IT+>a<HR>",
     "\n<RD><PARA><IT STATE=\"ON\">a</IT></PARA>\n<PARA><IT STATE=\"ON\"></IT></PARA></RD></FLATFILE>", ""},
    {"two_formats_open_at_the_end_of_input", "<RD><BD+><IT+>a<HR>",
     "\n<RD><PARA><BD STATE=\"ON\"><IT STATE=\"ON\">a</IT></BD></PARA>\n"
     "<PARA><BD STATE=\"ON\"><IT STATE=\"ON\"></IT></BD></PARA></RD></FLATFILE>",
     ""},
    {"end_of_link_after_a_hard_return", "<RD><JL:a>link<HR><EL>",
     "\n<RD><PARA><JL JLSTYLE=\"a\">link</JL></PARA>\n<PARA></PARA></RD></FLATFILE>", ""},
    {"end_of_link_after_a_hard_return_with_a_format_below", "<RD><BD+><JL:a>l<HR><EL>x",
     "\n<RD><PARA><BD STATE=\"ON\"><JL JLSTYLE=\"a\">l</JL></BD></PARA>\n"
     "<PARA><BD STATE=\"ON\">x</BD></PARA></RD></FLATFILE>",
     ""},
};

class FieldsAndFormats : public testing::TestWithParam<ConversionCase> {};
TEST_P(FieldsAndFormats, Convert) { markwell_test::expect_conversion(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Markwell, FieldsAndFormats, testing::ValuesIn(cases), CaseName{});

std::string fields(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "<FD:f" + std::to_string(i) + ">";
    return text;
}

TEST(FieldSlots, ThirtyFirstOpenFieldStopsTheRun) {
    auto r = convert("<RD>\n" + fields(1, 30) + "x" + fields(31, 31));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "\nFatal Error - Out of memory. No space for field name on line 2\n");
    EXPECT_EQ(r.output.find("</FLATFILE>"), std::string::npos);
    EXPECT_NE(r.output.find("<FD FDNAME=\"f30\">x"), std::string::npos);
}

TEST(FieldSlots, EndedFieldFreesItsSlot) {
    auto r = convert("<RD>" + fields(1, 30) + "</FD:f7>" + fields(31, 31) + "x");
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(r.errors, "");
}

class Fields : public markwell_test::StackParts {
protected:
    void named_field(const std::string& name) {
        markwell::open_field(stack);
        stack.pending.assign(name);
        stack.store_attribute_value();
        stack.open_code(markwell::Context::main_text);
    }
};

// Fields overlap: ending one takes the fields opened after it down and
// opens them again, and its slot is free for the next field.
TEST_F(Fields, EndingAFieldBelowOthersReopensThemAndFreesItsSlot) {
    open_plain(Element::RD);
    named_field("A");
    named_field("B");
    written();
    markwell::end_field_by_name(stack, "A");
    EXPECT_EQ(written(), "</FD></FD><FD FDNAME=\"B\">");
    named_field("C");
    EXPECT_EQ(stack.top(), &table.field_slot(1));
    markwell::end_field_by_name(stack, "A");
    EXPECT_EQ(reported(), "Line 1 - tried to end field \"A\" when field not open. Tag ignored.\n");
}

TEST_F(Fields, ThirtyFieldsAreOpenAtMost) {
    open_plain(Element::RD);
    for (int i = 1; i <= markwell::field_slot_count; ++i) named_field("F" + std::to_string(i));
    line_number = 4294967296;
    EXPECT_THROW(markwell::open_field(stack), scanner::FatalStop);
    EXPECT_EQ(on_console(), "\nFatal Error - Out of memory. No space for field name on line 4294967296\n");
}

class TabStops : public testing::Test {
protected:
    TabStops() { output.open_memory(&out); }
    std::string written() {
        output.flush();
        return out;
    }

    std::string out;
    scanner::OutputFile output;
    markwell::TabStops tab_stops{output};
};

// <TS:1,,x&"#y"> with its last triple cut short: empty parameters keep
// their places, and an "&" before a quoted part that starts a reference is
// escaped.
TEST_F(TabStops, TriplesAreCompletedAndQuotedPartsJoin) {
    tab_stops.open();
    tab_stops.write_attribute("1");
    tab_stops.end_parameter();
    tab_stops.end_parameter();
    tab_stops.write_attribute("x&");
    tab_stops.quote();
    tab_stops.write_attribute("#y");
    tab_stops.quote();
    tab_stops.end_parameter();
    tab_stops.write_attribute("2");
    tab_stops.close();
    EXPECT_EQ(written(),
              "<TSGROUP><TS TSLOC=\"1\" TSJUST=\"\" TSLEADER=\"x&amp;#y\">"
              "<TS TSLOC=\"2\" TSJUST=\"\" TSLEADER=\"\"></TSGROUP>");
}

}  // namespace
