// Code names in start and end form, tags written as they stand, and the
// paragraph-format sets of the three contexts.
#include <gtest/gtest.h>

#include "tests/markwell/conversion.h"

namespace {

using markwell_test::CaseName;
using markwell_test::ConversionCase;
using markwell_test::in_record;

const std::string no_change = " causes no change to current characteristics. Tag ignored.\n";
// Gives one complete line of the error file, so a case with several unknown codes adds the results
// in input order, as kept("TS") + kept("EL") does. The line number is fixed at 1, so the code must
// stand on the first line of the flat file. Pass the bare name: "EL x" is reported as EL and
// "GR:g" as GR.
std::string kept(const char* name) {
    return std::string("Line 1 - unknown code ") + name + " kept as a processing instruction.\n";
}

// Each entry holds a name, a flat file, the expected document and the expected error text, where
// "" demands that nothing is reported. In the repeated format case the second JU:C matches the
// stored value and is dropped with a report, JU:L differs and is written, and after HR the new
// paragraph writes JU:L again. In the case of separate formats the fourth AP:1 is back in the main
// text, whose set still holds 1, so it alone is reported.
const ConversionCase cases[] = {
    {"tags_written_as_they_stand", "<RD>a<GT>b<PB>c<TB>d<GA><GD><GF><GI><GM><GP><GQ>",
     in_record("a<GT>b<PB>c<TB>d<GA><GD><GF><GI><GM><GP><GQ>"), ""},
    {"point_size_opened_and_ended_by_its_plain_form", "<RD><PT:12>a<PT>b<PT:9>c</PT>d",
     in_record("<PT PTSIZE=\"12\">a</PT>b<PT PTSIZE=\"9\">c</PT>d"), ""},
    {"colours_and_font_ended_by_plain_and_end_forms",
     "<RD><BC:1,2,3,0>a<BC>b<FC:4,5,6,1>c</FC><FT:Times,R,ANSI>d<FT><BC:7>e</BC>",
     in_record("<BC RED=\"1\" GREEN=\"2\" BLUE=\"3\" DEFAULT=\"0\">a</BC>b"
               "<FC RED=\"4\" GREEN=\"5\" BLUE=\"6\" DEFAULT=\"1\">c</FC>"
               "<FT FTNAME=\"Times\" FTFAMILY=\"R\" CHSET=\"ANSI\">d</FT><BC RED=\"7\">e</BC>"),
     ""},
    {"character_style_and_popup_name", "<RD><CS:Quote>a</CS><PN:Box>b</PN>",
     in_record("<CS CSSTYLE=\"Quote\">a</CS><PN PNNAME=\"Box\">b</PN>"), ""},
    {"subscript_and_superscript_end_with_the_script_end_code", "<RD><SB:3>x</SS>y<SP:2>z</SS></SS>",
     in_record("<SB OFFSET=\"3\">x</SB>y<SP OFFSET=\"2\">z</SP>"), ""},
    {"script_end_after_a_record_closed_the_script", "<RD><SB:3>x\n<RD>y</SS>",
     "\n<RD><PARA><SB OFFSET=\"3\">x</SB></PARA></RD>\n<RD><PARA>y</PARA></RD></FLATFILE>",
     "Line 2 - tried to end element SB when no such element open. Tag ignored.\n"},
    {"end_code_of_an_element_that_is_not_open", "<RD>a</CS>b", in_record("ab"),
     "Line 1 - tried to end element CS when no such element open. Tag ignored.\n"},
    // A known name in a form that no rule of the vocabulary takes is kept
    // like an unknown code.
    {"code_names_are_upper_case", "<RD>a<bd+>b", in_record("a<?FLATFILE bd+>b"), kept("bd")},
    {"unfinished_longer_names_are_kept", "<RD>a<TS>b<EL x>c",
     in_record("a<?FLATFILE TS>b<?FLATFILE EL x>c"), kept("TS") + kept("EL")},
    {"group_code_not_after_a_code", "<RD>a<GR:g>b", in_record("a<?FLATFILE GR:g>b"), kept("GR")},
    {"paragraph_format_repeated_in_one_paragraph", "<RD><JU:C>a<JU:C>b<JU:L>c<HR><JU:L>d",
     "\n<RD><PARA><JU JUSTYLE=\"C\">ab<JU JUSTYLE=\"L\">c</PARA>\n<PARA><JU JUSTYLE=\"L\">d</PARA></RD></FLATFILE>",
     "Line 1 - starttag JU" + no_change},
    {"every_paragraph_format", "<RD><AP:1><BK:b><BP:2><IN:1,2,3><JD:d><LH:4><LS:5><LW:6><OB:o,c><PS:s>",
     in_record("<AP APVALUE=\"1\"><BK BKNAME=\"b\"><BP BPVALUE=\"2\"><IN LEFT=\"1\" RIGHT=\"2\" FIRST=\"3\">"
               "<JD DESTIN=\"d\"><LH LEADING=\"4\"><LS SPACING=\"5\"><LW WIDTH=\"6\">"
               "<OB OBNAME=\"o\" OBCLASS=\"c\"><PS PSNAME=\"s\">"),
     ""},
    {"paragraph_format_without_parameters", "<RD><JU>a", in_record("<JU>a"), ""},
    // Each context has its own set: the same code in the next context
    // finds nothing stored and is written again.
    {"popup_note_and_main_text_keep_separate_formats",
     "<RD><AP:1>a<PW:S>p<AP:1>q<LT>l<EL><NT:1,1><AP:1>n</NT><AP:1>m",
     in_record("<AP APVALUE=\"1\">a<PW PWID=\"PW1\" PWSTYLE=\"S\"><PARA>p<AP APVALUE=\"1\">q</PARA></PW>"
               "<LT REF=\"PW1\">l</LT><NT NTID=\"NT1\" NTWIDTH=\"1\" NTHEIGHT=\"1\"><PARA><AP APVALUE=\"1\">n"
               "</PARA></NT>m"),
     "Line 1 - starttag AP" + no_change},
};

class Codes : public testing::TestWithParam<ConversionCase> {};
TEST_P(Codes, Convert) { markwell_test::expect_conversion(GetParam()); }
// GoogleTest accepts only letters, digits and underscores in generated names and wants each one
// unique, so a new entry needs a name of its own in that form.
INSTANTIATE_TEST_SUITE_P(Markwell, Codes, testing::ValuesIn(cases), CaseName{});

}  // namespace
