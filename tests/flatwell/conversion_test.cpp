// The back-conversion, run in process: what each kind of tag, entity and
// comment becomes in the flat file, the state carried between tokens, and
// the fatal stops.
#include <gtest/gtest.h>

#include <string>

#include "tests/flatwell/conversion_harness.h"
#include "vocabulary/elements.h"

namespace {

using flatwell_testing::convert;
using namespace std::string_literals;

struct Case {
    const char* what;
    std::string sgml;
    std::string flat_file;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class Converts : public testing::TestWithParam<Case> {};

TEST_P(Converts, ToTheFlatFile) {
    const Case& c = GetParam();
    auto result = convert(c.sgml);
    EXPECT_EQ(result.fatal_status, 0);
    EXPECT_EQ(result.flat_file, c.flat_file);
}

// Newlines next to tags: which belong to the tag and which are text.
INSTANTIATE_TEST_SUITE_P(Newlines, Converts, testing::Values(
    Case{"a newline before a paragraph-format code is dropped", "x\n<AP APVALUE=\"1\">y", "x<AP:1>y"},
    Case{"a newline before a character code is kept", "x\n<PT PTSIZE=\"9\">y", "x\n<PT:9>y"},
    Case{"the footer is a footer only at a line start", "x<FO>y", "x<FO>y"},
    Case{"a footer at a line start takes both newlines", "a\n<FO>\nb</FO>\nc", "a\n<FO>b</FO>c"},
    Case{"paragraph ends take the newlines on both sides", "a\n</PARA>\nb", "ab"},
    Case{"header tags take the newlines on both sides", "<HE>\nhead\n</HE>\nx", "\n<HE>head</HE>x"},
    Case{"only one newline belongs to a tag", "a\n\n<PARA>\n\nb", "a\n\n<HR>\nb"},
    Case{"a title's newline before it is dropped, the one after kept", "<TITLE>\nt\n</TITLE>\nx",
         "\nt\nx"},
    Case{"a text newline is copied", "a\nb", "a\nb"},
    Case{"line ends on disk of carriage return and line feed are newlines",
         "<RD>\r\n<PARA>a\r\nb</PARA>\r\n", "\n<RD>a\nb"}));

// Records, levels and paragraphs.
INSTANTIATE_TEST_SUITE_P(Records, Converts, testing::Values(
    Case{"a record's first paragraph is no hard return",
         "<RD>\n<PARA>a</PARA>\n<PARA>b</PARA>\n</RD>\n", "\n<RD>a\n<HR>b"},
    Case{"a level record's first paragraph is a hard return",
         "<LEVEL NAME=\"A\">\n<TITLE>t</TITLE>\n<PARA>p", "\n<RD:A>t\n<HR>p"},
    Case{"levels opened on the way to a deeper one are dropped",
         "<LEVEL NAME=\"A\">\n<LEVEL NAME=\"B b\">\n<LEVEL NAME=\"C\">\n<TITLE>t", "\n<RD:C>t"},
    Case{"a level tag spread over lines is dropped whole",
         "<LEVEL NAME=\"A\"\n>\n<LEVEL NAME=\"B\">", "\n<RD:B>"},
    Case{"an empty line between level tags keeps both",
         "<LEVEL NAME=\"A\">\n\n<LEVEL NAME=\"B\">", "\n<RD:A>\n\n<RD:B>"},
    Case{"level tags side by side are both records", "<LEVEL NAME=\"A\"><LEVEL NAME=\"B\">",
         "\n<RD:A>\n<RD:B>"},
    Case{"a level tag followed by its end tag is a record", "<LEVEL NAME=\"A\">\n</LEVEL>\n",
         "\n<RD:A>"},
    Case{"a record tag with attributes loses its name only", "<RD LEVEL=\"x\">", " LEVEL=\"x\">"},
    Case{"the document frame disappears",
         "<!DOCTYPE FLATFILE SYSTEM \"x\">\n<FLATFILE>\n<RD>\n<PARA>a</PARA>\n</RD>\n</FLATFILE>\n",
         "\n<RD>a"},
    Case{"a DOCTYPE without its line end is text", "<!DOCTYPE x>", "<!DOCTYPE x>"},
    Case{"the definition file reference", "<DI DEFFILE=\"x.def\">\n", "<DI:\"x.def\">\n"}));

// Characters, entities, comments and byte numbers.
INSTANTIATE_TEST_SUITE_P(Characters, Converts, testing::Values(
    Case{"entities of the flat file's special characters", "a &lt; b &amp; c", "a << b & c"},
    Case{"other entities are text", "&gt;&quot;&lt", "&gt;&quot;&lt"},
    Case{"a tab in text is a tab code", "a\tb", "a<TB>b"},
    Case{"a byte number", "&lat163;", "\xA3"},
    Case{"byte numbers run on until the semicolon", "&lat065066;", "AB"},
    Case{"a byte number is taken modulo 256", "&lat300;", ","},
    Case{"a short byte number is text", "&lat65;x", "65x"},
    Case{"an empty byte number", "a&lat;b", "ab"},
    // Side by side, bytes that would read as a UTF-8 character: the second
    // by its code, so that the flat file does not read as one saved as UTF-8.
    Case{"bytes that would read as a UTF-8 character", "&lat195;&lat169; &lat226;&lat130;&lat172; &lat195169;",
         "\xC3<CH:169> \xE2<CH:130>\xAC \xC3<CH:169>"},
    Case{"bytes that would not", "&lat233;&lat233; &lat195;x&lat169; &lat237;&lat160;", "\xE9\xE9 \xC3x\xA9 \xED\xA0"},
    Case{"a letter in a byte number is text", "&latx;", "x"},
    Case{"a byte number without its semicolon runs to the end", "&lat065 066x", "A Bx"},
    Case{"a comment keeps tabs, newlines and double hyphens", "<!--\tc-- x\ny-->z",
         "<CM>\tc-- x\ny</CM>z"},
    Case{"an unterminated comment", "<!-- a &lt;", "<CM> a &lt;"},
    Case{"a NUL byte in text is kept", "a\0b"s, "a\0b"s}));

// Start tags whose attribute values become parameters.
INSTANTIATE_TEST_SUITE_P(Parameters, Converts, testing::Values(
    Case{"values are quoted for a space, colon, full stop, comma, < or >",
         "<JL JLSTYLE=\"a,b\" JLDESTIN=\"c:d\" INFOBASE=\"e.f\">"
         "<QL QLSTYLE=\"x<y\" QLQUERY=\"a>b\" X=\"c d\" Y=\"plain-(1)\">",
         "<JL:\"a,b\",\"c:d\",\"e.f\"><QL:\"x<y\",\"a>b\",\"c d\",plain-(1)>"},
    Case{"a value runs to its closing quote", "<JL JLSTYLE=\"Jump\" JLDESTIN=\"a>b\">x</JL>",
         "<JL:Jump,\"a>b\">x<EL>"},
    Case{"text after a closing quote is read as before", "<AP APVALUE=\"1\"x>y", "<AP:1x>y"},
    Case{"an escaped ampersand is an ampersand",
         "<DI DEFFILE=\"R&amp;D.def\">\n<PS PSNAME=\"AT&amp;T &amp;amp; Q&amp;\">",
         "<DI:\"R&D.def\">\n<PS:\"AT&T &amp; Q&\">"},
    Case{"an empty value", "<AP APVALUE=\"\">", "<AP:>"},
    Case{"empty values between others", "<OL OLSTYLE=\"\" OLNAME=\"x\" OLCLASS=\"\">", "<OL:,x,>"},
    Case{"nothing else is decoded in a value", "<AP APVALUE=\"a&lt;b&lat200;&amp\">",
         "<AP:a&lt;b&lat200;&amp>"},
    Case{"a tab and a newline in a value are kept", "<PS PSNAME=\"a\tb\nc\">", "<PS:a\tb\nc>"},
    Case{"a value holding a NUL byte is kept whole", "<PS PSNAME=\"a\0 b\">"s, "<PS:\"a\0 b\">"s},
    Case{"a tag without attributes leaves its attribute list open", "<AP >x\"1\">",
         "<AP:>x1>"},
    Case{"an end tag of a parameter code is text", "</AP></DI>", "</AP></DI>"},
    Case{"character codes with parameters",
         "<PT PTSIZE=\"12\">a</PT><BC RED=\"1\" GREEN=\"2\">b</BC><FC DEFAULT=\"D\">c</FC>"
         "<FT FTNAME=\"Times New\">d</FT><SB OFFSET=\"2\">e</SB><SP OFFSET=\"3\">f</SP>",
         "<PT:12>a<PT><BC:1,2>b<BC><FC:D>c<FC><FT:\"Times New\">d<FT><SB:2>e</SS><SP:3>f</SS>"},
    // The next link ends the one before it: only the last end is written.
    Case{"link ends", "<OL OLSTYLE=\"s\">a</OL><PL PLSTYLE=\"s\">b</PL><QL QLSTYLE=\"s\">c</QL>",
         "<OL:s>a<PL:s>b<QL:s>c<EL>"},
    Case{"link ends before text", "<OL OLSTYLE=\"s\">a</OL>x<PL PLSTYLE=\"s\">b</PL>y<QL QLSTYLE=\"s\">c</QL>",
         "<OL:s>a<EL>x<PL:s>b<EL>y<QL:s>c<EL>"}));

// Start tags with a fixed value, and character-format end tags.
INSTANTIATE_TEST_SUITE_P(FixedValues, Converts, testing::Values(
    Case{"justification takes the newline before it",
         "a\n<JU JUSTYLE=\"LF\">\n<JU JUSTYLE=\"CN\"><JU JUSTYLE=\"RT\"><JU JUSTYLE=\"FL\">",
         "a<JU:LF><JU:CN><JU:RT><JU:FL>"},
    Case{"character formats on, off and ended",
         "<BD STATE=\"ON\"><IT STATE=\"on\"><HD STATE=\"OFF\"><SO STATE=\"off\"><UN STATE=\"ON\">"
         "</UN></SO></HD></IT></BD>",
         "<BD+><IT+><HD-><SO-><UN+><UN><SO><HD><IT><BD>"},
    Case{"index terms", "<IX IXTERM=\"AS-ONE\">a</IX><IX IXTERM=\"none\">b</IX>",
         "<IX+>a<IX->b<IX>"},
    Case{"other values and spellings are text",
         "<BD STATE=\"On\"><JU JUSTYLE=\"XX\"><IT  STATE=\"ON\">",
         "<BD STATE=\"On\"><JU JUSTYLE=\"XX\"><IT  STATE=\"ON\">"}));

// Each value that the vocabulary names for an element's first attribute (an
// on/off format's state, on double for underline, a justify style) is read as the code it stands
// for: an element added to the vocabulary without its rules shows here.
TEST(FixedValues, EveryValueOfTheVocabularyIsReadAsItsCode) {
    for (const vocabulary::Element& e : vocabulary::elements) {
        if (e.attributes.empty() || e.attributes[0].values.empty()) continue;
        const auto& values = e.attributes[0].values;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string value(values[i]);
            const std::string tag = "<"s + e.name + " " + e.attributes[0].name + "=\"" + value + "\">";
            const std::string code = e.kind == vocabulary::Kind::on_off_format
                                         ? "<"s + e.codes + (i == 0 ? "+" : i == 1 ? "-" : ":2+") + ">"
                                         : "<"s + e.codes + ":" + value + ">";
            EXPECT_EQ(convert(tag).flat_file, code) << tag;
        }
    }
}

// Links, notes, pop-up windows and tab stops.
INSTANTIATE_TEST_SUITE_P(Windows, Converts, testing::Values(
    Case{"a note's generated name is dropped and its first paragraph joins it",
         "<NT NTID=\"NT1\" NTWIDTH=\"3\">\n<PARA>a</PARA>\n<PARA>b</PARA>\n</NT>",
         "<NT:3>a\n<HR>b</NT>"},
    // A name that is no generated one is the note's own; its first
    // paragraph is the one the note's code opens, as for any note.
    Case{"a note with only its name keeps it, and its first paragraph joins it", "<NT NTID=\"N1\"><PARA>a",
         "<NT:N1>a"},
    Case{"a pop-up window ends its link at the next link end",
         "<PW PWID=\"PW1\" PWSTYLE=\"Pop\"><PARA>t</PARA></PW><LT REF=\"PW1\">x</LT>y",
         "<PW:Pop>t<LT>x<EL>y"},
    // trimwell takes out link text that is empty; the window still ends.
    Case{"a pop-up window ended without link text gets empty link text",
         "<PW PWID=\"PW1\" PWSTYLE=\"Pop\"><PARA>t</PARA></PW>x", "<PW:Pop>t<LT><EL>x"},
    Case{"a pop-up still open at a record end waits for its link end",
         "<PW PWID=\"P\" PWSTYLE=\"s\"></PW><RD>\n<PARA>a<LT REF=\"P\">b</LT>", "<PW:s>\n<RD>a<LT>b<EL>"},
    Case{"a pop-up without further attributes is text", "<PW PWID=\"P1\">c", "<PW PWID=\"P1\">c"},
    Case{"a note without attributes joins its first paragraph",
         "<NT>\n<PARA>a</PARA>\n<PARA>b</PARA>\n</NT>", "<NT>a\n<HR>b</NT>"},
    Case{"a pop-up without attributes joins its first paragraph and ends its link",
         "<PW><PARA>p</PARA></PW><LT REF=\"PW1\">x</LT>y", "<PW>p<LT>x<EL>y"},
    Case{"a window link drops its reference", "<LT REF=\"PW1\">see</LT>", "<LT>see"},
    Case{"a window link in another form is text", "<LT>a<LT REF=\"a\" X=\"b\">",
         "<LT>a<LT REF=\"a\" X=\"b\">"},
    Case{"a tab-stop group is one code",
         "<TSGROUP><TS TSLOC=\"1.5\" TSJUST=\"L\"><TS TSLOC=\"3\"></TSGROUP>x", "<TS:\"1.5\",L,3>x"},
    Case{"a tab stop outside a group", "<TS TSLOC=\"3\">", ",3>"},
    Case{"a newline after the group tag leaves the group unrecognised",
         "<TSGROUP>\n<TS TSLOC=\"1\"></TSGROUP>", "<TSGROUP>\n,1>>"}));

// A header's or footer's end ends every element open: the end tags that
// follow it at once write nothing.
INSTANTIATE_TEST_SUITE_P(HeaderEnds, Converts, testing::Values(
    Case{"formats, paragraph and record",
         "<RD>\n<PARA><BD STATE=\"ON\">b\n<HE>h</HE></BD></PARA></RD>\nc</BD>",
         "\n<RD><BD+>b\n<HE>h</HE>c"},
    Case{"a footer, and end tags written as they stand",
         "a\n<FO><CS CSSTYLE=\"c\">f</CS></FO></PN></PT></JL></SB></IX>b<PN PNNAME=\"p\">q</PN>",
         "a\n<FO><CS:c>f</CS></FO>b<PN:p>q</PN>"},
    Case{"a field's name still comes off the stack",
         "<FD FDNAME=\"A\"><FD FDNAME=\"B\"><HE>h</HE></FD>x</FD>",
         "<FD:A><FD:B>\n<HE>h</HE>x"},
    Case{"a pop-up's link still ends",
         "<PW PWID=\"P\" PWSTYLE=\"s\"></PW><LT REF=\"P\">l<HE>h</HE></LT>x",
         "<PW:s><LT>l\n<HE>h</HE>x"},
    Case{"a footer inside a header", "<HE>h<FO>f</FO></HE></BD>x</BD>", "\n<HE>h<FO>f</FO>x"}));

// A line break that stands first in what markwell opened again after a
// hard return is the line break code, the only one that opens it again
// there; after text in it, a line break is a line end.
INSTANTIATE_TEST_SUITE_P(LineBreaksOpenedAgain, Converts, testing::Values(
    Case{"first in a footer", "<RD><PARA><FO>a</FO></PARA>\n<PARA><FO>\nc</FO></PARA></RD>",
         "\n<RD><FO>a\n<HR><CR>c</FO>"},
    Case{"after text in a footer", "<RD><PARA><FO>a</FO></PARA>\n<PARA><FO>xyz\nc</FO></PARA></RD>",
         "\n<RD><FO>a\n<HR>xyz\nc</FO>"},
    Case{"after text, before another", "<RD><PARA><FO>a</FO></PARA>\n<PARA><FO>x\n\nc</FO></PARA></RD>",
         "\n<RD><FO>a\n<HR>x\n\nc</FO>"}));

// A record, a level and the document's end close every element: the
// character-level end tags that stand directly before them write nothing.
INSTANTIATE_TEST_SUITE_P(RecordEnds, Converts, testing::Values(
    Case{"before a record", "<RD>\n<PARA><BD STATE=\"ON\">a</BD></PARA></RD>\n<RD>\n<PARA>b",
         "\n<RD><BD+>a\n<RD>b"},
    Case{"before a level", "<PT PTSIZE=\"9\">a</PT></TITLE>\n<LEVEL NAME=\"A\">", "<PT:9>a\n<RD:A>"},
    Case{"before the document's end", "<NT><PARA>a</PARA></NT>\n</FLATFILE>\n", "<NT>a"},
    Case{"before text they are written", "<BD STATE=\"ON\">a</BD></PARA>\n<PARA>b", "<BD+>a<BD>\n<HR>b"},
    Case{"at the end of a document cut short", "<IT STATE=\"ON\">a</IT>", "<IT+>a<IT>"},
    // markwell writes no end tag without its start tag: such an end tag
    // ends nothing in the flat file either.
    Case{"end tags with nothing open to end write nothing", "<RD><PARA>a</PW>b</BD></FD></LT></PARA></RD>",
         "\n<RD>ab"},
    // A record end with no record open ends nothing: the field before it
    // keeps its end code, and the next field does not nest in it.
    Case{"a field's name still comes off the stack",
         "<FD FDNAME=\"A\">x</FD></RD><FD FDNAME=\"B\">y</FD>z", "<FD:A>x</FD:\"A\"><FD:B>y</FD:\"B\">z"}));

// Only a record's own end makes text after it text outside the record: a
// document whose line ends are lone carriage returns keeps its paragraphs.
TEST(RecordEnds, LoneCarriageReturnLineEndsKeepTheParagraphs) {
    const std::string flat_file =
        convert("<RD>\r<PARA>a</PARA>\r<PARA>b</PARA>\r</RD>\r<LEVEL NAME=\"A\">\r<TITLE>t</TITLE>\r<PARA>p</PARA>\r"
                "<PARA>q</PARA>\r</LEVEL>\r")
            .flat_file;
    EXPECT_EQ(flat_file.find("<HE>"), std::string::npos) << flat_file;
    std::size_t hard_returns = 0;
    for (std::size_t at = flat_file.find("<HR>"); at != std::string::npos; at = flat_file.find("<HR>", at + 1))
        ++hard_returns;
    EXPECT_EQ(hard_returns, 3u) << flat_file;
}

TEST(RecordEnds, AnyNumberOfEndTagsIsWrittenInOrder) {
    std::string starts, start_codes, sgml;
    for (int i = 0; i < 70; ++i) {
        starts.insert(0, i % 2 == 0 ? "<BD STATE=\"ON\">" : "<SB OFFSET=\"1\">");
        start_codes.insert(0, i % 2 == 0 ? "<BD+>" : "<SB:1>");
        sgml += i % 2 == 0 ? "</BD>" : "</SB>";
    }
    // markwell opens a format that is already on no second time: the first
    // end of each ends it, and the others would end nothing.
    EXPECT_EQ(convert(starts + sgml + "x").flat_file, start_codes + "<BD></SS>x");
    EXPECT_EQ(convert(starts + sgml.substr(0, 64 / 2 * 10) + "</RD>x").flat_file, start_codes + "x");
}

// Fields and their names.
INSTANTIATE_TEST_SUITE_P(Fields, Converts, testing::Values(
    Case{"a field's end code names it in quotes", "<FD FDNAME=\"Author\">Kim</FD>",
         "<FD:Author>Kim</FD:\"Author\">"},
    Case{"a name with a space is quoted in the start code too",
         "<FD FDNAME=\"My Field\">v</FD>", "<FD:\"My Field\">v</FD:\"My Field\">"},
    Case{"fields nest", "<FD FDNAME=\"A\"><FD FDNAME=\"B\">v</FD></FD>",
         "<FD:A><FD:B>v</FD:\"B\"></FD:\"A\">"},
    Case{"a field end with no field open ends nothing", "a</FD>b", "ab"},
    Case{"an empty field name is a name, not a wait for the next value",
         "<FD FDNAME=\"\"><AP APVALUE=\"x\"></FD>", "<FD:><AP:x>"},
    Case{"a field name without its closing quote runs to the end", "<FD FDNAME=\">a</FD>",
         "<FD:\">a</FD>\""},
    Case{"a field name's escaped ampersand, in both codes", "<FD FDNAME=\"R&amp;D\">z</FD>",
         "<FD:R&D>z</FD:\"R&D\">"}));

// Bytes 0x80-0xFF, as documents in an 8-bit character set hold them (here
// Latin-1), are characters like any other.
INSTANTIATE_TEST_SUITE_P(EightBitBytes, Converts, testing::Values(
    Case{"a field name is one name", "<FD FDNAME=\"Caf\xE9\">Kim</FD>",
         "<FD:Caf\xE9>Kim</FD:\"Caf\xE9\">"},
    Case{"a value is quoted as a whole", "<PS PSNAME=\"\xC9t\xE9 x\">",
         "<PS:\"\xC9t\xE9 x\">"},
    Case{"in running text and comments", "\xE0<BD STATE=\"ON\">\xFF</BD><!--\x80-->",
         "\xE0<BD+>\xFF<BD><CM>\x80</CM>"},
    Case{"in the DOCTYPE line", "<!DOCTYPE FLATFILE SYSTEM \"f\xFCr\">\nx", "x"},
    Case{"in window names", "<LT REF=\"\xE9\">a</LT><NT NTID=\"\xE9\" NTWIDTH=\"1\">"
                            "<PW PWID=\"\xE9\" PWSTYLE=\"F\xFC\">",
         "<LT>a<NT:1><PW:F\xFC>"},
    Case{"in a collapsed level tag", "<LEVEL NAME=\"\xC4\">\n<LEVEL NAME=\"\xD6\">",
         "\n<RD:\xD6>"}));

// Codes that markwell did not know come back as they were; other
// processing instructions are copied, entities and tags in them included.
INSTANTIATE_TEST_SUITE_P(ProcessingInstructions, Converts, testing::Values(
    Case{"a kept code", "a<?FLATFILE KT>b<?FLATFILE /XX>c", "a<KT>b</XX>c"},
    Case{"greater-than and ampersand in a kept code",
         "<?FLATFILE SD:\"a&gt;b\",c&amp;d&lt;\xe9\n&amp;gt;>", "<SD:\"a>b\",c&d&lt;\xe9\n&gt;>"},
    Case{"a kept link end", "<?FLATFILE PX:\"G\",\"p\">t<?FLATFILE EL>.", "<PX:\"G\",\"p\">t<EL>."},
    Case{"another instruction", "<?other &amp; <BD STATE=\"ON\">>x&amp;", "<?other &amp; <BD STATE=\"ON\">>x&"},
    Case{"the instruction target alone", "<?FLATFILE>x", "<?FLATFILE>x"}));

std::string nested_fields(int count) {
    std::string sgml;
    for (int i = 0; i < count; ++i) sgml += "<FD FDNAME=\"F" + std::to_string(i) + "\">";
    sgml += "v";
    for (int i = 0; i < count; ++i) sgml += "</FD>";
    return sgml;
}

TEST(FieldNames, ThirtyTwoNestedFieldsCloseInOrder) {
    auto result = convert(nested_fields(32));
    ASSERT_EQ(result.fatal_status, 0);
    const std::string tail = result.flat_file.substr(result.flat_file.find('v'));
    EXPECT_TRUE(tail.starts_with("v</FD:\"F31\"></FD:\"F30\">")) << tail;
    EXPECT_TRUE(tail.ends_with("</FD:\"F1\"></FD:\"F0\">")) << tail;
}

TEST(FieldNames, AThirtyThirdOpenFieldStopsTheRunKeepingTheOutput) {
    auto result = convert("line one\n" + nested_fields(33));
    EXPECT_EQ(result.fatal_status, 1);
    EXPECT_EQ(result.console, "\nFatal Error - more than 32 fields open at once on line 2\n");
    // Everything up to the 33rd field's start code is written.
    EXPECT_EQ(result.flat_file.rfind("<FD:F31><FD:"), result.flat_file.size() - 12);
}

TEST(FieldNames, ALongNameIsKeptWhole) {
    // The value's token holds its opening quote as well.
    for (std::size_t length : {124u, 5000u, 9998u}) {
        const std::string name(length, 'n');
        auto result = convert("<FD FDNAME=\"" + name + "\">v</FD>");
        EXPECT_EQ(result.flat_file, "<FD:" + name + ">v</FD:\"" + name + "\">") << length;
    }
}

TEST(TokenLimit, ATokenOfTenThousandBytesIsTheLongestAccepted) {
    // "<LT REF=\"" + reference + "\">" is one token of 11 + n bytes.
    auto fits = convert("a<LT REF=\"" + std::string(9989, 'r') + "\">b");
    EXPECT_EQ(fits.fatal_status, 0);
    EXPECT_EQ(fits.flat_file, "a<LT>b");

    auto overflows = convert("a<LT REF=\"" + std::string(9990, 'r') + "\">b");
    EXPECT_EQ(overflows.fatal_status, 1);
    EXPECT_EQ(overflows.errors, "yylex: Token buffer overflow\n");
    EXPECT_EQ(overflows.flat_file, "a");
}

TEST(TokenLimit, AnOverlongValueOrDoctypeLineOverflows) {
    for (const std::string& sgml : {"<AP APVALUE=\"" + std::string(10000, 'v') + "\">",
                                    "<!DOCTYPE " + std::string(10000, 'd') + "\n"}) {
        auto result = convert(sgml);
        EXPECT_EQ(result.fatal_status, 1);
        EXPECT_EQ(result.errors, "yylex: Token buffer overflow\n");
    }
    EXPECT_EQ(convert("<AP APVALUE=\"" + std::string(9998, 'v') + "\">").fatal_status, 0);
    EXPECT_EQ(convert("<AP APVALUE=\"" + std::string(9999, 'v') + "\">").fatal_status, 1);
}

TEST(Progress, CountsTheLinesThatNewlineTokensEnd) {
    // The newline taken by the paragraph tag is counted but not shown; the
    // next refresh shows the right number.
    auto result = convert("<PARA>\na\nb\n<!--\n-->", false);
    EXPECT_EQ(result.console, "\b3\b4\b5");
    EXPECT_EQ(convert("a\nb\n", true).console, "");
}

TEST(Runs, ShareNothing) {
    // The first run leaves a pop-up, a tab group, a field and a comment open.
    const std::string unfinished = "<PW PWID=\"P\" PWSTYLE=\"s\"><TSGROUP><TS TSLOC=\"1\">"
                                   "<FD FDNAME=\"F\"><!-- open";
    const std::string probe = "<LT REF=\"x\">a</LT><PARA><TS TSLOC=\"2\">";
    auto first = convert(unfinished);
    // Inside the group no attribute list writes its ">".
    EXPECT_EQ(first.flat_file, "<PW:s><TS:1<FD:F<CM> open");
    EXPECT_EQ(convert(probe).flat_file, "<LT>a\n<HR>,2>");
    EXPECT_EQ(convert(probe).flat_file, "<LT>a\n<HR>,2>");
}

}  // namespace
