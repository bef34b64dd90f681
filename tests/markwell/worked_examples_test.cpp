// The two worked examples of the converter, through the real command line:
// output file, error file and console, with and without -s.
#include <gtest/gtest.h>

#include <string>

#include "tests/markwell/conversion.h"
#include "tests/support/cli.h"

namespace {

using markwell_test::CaseName;
using markwell_test::done;
using markwell_test::prologue;
using testing_support::run_program;
using testing_support::ScratchDir;

const std::string levels = "<LN:\"Book\",\"Chapter\",\"Section\">\n";

struct WorkedExample {
    const char* name;
    std::string flat_file;
    std::string output;       // after the prologue
    std::string errors;
    std::string progress;     // the counter, between the start text and the closing line
    std::string summary;      // after the closing line
};

const WorkedExample examples[] = {
    {"levels_fields_and_links",
     "<RD:\"Book\">Introduction\n"
     "<RD:\"Chapter\">First steps<HR>\n"
     "This is <BD+>bold<BD> text & more.<HR>\n"
     "<FD:Author>Kim</FD:Author> wrote<TB>it.\n"
     "<RD>A plain record with a <JL:Jump,\"Part 2\">link<EL>.\n",
     "\n"
     "<LEVEL NAME=\"Book\"><TITLE>Introduction</TITLE>\n"
     "<LEVEL NAME=\"Chapter\"><TITLE>First steps</TITLE>\n"
     "<PARA>\n"
     "This is <BD STATE=\"ON\">bold</BD> text &amp; more.</PARA>\n"
     "<PARA>\n"
     "<FD FDNAME=\"Author\">Kim</FD> wrote<TB>it.</PARA>\n"
     "<RD><PARA>A plain record with a <JL JLSTYLE=\"Jump\" JLDESTIN=\"Part 2\">link</JL>.\n"
     "</PARA></RD></LEVEL>\n"
     "</LEVEL>\n"
     "</FLATFILE>",
     "",
     // Both record codes of line 1 show 2; each hard return and the
     // newline after it show the next line; the newline before <RD> on
     // line 4 is part of the record code.
     "\b2\b2\b3\b3\b4\b4\b5\b6",
     ""},
    {"overlapping_formats_notes_windows_and_reports",
     "<RD>Text <BD+>bold <IT+>both<BD>italic<HR>\n"
     "next<IT> end<NT:2,3>note text</NT> and <PW:Style,4,5>pop text<LT>see<EL>."
     "<TS:1.5,L,\".\",3,R,\"-\">x<HR>\n"
     "<BD+><BD+>\n"
     "<ZZ>\n",
     "\n"
     "<RD><PARA>Text <BD STATE=\"ON\">bold <IT STATE=\"ON\">both</IT></BD><IT STATE=\"ON\">italic</IT>"
     "</PARA>\n"
     "<PARA>\n"
     "<IT STATE=\"ON\">next</IT> end<NT NTID=\"NT1\" NTWIDTH=\"2\" NTHEIGHT=\"3\"><PARA>note text</PARA>"
     "</NT> and <PW PWID=\"PW1\" PWSTYLE=\"Style\" PWWIDTH=\"4\" PWHEIGHT=\"5\"><PARA>pop text</PARA>"
     "</PW><LT REF=\"PW1\">see</LT>.<TSGROUP><TS TSLOC=\"1.5\" TSJUST=\"L\" TSLEADER=\".\">"
     "<TS TSLOC=\"3\" TSJUST=\"R\" TSLEADER=\"-\"></TSGROUP>x</PARA>\n"
     "<PARA>\n"
     // The unknown code is kept where it stands and changes nothing.
     "<BD STATE=\"ON\">\n"
     "<?FLATFILE ZZ>\n"
     "</BD></PARA></RD></FLATFILE>",
     "Line 3 - starttag BD causes no change to current characteristics. Tag ignored.\n"
     "Line 4 - unknown code ZZ kept as a processing instruction.\n",
     "\b2\b2\b2\b3\b3\b4\b5",
     "\n2 errors detected in input file. Reported in example.err\n"},
};

class WorkedExamples : public testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExamples, ConvertByteForByteWithAndWithoutTheCounter) {
    const WorkedExample& ex = GetParam();
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "-s" : "no option");
        ScratchDir dir;
        dir.write("example.def", levels);
        dir.write("example.fff", ex.flat_file);
        std::vector<std::string> args = {"example.def", "example.fff", "example.sgm", "example.err"};
        if (silent) args.insert(args.begin(), "-s");
        // The counter is shown on a terminal only.
        auto r = run_program(PROGRAM_PATH, args, dir.path(), testing_support::Console::terminal);
        EXPECT_EQ(r.exit_status, 0);
        EXPECT_EQ(dir.read("example.sgm"), prologue + ex.output);
        EXPECT_EQ(dir.read("example.err"), ex.errors);
        const std::string counter = silent ? "" : "\nProcessing input line 1" + ex.progress;
        EXPECT_EQ(r.out, counter + done + ex.summary);
        EXPECT_EQ(r.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Converter, WorkedExamples, testing::ValuesIn(examples),
                         CaseName{});

}  // namespace
