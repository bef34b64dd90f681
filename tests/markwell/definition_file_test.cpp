// Definition files that include others with <DI:"file">, through the
// command line: the levels they give together, and the includes refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/markwell/conversion.h"
#include "tests/support/cli.h"

namespace {

using markwell_test::CaseName;
using markwell_test::done;
using markwell_test::prologue;
using testing_support::run_program;
using testing_support::ScratchDir;

using Files = std::vector<std::pair<std::string, std::string>>;

const std::string L = "<LEVEL NAME=\"";
const std::string end = "</LEVEL>\n";
// Records of three levels, the third opening the second on the way.
const std::string records = "<RD:Part>a\n<RD:Section>b";
const std::string part_chapter_section = prologue + "\n" + L + "Part\"><TITLE>a</TITLE>\n" + L + "Chapter\">\n" +
                                         L + "Section\"><TITLE>b</TITLE>" + end + end + end + "</FLATFILE>";

// A chain of `length` files, x.def including d1.def including d2.def ...,
// the last of them with the level styles.
Files chain_of(int length) {
    Files files;
    for (int i = 0; i < length; ++i) {
        const std::string name = i == 0 ? "x.def" : "d" + std::to_string(i) + ".def";
        files.emplace_back(name, i + 1 < length ? "<DI:\"d" + std::to_string(i + 1) + ".def\">\n"
                                                : "<LE:Part>\n<LE:Chapter>\n<LE:Section>\n");
    }
    return files;
}

struct IncludeCase {
    const char* name;
    Files files;  // the definition file named on the command line is "x.def"
    int status;
    std::string console;  // with -s
    std::string output;
    std::string error_stream = "";
};

const std::string fatal = "\nFatal Error - ";

const IncludeCase include_cases[] = {
    // Each include is read where it stands, relative to the folder of the
    // file that names it.
    {"included_files_are_read_in_place",
     {{"x.def", "<VI:Folio,DEF,4.7.1.4>\n<LE:Part>\n<DI:\"defs/middle.def\">\n<LE:Section>\n"},
      {"defs/middle.def", "<DI:\"inner.def\"><CM><DI:\"none.def\"></CM>"},
      {"defs/inner.def", "<LE:Chapter; BD+>\r\n<LE:Part>\r\n"}},
     0, done, part_chapter_section},
    {"folders_written_with_backslashes", {{"x.def", "<LE:Part>\n<DI:\"defs\\more.def\">\n"},
                                          {"defs/more.def", "<LE:Chapter>\n<LE:Section>\n"}},
     0, done, part_chapter_section},
    // The first level list rules, in whichever file it stands.
    {"level_list_of_an_included_file_rules",
     {{"x.def", "<LE:Section>\n<LE:Part>\n<DI:\"levels.def\">\n<LN:Chapter,Part>\n"},
      {"levels.def", "<VI:Folio,DEF,4.7.1.4>\n<LN:Part,Chapter,Section>\n"}},
     0, done, part_chapter_section},
    {"an_included_file_is_a_4x_file",
     {{"x.def", "<DI:\"levels.def\">\n"}, {"levels.def", "<CM><LN:X,Y></CM><LN:Part,Chapter,Section>\n"}}, 0,
     done, part_chapter_section},
    {"includes_eight_deep", chain_of(9), 0, done, part_chapter_section},

    {"included_file_missing", {{"x.def", "<LE:Part>\n<DI:\"defs/none.def\">\n"}}, 1,
     "Can't open def file \"defs/none.def\" included by \"x.def\"!\n", "",
     "markwell: x.def: included def file \"defs/none.def\": No such file or directory\n"},
    {"included_folder", {{"x.def", "<LE:Part>\n<DI:\"defs\">\n"}, {"defs/more.def", ""}}, 1,
     "Can't open def file \"defs\" included by \"x.def\"!\n", "",
     "markwell: x.def: included def file \"defs\": not a plain file\n"},
    {"file_that_includes_itself", {{"x.def", "<LE:Part>\n<DI:\"./x.def\">\n"}}, 1,
     fatal + "def file \"x.def\" includes itself\n", "", "markwell: x.def: def file \"x.def\" includes itself\n"},
    {"file_that_includes_itself_through_others",
     {{"x.def", "<DI:\"a.def\">\n"}, {"a.def", "<DI:\"b.def\">"}, {"b.def", "<LE:Part><DI:\"x.def\">"}}, 1,
     fatal + "def file \"x.def\" includes itself through \"b.def\"\n", "",
     "markwell: b.def: def file \"x.def\" includes itself through \"b.def\"\n"},
    {"includes_nine_deep", chain_of(10), 1, fatal + "def file \"d9.def\" is nested more than 8 includes deep\n",
     "", "markwell: d8.def: def file \"d9.def\" is nested more than 8 includes deep\n"},
};

class DefinitionIncludes : public testing::TestWithParam<IncludeCase> {};

TEST_P(DefinitionIncludes, Run) {
    const IncludeCase& c = GetParam();
    ScratchDir dir;
    std::filesystem::create_directory(dir.file("defs"));
    for (const auto& [name, bytes] : c.files) dir.write(name, bytes);
    dir.write("x.fff", records);
    auto r = run_program(PROGRAM_PATH, {"-s", "x.def", "x.fff", "x.sgm", "x.err"}, dir.path());
    EXPECT_EQ(r.exit_status, c.status);
    EXPECT_EQ(r.out, c.console);
    EXPECT_EQ(r.err, c.error_stream);
    if (c.status == 0) {
        EXPECT_EQ(dir.read("x.sgm"), c.output);
    } else {
        // Stopped with the levels, before the output was created.
        EXPECT_FALSE(dir.exists("x.sgm"));
    }
}

INSTANTIATE_TEST_SUITE_P(Markwell, DefinitionIncludes, testing::ValuesIn(include_cases), CaseName{});

TEST(DefinitionIncludes, AnOutputThatIsAnIncludedFileIsRefusedBeforeAnythingIsWritten) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.file("defs"));
    dir.write("x.def", "<DI:\"defs/more.def\">\n");
    dir.write("defs/more.def", "<LE:Part>\n");
    dir.write("x.fff", records);
    auto r = run_program(PROGRAM_PATH, {"-s", "x.def", "x.fff", "defs/more.def", "x.err"}, dir.path());
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.out, "Can't write output file \"defs/more.def\": it is the def file \"defs/more.def\"!\n");
    EXPECT_EQ(dir.read("defs/more.def"), "<LE:Part>\n");
    r = run_program(PROGRAM_PATH, {"-s", "x.def", "x.fff", "x.sgm", "./defs/more.def"}, dir.path());
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.out, "Can't write error file \"./defs/more.def\": it is the def file \"defs/more.def\"!\n");
    EXPECT_FALSE(dir.exists("x.sgm"));
}

// The definition files of a 4.x export, named from another folder: the
// level styles give Part, Chapter and Section, and the fields file is
// found beside the file that includes it.
TEST(DefinitionIncludes, ExportedDefinitionFiles) {
    ScratchDir dir;
    dir.write("x.fff", records);
    auto r = run_program(PROGRAM_PATH, {"-s", EXPORT4_DIR "/harbour.def", "x.fff", "x.sgm", "x.err"}, dir.path());
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.out, done);
    EXPECT_EQ(dir.read("x.sgm"), part_chapter_section);
}

}  // namespace
