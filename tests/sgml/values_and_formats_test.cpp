// The values and formats of later exports through the real command lines:
// doubled quotes and separators inside quotes, side-named borders and
// indents, objects, shading, keep codes, condensed, outline and shadow type,
// double underline and characters by number, in records, headers and
// windows; what markwell writes for each, that the documents validate
// before and after trimwell, what flatwell writes back, and that this
// converts to the same document again without a diagnostic that the first
// had not.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/markwell/conversion.h"
#include "tests/sgml/code_form_trip.h"
#include "tests/sgml/sgml_tools.h"
#include "tests/support/cli.h"
#include "tests/support/round_trip.h"

namespace {

using markwell_test::in_record;
using testing_support::Pass;
using testing_support::Programs;
using testing_support::RunResult;
using testing_support::ScratchDir;

const Programs programs = {MARKWELL_PATH, TRIMWELL_PATH, FLATWELL_PATH};

using Case = sgml_testing::CodeFormCase;

const Case cases[] = {
    // A doubled quote inside quotes is one quote of the value, wherever it
    // stands in it; ",", ";", "<" and ">" inside quotes are characters.
    {"phrase_query", "<RD><QL:Query,\"\"\"exemption certificate\"\"\",RH>x<EL>",
     in_record("<QL QLSTYLE=\"Query\" QUERY=\"&#34;exemption certificate&#34;\" RWHITS=\"RH\">x</QL>"), "",
     "\n<RD><QL:Query,\"\"\"exemption certificate\"\"\",RH>x"},
    {"style_name", "<RD><CS:\"The \"\"Golden\"\" Rule\">x</CS>",
     in_record("<CS CSSTYLE=\"The &#34;Golden&#34; Rule\">x</CS>"), "", "\n<RD><CS:\"The \"\"Golden\"\" Rule\">x"},
    {"quote_alone", "<RD><PS:\"\"\"\">x", in_record("<PS PSNAME=\"&#34;\">x"), "", "\n<RD><PS:\"\"\"\">x"},
    {"separators_in_quotes", "<RD><QL:Query,\"[Field Year: >1993 <1999]; a,b\">x<EL>",
     in_record("<QL QLSTYLE=\"Query\" QUERY=\"[Field Year: >1993 <1999]; a,b\">x</QL>"), "",
     "\n<RD><QL:Query,\"[Field Year: >1993 <1999]; a,b\">x"},
    {"quote_beside_separators", "<RD><JL:Jump,\"a,\"\";<b>\"\"\">x<EL>",
     in_record("<JL JLSTYLE=\"Jump\" JLDESTIN=\"a,&#34;;<b>&#34;\">x</JL>"), "",
     "\n<RD><JL:Jump,\"a,\"\";<b>\"\"\">x"},
    {"quote_in_a_level_record", "<RD,ID:1A:\"Book\"><JD:\"Sec \"\"4\"\"\">t",
     "\n<LEVEL NAME=\"Book\" RECID=\"1A\"><TITLE><JD DESTIN=\"Sec &#34;4&#34;\">t</TITLE></LEVEL>\n</FLATFILE>",
     "", "\n<RD,ID:1A:Book><JD:\"Sec \"\"4\"\"\">t"},
    {"quote_in_a_header_and_a_window", "<HE><CS:\"a\"\"b\">h</CS></HE><RD>x<PW:Popup,2,2>"
     "<PS:\"\"\"P\"\"\">w<LT>l<EL>",
     "<HE><CS CSSTYLE=\"a&#34;b\">h</CS></HE>\n<RD><PARA>x<PW PWID=\"PW1\" PWSTYLE=\"Popup\" PWWIDTH=\"2\" "
     "PWHEIGHT=\"2\"><PARA><PS PSNAME=\"&#34;P&#34;\">w</PARA></PW><LT REF=\"PW1\">l</LT></PARA></RD></FLATFILE>",
     "", "\n<HE><CS:\"a\"\"b\">h</CS></HE>\n<RD>x<PW:Popup,2,2><PS:\"\"\"P\"\"\">w<LT>l"},
    {"quote_in_the_definition_file_reference", "<DI:\"Harbour \"\"A\"\".def\">\n<RD>x",
     "<DI DEFFILE=\"Harbour &#34;A&#34;.def\">\n<RD><PARA>x</PARA></RD></FLATFILE>",
     "", "<DI:\"Harbour \"\"A\"\".def\">\n<RD>x"},
    {"quote_in_a_field_name_and_its_end_code", "<RD><FD:\"Sec \"\"A\"\"\">x</FD:\"Sec \"\"A\"\"\">y",
     in_record("<FD FDNAME=\"Sec &#34;A&#34;\">x</FD>y"),
     "", "\n<RD><FD:\"Sec \"\"A\"\"\">x</FD:\"Sec \"\"A\"\"\">y"},
    // An empty value in quotes is still one, and is reported.
    {"empty_quoted_value", "<RD><JL:Jump,\"\">x<EL>", in_record("<JL JLSTYLE=\"Jump\" JLDESTIN=\"\">x</JL>"),
     "Line 1 - empty attribute value in tag JL. A SERIOUS ERROR.\n", "\n<RD><JL:Jump,>x"},
    // Condensed, outline and shadow type are on and off formats: closed at
    // a hard return and opened again after it, as bold is.
    {"condensed_outline_shadow", "<RD>a<CD+>b<CD>c<OU->d<OU>e<SH+>f<HR>g<SH>h",
     "\n<RD><PARA>a<CD STATE=\"ON\">b</CD>c<OU STATE=\"OFF\">d</OU>e<SH STATE=\"ON\">f</SH></PARA>\n"
     "<PARA><SH STATE=\"ON\">g</SH>h</PARA></RD></FLATFILE>",
     "", "\n<RD>a<CD+>b<CD>c<OU->d<OU>e<SH+>f\n<HR>g<SH>h"},
    {"repeated_format_changes_nothing", "<RD><CD+>a<CD+>b", in_record("<CD STATE=\"ON\">ab</CD>"),
     "Line 1 - starttag CD causes no change to current characteristics. Tag ignored.\n", "\n<RD><CD+>ab"},
    // Double underline is a state of the underline; single after double is
    // a change, double again none.
    {"double_underline", "<RD><BD+><UN:2+>T<UN+>s<UN>t<UN:2+>u<UN:2+>v<UN>w",
     in_record("<BD STATE=\"ON\"><UN STATE=\"DOUBLE\">T</UN><UN STATE=\"ON\">s</UN>t<UN STATE=\"DOUBLE\">uv</UN>w</BD>"),
     "Line 1 - starttag UN causes no change to current characteristics. Tag ignored.\n",
     "\n<RD><BD+><UN:2+>T<UN+>s<UN>t<UN:2+>uv<UN>w"},
    // Keep codes, the hard space and the proximity bounds stand where they
    // are, after what a hard return opens again.
    {"marks", "<RD><KT><KN>a<HS>b<PP>c<SE>d", in_record("<KT><KN>a<HS>b<PP>c<SE>d"), "",
     "\n<RD><KT><KN>a<HS>b<PP>c<SE>d"},
    {"mark_after_a_hard_return", "<RD><BD+>a<HR><KT>b",
     "\n<RD><PARA><BD STATE=\"ON\">a</BD></PARA>\n<PARA><BD STATE=\"ON\"><KT>b</BD></PARA></RD></FLATFILE>", "",
     "\n<RD><BD+>a\n<HR><KT>b"},
    // The include and the shade keep their values as written, the
    // default-colour flag and units with suffixes too.
    {"include_and_shade", "<RD><FI:\"part2.fff\"><SD:192,192,192>x<HR><SD:NO>y<SD:DC><SD:0,0,0,DC>",
     "\n<RD><PARA><FI FIFILE=\"part2.fff\"><SD RED=\"192\" GREEN=\"192\" BLUE=\"192\">x</PARA>\n"
     "<PARA><SD RED=\"NO\">y<SD RED=\"DC\"><SD RED=\"0\" GREEN=\"0\" BLUE=\"0\" DEFAULT=\"DC\"></PARA></RD></FLATFILE>",
     "", "\n<RD><FI:\"part2.fff\"><SD:192,192,192>x\n<HR><SD:NO>y<SD:DC><SD:0,0,0,DC>"},
    {"units_with_suffixes", "<RD><AP:1440t><BP:2.54c><LW:72p>x<BC:DC>y",
     in_record("<AP APVALUE=\"1440t\"><BP BPVALUE=\"2.54c\"><LW WIDTH=\"72p\">x<BC RED=\"DC\">y</BC>"), "",
     "\n<RD><AP:1440t><BP:\"2.54c\"><LW:72p>x<BC:DC>y"},
    // A character by its number is the character; one outside the code
    // page's characters is reported and kept.
    {"characters_by_number", "<RD>80<CH:176>C <CH:$A7> <CH:38><CH:60><CH:65> <CH:032>",
     in_record("80&lat176;C &lat167; &amp;&lt;A  "), "", "\n<RD>80\xb0" "C \xa7 &<<A  "},
    {"characters_out_of_range", "<RD><CH:5><CH:$1F><CH:256>",
     in_record("<?FLATFILE CH:5><?FLATFILE CH:$1F><?FLATFILE CH:256>"),
     "Line 1 - character number 5 in code CH is not from 32 to 255. Kept as a processing instruction.\n"
     "Line 1 - character number $1F in code CH is not from 32 to 255. Kept as a processing instruction.\n"
     "Line 1 - character number 256 in code CH is not from 32 to 255. Kept as a processing instruction.\n",
     "\n<RD><CH:5><CH:$1F><CH:256>"},
    // In a header, a note and a pop-up window.
    {"in_a_header_and_windows", "<HE><CD+>h<KT></HE><RD>x<NT>n<SH+>o<HS>p</NT><PW:Popup,2,2><UN:2+>w<KN><LT>l<EL>",
     "<HE><CD STATE=\"ON\">h<KT></CD></HE>\n<RD><PARA>x<NT><PARA>n<SH STATE=\"ON\">o<HS>p</SH></PARA></NT>"
     "<PW PWID=\"PW1\" PWSTYLE=\"Popup\" PWWIDTH=\"2\" PWHEIGHT=\"2\"><PARA><UN STATE=\"DOUBLE\">w<KN></UN></PARA></PW>"
     "<LT REF=\"PW1\">l</LT></PARA></RD></FLATFILE>",
     "", "\n<HE><CD+>h<KT><CD></HE>\n<RD>x<NT>n<SH+>o<HS>p</NT><PW:Popup,2,2><UN:2+>w<KN><LT>l"},
    // Borders, indents and objects by their named sub-codes: each value in
    // the attribute that names it, a colour after a comma the side's, what
    // finds no place kept as it stands; the positional forms as before.
    {"border_sides_by_name", "<RD><BR:LF:0.0125,0,FC:0,0,128,TP:0.02,0.03,BT:0.0131944,0,FC:0,0,128,DC>x",
     in_record("<BR LFWIDTH=\"0.0125\" LFSPACE=\"0\" LFCOLOR=\"0,0,128\" TPWIDTH=\"0.02\" TPSPACE=\"0.03\" BTWIDTH=\"0.0131944\" BTSPACE=\"0\" BTCOLOR=\"0,0,128,DC\">x"),
     "", "\n<RD><BR:LF:0.0125,0,FC:0,0,128,TP:0.02,0.03,BT:0.0131944,0,FC:0,0,128,DC>x"},
    {"border_all_sides", "<RD><BR:AL:0.02,0.03>x",
     in_record("<BR ALWIDTH=\"0.02\" ALSPACE=\"0.03\">x"),
     "", "\n<RD><BR:AL:0.02,0.03>x"},
    {"colour_after_a_semicolon_is_an_item_of_its_own", "<RD><BR:BT:0.03,0.03, FC:0,0,255; FC:121,121,121>x",
     in_record("<BR BTWIDTH=\"0.03\" BTSPACE=\"0.03\" BTCOLOR=\"0,0,255\" BRMORE=\"FC:121,121,121\">x"),
     "", "\n<RD><BR:BT:0.03,0.03,FC:0,0,255;FC:121,121,121>x"},
    {"border_what_finds_no_place_is_kept", "<RD><BR:LF:1,2,3,LF:4,HZ:0.01,0;\"a;b\">x",
     in_record("<BR LFWIDTH=\"1\" LFSPACE=\"2\" BRMORE=\"3,LF:4,HZ:0.01,0;&#34;a;b&#34;\">x"),
     "", "\n<RD><BR:LF:1,2;3,LF:4,HZ:0.01,0;\"a;b\">x"},
    {"border_positional_as_before", "<RD><BR:1,1,1,1,0,0,0,1,0.05,0.05,0.05,0.05,255,255,255,0>x",
     in_record("<BR LLW=\"1\" TLW=\"1\" RLW=\"1\" BLW=\"1\" LRED=\"0\" LGREEN=\"0\" LBLUE=\"0\" LDEFAULT=\"1\" LIS=\"0.05\" TIS=\"0.05\" RIS=\"0.05\" BIS=\"0.05\" FRED=\"255\" FGREEN=\"255\" FBLUE=\"255\" FDEFAULT=\"0\">x"),
     "", "\n<RD><BR:1,1,1,1,0,0,0,1,\"0.05\",\"0.05\",\"0.05\",\"0.05\",255,255,255,0>x"},
    {"indents_by_name", "<RD><IN:LF:0.5,FI:-0.25>x<IN:RT:1440t,LF:2.54c>y",
     in_record("<IN LFINDENT=\"0.5\" FIINDENT=\"-0.25\">x<IN LFINDENT=\"2.54c\" RTINDENT=\"1440t\">y"),
     "", "\n<RD><IN:LF:0.5,FI:-0.25>x<IN:LF:2.54c,RT:1440t>y"},
    {"indents_positional_as_before", "<RD><IN:0.5,0,-0.5>x",
     in_record("<IN LEFT=\"0.5\" RIGHT=\"0\" FIRST=\"-0.5\">x"),
     "", "\n<RD><IN:\"0.5\",0,\"-0.5\">x"},
    {"object_with_border_and_shade", "<RD><OB:FO:\"Pump curve\",3,0;BR:AL:0.01,0.03; SD:255,255,255>x",
     in_record("<OB OBTYPE=\"FO\" OBJECT=\"Pump curve\" OBJWIDTH=\"3\" OBJHEIGHT=\"0\" OBBORDER=\"AL:0.01,0.03\" OBSHADE=\"255,255,255\">x"),
     "", "\n<RD><OB:FO:\"Pump curve\",3,0;BR:AL:0.01,0.03;SD:255,255,255>x"},
    {"object_name_with_quotes_and_more", "<RD><OB:OL:\"The \"\"Red\"\" Pump\",1,2,3>x<OB:FO:Chart>",
     in_record("<OB OBTYPE=\"OL\" OBJECT=\"The &#34;Red&#34; Pump\" OBJWIDTH=\"1\" OBJHEIGHT=\"2\" OBMORE=\"3\">x<OB OBTYPE=\"FO\" OBJECT=\"Chart\">"),
     "", "\n<RD><OB:OL:\"The \"\"Red\"\" Pump\",1,2;3>x<OB:FO:\"Chart\">"},
    {"object_positional_as_before", "<RD><OB:Chart,Metafile,0.3,0.3>x",
     in_record("<OB OBNAME=\"Chart\" OBCLASS=\"Metafile\" OBWIDTH=\"0.3\" OBHEIGHT=\"0.3\">x"),
     "", "\n<RD><OB:Chart,Metafile,\"0.3\",\"0.3\">x"},
    {"object_link_zoom", "<RD><OL:Object,\"Valve diagram\",ZM>view<EL> <OL:Object,V,Bitmap,\"Other\",ZM>v<EL>",
     in_record("<OL OLSTYLE=\"Object\" OLNAME=\"Valve diagram\" OLCLASS=\"\" INFOBASE=\"\" OLOPTS=\"ZM\">view</OL> <OL OLSTYLE=\"Object\" OLNAME=\"V\" OLCLASS=\"Bitmap\" INFOBASE=\"Other\" OLOPTS=\"ZM\">v</OL>"),
     "", "\n<RD><OL:Object,\"Valve diagram\",,,ZM>view<EL> <OL:Object,V,Bitmap,Other,ZM>v"},
    {"in_a_header_and_a_note", "<HE><BR:TP:0.01,0>h</HE><RD>x<NT:2,2><IN:LF:0.25><OB:FO:\"Logo\">n</NT>",
     "<HE><BR TPWIDTH=\"0.01\" TPSPACE=\"0\">h</HE>\n<RD><PARA>x<NT NTID=\"NT1\" NTWIDTH=\"2\" NTHEIGHT=\"2\"><PARA><IN LFINDENT=\"0.25\"><OB OBTYPE=\"FO\" OBJECT=\"Logo\">n</PARA></NT></PARA></RD></FLATFILE>",
     "", "\n<HE><BR:TP:0.01,0>h</HE>\n<RD>x<NT:2,2><IN:LF:0.25><OB:FO:\"Logo\">n"},
    {"cut_off_by_a_code", "<RD><IN:LF:0.5<BD+>b",
     in_record("<IN LFINDENT=\"0.5\"><BD STATE=\"ON\">b</BD>"),
     "Line 1 - missing \">\" from tag IN\n", "\n<RD><IN:LF:0.5><BD+>b"},
    {"cut_off_by_the_end", "<RD>a<BR:AL:0.1,\"x",
     in_record("a<BR ALWIDTH=\"0.1\" ALSPACE=\"&#34;x\">"),
     "Line 1 - missing \">\" from tag BR\n", "\n<RD>a<BR:AL:0.1,\"\"\"x\">"},
    {"group_after", "<RD><BR:AL:0.1,0.1><GR:G>t",
     in_record("<BR ALWIDTH=\"0.1\" ALSPACE=\"0.1\"><GR GRNAME=\"G\">t"),
     "", "\n<RD><BR:AL:0.1,0.1><GR:G>t"},
    // Tab stops: a semicolon between two stops separates them as a comma
    // does; inside quotes it is a character of the value.
    {"tab_stops_named_and_separated_by_semicolons", "<RD><TS:1,NM,NO;Right,RT,DO>x",
     in_record("<TSGROUP><TS TSLOC=\"1\" TSJUST=\"NM\" TSLEADER=\"NO\"><TS TSLOC=\"Right\" TSJUST=\"RT\" TSLEADER=\"DO\"></TSGROUP>x"),
     "", "\n<RD><TS:1,NM,NO,Right,RT,DO>x"},
    {"semicolon_inside_quotes_in_a_tab_stop", "<RD><TS:1.5,L,\";\",3,R,\"a;b\">x",
     in_record("<TSGROUP><TS TSLOC=\"1.5\" TSJUST=\"L\" TSLEADER=\";\"><TS TSLOC=\"3\" TSJUST=\"R\" TSLEADER=\"a;b\"></TSGROUP>x"),
     "", "\n<RD><TS:\"1.5\",L,\";\",3,R,\"a;b\">x"},
};

class ValuesAndFormats : public testing::TestWithParam<Case> {};

TEST_P(ValuesAndFormats, ConvertValidateAndComeBack) { sgml_testing::expect_form_converts_and_comes_back(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Forms, ValuesAndFormats, testing::ValuesIn(cases), sgml_testing::name_of);

// In XML a reader finds a border's side, width and colour, the quotes of a
// phrase query, the double underline and a character given by its number.
TEST(ValuesAndFormatsInXml, AReaderFindsWhatTheCodesSay) {
    const sgml_testing::Tool xmllint = sgml_testing::find_tool("xmllint", "libxml2-utils");
    if (!xmllint) GTEST_SKIP() << xmllint.reason;
    if (!sgml_testing::find_tool("osx", "opensp")) GTEST_SKIP() << "no osx";
    ScratchDir dir;
    const Pass pass = testing_support::convert_and_back(
        programs,
        "<RD><BR:TP:0.02,0.03,BT:0.0131944,0,FC:0,0,128><IN:LF:0.5,FI:-0.25>Pumps at 80<CH:176>C: "
        "<QL:Query,\"\"\"exemption certificate\"\"\",RH>q<EL> <UN:2+>Total<UN><KT>"
        "<OB:FO:\"Pump curve\",3,0;BR:AL:0.01,0.03>",
        markwell_test::book_levels, dir);
    ASSERT_EQ(pass.failures, "");
    ASSERT_EQ(pass.diagnostics, "");
    const RunResult xml = testing_support::run_program(TO_XML_PATH, {"out.sgm", "out.xml"}, dir.path());
    ASSERT_EQ(xml.exit_status, 0) << xml.err;
    const auto xpath = [&](const std::string& expression) {
        RunResult r = testing_support::run_program(xmllint.path, {"--xpath", expression, "out.xml"}, dir.path());
        EXPECT_EQ(r.exit_status, 0) << expression << ": " << r.err;
        if (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
        return r.out;
    };
    EXPECT_EQ(xpath("string(//BR/@BTCOLOR)"), "0,0,128");
    EXPECT_EQ(xpath("string(//BR/@TPWIDTH)"), "0.02");
    EXPECT_EQ(xpath("count(//BR/@LLW)"), "0");
    EXPECT_EQ(xpath("string(//IN/@FIINDENT)"), "-0.25");
    EXPECT_EQ(xpath("string(//QL/@QUERY)"), "\"exemption certificate\"");
    EXPECT_EQ(xpath("string(//UN/@STATE)"), "DOUBLE");
    EXPECT_EQ(xpath("count(//KT)"), "1");
    EXPECT_EQ(xpath("string(//OB/@OBJECT)"), "Pump curve");
    EXPECT_EQ(xpath("string(//OB/@OBBORDER)"), "AL:0.01,0.03");
    EXPECT_EQ(xpath("substring-before(string(//PARA), ':')"), "Pumps at 80\u00b0C");
}

}  // namespace
