// The record codes, custom headings, level codes, version and infobase
// information of later exports, through the real command lines: what
// markwell writes for each form, that the documents validate before and
// after trimwell, what flatwell writes back, and that this converts to the
// same document again without a diagnostic that the first had not.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/markwell/conversion.h"
#include "tests/sgml/sgml_tools.h"
#include "tests/sgml/vocabulary.h"
#include "tests/support/cli.h"
#include "tests/support/round_trip.h"

namespace {

using markwell_test::in_record;
using testing_support::new_diagnostics;
using testing_support::Pass;
using testing_support::Programs;
using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::without_newlines;

const Programs programs = {MARKWELL_PATH, TRIMWELL_PATH, FLATWELL_PATH};
const std::string fixtures = FIXTURE_DIR;

struct Case {
    const char* name;
    std::string flat_file;
    std::string sgml;         // markwell's document after the prologue
    std::string diagnostics;  // markwell's error file
    std::string back;         // what flatwell writes from the trimmed document
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string bad_id(int line, const std::string& id) {
    return "Line " + std::to_string(line) + " - record ID \"" + id +
           "\" in record code RD is not a hex number from 1 to FFFFFFFF. Kept as it stands.\n";
}

// A level record alone: its LEVEL element, its title, and the end.
std::string level(const std::string& start_tag, const std::string& title) {
    return "\n" + start_tag + "<TITLE>" + title + "</TITLE></LEVEL>\n</FLATFILE>";
}

const Case cases[] = {
    // Record IDs, with and without a level name, which may be quoted.
    {"id", "<RD,ID:1A>text", "\n<RD RECID=\"1A\"><PARA>text</PARA></RD></FLATFILE>", "", "\n<RD,ID:1A>text"},
    {"id_and_level", "<RD,ID:1A:Book>Title", level("<LEVEL NAME=\"Book\" RECID=\"1A\">", "Title"), "",
     "\n<RD,ID:1A:Book>Title"},
    {"id_and_quoted_level", "<RD,ID:2F:\"Chapter\">Title", level("<LEVEL NAME=\"Chapter\" RECID=\"2F\">", "Title"),
     "", "\n<RD,ID:2F:Chapter>Title"},
    {"quoted_id", "<RD,ID:\"1A\">t", "\n<RD RECID=\"1A\"><PARA>t</PARA></RD></FLATFILE>", "", "\n<RD,ID:1A>t"},
    {"leading_zeros", "<RD,ID:00000001A>t", "\n<RD RECID=\"00000001A\"><PARA>t</PARA></RD></FLATFILE>", "",
     "\n<RD,ID:00000001A>t"},
    // The custom-heading flag after an ID, a level name, both, or neither.
    {"id_level_and_heading", "<RD,ID:2F:\"Two Words\",CH>Sec <BH>Moorings<EH> more",
     level("<LEVEL NAME=\"Two Words\" RECID=\"2F\" HEADING=\"CH\">", "Sec <BH>Moorings</BH> more"), "",
     "\n<RD,ID:2F:\"Two Words\",CH>Sec <BH>Moorings<EH> more"},
    {"level_and_heading", "<RD:Book,CH>t", level("<LEVEL NAME=\"Book\" HEADING=\"CH\">", "t"), "",
     "\n<RD:Book,CH>t"},
    {"heading_alone", "<RD,CH>t", "\n<RD HEADING=\"CH\"><PARA>t</PARA></RD></FLATFILE>", "", "\n<RD,CH>t"},
    {"id_and_heading", "<RD,ID:2B,CH>t", "\n<RD RECID=\"2B\" HEADING=\"CH\"><PARA>t</PARA></RD></FLATFILE>", "",
     "\n<RD,ID:2B,CH>t"},
    // The older form with the ID first comes back in the form of today.
    {"older_form", "<RD:ID,45BD:Chapter,CH>t", level("<LEVEL NAME=\"Chapter\" RECID=\"45BD\" HEADING=\"CH\">", "t"),
     "", "\n<RD,ID:45BD:Chapter,CH>t"},
    {"older_form_without_level", "<RD:ID,45BD>t", "\n<RD RECID=\"45BD\"><PARA>t</PARA></RD></FLATFILE>", "",
     "\n<RD,ID:45BD>t"},
    // The newline before a record code is the code's, as for <RD:Book>.
    {"newlines_before", "a\n<RD,ID:1A:Book>t\n<RD,ID:1B>u",
     "a\n<LEVEL NAME=\"Book\" RECID=\"1A\"><TITLE>t</TITLE>\n<RD RECID=\"1B\"><PARA>u</PARA></RD></LEVEL>\n"
     "</FLATFILE>",
     "", "a\n<RD,ID:1A:Book>t\n<RD,ID:1B>u"},
    // The level name sets the levels: the one skipped opens on the way.
    {"levels_nest_by_name", "<RD,ID:1:Book>a<RD,ID:2:Section>b",
     "\n<LEVEL NAME=\"Book\" RECID=\"1\"><TITLE>a</TITLE>\n<LEVEL NAME=\"Chapter\">\n"
     "<LEVEL NAME=\"Section\" RECID=\"2\"><TITLE>b</TITLE></LEVEL>\n</LEVEL>\n</LEVEL>\n</FLATFILE>",
     "", "\n<RD,ID:1:Book>a\n<RD,ID:2:Section>b"},
    // Group codes right after the record code.
    {"groups_after", "<RD,ID:1A:Book,CH><GR:G><GR:H>t",
     level("<LEVEL NAME=\"Book\" RECID=\"1A\" HEADING=\"CH\"><GR GRNAME=\"G\"><GR GRNAME=\"H\">", "t"), "",
     "\n<RD,ID:1A:Book,CH><GR:G><GR:H>t"},
    {"group_after_an_id", "<RD,ID:1A><GR:G>t", "\n<RD RECID=\"1A\"><GR GRNAME=\"G\"><PARA>t</PARA></RD></FLATFILE>",
     "", "\n<RD,ID:1A><GR:G>t"},
    {"group_after_the_heading_flag", "<RD,CH><GR:G>t",
     "\n<RD HEADING=\"CH\"><GR GRNAME=\"G\"><PARA>t</PARA></RD></FLATFILE>", "", "\n<RD,CH><GR:G>t"},
    // IDs that are no record ID are reported once and kept, with the level.
    {"id_not_hex", "<RD,ID:12G:Book>t", level("<LEVEL NAME=\"Book\" RECID=\"12G\">", "t"), bad_id(1, "12G"),
     "\n<RD,ID:12G:Book>t"},
    {"id_zero", "<RD,ID:0>t", "\n<RD RECID=\"0\"><PARA>t</PARA></RD></FLATFILE>", bad_id(1, "0"), "\n<RD,ID:0>t"},
    {"id_too_large", "<RD,ID:100000000>t", "\n<RD RECID=\"100000000\"><PARA>t</PARA></RD></FLATFILE>",
     bad_id(1, "100000000"), "\n<RD,ID:100000000>t"},
    {"id_empty", "<RD,ID:>t", "\n<RD><PARA>t</PARA></RD></FLATFILE>", bad_id(1, ""), "\n<RD>t"},
    // The codes that follow the ones before them: a record closes what a
    // header left open; the information comes before the first record.
    {"first_record_after_the_information_header_and_footer",
     "<VI:Folio,FFF,4.7.1.4>\n<TT:\"Harbour By-laws\"><RE:\"3/1/2001 9:00:00 AM\"><AU>Harbour office</AU>"
     "<AS>Consolidated<CR>text.</AS><SU>Mooring</SU><RM>Draft.</RM>\n<HE>h</HE><FO>f</FO>\n<RD,ID:1:Book>t",
     "<VI VIPRODUCT=\"Folio\" VIFILE=\"FFF\" VIVERSION=\"4.7.1.4\">\n<TT TTTEXT=\"Harbour By-laws\">"
     "<RE RETEXT=\"3/1/2001 9:00:00 AM\"><AU>Harbour office</AU><AS>Consolidated\ntext.</AS><SU>Mooring</SU>"
     "<RM>Draft.</RM>\n<HE>h</HE><FO>f</FO>" +
         level("<LEVEL NAME=\"Book\" RECID=\"1\">", "t"),
     "",
     "<VI:Folio,FFF,4.7.1.4>\n<TT:\"Harbour By-laws\"><RE:\"3/1/2001 9:00:00 AM\"><AU>Harbour office</AU>"
     "<AS>Consolidated\ntext.</AS><SU>Mooring</SU><RM>Draft.</RM>\n<HE>h</HE><FO>f</FO>\n<RD,ID:1:Book>t"},
    // The end code of the information before a record is its own.
    {"information_ended_before_a_record", "<RM>Draft</RM>\n<RD>t",
     "<RM>Draft</RM>\n<RD><PARA>t</PARA></RD></FLATFILE>", "", "<RM>Draft</RM>\n<RD>t"},
    {"record_after_an_open_header", "<HE>h\n<RD,ID:1A:Book>t",
     "<HE>h</HE>" + level("<LEVEL NAME=\"Book\" RECID=\"1A\">", "t"), "", "\n<HE>h</HE>\n<RD,ID:1A:Book>t"},
    {"record_after_an_open_footer", "<FO>f<RD,CH>t",
     "<FO>f</FO>\n<RD HEADING=\"CH\"><PARA>t</PARA></RD></FLATFILE>", "", "<FO>f</FO>\n<RD,CH>t"},
    // The level given inside a record stays where it stands.
    {"level_inside_a_record", "<RD>Chapter 3<LV:Chapter>", in_record("Chapter 3<LV LVNAME=\"Chapter\">"), "",
     "\n<RD>Chapter 3<LV:Chapter>"},
    {"level_inside_then_custom_heading", "<RD,CH><LV:\"Section\"><BH>Pumps<EH> and more",
     "\n<RD HEADING=\"CH\"><PARA><LV LVNAME=\"Section\"><BH>Pumps</BH> and more</PARA></RD></FLATFILE>", "",
     "\n<RD,CH><LV:Section><BH>Pumps<EH> and more"},
    // The custom heading is an element like any: what overlaps it is
    // closed and opened again, and it goes on after a hard return.
    {"heading_overlapping_a_format", "<RD,CH><BH><BD+>Moor<EH>ings<BD>",
     "\n<RD HEADING=\"CH\"><PARA><BH><BD STATE=\"ON\">Moor</BD></BH><BD STATE=\"ON\">ings</BD></PARA></RD>"
     "</FLATFILE>",
     "", "\n<RD,CH><BH><BD+>Moor<BD><EH><BD+>ings"},
    {"heading_across_a_hard_return", "<RD,CH>a<HR>b<BH>c<HR>d<EH>e",
     "\n<RD HEADING=\"CH\"><PARA>a</PARA>\n<PARA>b<BH>c</BH></PARA>\n<PARA><BH>d</BH>e</PARA></RD></FLATFILE>", "",
     "\n<RD,CH>a\n<HR>b<BH>c<EH>\n<HR><BH>d<EH>e"},
    {"heading_end_with_no_heading", "<RD>a<EH>b", in_record("ab"),
     "Line 1 - tried to end element BH when no such element open. Tag ignored.\n", "\n<RD>ab"},
    // Empty containers go with trimwell as any do.
    {"empty_heading_and_author", "<RD><BH><EH>x<AU></AU>", in_record("<BH></BH>x<AU></AU>"), "", "\n<RD>x"},
    // ",CH" is a flag of the record code only.
    {"heading_flag_in_another_code", "<RD><JL:Jump,CH>x<EL>", in_record("<JL JLSTYLE=\"Jump\" JLDESTIN=\"CH\">x</JL>"),
     "", "\n<RD><JL:Jump,CH>x"},
    // What does not make a record code is reported, as in any code.
    {"other_sub_code_after_an_id", "<RD,ID:1A,X>t", "\n<RD RECID=\"1A\"><PARA>t</PARA></RD></FLATFILE>",
     "Line 1 - unexpected character \",\" in starttag. Ignored.\n"
     "Line 1 - unexpected character \"X\" in starttag. Ignored.\n",
     "\n<RD,ID:1A>t"},
    {"missing_close_after_an_id", "<RD,ID:1A<BD+>b", "\n<RD RECID=\"1A\"><PARA><BD STATE=\"ON\">b</BD></PARA></RD></FLATFILE>",
     "Line 1 - missing \">\" from tag RD\n", "\n<RD,ID:1A><BD+>b"},
    {"cut_off_after_a_level_name", "<RD,ID:1A:Chapter", level("<LEVEL NAME=\"Chapter\" RECID=\"1A\">", ""),
     "Line 1 - missing \">\" from tag LEVEL\n", "\n<RD,ID:1A:Chapter>"},
};

class LaterExportCodes : public testing::TestWithParam<Case> {};

TEST_P(LaterExportCodes, ConvertValidateAndComeBack) {
    const Case& c = GetParam();
    ScratchDir dir;
    const Pass first = testing_support::convert_and_back(programs, c.flat_file, markwell_test::book_levels, dir);
    ASSERT_EQ(first.failures, "");
    EXPECT_EQ(first.sgml, markwell_test::prologue + c.sgml);
    EXPECT_EQ(first.diagnostics, c.diagnostics);
    EXPECT_EQ(first.flat_file, c.back);

    const Pass second = testing_support::convert_and_back(programs, first.flat_file, markwell_test::book_levels);
    ASSERT_EQ(second.failures, "");
    EXPECT_EQ(without_newlines(second.trimmed), without_newlines(first.trimmed));
    EXPECT_EQ(new_diagnostics(first.diagnostics, second.diagnostics), std::vector<std::string>{});

    const sgml_testing::Tool onsgmls = sgml_testing::find_tool("onsgmls", "opensp");
    if (!onsgmls) GTEST_SKIP() << onsgmls.reason;
    for (const char* name : {"out.sgm", "trimmed.sgm"}) {
        const sgml_testing::Validation result = sgml_testing::validate(onsgmls, CATALOG_PATH, dir.file(name));
        EXPECT_TRUE(result.valid()) << name << ":\n" << sgml_testing::explain(result, dir.file(name));
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, LaterExportCodes, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
