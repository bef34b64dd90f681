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

// A 4.x definition file: its records read whole, quotes and comments
// included. Each file is checked through records of three levels, the
// third opening the second on the way.
const std::string four = "<VI:Folio,DEF,4.7.1.4>\n";
const std::string part_chapter_section =
    "\n" + L + "Part\"><TITLE>a</TITLE>\n" + L + "Chapter\">\n" + L + "Section\"><TITLE>b</TITLE>" + end + end +
    end + "</FLATFILE>";

const ConversionCase style_cases[] = {
    {"level_styles_in_file_order", "<RD:Part>a\n<RD:Section>b", part_chapter_section, "",
     "<LE:Part; JU:CN>\n<LE:Chapter; BD+>\n<LE:Section; PT:11>\n"},
    {"normal_level_is_left_out_wherever_it_stands", "<RD:Part>a\n<RD:Section>b", part_chapter_section, "",
     four + "<LE:Part>\n<LE:\"Normal Level\"; PT:10>\n<LE:Chapter>\n<LE:\"Normal Text\">\n<LE:Section>\n"},
    {"a_second_style_of_a_level_does_not_move_it", "<RD:Part>a\n<RD:Section>b", part_chapter_section, "",
     "<LE:Part>\n<LE:Chapter>\n<LE:Part; BD+>\n<LE:Section>\n"},
    {"commas_line_ends_and_blanks_between_sub_codes", "<RD:Part>a\n<RD:Section>b", part_chapter_section, "",
     "<LE:Part,JU:CN,BD+>\r\n<LE:\r\n  Chapter ;\r\n  JU:FL>\r\n<LE:\tSection\t>\r\n"},
    {"level_styles_in_comments_quotes_or_text_are_not_levels", "<RD:Part>a\n<RD:Section>b",
     part_chapter_section, "",
     four + "<CM>== <LE:Bogus> \"levels <LE:Odd>\n</CM>\n<LE:Part>\n<ST:\"a>b <LE:Q>; b\",CS; BD+>\n"
            "<QT:\"Find \"\"<LE:R>\"\"\",\"q.qry\">\n<<LE:Text>\n<LE:Chapter>\n<PA:\"x>y\"; IN:LF:0.5>\n"
            "<DQ:\"[Field Year: >1993 <1999]\">\n<UX:\"t\",<a <LE:U>>>\n<LE:Section>\n"},
    // The name is kept as a record code's parameter reads: without quotes,
    // a doubled quote inside them as one.
    {"quoted_names_with_doubled_quotes_and_separators", "<RD:\"Part, One\">a\n<RD:\"The \"\"Last\"\" One\">b",
     "\n" + L + "Part, One\"><TITLE>a</TITLE>\n" + L + "Middle; Two>\">\n" + L +
         "The &#34;Last&#34; One\"><TITLE>b</TITLE>" + end + end + end + "</FLATFILE>",
     "", four + "<LE:\"Part, One\"; JU:CN>\n<LE:\"Middle; Two>\">\n<LE:\"The \"\"Last\"\" One\"; BD+>\n"},
    // The level list rules wherever it stands, and the first one only.
    {"level_list_rules_over_the_styles", "<RD:Part>a\n<RD:Section>b", part_chapter_section, "",
     four + "<LE:Section>\n<LE:Part>\n<LN:Part,Chapter,Section>\n<LE:Chapter>\n<LN:Section,Part>\n"},
    // A 4.x file's level list is a record: not in a comment, its quoted
    // names whole, nothing after its ">".
    {"level_list_of_a_4x_file_is_read_as_a_record", "<RD:Part>a\n<RD:Section>b",
     "\n" + L + "Part\"><TITLE>a</TITLE>\n" + L + "Chap, ter\">\n" + L + "Section\"><TITLE>b</TITLE>" + end +
         end + end + "</FLATFILE>",
     "", four + "<CM>old: <LN:X,Y,Z></CM>\n<LN:Part,\"Chap, ter\",\r\n Section><LE:Part>\n"},
    // A file without a version record is read as the first converters read
    // it: the first "<LN:" of its text, even in a comment.
    {"level_list_of_other_files_is_found_as_text", "<RD:Part>a\n<RD:Section>b", part_chapter_section, "",
     "<CM>levels: <LN:Part,Chapter,Section></CM>\n<LN:X,Y,Z>\n"},
    // There the list ends the code that holds it, unread.
    {"level_list_found_as_text_in_an_include", "<RD:Part>a\n<RD:Section>b", part_chapter_section, "",
     "<DI:\"x<LN:Part,Chapter,Section>\">\n"},
};

