// The record codes, custom headings, level codes, version and infobase
// information of later exports, through the real command lines: what
// markwell writes for each form, that the documents validate before and
// after trimwell, what flatwell writes back, and that this converts to the
// same document again without a diagnostic that the first had not.
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/markwell/conversion.h"
#include "tests/sgml/code_form_trip.h"
#include "tests/sgml/sgml_tools.h"
#include "tests/sgml/vocabulary.h"
#include "tests/support/cli.h"
#include "tests/support/round_trip.h"

namespace {

using markwell_test::in_record;
using testing_support::new_diagnostics;
using testing_support::read_file;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::without_newlines;

const std::string fixtures = FIXTURE_DIR;

using Case = sgml_testing::CodeFormCase;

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
    {"id_with_a_colon_in_quotes", "<RD,ID:\"1:A\">t", "\n<RD RECID=\"1:A\"><PARA>t</PARA></RD></FLATFILE>",
     bad_id(1, "1:A"), "\n<RD,ID:\"1:A\">t"},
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
     "<RM>Draft</RM>\n<RD><PARA>t</PARA></RD></FLATFILE>", "", "<RM>Draft\n<RD>t"},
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
     "", "\n<RD,CH><BH><BD+>Moor<EH>ings"},
    {"heading_across_a_hard_return", "<RD,CH>a<HR>b<BH>c<HR>d<EH>e",
     "\n<RD HEADING=\"CH\"><PARA>a</PARA>\n<PARA>b<BH>c</BH></PARA>\n<PARA><BH>d</BH>e</PARA></RD></FLATFILE>", "",
     "\n<RD,CH>a\n<HR>b<BH>c\n<HR>d<EH>e"},
    // The next record ends it: no end code is needed.
    {"heading_to_the_record_end", "<RD,ID:1A:Book,CH><BH>all of it\n<RD>x",
     "\n<LEVEL NAME=\"Book\" RECID=\"1A\" HEADING=\"CH\"><TITLE><BH>all of it</BH></TITLE>\n"
     "<RD><PARA>x</PARA></RD></LEVEL>\n</FLATFILE>",
     "", "\n<RD,ID:1A:Book,CH><BH>all of it\n<RD>x"},
    {"heading_end_with_no_heading", "<RD>a<EH>b", in_record("ab"),
     "Line 1 - tried to end element BH when no such element open. Tag ignored.\n", "\n<RD>ab"},
    // Empty containers go with trimwell as any do; the version and title,
    // empty elements, stay.
    {"empty_heading_and_author", "<RD><BH><EH>x<AU></AU>", in_record("<BH></BH>x<AU></AU>"), "", "\n<RD>x"},
    {"version_and_title_stay_with_trimwell", "<VI:Folio,FFF,4.7.1.4><TT:T><AU></AU>\n<RD>x",
     "<VI VIPRODUCT=\"Folio\" VIFILE=\"FFF\" VIVERSION=\"4.7.1.4\"><TT TTTEXT=\"T\"><AU></AU>\n<RD><PARA>x</PARA></RD>"
     "</FLATFILE>",
     "", "<VI:Folio,FFF,4.7.1.4><TT:\"T\">\n<RD>x"},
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

