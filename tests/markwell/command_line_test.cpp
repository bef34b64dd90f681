// The command line of markwell: both forms, the option letters, the four
// files, the console messages and the exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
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

// A run stops with status 1 when the definition file has no LN or LE record, so each case that is
// to reach the conversion supplies this one.
const std::string levels = "<LN:Book,Chapter>\n";
// Compared byte for byte, so a change in the program's help text has to be made here too. The same
// text goes to standard output whether it was asked for, with status 0, or names are missing, with
// status 1. RELEASE_VERSION must be a string literal, since it is joined to its neighbours at
// compile time.
const std::string usage =
    "Version " RELEASE_VERSION "\n\nUsage : markwell (-s) deffile infile outfile (errfile)\n\n"
    "or    : markwell -(s)f filestem\n\nor    : markwell --help | --version\n\nerrfile is optional. If not supplied, errors will be "
    "written to a default error file markwell.err\n\nThe -s option suppresses the line counter "
    "display and speeds up conversion time by about 25%\n\nThe -f option takes one argument which "
    "will be used as the stem to which will\nbe appended the suffixes .def, .fff, .sgm and .err.\n\n"
    "For example\n\n\tmarkwell -f example\n\nis equivalent to\n\n"
    "\tmarkwell example.def example.fff example.sgm example.err\n\n"
    "The line counter is shown only on a terminal. A file named - is the standard input,\n"
    "or the standard output for outfile or errfile; messages then go to the standard error.\n"
    "File names after -- may begin with -. --help (or -h) shows this text, --version the version.\n";

// A flat file with one diagnostic, for the summary line.
const std::string one_report = "a<BD>b\n";
// The BD code is reported and dropped, which leaves "ab" and the newline of the input. With no RD
// code in the flat file, the text gets no record or paragraph tags.
const std::string one_report_output = prologue + "ab\n</FLATFILE>";
// One line for one diagnostic, which is the count that the summary on the console gives.
const std::string one_report_errors = "Line 1 - tried to end element BD when no such element open. Tag ignored.\n";

using Files = std::vector<std::pair<std::string, std::string>>;
using Expected = std::vector<std::pair<std::string, std::optional<std::string>>>;  // nullopt: absent

// One run of the program: what lies in the directory beforehand, the arguments, and everything
// expected afterwards. The entries are filled by position, so a new field belongs at the end with
// a default, as err has.
struct CommandCase {
    const char* name;
    // Written before the run, under names relative to the scratch directory. A case about a
    // missing file simply leaves it out.
    Files files;
    std::vector<std::string> args;
    // Diagnostics about the flat file do not make a run fail: the cases with one report still
    // expect 0. A status of 1 stands for a wrong command line or a file that cannot be used.
    int status;
    // The whole of standard output. It is captured and so is no terminal, which is why cases
    // without -s expect no line counter either.
    std::string console;
    // Only the files listed here are checked. An empty string and nullopt differ: x.err with ""
    // must exist and be empty, as after a run without diagnostics, while nullopt demands that
    // there is no such file.
    Expected results;
    // Left out, it still demands an empty standard error; it does not skip the check.
    std::string err = {};  // standard error
};

// Follows the closing lines in done when the single report went to x.err. A run without
// diagnostics prints done alone.
const std::string summary_x = "\n1 errors detected in input file. Reported in x.err\n";

