// What a hard return closes opens again before the next content, and only
// there: a code that writes its start tag, text, a kept end code; not a
// code dropped as changing nothing, an end code that ends nothing, a
// comment or an empty element.
#include <gtest/gtest.h>

#include "tests/markwell/conversion.h"

namespace {

using markwell_test::CaseName;
using markwell_test::ConversionCase;
using markwell_test::in_record;

// Each flat file is "<RD><BD+>a<HR>" and then the case's own text.
std::string after_hard_return(const std::string& converted) {
    return in_record("<BD STATE=\"ON\">a</BD></PARA>\n<PARA>" + converted);
}

const std::string bold = "<BD STATE=\"ON\">";

const ConversionCase cases[] = {
    {"text", "b", after_hard_return(bold + "b</BD>"), ""},
    {"end_of_input", "", after_hard_return(bold + "</BD>"), ""},
    // The comments after them show where the elements open again.
    {"code_that_changes_nothing", "<BD+><CM>c</CM>b", after_hard_return("<!--c-->" + bold + "b</BD>"),
     "Line 1 - starttag BD causes no change to current characteristics. Tag ignored.\n"},
    {"end_code_that_ends_nothing", "</CS><CM>c</CM>b", after_hard_return("<!--c-->" + bold + "b</BD>"),
     "Line 1 - tried to end element CS when no such element open. Tag ignored.\n"},
    // Ended where the hard return closed it: it does not open again.
    {"end_code_of_a_closed_element", "<BD>b", after_hard_return("b"), ""},
    // It takes the closed one's place, with its new value.
    {"new_value_of_a_closed_element", "<BD->b", after_hard_return("<BD STATE=\"OFF\">b</BD>"), ""},
    {"code_with_a_start_tag", "<IT+>b", after_hard_return(bold + "<IT STATE=\"ON\">b</IT></BD>"), ""},
    // The group belongs to the code before it, which is written inside.
    {"code_before_a_group", "<CS><GR:\"g\">b", after_hard_return(bold + "<CS><GR GRNAME=\"g\">b</CS></BD>"), ""},
    {"byte_after_a_code", "<IT+>\xe9", after_hard_return(bold + "<IT STATE=\"ON\">&lat233;</IT></BD>"), ""},
    {"empty_element", "<JU:C>b", after_hard_return("<JU JUSTYLE=\"C\">" + bold + "b</BD>"), ""},
    {"comment", "<CM>c</CM>b", after_hard_return("<!--c-->" + bold + "b</BD>"), ""},
    {"tab_code", "<TB>b", after_hard_return(bold + "<TB>b</BD>"), ""},
    {"link", "<JL:\"x\">b</JL>", after_hard_return(bold + "<JL JLSTYLE=\"x\">b</JL></BD>"), ""},
    {"kept_end_code", "</ZZ>b", after_hard_return(bold + "<?FLATFILE /ZZ>b</BD>"),
     "Line 1 - unknown code /ZZ kept as a processing instruction.\n"},
    {"end_of_link_with_no_link", "<EL>b", after_hard_return(bold + "<?FLATFILE EL>b</BD>"), ""},
};

class HardReturnReopening : public testing::TestWithParam<ConversionCase> {};

TEST_P(HardReturnReopening, OpensWhatItClosedBeforeTheNextContent) {
    ConversionCase c = GetParam();
    c.flat_file = "<RD><BD+>a<HR>" + c.flat_file;
    markwell_test::expect_conversion(c);
}

INSTANTIATE_TEST_SUITE_P(Cases, HardReturnReopening, testing::ValuesIn(cases), CaseName());

}  // namespace
