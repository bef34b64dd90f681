// A flat file that ends inside a code: the code is reported and completed
// with what was read of it, and every end tag in the output has its start
// tag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/markwell/conversion.h"

namespace {

using markwell_test::CaseName;
using markwell_test::ConversionCase;
using markwell_test::convert;
using markwell_test::in_record;

// The end tags of `sgml` that follow no open start tag of their name. An end
// tag closes the innermost open element of its name and any left open above
// it, so empty elements and omitted end tags pass.
std::string end_tags_without_start_tags(const std::string& sgml) {
    std::vector<std::string> open;
    std::string unmatched;
    std::size_t i = 0;
    while ((i = sgml.find('<', i)) != std::string::npos) {
        if (sgml.compare(i, 4, "<!--") == 0) {
            i = sgml.find("-->", i);
            if (i == std::string::npos) return unmatched + "[comment never ended]";
            continue;
        }
        const bool end = sgml.compare(i, 2, "</") == 0;
        std::size_t name_end = i + (end ? 2 : 1);
        while (name_end < sgml.size() && std::isupper(static_cast<unsigned char>(sgml[name_end]))) ++name_end;
        const std::string name = sgml.substr(i + (end ? 2 : 1), name_end - i - (end ? 2 : 1));
        // The tag ends at its ">", or at the "<" of the next one when a tab
        // stop was left short; quoted values may hold either.
        std::size_t j = name_end;
        for (bool quoted = false; j < sgml.size() && (quoted || (sgml[j] != '>' && sgml[j] != '<')); ++j)
            if (sgml[j] == '"') quoted = !quoted;
        i = j;
        if (name.empty()) continue;  // the document type declaration
        if (!end) {
            open.push_back(name);
            continue;
        }
        const auto it = std::find(open.rbegin(), open.rend(), name);
        if (it == open.rend())
            unmatched += "</" + name + ">";
        else
            open.erase(std::next(it).base(), open.end());
    }
    return unmatched;
}

TEST(EndTagsWithoutStartTags, FindsTheEndTagOfACodeThatWasNeverWritten) {
    EXPECT_EQ(end_tags_without_start_tags("<FLATFILE><RD><PARA>a</FD></PARA></RD></FLATFILE>"), "</FD>");
    EXPECT_EQ(end_tags_without_start_tags("<RD><PARA><AP X=\"a>b\"><TS A=\"1\" </TSGROUP><!--</B>--></RD>"),
              "</TSGROUP>");
}

const std::string missing_close = " - missing \">\" from tag ";
const std::string starttag_cut_off = " - starttag cut off by the end of the input. Tag ignored.\n";
const std::string end_tag_cut_off = " - end tag cut off by the end of the input\n";
const std::string field_end_cut_off = " - end tag FD cut off by the end of the input";

const ConversionCase cases[] = {
    // A code name that pushed its element stands as its plain form.
    {"record_name", "<RD", "\n<RD><PARA></PARA></RD></FLATFILE>", "Line 1" + missing_close + "RD\n"},
    {"field_name", "<RD>a<FD", in_record("a<FD></FD>"), "Line 1" + missing_close + "FD\n"},
    {"window_name_opens_its_paragraph", "<RD>a<PW", in_record("a<PW><PARA></PARA></PW>"),
     "Line 1" + missing_close + "PW\n"},
    // The new link closes the old one before it is pushed: the stack is as
    // deep as before, and still the name has pushed its element.
    {"link_name_after_a_link", "<RD><JL:J,x>a<JL", in_record("<JL JLSTYLE=\"J\" JLDESTIN=\"x\">a</JL><JL></JL>"),
     "Line 1" + missing_close + "JL\n"},
    {"name_then_a_newline", "<RD>a<FD\n", in_record("a\n<FD></FD>"), "Line 2" + missing_close + "FD\n"},
    // Only the "<" was read: nothing to complete.
    {"lone_less_than", "<RD>a<", in_record("a"), "Line 1" + starttag_cut_off},
    {"less_than_after_a_code_completed_by_it", "<RD:\"Book\"<",
     "\n<LEVEL NAME=\"Book\"><TITLE></TITLE></LEVEL>\n</FLATFILE>",
     "Line 1" + missing_close + "LEVEL\nLine 1" + starttag_cut_off},

    // A parameter list: the value collected so far is stored and the start
    // tag committed, or rejected as causing no change.
    {"field_value", "<RD>a<FD:x", in_record("a<FD FDNAME=\"x\"></FD>"), "Line 1" + missing_close + "FD\n"},
    {"character_format", "<RD>a<BD+", in_record("a<BD STATE=\"ON\"></BD>"), "Line 1" + missing_close + "BD\n"},
    {"empty_element", "<RD>a<AP:1", in_record("a<AP APVALUE=\"1\">"), "Line 1" + missing_close + "AP\n"},
    {"second_value", "<RD>a<JL:a,b", in_record("a<JL JLSTYLE=\"a\" JLDESTIN=\"b\"></JL>"),
     "Line 1" + missing_close + "JL\n"},
    {"level_name_in_a_quote_never_closed", "<RD:\"Book",
     "\n<LEVEL NAME=\"Book\"><TITLE></TITLE></LEVEL>\n</FLATFILE>", "Line 1" + missing_close + "LEVEL\n"},
    {"quote_never_closed_takes_the_rest", "<RD>a<JL:J,\"x, <y>\nz",
     in_record("a<JL JLSTYLE=\"J\" JLDESTIN=\"x, <y>\nz\"></JL>"), "Line 2" + missing_close + "JL\n"},
    {"value_already_in_force", "<RD>a<BD+>b<BD+", in_record("a<BD STATE=\"ON\">b</BD>"),
     "Line 1" + missing_close + "BD\nLine 1 - starttag BD causes no change to current characteristics. Tag ignored.\n"},
    {"group_name_after_a_code", "<RD><AP:1><GR:g", in_record("<AP APVALUE=\"1\"><GR GRNAME=\"g\">"),
     "Line 1" + missing_close + "GR\n"},
    // Completed before the elements that the hard return closed are opened
    // again for the end of the input.
    {"after_a_hard_return", "<RD><BD+>a<HR><AP:1",
     "\n<RD><PARA><BD STATE=\"ON\">a</BD></PARA>\n<PARA><AP APVALUE=\"1\"><BD STATE=\"ON\"></BD></PARA></RD></FLATFILE>",
     "Line 1" + missing_close + "AP\n"},

    // An end code has acted at its name; only its ">" is missing.
    {"end_code_opening", "<RD>a<BD+>b</", in_record("a<BD STATE=\"ON\">b</BD>"), "Line 1" + end_tag_cut_off},
    {"end_code_name", "<RD><CS:q>a</CS", in_record("<CS CSSTYLE=\"q\">a</CS>"), "Line 1" + end_tag_cut_off},
    {"plain_form_of_a_character_format", "<RD>a<BD+>b<BD", in_record("a<BD STATE=\"ON\">b</BD>"),
     "Line 1" + end_tag_cut_off},

    // A field name may itself be cut short: no field is ended by it.
    {"field_end_name", "<RD><FD:x>b</FD:x", in_record("<FD FDNAME=\"x\">b</FD>"),
     "Line 1" + field_end_cut_off + ". Field \"x\" not ended.\n"},
    {"field_end_name_that_begins_another_field", "<RD><FD:Au>a<FD:Author>b</FD:Au",
     in_record("<FD FDNAME=\"Au\">a<FD FDNAME=\"Author\">b</FD></FD>"),
     "Line 1" + field_end_cut_off + ". Field \"Au\" not ended.\n"},
    {"field_end_name_in_closed_quotes", "<RD><FD:x>b<BD+>c</FD:\"x\"",
     in_record("<FD FDNAME=\"x\">b<BD STATE=\"ON\">c</BD></FD><BD STATE=\"ON\"></BD>"),
     "Line 1" + field_end_cut_off + "\n"},
    {"field_end_without_a_name", "<RD>a</FD:", in_record("a"), "Line 1" + field_end_cut_off + "\n"},

    {"tab_stops", "<RD>a<TS:1,L", in_record("a<TSGROUP><TS TSLOC=\"1\" TSJUST=\"L\" TSLEADER=\"\"></TSGROUP>"),
     "Line 1" + missing_close + "TS\n"},
    {"tab_stops_without_values", "<RD>a<TS:", in_record("a<TSGROUP></TSGROUP>"),
     "Line 1" + missing_close + "TS\n"},
    {"definition_file_reference", "<DI:\"", "<DI DEFFILE=\"\"></FLATFILE>", "Line 1" + missing_close + "DI\n"},
    {"comment", "<RD>a<CM>x\ny</C", in_record("a<!--x\ny</C-->"),
     "Line 2 - comment not ended by </CM>. Ended at the end of the input.\n"},

    {"complete_input_is_left_alone", "<RD>a<BD+>b<HR>", "\n<RD><PARA>a<BD STATE=\"ON\">b</BD></PARA>\n<PARA>"
     "<BD STATE=\"ON\"></BD></PARA></RD></FLATFILE>", ""},
};

class CodeCutOffByTheEndOfTheInput : public testing::TestWithParam<ConversionCase> {};

TEST_P(CodeCutOffByTheEndOfTheInput, IsReportedAndCompleted) {
    const ConversionCase& c = GetParam();
    const markwell_test::Conversion r = convert(c.flat_file);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.body(), c.body);
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(end_tags_without_start_tags(r.output), "");
    // Each report is counted in the summary, which only a report brings.
    const auto reports = std::count(c.errors.begin(), c.errors.end(), '\n');
    const std::string summary = "\n" + std::to_string(reports) + " errors detected";
    EXPECT_EQ(r.console.find(summary) != std::string::npos, reports > 0) << r.console;
}

INSTANTIATE_TEST_SUITE_P(Markwell, CodeCutOffByTheEndOfTheInput, testing::ValuesIn(cases), CaseName{});

}  // namespace