const CommandCase cases[] = {
    {"no_arguments_show_the_usage", {}, {}, 1, usage, {{"markwell.err", std::nullopt}}},
    {"help_shows_the_usage", {}, {"--help", "x.def", "x.fff", "x.sgm"}, 0, usage,
     {{"x.sgm", std::nullopt}, {"markwell.err", std::nullopt}}},
    {"version_names_the_release", {}, {"--version"}, 0, "markwell " RELEASE_VERSION "\n",
     {{"markwell.err", std::nullopt}}},
    {"h_shows_the_usage", {}, {"-h"}, 0, usage, {}},
    {"an_unknown_long_option_names_itself", {}, {"--verbose", "a", "b", "c"}, 1, "\nUnknown option --verbose\n",
     {}, "markwell: unknown option --verbose\n"},
    {"unknown_option_letter", {{"x.def", levels}}, {"-x", "x.def", "x.fff", "x.sgm"}, 1,
     "\nUnknown option -x\n", {{"x.sgm", std::nullopt}, {"markwell.err", std::nullopt}},
     "markwell: unknown option -x\n"},
    {"unknown_letter_after_a_valid_one", {}, {"-sx", "a", "b", "c"}, 1, "\nUnknown option -x\n", {},
     "markwell: unknown option -x\n"},
    {"option_letters_are_lower_case", {}, {"-S", "a", "b", "c"}, 1, "\nUnknown option -S\n", {},
     "markwell: unknown option -S\n"},
    {"double_hyphen_ends_the_options", {{"-x.def", levels}, {"-x.fff", one_report}},
     {"--", "-x.def", "-x.fff", "-x.sgm", "-x.err"}, 0, done + "\n1 errors detected in input file. Reported in -x.err\n",
     {{"-x.sgm", one_report_output}, {"-x.err", one_report_errors}}},
    {"stem_after_double_hyphen", {{"-x.def", levels}, {"-x.fff", one_report}}, {"-sf", "--", "-x"}, 0,
     done + "\n1 errors detected in input file. Reported in -x.err\n",
     {{"-x.sgm", one_report_output}, {"-x.err", one_report_errors}}},
    {"double_hyphen_after_the_option_letters", {{"-x.def", levels}, {"-x.fff", one_report}},
     {"-s", "--", "-x.def", "-x.fff", "-x.sgm"}, 0, done + "\n1 errors detected in input file. Reported in markwell.err\n",
     {{"-x.sgm", one_report_output}, {"markwell.err", one_report_errors}}},
    {"lone_hyphen_sets_nothing_and_files_follow_it",
     {{"x.def", levels}, {"x.fff", "a\n"}}, {"-", "x.def", "x.fff", "x.sgm", "x.err"}, 0,
     done, {{"x.sgm", prologue + "a\n</FLATFILE>"}, {"x.err", ""}}},
    {"three_names_use_the_default_error_file",
     {{"x.def", levels}, {"x.fff", one_report}}, {"x.def", "x.fff", "x.sgm"}, 0,
     done +
         "\n1 errors detected in input file. Reported in markwell.err\n",
     {{"x.sgm", one_report_output}, {"markwell.err", one_report_errors}}},
    {"names_after_the_error_file_are_ignored",
     {{"x.def", levels}, {"x.fff", one_report}}, {"-s", "x.def", "x.fff", "x.sgm", "x.err", "y"}, 0,
     done + summary_x, {{"x.sgm", one_report_output}, {"x.err", one_report_errors}, {"y", std::nullopt}}},
    {"stem_form_builds_the_four_names",
     {{"example.def", levels}, {"example.fff", one_report}}, {"-f", "example"}, 0,
     done +
         "\n1 errors detected in input file. Reported in example.err\n",
     {{"example.sgm", one_report_output}, {"example.err", one_report_errors}}},
    {"stem_form_silent_letters_in_either_order",
     {{"x.def", levels}, {"x.fff", one_report}}, {"-fs", "x", "ignored"}, 0, done + summary_x,
     {{"x.sgm", one_report_output}, {"x.err", one_report_errors}}},
    {"repeated_letters", {{"x.def", levels}, {"x.fff", one_report}}, {"-ssf", "x"}, 0,
     done + summary_x, {{"x.sgm", one_report_output}}},
    {"silent_explicit_form_shows_only_the_closing_lines",
     {{"x.def", levels}, {"x.fff", "a\nb\nc\n"}}, {"-s", "x.def", "x.fff", "x.sgm", "x.err"}, 0, done,
     {{"x.sgm", prologue + "a\nb\nc\n</FLATFILE>"}, {"x.err", ""}}},
    {"long_stem", {{std::string(120, 's') + ".def", levels}, {std::string(120, 's') + ".fff", "a"}},
     {"-sf", std::string(120, 's')}, 0, done,
     {{std::string(120, 's') + ".sgm", prologue + "a</FLATFILE>"}}},
    {"empty_flat_file", {{"x.def", levels}, {"x.fff", ""}}, {"-s", "x.def", "x.fff", "x.sgm", "x.err"},
     0, done, {{"x.sgm", prologue + "</FLATFILE>"}, {"x.err", ""}}},

    {"explicit_form_missing_output_name", {{"x.def", levels}, {"x.fff", "a"}}, {"x.def", "x.fff"}, 1,
     usage, {{"markwell.err", std::nullopt}}},
    {"silent_explicit_form_missing_names", {{"x.def", levels}}, {"-s", "x.def", "x.fff"}, 1, usage, {}},
    {"stem_form_missing_stem", {}, {"-f"}, 1, usage, {}},
    {"lone_hyphen_alone", {}, {"-"}, 1, usage, {}},

    {"definition_file_missing", {{"x.fff", "a"}}, {"none.def", "x.fff", "x.sgm"}, 1,
     "Can't open def file \"none.def\"!\n", {{"x.sgm", std::nullopt}},
     "markwell: none.def: No such file or directory\n"},
    {"stem_definition_file_missing", {}, {"-f", "x"}, 1, "Can't open def file \"x.def\"!\n", {},
     "markwell: x.def: No such file or directory\n"},
    {"input_missing", {{"x.def", levels}}, {"x.def", "none.fff", "x.sgm"}, 1,
     "Can't open input \"none.fff\"!\n", {{"x.sgm", std::nullopt}}, "markwell: none.fff: No such file or directory\n"},
    {"stem_input_missing", {{"x.def", levels}}, {"-f", "x"}, 1, "Can't open input file \"x.fff\"!\n",
     {{"x.sgm", std::nullopt}}, "markwell: x.fff: No such file or directory\n"},
    {"output_cannot_be_created", {{"x.def", levels}, {"x.fff", "a"}}, {"x.def", "x.fff", "no/x.sgm"}, 1,
     "Can't open output file \"no/x.sgm\"!\n", {}, "markwell: no/x.sgm: No such file or directory\n"},
    {"definition_without_level_list", {{"x.def", "no levels here\n"}, {"x.fff", "a"}},
     {"x.def", "x.fff", "x.sgm"}, 1, "\nNo level definitions found in .def file\n",
     {{"x.sgm", std::nullopt}}, "markwell: x.def: no level definitions found (no <LN:...> or <LE:...> record)\n"},
    {"output_file_that_is_the_input", {{"x.def", levels}, {"x.fff", "a"}}, {"x.def", "x.fff", "./x.fff"}, 1,
     "Can't write output file \"./x.fff\": it is the input file \"x.fff\"!\n", {{"x.fff", "a"}},
     "markwell: ./x.fff: the output file is the input file \"x.fff\"\n"},
    {"output_file_that_is_the_definition_file", {{"x.def", levels}, {"x.fff", "a"}}, {"x.def", "x.fff", "x.def"}, 1,
     "Can't write output file \"x.def\": it is the def file \"x.def\"!\n", {{"x.def", levels}},
     "markwell: x.def: the output file is the def file \"x.def\"\n"},
    {"error_file_that_is_the_definition_file", {{"x.def", levels}, {"x.fff", "a"}},
     {"x.def", "x.fff", "x.sgm", "x.def"}, 1,
     "Can't write error file \"x.def\": it is the def file \"x.def\"!\n",
     {{"x.def", levels}, {"x.sgm", std::nullopt}}, "markwell: x.def: the error file is the def file \"x.def\"\n"},
    {"output_that_cannot_be_written", {{"x.def", levels}, {"x.fff", "a"}},
     {"-s", "x.def", "x.fff", "/dev/full", "x.err"}, 1, "\nCan't write output file \"/dev/full\"!\n", {},
     "markwell: /dev/full: No space left on device\n"},
    {"error_file_that_cannot_be_written", {{"x.def", levels}, {"x.fff", one_report}},
     {"-s", "x.def", "x.fff", "x.sgm", "/dev/full"}, 1, "\nCan't write error file \"/dev/full\"!\n",
     {{"x.sgm", one_report_output}}, "markwell: /dev/full: No space left on device\n"},
    // A folder read as a file gives no byte: it would pass for an empty input.
    {"input_that_is_a_folder", {{"x.def", levels}}, {"-s", "x.def", ".", "x.sgm", "x.err"}, 1,
     "Can't open input \".\"!\n", {{"x.sgm", std::nullopt}, {"x.err", std::nullopt}},
     "markwell: .: Is a directory\n"},
    {"error_file_that_is_the_input", {{"x.def", levels}, {"x.fff", "a"}}, {"x.def", "x.fff", "x.sgm", "x.fff"}, 1,
     "Can't write error file \"x.fff\": it is the input file \"x.fff\"!\n", {{"x.fff", "a"}, {"x.sgm", std::nullopt}},
     "markwell: x.fff: the error file is the input file \"x.fff\"\n"},
    // Refused before anything is created or emptied.
    {"error_file_that_is_the_output", {{"x.def", levels}, {"x.fff", "a"}, {"x.sgm", "kept"}},
     {"x.def", "x.fff", "x.sgm", "./x.sgm"}, 1,
     "Can't write error file \"./x.sgm\": it is the output file \"x.sgm\"!\n", {{"x.sgm", "kept"}},
     "markwell: ./x.sgm: the error file is the output file \"x.sgm\"\n"},
    {"error_file_that_is_the_output_still_to_be_created", {{"x.def", levels}, {"x.fff", "a"}},
     {"x.def", "x.fff", "new.sgm", "./new.sgm"}, 1,
     "Can't write error file \"./new.sgm\": it is the output file \"new.sgm\"!\n", {{"new.sgm", std::nullopt}},
     "markwell: ./new.sgm: the error file is the output file \"new.sgm\"\n"},
    {"error_file_in_a_missing_folder", {{"x.def", levels}, {"x.fff", "a"}}, {"x.def", "x.fff", "x.sgm", "no/x.err"},
     1, "Can't open error file \"no/x.err\"!\n", {{"x.sgm", std::nullopt}},
     "markwell: no/x.err: No such file or directory\n"},
    {"error_file_that_is_a_folder", {{"x.def", levels}, {"x.fff", "a"}}, {"x.def", "x.fff", "x.sgm", "."}, 1,
     "Can't open error file \".\"!\n", {{"x.sgm", std::nullopt}}, "markwell: .: Is a directory\n"},
};

