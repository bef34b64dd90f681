// flatwell through its command line: options, files, console messages and
// exit statuses, and the worked document end to end.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/cli.h"

namespace {

using testing_support::RunResult;
using testing_support::ScratchDir;
using namespace std::string_literals;

// The leading carriage return goes back to the start of the line, so on a terminal this text
// covers the line counter, and the trailing spaces blank what a longer counter line would leave.
// The program prints the same bytes when its output is a file, so the cases compare them
// unchanged.
const std::string done = "\rDone! Conversion completed.                        \n";
// Compared byte for byte, and expected on standard output both for a run without arguments (status
// 1) and for --help or -h (status 0).
const std::string usage =
    "Version " RELEASE_VERSION "\n\nUsage : flatwell (-s) infile outfile\n\n"
    "or    : flatwell --help | --version\n\n"
    "The -s option suppresses the line counter display and speeds up conversion time by about 25%\n\n"
    "The line counter is shown only on a terminal. A file named - is the standard input,\n"
    "or the standard output for outfile; messages then go to the standard error.\n"
    "File names after -- may begin with -. --help (or -h) shows this text, --version the version.\n";
constexpr auto terminal = testing_support::Console::terminal;

// One run of the program and what it must leave behind. Rows fill the members by position, so a
// row that sets `on`, the last one, must spell out `err` first, even when it is empty.
struct Case {
    const char* what;
    std::vector<std::string> args;
    // An empty string and nullopt differ: "" writes an in.sgm of no bytes, nullopt writes no file.
    std::optional<std::string> input;  // written as in.sgm when given
    int status;
    // Compared over its full length, embedded NUL bytes included. The row for a lone hyphen needs
    // the s suffix on its literal for that: without it the expected text would end at the hyphen.
    std::string console;
    std::optional<std::string> output;  // out.fff, or nullopt when it must not exist
    std::string err = {};              // standard error
    testing_support::Console on = testing_support::Console::file;  // standard output
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its description
// instead of dumping its members.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class CommandLine : public testing::TestWithParam<Case> {};

// The rows give relative file names, which are looked up in the scratch folder of that run, so no
// row sees another's files.
TEST_P(CommandLine, Runs) {
    const Case& c = GetParam();
    ScratchDir dir;
    if (c.input) dir.write("in.sgm", *c.input);
    RunResult result = testing_support::run_program(PROGRAM_PATH, c.args, dir.path(), c.on);
    EXPECT_EQ(result.exit_status, c.status);
    EXPECT_EQ(result.out, c.console);
    EXPECT_EQ(result.err, c.err);
    if (c.input) {
        // Matters most for the row that names ./in.sgm as the output: opening it for writing
        // before the check would empty the input.
        EXPECT_EQ(dir.read("in.sgm"), *c.input) << "the input is never touched";
    }
    if (c.output) {
        EXPECT_EQ(dir.read("out.fff"), *c.output);
    } else {
        // Also reached by rows whose output has another name, such as no/out.fff or /dev/full:
        // out.fff must not appear in its place.
        EXPECT_FALSE(dir.exists("out.fff"));
    }
}

// The rows are numbered by position in the test names, so a row put in the middle renumbers those
// after it. The error texts after the file names are the system's own, and /dev/full is the Linux
// device on which writes fail for lack of space.
INSTANTIATE_TEST_SUITE_P(Flatwell, CommandLine, testing::Values(
    Case{"no arguments show the usage text", {}, "x", 1, usage, std::nullopt},
    Case{"help shows the usage text", {"--help", "in.sgm", "out.fff"}, "x", 0, usage, std::nullopt},
    Case{"version names the release", {"--version"}, "x", 0, "flatwell " RELEASE_VERSION "\n",
         std::nullopt},
    Case{"-h shows the usage text", {"-h"}, "x", 0, usage, std::nullopt},
    Case{"an unknown long option names itself", {"--silent", "in.sgm", "out.fff"}, "x", 1,
         "Unknown argument --silent\n", std::nullopt, "flatwell: unknown option --silent\n"},
    Case{"a wrong option letter", {"-x", "in.sgm", "out.fff"}, "x", 1, "Unknown argument -x\n",
         std::nullopt, "flatwell: unknown option -x\n"},
    Case{"the option letter is case-sensitive", {"-S", "in.sgm", "out.fff"}, "x", 1,
         "Unknown argument -S\n", std::nullopt, "flatwell: unknown option -S\n"},
    Case{"a lone hyphen names no letter", {"-", "in.sgm", "out.fff"}, "x", 1,
         "Unknown argument -\0\n"s, std::nullopt, "flatwell: unknown option -\n"},
    Case{"double hyphen ends the options", {"--", "in.sgm", "out.fff"}, "a", 0, done, "a"},
    Case{"only the letter after the hyphen counts", {"-silent", "in.sgm", "out.fff"}, "a\nb", 0,
         done, "a\nb"},
    Case{"the line counter, on a terminal", {"in.sgm", "out.fff"}, "a\nb\nc", 0,
         "\nProcessing input line 1\b2\b3" + done, "a\nb\nc", "", terminal},
    Case{"no line counter off a terminal", {"in.sgm", "out.fff"}, "a\nb\nc", 0, done, "a\nb\nc"},
    Case{"arguments after the output file are ignored", {"in.sgm", "out.fff", "extra"}, "a", 0,
         "\nProcessing input line 1" + done, "a", "", terminal},
    Case{"an empty input gives an empty flat file", {"in.sgm", "out.fff"}, "", 0,
         "\nProcessing input line 1" + done, "", "", terminal},
    Case{"a missing input file", {"-s", "missing.sgm", "out.fff"}, std::nullopt, 1,
         "Can't open input file!\n", std::nullopt, "flatwell: missing.sgm: No such file or directory\n"},
    Case{"the option alone names no input file", {"-s"}, std::nullopt, 1,
         "Can't open input file!\n", std::nullopt, "flatwell: no input file named\n"},
    Case{"one file name names no output file", {"-s", "in.sgm"}, "x", 1,
         "Can't open output file!\n", std::nullopt, "flatwell: no output file named\n"},
    Case{"an output file that cannot be created", {"in.sgm", "no/out.fff"}, "x", 1,
         "Can't open output file!\n", std::nullopt, "flatwell: no/out.fff: No such file or directory\n"},
    Case{"an input that is a folder is refused", {"-s", ".", "out.fff"}, std::nullopt, 1,
         "Can't open input file!\n", std::nullopt, "flatwell: .: Is a directory\n"},
    Case{"an output that cannot be written is no completed run", {"-s", "in.sgm", "/dev/full"}, "x",
         1, "\nCan't write output file \"/dev/full\"!\n", std::nullopt, "flatwell: /dev/full: No space left on device\n"},
    Case{"an output file that is the input file is refused", {"-s", "in.sgm", "./in.sgm"}, "<RD>", 1,
         "Can't write output file \"./in.sgm\": it is the input file \"in.sgm\"!\n", std::nullopt,
         "flatwell: ./in.sgm: the output file is the input file \"in.sgm\"\n"},
    Case{"too many fields open stop the run and keep the output", {"-s", "in.sgm", "out.fff"},
         [] {
             std::string sgml = "a\n";
             for (int i = 0; i < 33; ++i) sgml += "<FD FDNAME=\"f\">";
             return sgml;
         }(),
         1, "\nFatal Error - more than 32 fields open at once on line 2\n",
         [] {
             // The first 32 fields are written whole. The 33rd stops the run after the opening of
             // its code, before its name.
             std::string flat = "a\n";
             for (int i = 0; i < 32; ++i) flat += "<FD:f>";
             return flat + "<FD:";
         }(),
         "flatwell: in.sgm:2: more than 32 fields open at once\n"}));

TEST(CommandLine, AnOverlongTokenStopsTheRunAndKeepsTheOutput) {
    ScratchDir dir;
    // The unfinished DOCTYPE is one token of 10 + 10000 bytes, over the limit of 10000.
    dir.write("in.sgm", "<RD>\n<!DOCTYPE " + std::string(10000, 'd'));
    RunResult result = testing_support::run_program(PROGRAM_PATH, {"in.sgm", "out.fff"}, dir.path(), terminal);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "\nProcessing input line 1\b2");
    EXPECT_EQ(result.err, "yylex: Token buffer overflow\nflatwell: in.sgm:2: token longer than 10000 bytes\n");
    // What came before the overlong token is still written out, and nothing of the token itself.
    EXPECT_EQ(dir.read("out.fff"), "\n<RD>");
}

TEST(CommandLine, ConvertsTheWorkedDocumentByteForByte) {
    ScratchDir dir;
    // Used from the scratch folder by the program and from the test's own folder by read_file, so
    // the path must hold in both.
    const std::string fixtures = FIXTURE_DIR;
    RunResult result = testing_support::run_program(
        PROGRAM_PATH, {"-s", fixtures + "/worked_example.sgm", "out.fff"}, dir.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, done);
    EXPECT_EQ(dir.read("out.fff"), testing_support::read_file(fixtures + "/worked_example.fff"));
}

}  // namespace