TEST_P(LaterExportCodes, ConvertValidateAndComeBack) { sgml_testing::expect_form_converts_and_comes_back(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Forms, LaterExportCodes, testing::ValuesIn(cases), sgml_testing::name_of);

// The record codes of a flat file, each as its ID, level name without
// quotes and custom-heading flag.
std::vector<std::string> record_codes(const std::string& flat_file) {
    static const std::regex code(R"re(<RD(,ID:([^:,>]*))?(:"?([^",>]*)"?)?(,CH)?>)re");
    std::vector<std::string> codes;
    for (auto it = std::sregex_iterator(flat_file.begin(), flat_file.end(), code); it != std::sregex_iterator(); ++it)
        codes.push_back((*it)[2].str() + "|" + (*it)[4].str() + "|" + (*it)[5].str());
    return codes;
}

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A small export as the exporter of today writes it, with its definition
// file beside it: version, banners, information, header and footer, and
// records of every form, in Windows-1252 with CR LF line ends.
class HarbourExport : public testing::Test {
protected:
    void SetUp() override {
        onsgmls_ = sgml_testing::find_tool("onsgmls", "opensp");
        if (!onsgmls_) GTEST_SKIP() << onsgmls_.reason;
    }

    void run(const std::string& program, const std::vector<std::string>& args) {
        std::vector<std::string> all = {"-s"};
        all.insert(all.end(), args.begin(), args.end());
        const RunResult result = testing_support::run_program(program, all, dir_.path());
        ASSERT_EQ(result.exit_status, 0) << program << ": " << result.out << result.err;
    }

    // markwell on `flat_file` with the fixture's definition file, where the
    // files it includes are found; then trimwell.
    void convert(const std::string& flat_file, const std::string& stem) {
        ASSERT_NO_FATAL_FAILURE(run(MARKWELL_PATH, {export_dir + "/harbour.def", flat_file, stem + ".sgm", stem + ".err"}));
        ASSERT_NO_FATAL_FAILURE(run(TRIMWELL_PATH, {stem + ".sgm", stem + ".trimmed.sgm", stem + ".removed"}));
    }

    void expect_valid(const std::string& name) {
        const sgml_testing::Validation result = sgml_testing::validate(onsgmls_, CATALOG_PATH, dir_.file(name));
        EXPECT_TRUE(result.valid()) << name << ":\n" << sgml_testing::explain(result, dir_.file(name));
    }

    const std::string export_dir = fixtures + "/export4";
    sgml_testing::Tool onsgmls_;
    ScratchDir dir_;
};

TEST_F(HarbourExport, ConvertsValidatesAndComesBack) {
    const std::string original = read_file(export_dir + "/harbour.fff");
    ASSERT_NE(original.find("\r\n<RD,ID:"), std::string::npos) << "the fixture is an export with CR LF line ends";
    ASSERT_NO_FATAL_FAILURE(convert(export_dir + "/harbour.fff", "first"));
    EXPECT_EQ(dir_.read("first.err"), "");
    expect_valid("first.sgm");
    expect_valid("first.trimmed.sgm");

    // A LEVEL for every record code that names a level, with its ID; the
    // record IDs of the others on their RD.
    const std::string sgml = dir_.read("first.sgm");
    std::size_t with_level = 0;
    for (const std::string& code : record_codes(original))
        if (code.find('|') + 1 != code.rfind('|')) ++with_level;  // the level name between the bars
    EXPECT_EQ(count_of(sgml, "<LEVEL NAME="), with_level);
    EXPECT_EQ(count_of(sgml, " RECID=\""), record_codes(original).size());

    // Every record code and ID, every custom heading and every code of the
    // information is back in the flat file.
    ASSERT_NO_FATAL_FAILURE(run(FLATWELL_PATH, {"first.trimmed.sgm", "back.fff"}));
    const std::string back = dir_.read("back.fff");
    EXPECT_EQ(record_codes(back), record_codes(original)) << back;
    for (const char* code : {"<VI:Folio,FFF,4.7.1.4>", "<TT:\"Harbour By-laws\">", "<RE:\"3/1/2001 9:00:00 AM\">",
                             "<AU>", "</AU>", "<AS>", "</AS>", "<SU>", "</SU>", "<RM>", "</RM>", "<LV:Section>"})
        EXPECT_NE(back.find(code), std::string::npos) << code << " is not back:\n" << back;
    EXPECT_EQ(count_of(back, "<BH>"), count_of(original, "<BH>"));
    // The heading that runs to its record's end needs no end code.
    EXPECT_EQ(count_of(back, "<EH>"), count_of(original, "<EH>") - 1) << back;
    // Every table code comes back in the exporter's shape: the table and
    // each row at the start of a line, an end code after every cell but
    // each row's last, the table's end closing its last cell.
    for (const char* code : {"\n<TA:", "\n<RO>", "\n<RO,HE>", "<CE>", "<CE:", "</CE>", "</TA>"})
        EXPECT_EQ(count_of(back, code), count_of(original, code)) << code << " in:\n" << back;

    ASSERT_NO_FATAL_FAILURE(convert(dir_.file("back.fff"), "second"));
    EXPECT_EQ(without_newlines(dir_.read("second.trimmed.sgm")), without_newlines(dir_.read("first.trimmed.sgm")));
    EXPECT_EQ(new_diagnostics(dir_.read("first.err"), dir_.read("second.err")), std::vector<std::string>{});

    // The document uses every element and attribute that later exports add.
    const std::set<std::string> used =
        sgml_testing::vocabulary_used(sgml_testing::validate(onsgmls_, CATALOG_PATH, dir_.file("first.sgm")).esis);
    std::string missing;
    for (const std::string& name : sgml_testing::later_export_names())
        if (used.count(name) == 0) missing += " [" + name + "]";
    EXPECT_EQ(missing, "");
}

// In XML the record ID is an attribute a reader can select on, and the
// information and custom headings are elements with their text.
TEST_F(HarbourExport, ToXmlCarriesTheCodes) {
    const sgml_testing::Tool xmllint = sgml_testing::find_tool("xmllint", "libxml2-utils");
    if (!xmllint) GTEST_SKIP() << xmllint.reason;
    if (!sgml_testing::find_tool("osx", "opensp")) GTEST_SKIP() << "no osx";
    ASSERT_NO_FATAL_FAILURE(convert(export_dir + "/harbour.fff", "first"));
    const RunResult xml = testing_support::run_program(TO_XML_PATH, {"first.sgm", "first.xml"}, dir_.path());
    ASSERT_EQ(xml.exit_status, 0) << xml.err;
    const RunResult check = testing_support::run_program(xmllint.path, {"--noout", "first.xml"}, dir_.path());
    EXPECT_EQ(check.exit_status, 0) << check.err;

    const auto xpath = [&](const std::string& expression) {
        RunResult r = testing_support::run_program(xmllint.path, {"--xpath", expression, "first.xml"}, dir_.path());
        EXPECT_EQ(r.exit_status, 0) << expression << ": " << r.err;
        if (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
        return r.out;
    };
    EXPECT_EQ(xpath("string(//LEVEL[@RECID='7']/@NAME)"), "Chapter");
    EXPECT_EQ(xpath("string(//LEVEL[@RECID='7']/TITLE/BH)"), "Berths and moorings");
    EXPECT_EQ(xpath("string(//LEVEL[@RECID='8']/@HEADING)"), "CH");
    EXPECT_EQ(xpath("string(//RD[@RECID='9']//LV/@LVNAME)"), "Section");
    EXPECT_EQ(xpath("count(//*[@RECID])"), "14");
    EXPECT_EQ(xpath("string(/FLATFILE/VI/@VIVERSION)"), "4.7.1.4");
    EXPECT_EQ(xpath("string(/FLATFILE/TT/@TTTEXT)"), "Harbour By-laws");
    EXPECT_EQ(xpath("string(/FLATFILE/RM)"), "Draft edition \u2014 not for citation.");
    EXPECT_EQ(xpath("string(/FLATFILE/SU)"), "Moorings\nFees\nSafety");
    // The table as a reader turns it into an HTML one: its rows, the header
    // row, the cells with their spans, alignment and header flag, and every
    // cell's paragraph with the style it starts with.
    EXPECT_EQ(xpath("string(//TA/@COLUMNS)"), "3");
    EXPECT_EQ(xpath("string(//TA/@WIDTHS)"), "1.5,30%,2");
    EXPECT_EQ(xpath("count(//TA/RO)"), "3");
    EXPECT_EQ(xpath("count(//TA/RO[@HEADROW='HE']/CE)"), "3");
    EXPECT_EQ(xpath("string(//RO[2]/CE[1]/@MERGEDOWN)"), "2");
    EXPECT_EQ(xpath("string(//RO[2]/CE[2]/@MERGERIGHT)"), "2");
    EXPECT_EQ(xpath("string(//RO[2]/CE[2]/@VALIGN)"), "BO");
    EXPECT_EQ(xpath("string(//RO[2]/CE[2]/@CEMORE)"), "SD:255,255,255");
    EXPECT_EQ(xpath("string(//RO[1]/CE[2]/@HEADCELL)"), "HC");
    EXPECT_EQ(xpath("count(//RO[2]/CE[2]/PARA)"), "2");
    EXPECT_EQ(xpath("count(//CE)"), "7");
    EXPECT_EQ(xpath("count(//CE/PARA[1]/PS[@PSNAME='Cell'])"), "7");
    EXPECT_EQ(xpath("string(//RO[3]/CE[1]//JL)"), "fees");
}

}  // namespace
