// The run conventions the three programs share, through their real command
// line: "-" for standard input and output, an output that is the console,
// the same file named twice, a failed answer to --help or --version, and a
// read error in the middle of the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markwell/document_type.h"
#include "tests/support/cli.h"

namespace {

using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::ScratchDir;

struct Program {
    const char* name;
    const char* path;
    std::vector<std::string> before_input;  // the file arguments before the input
    std::string input;                      // a small document of its kind
    std::string output;                     // what it becomes
    std::string done;                       // the closing line
    const char* error_file;                 // the name of the default error file, or nullptr
    std::string record;                     // a line of input for long documents
};

const std::string prologue = std::string(markwell::doctype_line) + "<FLATFILE>\n";

const Program programs[] = {
    {"markwell", MARKWELL_PATH, {"x.def"}, "a\n", prologue + "a\n</FLATFILE>",
     "\rDone! Conversion completed.                             \n", "markwell.err", "<RD>a<BD+>b<BD> c\n"},
    {"trimwell", TRIMWELL_PATH, {}, "<A>x</A>\n", "<A>x</A>\n", "\rDone! Clean-up completed.                         \n",
     "trimwell.err", "<RD><PARA><BD STATE=\"ON\">b</BD></PARA></RD>\n"},
    {"flatwell", FLATWELL_PATH, {}, "<RD><PARA>a</PARA></RD>\n", "\n<RD>a",
     "\rDone! Conversion completed.                        \n", nullptr,
     "<RD><PARA><BD STATE=\"ON\">b</BD></PARA></RD>\n"},
};

std::vector<std::string> arguments(const Program& p, std::vector<std::string> options, const std::string& input,
                                   const std::vector<std::string>& written) {
    std::vector<std::string> args = std::move(options);
    args.insert(args.end(), p.before_input.begin(), p.before_input.end());
    args.push_back(input);
    args.insert(args.end(), written.begin(), written.end());
    return args;
}

class Conventions : public testing::TestWithParam<Program> {
protected:
    void SetUp() override {
        dir.write("x.def", "<LN:Book>\n");
        dir.write("in", GetParam().input);
    }
    RunResult run(const std::vector<std::string>& args, const RunOptions& options = {}) {
        return testing_support::run_program(GetParam().path, args, dir.path(), options);
    }
    ScratchDir dir;
};

TEST_P(Conventions, AHyphenIsStandardInput) {
    const Program& p = GetParam();
    RunOptions from_input;
    from_input.standard_input = p.input;
    // "--" before a first file name that is "-", which would be the option argument.
    for (const std::vector<std::string>& options : {std::vector<std::string>{"-s"}, {"--"}}) {
        RunResult r = run(arguments(p, options, "-", {"out"}), from_input);
        EXPECT_EQ(r.exit_status, 0) << r.err;
        EXPECT_EQ(r.out, p.done);
        EXPECT_EQ(dir.read("out"), p.output);
    }
}

TEST_P(Conventions, AHyphenIsStandardOutputAndTheConsoleMovesToStandardError) {
    const Program& p = GetParam();
    RunResult r = run(arguments(p, {"-s"}, "in", {"-"}));
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out, p.output);
    EXPECT_EQ(r.err, p.done);
    // A stop writes its message and its line in the usual form, both on
    // standard error then.
    r = run(arguments(p, {"-s"}, "none", {"-"}));
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(std::string(p.name) + ": none: No such file or directory\n"), std::string::npos) << r.err;
}

TEST_P(Conventions, AnOutputThatIsTheConsoleIsRefused) {
    const Program& p = GetParam();
    struct Case {
        std::vector<std::string> written;
        std::string console, err;
    };
    std::vector<Case> cases = {
        {{"/dev/stdout"}, "Can't write output file \"/dev/stdout\": it is the standard output!\n",
         std::string(p.name) + ": /dev/stdout: the output file is the standard output\n"},
        {{"/dev/stderr"}, "Can't write output file \"/dev/stderr\": it is the standard error!\n",
         std::string(p.name) + ": /dev/stderr: the output file is the standard error\n"},
    };
    if (p.error_file != nullptr) {
        cases.push_back({{"out", "/dev/stdout"}, "Can't write error file \"/dev/stdout\": it is the standard output!\n",
                         std::string(p.name) + ": /dev/stdout: the error file is the standard output\n"});
        // The standard output written as "-" is the document, and the
        // error stream the console.
        cases.push_back({{"-", "/dev/stderr"}, "Can't write error file \"/dev/stderr\": it is the standard error!\n",
                         ""});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.back());
        RunResult r = run(arguments(p, {"-s"}, "in", c.written));
        EXPECT_EQ(r.exit_status, 1);
        if (c.written.front() == "-") {
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(r.err.starts_with(c.console)) << r.err;
        } else {
            EXPECT_EQ(r.out, c.console);
            EXPECT_EQ(r.err, c.err);
        }
        EXPECT_FALSE(dir.exists("out"));
        EXPECT_EQ(dir.read("in"), p.input);
    }
}

