// Codes outside the vocabulary are kept whole as processing instructions and
// change nothing else; an <EL> with no link to end is kept the same way.
// In whole conversions, and over an output and the reporter alone.
#include <gtest/gtest.h>

#include <string>

#include "markwell/kept_codes.h"
#include "tests/markwell/conversion.h"
#include "tests/markwell/stack_parts.h"

namespace {

using markwell_test::CaseName;
using markwell_test::ConversionCase;
using markwell_test::in_record;

std::string kept(int line, const char* name) {
    return "Line " + std::to_string(line) + " - unknown code " + name + " kept as a processing instruction.\n";
}

const ConversionCase cases[] = {
    {"later_export_codes_leave_the_open_format_alone",
     "<RD><BD+>x <PX:\"NUMMERN-POPUP\",\"50_1\">50_1<EL> and <ZT><ZC+>y<ZC> z",
     in_record("<BD STATE=\"ON\">x <?FLATFILE PX:\"NUMMERN-POPUP\",\"50_1\">50_1<?FLATFILE EL> and "
               "<?FLATFILE ZT><?FLATFILE ZC+>y<?FLATFILE ZC> z</BD>"),
     kept(1, "PX") + kept(1, "ZT") + kept(1, "ZC") + kept(1, "ZC")},
    // A ">" inside quotes does not end the code, and would end the
    // instruction; "&" is escaped so that the two can be told apart.
    {"quoted_greater_than_ampersand_newline_and_latin_bytes",
     "<RD><ZD:\"a,b>c\",d&e,\"\xe9\n\xfc\"><UX:x\ny>",
     in_record("<?FLATFILE ZD:\"a,b&gt;c\",d&amp;e,\"\xe9\n\xfc\"><?FLATFILE UX:x\ny>"),
     kept(1, "ZD") + kept(2, "UX")},
    {"end_code_and_lower_case_name", "<RD>a</XX>b<bd+>c", in_record("a<?FLATFILE /XX>b<?FLATFILE bd+>c"),
     kept(1, "/XX") + kept(1, "bd")},
    // The name is every letter and digit after "<", so a known name with
    // more of them is another code.
    {"known_name_with_more_letters", "<RD><BDX>a<BD2+>b<RDX:1>c</JLX>d",
     in_record("<?FLATFILE BDX>a<?FLATFILE BD2+>b<?FLATFILE RDX:1>c<?FLATFILE /JLX>d"),
     kept(1, "BDX") + kept(1, "BD2") + kept(1, "RDX") + kept(1, "/JLX")},
    {"record_like_name_after_a_newline", "<RD>a\n<RDX>b", in_record("a\n<?FLATFILE RDX>b"), kept(2, "RDX")},
    {"one_letter_name", "<RD>a<B>b", in_record("a<?FLATFILE B>b"), kept(1, "B")},
    // Nothing that cannot start a name makes a code name: as before.
    {"no_name_after_the_less_than", "<RD>a< x>b",
     in_record("a<PARA>b"),
     "Line 1 - unexpected character \" \" in starttag. Ignored.\n"
     "Line 1 - unexpected character \"x\" in starttag. Ignored.\n"},
    {"letters_after_a_known_name_are_not_a_code", "<RD><AP X>a",
     in_record("<AP>a"), "Line 1 - unexpected character \" \" in starttag. Ignored.\n"
                         "Line 1 - unexpected character \"X\" in starttag. Ignored.\n"},
    {"less_than_outside_quotes_ends_the_code", "<RD><ZD:1,\"<\",2<BD+>b",
     in_record("<?FLATFILE ZD:1,\"<\",2><BD STATE=\"ON\">b</BD>"),
     kept(1, "ZD") + "Line 1 - missing \">\" from tag ZD\n"},
    {"cut_off_by_the_end_of_the_input", "<RD>a<ZD:\"x", in_record("a<?FLATFILE ZD:\"x>"),
     kept(1, "ZD") + "Line 1 - missing \">\" from tag ZD\n"},
    // Nothing is re-opened for it: it stays right after the hard return,
    // before the formats that the next text opens again.
    {"right_after_a_hard_return", "<RD><BD+>a<HR><ZT>b",
     "\n<RD><PARA><BD STATE=\"ON\">a</BD></PARA>\n<PARA><?FLATFILE ZT><BD STATE=\"ON\">b</BD></PARA></RD></FLATFILE>",
     kept(1, "ZT")},
    {"inside_a_field_a_note_and_a_popup", "<RD><FD:F>f<ZN>g</FD:F><NT:1>n<ZH+>o</NT><PW:S>p<ZO+>q<LT>l<EL>",
     in_record("<FD FDNAME=\"F\">f<?FLATFILE ZN>g</FD><NT NTID=\"NT1\" NTWIDTH=\"1\"><PARA>n<?FLATFILE ZH+>o"
               "</PARA></NT><PW PWID=\"PW1\" PWSTYLE=\"S\"><PARA>p<?FLATFILE ZO+>q</PARA></PW><LT REF=\"PW1\">l</LT>"),
     kept(1, "ZN") + kept(1, "ZH") + kept(1, "ZO")},
    {"in_a_header", "<RD>a<HE>h<ZT>i</HE>", "\n<RD><PARA>a<HE>h<?FLATFILE ZT>i</HE></PARA></RD>\n</FLATFILE>",
     kept(1, "ZT")},
};

class UnknownCodes : public testing::TestWithParam<ConversionCase> {};
TEST_P(UnknownCodes, Convert) { markwell_test::expect_conversion(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Markwell, UnknownCodes, testing::ValuesIn(cases), CaseName{});

// A link end with no link open in the current text ends a link that only
// the infobase knows; it is kept silently, as a stray one was dropped.
const ConversionCase link_end_cases[] = {
    {"after_an_unknown_link_code", "<RD><PX:\"Glossary\",\"prov-1\">note on provisional entries<EL>.",
     in_record("<?FLATFILE PX:\"Glossary\",\"prov-1\">note on provisional entries<?FLATFILE EL>."), kept(1, "PX")},
    {"in_plain_text", "<RD>a<EL>b", in_record("a<?FLATFILE EL>b"), ""},
    {"a_real_link_after_a_kept_one", "<RD><JL:j>a<PX:\"P\",\"1\">b<EL>c<EL>d",
     in_record("<JL JLSTYLE=\"j\">a<?FLATFILE PX:\"P\",\"1\">b</JL>c<?FLATFILE EL>d"), kept(1, "PX")},
    {"in_a_popup_window", "<RD><PW:S>p<EL>q<LT>l<EL>",
     in_record("<PW PWID=\"PW1\" PWSTYLE=\"S\"><PARA>p<?FLATFILE EL>q</PARA></PW><LT REF=\"PW1\">l</LT>"), ""},
    // After re-opening what a hard return closed, as every link end does.
    {"after_a_hard_return", "<RD><BD+>a<HR><EL>b",
     "\n<RD><PARA><BD STATE=\"ON\">a</BD></PARA>\n<PARA><BD STATE=\"ON\"><?FLATFILE EL>b</BD></PARA></RD></FLATFILE>",
     ""},
};

class StrayLinkEnd : public testing::TestWithParam<ConversionCase> {};
TEST_P(StrayLinkEnd, IsKept) { markwell_test::expect_conversion(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Markwell, StrayLinkEnd, testing::ValuesIn(link_end_cases), CaseName{});

class KeptCode : public markwell_test::StackParts {
protected:
    markwell::KeptCode kept_code{output, diagnostics};
};

// The name is copied: the token it came from is gone when the ">" is
// found missing.
TEST_F(KeptCode, AnEndCodeCutShortIsReportedByItsOwnName) {
    char token[] = "XY";
    kept_code.keep(token, true);
    token[0] = 'Q';
    line_number = 3;
    kept_code.end_without_close();
    EXPECT_EQ(written(), "<?FLATFILE /XY>");
    EXPECT_EQ(reported(),
              "Line 1 - unknown code /XY kept as a processing instruction.\n"
              "Line 3 - missing \">\" from tag /XY\n");
}

}  // namespace