class CommandLine : public testing::TestWithParam<CommandCase> {};

// Runs the program once for each table entry and compares the exit status, both output streams and
// the listed files.
TEST_P(CommandLine, Runs) {
    const CommandCase& c = GetParam();
    // The checks for absent files rely on this directory holding nothing but what the case writes
    // into it.
    ScratchDir dir;
    for (const auto& [name, bytes] : c.files) dir.write(name, bytes);
    // The scratch directory is the working directory of the run, so relative names, and the
    // default markwell.err that no argument mentions, end up where the checks look.
    auto r = run_program(PROGRAM_PATH, c.args, dir.path());
    // EXPECT lets the case go on after a mismatch, so a wrong status is shown together with the
    // messages that explain it.
    EXPECT_EQ(r.exit_status, c.status);
    EXPECT_EQ(r.out, c.console);
    EXPECT_EQ(r.err, c.err);
    for (const auto& [name, content] : c.results) {
        // The same checks serve several files, so the trace tells which one a failure is about.
        SCOPED_TRACE(name);
        if (!content) {
            EXPECT_FALSE(dir.exists(name));
        } else {
            // ASSERT leaves the test body here, so a missing file is not read; the results after
            // it are then not checked.
            ASSERT_TRUE(dir.exists(name));
            EXPECT_EQ(dir.read(name), *content);
        }
    }
}