TEST_P(Conventions, TheSameFileTwiceIsRefusedBeforeItIsEmptied) {
    const Program& p = GetParam();
    if (p.error_file == nullptr) GTEST_SKIP() << "one written file";
    dir.write("keep", "kept");
    RunResult r = run(arguments(p, {"-s"}, "in", {"keep", "keep"}));
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.out, "Can't write error file \"keep\": it is the output file \"keep\"!\n");
    EXPECT_EQ(r.err, std::string(p.name) + ": keep: the error file is the output file \"keep\"\n");
    EXPECT_EQ(dir.read("keep"), "kept");
}

TEST_P(Conventions, AnAnswerThatCannotBeWrittenIsAFailure) {
    const Program& p = GetParam();
    RunOptions full;
    full.console = testing_support::Console::full;
    for (const char* option : {"--help", "-h", "--version"}) {
        RunResult r = run({option}, full);
        EXPECT_EQ(r.exit_status, 1) << option;
        EXPECT_EQ(r.err, std::string(p.name) + ": write error: No space left on device\n") << option;
    }
}

// The document is cut where the input failed: no end tag after it makes it
// look complete.
TEST_P(Conventions, AReadErrorLeavesTheOutputCut) {
    const Program& p = GetParam();
    std::string input = p.name == std::string("flatwell") || p.name == std::string("trimwell") ? prologue : "";
    while (input.size() < 300000) input += p.record;
    dir.write("long", input);
    RunResult whole = run(arguments(p, {"-s"}, "long", {"whole", "whole.err"}));
    ASSERT_EQ(whole.exit_status, 0) << whole.out << whole.err;
    const std::string complete = dir.read("whole");

    RunOptions failing;
    failing.environment = {"LD_PRELOAD=" FAIL_READ_LIBRARY, "FAIL_READ_FILE=" + dir.file("long"),
                           "FAIL_READ_AFTER=100000", "ASAN_OPTIONS=verify_asan_link_order=0"};
    RunResult r = run(arguments(p, {"-s"}, "long", {"cut", "cut.err"}), failing);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.out, "\nCan't read input file \"long\"!\n");
    EXPECT_EQ(r.err, std::string(p.name) + ": long: Input/output error\n");
    const std::string cut = dir.read("cut");
    EXPECT_LT(cut.size(), complete.size());
    EXPECT_GT(cut.size() * 5, complete.size());  // what was read is converted
    EXPECT_EQ(complete.substr(0, cut.size()), cut);
}

INSTANTIATE_TEST_SUITE_P(, Conventions, testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<Program>& each) { return std::string(each.param.name); });

// Files from old Macintosh systems end their lines with a carriage return
// alone: a diagnostic names the line it stands on, as with CR LF.
TEST(LineEnds, ACarriageReturnAloneEndsALine) {
    struct Case {
        const char* path;
        std::vector<std::string> before_input;
        std::string input, errors;
    } cases[] = {
        {MARKWELL_PATH, {"x.def"}, "a\rb\r\nc\r<BD>\n<BD>",
         "Line 4 - tried to end element BD when no such element open. Tag ignored.\n"
         "Line 5 - tried to end element BD when no such element open. Tag ignored.\n"},
        {TRIMWELL_PATH, {}, "<A>\r<B></B>\r\r\n<C></C></A>", "Line 2 - <B></B>\nLine 4 - <C></C>\n"},
        // The first carriage return alone comes blocks into the file.
        {TRIMWELL_PATH, {}, [] {
             std::string lines;
             for (int i = 0; i < 70000; ++i) lines += "<A>a</A>\n";
             return lines + "x\ry\r<B></B>";
         }(),
         "Line 70003 - <B></B>\n"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.write("x.def", "<LN:Book>\n");
        dir.write("in", c.input);
        std::vector<std::string> args = {"-s"};
        args.insert(args.end(), c.before_input.begin(), c.before_input.end());
        args.insert(args.end(), {"in", "out", "out.err"});
        RunResult r = testing_support::run_program(c.path, args, dir.path());
        EXPECT_EQ(r.exit_status, 0) << c.path;
        EXPECT_EQ(dir.read("out.err"), c.errors) << c.path;
    }
}

}  // namespace