class LevelStyles : public testing::TestWithParam<ConversionCase> {};
TEST_P(LevelStyles, Converts) { markwell_test::expect_conversion(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Markwell, LevelStyles, testing::ValuesIn(style_cases), CaseName{});

// 255 levels of 127 characters, the most a 4.x infobase has: the last one
// is found and opens the 254 above it.
TEST(LevelStyles, HoldTheMostLevelsOfTheLongestNames) {
    auto level = [](int i) { return std::string(124, static_cast<char>('a' + i % 26)) + std::to_string(100 + i); };
    std::string list = four + "<LN:";
    std::string styles = four;
    for (int i = 0; i < 255; ++i) {
        list += (i > 0 ? "," : "") + level(i);
        styles += "<LE:" + level(i) + "; JU:CN>\n";
    }
    list += ">\n";
    for (const std::string& definition : {list, styles}) {
        auto r = convert("<RD:" + level(0) + ">a\n<RD:" + level(254) + ">b", definition);
        EXPECT_EQ(r.status, 0) << r.console;
        EXPECT_NE(r.output.find(L + level(253) + "\">\n" + L + level(254) + "\"><TITLE>b"), std::string::npos);
    }
    // Without the version record the list is a line cut at its 999th
    // character, as before.
    auto r = convert("<RD:" + level(0) + ">a\n<RD:" + level(254) + ">b", list.substr(four.size()));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "\nFatal Error - no level definition found for level \"" + level(254) + "\"\n");
}

TEST(LevelStyles, HoldAtMost257Names) {
    std::string definition;
    for (int i = 0; i < 258; ++i) definition += "<LE:L" + std::to_string(i) + ">\n";
    EXPECT_EQ(convert("<RD:L0>\n<RD:L256>", definition).status, 0);
    auto r = convert("<RD:L0>\n<RD:L257>", definition);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "\nFatal Error - no level definition found for level \"L257\"\n");
}

TEST(LevelStyles, OnlyTheNormalLevelGivesNoLevelButIsNoFailure) {
    auto r = convert("<RD>a\n<RD:Part>b", four + "<LE:\"Normal Level\"; PT:10>\n");
    EXPECT_EQ(r.status, 0) << r.console;
    r = convert("<RD:Part>b\n<RD:Chapter>c", four + "<LE:\"Normal Level\"; PT:10>\n");
    EXPECT_EQ(r.console, "\nFatal Error - no level definition found for level \"Chapter\"\n");
}

TEST(LevelNesting, UnknownLevelOfALaterRecordStopsTheRunAndKeepsTheOutput) {
    // Level names are compared case for case.
    auto r = convert("<RD:Book>a\n<RD:chapter>b");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.console, "\nFatal Error - no level definition found for level \"chapter\"\n");
    EXPECT_EQ(r.output, prologue + "\n" + L + "Book\"><TITLE>a</TITLE>\n");
    EXPECT_EQ(r.errors, "");
}

TEST(LevelNesting, DefinitionWithoutALevelListOrStyleStopsTheRun) {
    for (const std::string& definition :
         {std::string("<LX:Book>\n"), four + "<PA:Body; JU:FL>\n<CM><LE:Part></CM>\n<ST:\"<LE:Q>\",CS>\n<le:Part>\n<LEX:Part>\n"}) {
        auto r = convert("a", definition);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.console, "\nNo level definitions found in .def file\n");
    }
}

}  // namespace
