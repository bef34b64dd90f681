// The level table read from the definition file, and the nesting of the
// LEVEL elements that level records open.
#include <gtest/gtest.h>

#include "tests/markwell/conversion.h"

namespace {

using markwell_test::CaseName;
using markwell_test::ConversionCase;
using markwell_test::convert;
using markwell_test::prologue;

const std::string L = "<LEVEL NAME=\"";
const std::string end = "</LEVEL>\n";

const ConversionCase nesting_cases[] = {
    {"deeper_records_nest_and_a_shallower_one_closes_them",
     "<RD:Book>\n<RD:Chapter>\n<RD:Section>\n<RD:Chapter>",
     "\n" + L + "Book\"><TITLE></TITLE>\n" + L + "Chapter\"><TITLE></TITLE>\n" + L +
         "Section\"><TITLE></TITLE>\n" + end + end + L + "Chapter\"><TITLE></TITLE></LEVEL>\n" + end +
         "</FLATFILE>",
     ""},
    {"skipped_level_is_opened_on_the_way", "<RD:Book>a\n<RD:Section>b",
     "\n" + L + "Book\"><TITLE>a</TITLE>\n" + L + "Chapter\">\n" + L + "Section\"><TITLE>b</TITLE>" +
         end + end + end + "</FLATFILE>",
     ""},
    {"first_record_is_depth_one_whatever_its_level", "<RD:Chapter>a\n<RD:Section>b",
     "\n" + L + "Chapter\"><TITLE>a</TITLE>\n" + L + "Chapter\">\n" + L + "Section\"><TITLE>b</TITLE>" +
         end + end + end + "</FLATFILE>",
     ""},
    {"first_record_name_is_not_looked_up", "<RD:Volume>a",
     "\n" + L + "Volume\"><TITLE>a</TITLE>" + end + "</FLATFILE>", ""},
    {"two_records_of_one_level", "<RD:Book>a\n<RD:Book>b",
     "\n" + L + "Book\"><TITLE>a</TITLE>\n" + end + L + "Book\"><TITLE>b</TITLE>" + end + "</FLATFILE>", ""},
    {"hard_return_after_the_title_opens_a_paragraph", "<RD:Book>t<HR>p",
     "\n" + L + "Book\"><TITLE>t</TITLE>\n<PARA>p</PARA>" + end + "</FLATFILE>", ""},
    {"plain_record_leaves_the_levels_open", "<RD:Book>t\n<RD>p",
     "\n" + L + "Book\"><TITLE>t</TITLE>\n<RD><PARA>p</PARA></RD>" + end + "</FLATFILE>", ""},
    // An empty level name changes nothing; the level nesting waits for the
    // next level record, which is then the first.
    {"record_with_an_empty_level_name_is_dropped", "<RD:>a</HE><CS:x>b\n<RD:Book>c",
     "\n<PARA>a<CS CSSTYLE=\"x\">b</CS></PARA>\n" + L + "Book\"><TITLE>c</TITLE>" + end + "</FLATFILE>",
     "Line 1 - starttag LEVEL causes no change to current characteristics. Tag ignored.\n"
     "Line 1 - tried to end element HE when no such element open. Tag ignored.\n"},
    {"extra_level_names_are_ignored", "<RD:Book,x>a",
     "\n" + L + "Book\"><TITLE>a</TITLE>" + end + "</FLATFILE>",
     "Line 1 - too many attribute values in tag LEVEL. Extra values ignored.\n"},
    // A level name is an attribute value: an "&" before a letter would be
    // read as a reference.
    {"level_names_with_an_ampersand", "<RD:Top>a\n<RD:\"R&D\">b\n<RD:Top>c\n<RD:Person>d",
     "\n" + L + "Top\"><TITLE>a</TITLE>\n" + L + "R&amp;D\"><TITLE>b</TITLE>\n" + end + end + L +
         "Top\"><TITLE>c</TITLE>\n" + L + "R&amp;D\">\n" + L + "Person\"><TITLE>d</TITLE>" + end + end + end +
         "</FLATFILE>",
     "", "<LN:Top,\"R&D\",Person>\n"},
};

class LevelNesting : public testing::TestWithParam<ConversionCase> {};
TEST_P(LevelNesting, Converts) { markwell_test::expect_conversion(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Markwell, LevelNesting, testing::ValuesIn(nesting_cases), CaseName{});

// Each definition file is checked through the records that follow: a
// level that the table holds at number 2 nests directly in level 1.
struct ListCase {
    const char* name;
    std::string definition;
    std::string second_level;  // expected at number 2
};

const ListCase list_cases[] = {
    {"quoted_names", "<LN:\"Book\",\"Chapter\">\n", "Chapter"},
    {"quotes_are_removed_wherever_they_stand", "<LN:Book,Ch\"apt\"er>\n", "Chapter"},
    {"empty_fields_give_no_name", "<LN:,Book,,Chapter>\n", "Chapter"},
    {"text_after_the_closing_bracket_gives_names", "<LN:Book>Chapter\n", "Chapter"},
    {"leading_blank_is_part_of_the_name", "<LN:Book, Chapter>\n", " Chapter"},
    {"first_level_list_of_the_file_is_used", "title\n<LN:Book,Chapter>\n<LN:Other,Second>\n", "Chapter"},
    {"carriage_return_line_feed", "x\r\n<LN:Book,Chapter>\r\n", "Chapter"},
    {"list_after_a_long_line", std::string(1500, 'x') + "\n<LN:Book,Chapter>\n", "Chapter"},
};

class LevelList : public testing::TestWithParam<ListCase> {};
TEST_P(LevelList, NumbersTheNames) {
    const ListCase& c = GetParam();
    auto r = convert("<RD:Book>a\n<RD:" + c.second_level + ">b", c.definition);
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(r.body(), "\n" + L + "Book\"><TITLE>a</TITLE>\n" + L + c.second_level +
                            "\"><TITLE>b</TITLE>" + end + end + "</FLATFILE>");
}
INSTANTIATE_TEST_SUITE_P(Markwell, LevelList, testing::ValuesIn(list_cases), CaseName{});

TEST(LevelList, NamesBeyondThe999thCharacterOfTheLineAreNotSeen) {
    // The first piece ends just after the comma.
    const std::string definition = "<LN:" + std::string(994, 'A') + ",Late>\n";
    auto r = convert("<RD:X>a\n<RD:" + std::string(994, 'A') + ">b", definition);
    EXPECT_EQ(r.status, 0);
    r = convert("<RD:X>a\n<RD:Late>b", definition);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "\nFatal Error - no level definition found for level \"Late\"\n");
}

TEST(LevelList, HoldsAtMost257Names) {
    // 258 two-letter names, aa to jx, fit in one piece.
    std::string definition = "<LN:";
    for (int i = 0; i < 258; ++i) {
        definition += static_cast<char>('a' + i / 26);
        definition += static_cast<char>('a' + i % 26);
        definition += ",";
    }
    definition += "\n";
    auto r = convert("<RD:aa>\n<RD:jw>", definition);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("<LEVEL NAME=\"jv\">\n<LEVEL NAME=\"jw\"><TITLE>"), std::string::npos);
    r = convert("<RD:aa>\n<RD:jx>", definition);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "\nFatal Error - no level definition found for level \"jx\"\n");
}

TEST(LevelNesting, UnknownLevelOfALaterRecordStopsTheRunAndKeepsTheOutput) {
    // Level names are compared case for case.
    auto r = convert("<RD:Book>a\n<RD:chapter>b");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "\nFatal Error - no level definition found for level \"chapter\"\n");
    EXPECT_EQ(r.output, prologue + "\n" + L + "Book\"><TITLE>a</TITLE>\n");
    EXPECT_EQ(r.errors, "");
}

TEST(LevelNesting, DefinitionWithoutALevelListStopsTheRun) {
    auto r = convert("a", "<LX:Book>\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "\nNo level definitions found in .def file\n");
}

}  // namespace