// The prefix makes this suite Markwell/CommandLine, so the plain tests below, in suite
// CommandLine, do not clash with its fixture class.
INSTANTIATE_TEST_SUITE_P(Markwell, CommandLine, testing::ValuesIn(cases),
                         CaseName{});

// Stands outside the table because its setup needs a directory, and the files of a case can only
// be regular files.
TEST(CommandLine, DefaultErrorFileThatCannotBeCreatedIsNamedBeforeTheOutputIsCreated) {
    ScratchDir dir;
    dir.write("x.def", levels);
    dir.write("x.fff", "a");
    // A directory of that name makes opening the error file fail even for a user whom file
    // permissions would not stop.
    std::filesystem::create_directory(dir.file("markwell.err"));
    // Only three names are given, so the program falls back on markwell.err.
    auto r = run_program(PROGRAM_PATH, {"x.def", "x.fff", "x.sgm"}, dir.path());
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.out, "Can't open error file \"markwell.err\"!\n");
    EXPECT_EQ(r.err, "markwell: markwell.err: Is a directory\n");
    // The error file has to be opened before the output is created; in the other order an x.sgm
    // would be left behind.
    EXPECT_FALSE(dir.exists("x.sgm"));
}

// Checks what remains when the scanner gives up in the middle of a document: the output and the
// error file keep what was written up to that point.
TEST(CommandLine, TokenBufferOverflowStopsOnStandardErrorAndKeepsTheOutput) {
    ScratchDir dir;
    dir.write("x.def", levels);
    // The quoted text has no closing quote, and the quote with its hundred x's already makes 101
    // bytes, over the limit of 100. The BD code before it causes a diagnostic, so that there is a
    // report to be kept when the run stops.
    dir.write("x.fff", "<RD>a<BD><DI:\"" + std::string(100, 'x') + "\nb");
    auto r = run_program(PROGRAM_PATH, {"-s", "x.def", "x.fff", "x.sgm", "x.err"}, dir.path());
    EXPECT_EQ(r.exit_status, 1);
    // Not even the closing lines in done appear, as they belong to a completed run.
    EXPECT_EQ(r.out, "");
    // The first line is the scanner's own message; the second adds the input file, the line and
    // the limit.
    EXPECT_EQ(r.err, "yylex: Token buffer overflow\nmarkwell: x.fff:1: token longer than 100 bytes\n");
    // No epilogue: the run stopped.
    EXPECT_EQ(dir.read("x.sgm"), prologue + "\n<RD><PARA>a<DI DEFFILE=\"");
    // The report made before the stop must reach the file although the run fails.
    EXPECT_EQ(dir.read("x.err"), "Line 1 - tried to end element BD when no such element open. Tag ignored.\n");
}

}  // namespace
