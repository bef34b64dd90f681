// trimwell through its real command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/cli.h"

namespace {

using testing_support::run_program;
using testing_support::ScratchDir;

// Runs the built trimwell program in a scratch directory and checks its exit status, console text
// and the files it leaves against fixed expectations. Each test writes its input first, runs the
// program with that directory as the working directory, then reads the results back, so plain
// relative names suffice. The tests cover what is removed, how arguments are read and how failures
// end. The completion line below starts with a carriage return, to go back over the line counter,
// and its trailing blanks wipe what the counter left there.
const std::string done = "\rDone! Clean-up completed.                         \n";
const std::string usage =
    "Version " RELEASE_VERSION "\n\nUsage : trimwell (-s) infile outfile (errfile)\n\n"
    "or    : trimwell --help | --version\n\n"
    "errfile is optional. If not supplied, errors will be written to a default error file "
    "trimwell.err\n\n"
    "The -s option suppresses the line counter display and speeds up conversion time by about "
    "25%\n\n"
    "The line counter is shown only on a terminal. A file named - is the standard input,\n"
    "or the standard output for outfile or errfile; messages then go to the standard error.\n"
    "File names after -- may begin with -. --help (or -h) shows this text, --version the version.\n";
// Short name for the rows that need the line counter, which is shown only when the standard output
// is a terminal.
constexpr auto terminal = testing_support::Console::terminal;

struct ContentCase {
    const char* what;
    // A std::string, since some rows hold NUL bytes: std::string("a\0b\0", 4) keeps all four
    // bytes, where a plain literal would end at the first NUL.
    std::string input;
    std::string output;
    // Compared with the error file as a whole, and also counted to work out the summary line, so
    // each removal must be listed as "Line N - ".
    std::string errors;
};

// Run silently, so the console shows only the completion and the summary.
TEST(TrimwellContent, RemovesEmptyElementsAndListsThem) {
    // An element goes when its end tag meets its own start tag with nothing left between. In
    // "<A><B></B></A>\n" B goes first, which leaves A empty, so A goes too and is listed after B;
    // only the newline is written. Content between the tags keeps the element, even a newline, or
    // a NUL that is itself not written. So does an end tag whose text differs by as little as a
    // blank.
    const ContentCase cases[] = {
        {"nested empties", "<A><B></B></A>\n", "\n", "Line 1 - <B></B>\nLine 1 - <A></A>\n"},
        {"content keeps the outer element", "<A><B></B>x</A>", "<A>x</A>", "Line 1 - <B></B>\n"},
        {"a newline is content", "<A>\n<B></B></A>", "<A>\n</A>", "Line 2 - <B></B>\n"},
        {"PARA is never removed", "<PARA></PARA>", "<PARA></PARA>", ""},
        {"TITLE is never removed", "<L><TITLE></TITLE></L><T><TITLE><B></B></TITLE></T>",
         "<L><TITLE></TITLE></L><T><TITLE></TITLE></T>", "Line 1 - <B></B>\n"},
        {"attributes are listed", "<B X=1></B>", "", "Line 1 - <B X=1></B>\n"},
        {"a blank before the >", "<B ></B>", "", "Line 1 - <B ></B>\n"},
        {"end tag with a blank differs", "<B></B >", "<B></B >", ""},
        {"an element without end tag", "<A><BR></A>", "<A><BR></A>", ""},
        {"another element's end tag", "<A></B>", "<A></B>", ""},
        {"an empty end tag vanishes", "x</>y", "xy", ""},
        {"end tag cut off at the end", "x</B", "x</B>", ""},
        {"a lone < is dropped", "a < b <b>", "a  b b>", ""},
        {"comments are content", "<!-- x --><B></B>", "<!-- x -->", "Line 1 - <B></B>\n"},
        {"tags inside comments count", "<!--<B></B>-->", "<!---->", "Line 1 - <B></B>\n"},
        {"a NUL in text is not written", std::string("a\0b\0", 4), "ab", ""},
        {"a NUL is content but not written", std::string("<B>\0</B>", 8), "<B></B>", ""},
        {"CR LF is one newline", "<A>\r\n<B></B></A>\r\n", "<A>\n</A>\n", "Line 2 - <B></B>\n"},
        {"a long name is kept whole", "<VERYLONGNAME></VERYLONGNAME>x<LONGNAME1>y</LONGNAME1>",
         "x<LONGNAME1>y</LONGNAME1>", "Line 1 - <VERYLONGNAME></VERYLONGNAME>\n"},
        {"a high byte is content", "<B>\xe9</B>", "<B>\xe9</B>", ""},
        {"a high byte in attribute text", "<FD FDNAME=\"Caf\xe9\">Kim</FD><X A=\"\xff\"></X>",
         "<FD FDNAME=\"Caf\xe9\">Kim</FD>", "Line 1 - <X A=\"\xff\"></X>\n"},
        {"a high byte in an end tag's name", "<B>x</B\xe9>", "<B>x</B\xe9>", ""},
        {"start tags pending at the end are kept", "x<A><B>", "x<A><B>", ""},
        {"a start tag cut off at the end is kept", "x<B y=\n1", "x<B y=\n1", ""},
        {"a > inside a quoted value", "<JL JLDESTIN=\"a>b\"></JL>x<B A=\">\">y</B>", "x<B A=\">\">y</B>",
         "Line 1 - <JL JLDESTIN=\"a>b\"></JL>\n"},
        {"a quote that never closes", "x<B A=\"1></B>y", "x<B A=\"1></B>y", ""},
        {"tags across lines", "<B\nX=1\n></B\n>", "<B\nX=1\n></B\n>", ""},
        {"removal after a multi-line tag", "<B\nX=1>\n</B>", "<B\nX=1>\n</B>", ""},
        {"the end tag's line is reported", "<B\nX=1></B>", "", "Line 2 - <B\nX=1></B>\n"},
        // Kept codes of the flat file are content, and their text holds
        // no tags, even where it looks like one.
        {"a processing instruction is content", "<A><?FLATFILE KT></A><B><C></C></B>",
         "<A><?FLATFILE KT></A>", "Line 1 - <C></C>\nLine 1 - <B></B>\n"},
        {"tags inside a processing instruction are text",
         "<A><?FLATFILE SD:\"<E></E> &amp; \xe9\n\"></A>x<?y</B>",
         "<A><?FLATFILE SD:\"<E></E> &amp; \xe9\n\"></A>x<?y</B>", ""},
    };
    for (const ContentCase& c : cases) {
        // A new directory for each row, so that no file left by an earlier row can satisfy this
        // one.
        ScratchDir dir;
        dir.write("in.sgm", c.input);
        auto r = run_program(PROGRAM_PATH, {"-s", "in.sgm", "out.sgm", "out.err"}, dir.path());
        EXPECT_EQ(r.exit_status, 0) << c.what;
        EXPECT_EQ(dir.read("out.sgm"), c.output) << c.what;
        EXPECT_EQ(dir.read("out.err"), c.errors) << c.what;
        int removed = 0;
        // Searching again from at + 1 steps past the match just found. The count relies on no
        // listed tag containing "Line " itself.
        for (std::size_t at = c.errors.find("Line "); at != std::string::npos; at = c.errors.find("Line ", at + 1))
            ++removed;
        // With nothing removed there is no summary at all. Otherwise the number is followed by the
        // same words whatever it is: the nested empties give "\n2 elements with no content
        // removed. Listed in out.err\n", and a single removal still says "1 elements".
        std::string summary =
            removed == 0 ? ""
                         : "\n" + std::to_string(removed) + " elements with no content removed. Listed in out.err\n";
        EXPECT_EQ(r.out, done + summary) << c.what;
    }
}

// The queue of pending start tags holds 99, so the hundredth, T99, pushes T0 out to the output.
// The rest must stay pending: if the whole queue were written at that point, T98 could no longer
// be removed by its end tag.
TEST(TrimwellContent, AFullQueueWritesItsOldestTagFirst) {
    std::string input;
    for (int i = 0; i < 100; ++i) input += "<T" + std::to_string(i) + ">";
    input += "</T99></T98>x";
    // T0 leaves the queue because it is full, T1 to T97 because the "x" is content for them. T98
    // and T99 are gone by then, so the loop stops at 97.
    std::string expected = "<T0>";
    for (int i = 1; i < 98; ++i) expected += "<T" + std::to_string(i) + ">";
    expected += "x";
    ScratchDir dir;
    dir.write("in.sgm", input);
    auto r = run_program(PROGRAM_PATH, {"-s", "in.sgm", "out.sgm", "out.err"}, dir.path());
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(dir.read("out.sgm"), expected);
    EXPECT_EQ(dir.read("out.err"), "Line 1 - <T99></T99>\nLine 1 - <T98></T98>\n");
}

// A token over the limit ends the run with status 1 and no completion line, but keeps the work
// done before it.
TEST(TrimwellContent, OverlongStartTagStopsTheRun) {
    ScratchDir dir;
    // The rest of the second B tag, from the blank to the ">", is 1 + 5000 + 1 = 5002 bytes, over
    // the limit of 5000. It follows one newline, hence the "in.sgm:2" in the message.
    dir.write("in.sgm", "ok<B></B>\n<B " + std::string(5000, 'x') + ">");
    auto r = run_program(PROGRAM_PATH, {"-s", "in.sgm", "out.sgm"}, dir.path());
    EXPECT_EQ(r.exit_status, 1);
    // Both lines go to the standard error, unlike the messages about arguments and files in the
    // other tests, which are expected on the standard output.
    EXPECT_EQ(r.err, "yylex: Token buffer overflow\ntrimwell: in.sgm:2: token longer than 5000 bytes\n");
    EXPECT_EQ(r.out, "");
    // What was written stays.
    EXPECT_EQ(dir.read("out.sgm"), "ok\n");
    // No error file was named, so the removal made before the stop is listed in the default one.
    EXPECT_EQ(dir.read("trimwell.err"), "Line 1 - <B></B>\n");
}

struct CommandCase {
    const char* what;
    std::vector<std::string> args;
    // The whole standard output, compared exactly, so a row also proves that nothing else was
    // printed, such as a completion line after an error.
    std::string console;
    int status;
    // Names relative to the scratch directory, checked after the run. They need not be complete: a
    // file in neither list is simply not checked.
    std::vector<std::string> created;
    std::vector<std::string> not_created;
    // Last and with a default, so that only the rows expecting the counter have to name the
    // terminal.
    testing_support::Console on = testing_support::Console::file;  // standard output
};

TEST(TrimwellCommandLine, ArgumentsMessagesAndStatuses) {
    // Only the first argument is read as options. In {"in.sgm", "-s", "out.sgm"} the "-s" is
    // therefore the output file and out.sgm the error file, and the counter still shows. Asking
    // for help or giving no arguments ends with status 0, while an unknown option or a file that
    // can't be opened ends with 1, and the rows check that such a run leaves no stray output or
    // error file.
    const CommandCase cases[] = {
        {"no arguments", {}, usage, 0, {}, {"trimwell.err"}},
        {"help", {"--help", "in.sgm", "out.sgm"}, usage, 0, {}, {"out.sgm", "trimwell.err"}},
        {"version", {"--version"}, "trimwell " RELEASE_VERSION "\n", 0, {}, {"trimwell.err"}},
        {"-h", {"-h"}, usage, 0, {}, {"trimwell.err"}},
        {"an unknown long option names itself", {"--helpme", "in.sgm", "out.sgm"}, "\nUnknown option --helpme\n", 1,
         {}, {"out.sgm"}},
        {"-s alone", {"-s"}, "Can't open input file!\n", 1, {}, {"trimwell.err"}},
        {"unknown letter after s", {"-sx", "in.sgm", "out.sgm"}, "\nUnknown option -x\n", 1, {}, {"out.sgm"}},
        {"upper case S", {"-S", "in.sgm", "out.sgm"}, "\nUnknown option -S\n", 1, {}, {"out.sgm"}},
        {"missing input", {"nothere.sgm", "out.sgm"}, "Can't open input file!\n", 1, {}, {"out.sgm"}},
        {"no output named", {"in.sgm"}, "Can't open output file!\n", 1, {}, {"trimwell.err"}},
        {"options only in argument 1", {"in.sgm", "-s", "out.sgm"},
         "\nCleaning-up input line 1\b2" + done, 0, {"-s", "out.sgm"}, {"trimwell.err"}, terminal},
        {"default error file", {"in.sgm", "out.sgm"}, "\nCleaning-up input line 1\b2" + done, 0,
         {"out.sgm", "trimwell.err"}, {}, terminal},
        {"no counter off a terminal", {"in.sgm", "out.sgm"}, done, 0, {"out.sgm", "trimwell.err"}, {}},
        {"lone hyphen", {"-", "in.sgm", "out.sgm", "e.err"}, "\nCleaning-up input line 1\b2" + done, 0,
         {"out.sgm", "e.err"}, {"trimwell.err"}, terminal},
        {"double hyphen", {"--", "in.sgm", "out.sgm", "e.err"}, done, 0, {"out.sgm", "e.err"}, {"trimwell.err"}},
        {"silent", {"-ss", "in.sgm", "out.sgm", "e.err"}, done, 0, {"out.sgm", "e.err"}, {}},
        {"error file cannot be made", {"in.sgm", "out.sgm", "no/such/dir.err"}, "Can't open error file!\n", 1,
         {}, {"out.sgm"}},
        {"extra arguments ignored", {"-s", "in.sgm", "out.sgm", "e.err", "extra"}, done, 0, {"e.err"}, {"extra"}},
    };
    for (const CommandCase& c : cases) {
        ScratchDir dir;
        // One newline, so the counter starts at 1 and ends at 2, which is the "1\b2" in the rows
        // run on a terminal. No element is empty, so no summary follows.
        dir.write("in.sgm", "<P>text</P>\n");
        auto r = run_program(PROGRAM_PATH, c.args, dir.path(), c.on);
        EXPECT_EQ(r.exit_status, c.status) << c.what;
        EXPECT_EQ(r.out, c.console) << c.what;
        for (const auto& f : c.created) EXPECT_TRUE(dir.exists(f)) << c.what << ": " << f;
        for (const auto& f : c.not_created) EXPECT_FALSE(dir.exists(f)) << c.what << ": " << f;
    }
}

TEST(TrimwellCommandLine, CountsLinesAndSummarises) {
    ScratchDir dir;
    dir.write("in.sgm", "<A>\n<B></B></A>\n\n\n\n\n\n\n\n\n<C></C>\n");
    auto r = run_program(PROGRAM_PATH, {"in.sgm", "out.sgm", "list.err"}, dir.path(), terminal);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.out, "\nCleaning-up input line 1\b2\b3\b4\b5\b6\b7\b8\b9\b10\b\b11\b\b12" + done +
                         "\n2 elements with no content removed. Listed in list.err\n");
    // Removal takes the tags only, not the newline after them: the 9 newlines after A and the one
    // after C leave 10. A itself stays, since the newline inside it is content.
    EXPECT_EQ(dir.read("out.sgm"), "<A>\n</A>\n\n\n\n\n\n\n\n\n\n");
    EXPECT_EQ(dir.read("list.err"), "Line 2 - <B></B>\nLine 11 - <C></C>\n");
    // An error file with nothing removed is created empty.
    dir.write("clean.sgm", "<P>x</P>");
    // Writes to the same out.sgm as the run before, so an output file that already exists is no
    // error.
    r = run_program(PROGRAM_PATH, {"-s", "clean.sgm", "out.sgm", "clean.err"}, dir.path());
    EXPECT_EQ(r.out, done);
    EXPECT_TRUE(dir.exists("clean.err"));
    EXPECT_EQ(dir.read("clean.err"), "");
}

}  // namespace

namespace {

// Each of these runs must end with status 1 and a message naming the trouble, without the
// completion line.
TEST(TrimwellFiles, FailuresToReadOrWriteAreNeverACompletedRun) {
    // The rows with /dev/full need a system that has this device: it opens normally and fails only
    // when written to, so the error appears late, unlike a path that can't be opened.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string console;
    } cases[] = {
        {"output on a full disk", {"-s", "in.sgm", "/dev/full", "e.err"}, "\nCan't write output file \"/dev/full\"!\n"},
        {"error file on a full disk", {"-s", "in.sgm", "out.sgm", "/dev/full"},
         "\nCan't write error file \"/dev/full\"!\n"},
        {"input is a directory", {"-s", "sub", "out.sgm", "e.err"}, "Can't open input file!\n"},
        {"output is the input", {"-s", "in.sgm", "in.sgm", "e.err"},
         "Can't write output file \"in.sgm\": it is the input file \"in.sgm\"!\n"},
        {"output is the input by another path", {"-s", "in.sgm", "./sub/../in.sgm", "e.err"},
         "Can't write output file \"./sub/../in.sgm\": it is the input file \"in.sgm\"!\n"},
        {"output is a link to the input", {"-s", "in.sgm", "link.sgm", "e.err"},
         "Can't write output file \"link.sgm\": it is the input file \"in.sgm\"!\n"},
        {"output is a symbolic link to the input", {"-s", "in.sgm", "soft.sgm", "e.err"},
         "Can't write output file \"soft.sgm\": it is the input file \"in.sgm\"!\n"},
        {"error file is the input", {"-s", "in.sgm", "out.sgm", "in.sgm"},
         "Can't write error file \"in.sgm\": it is the input file \"in.sgm\"!\n"},
        {"error file is the output file", {"-s", "in.sgm", "out.sgm", "out.sgm"},
         "Can't write error file \"out.sgm\": it is the output file \"out.sgm\"!\n"},
    };
    // Gives both files something to write, a newline for the output and two lines for the error
    // file. Without that, a full disk would go unnoticed in either.
    const std::string input = "<A><B></B></A>\n";
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.write("in.sgm", input);
        // Serves two rows: as an input that is a directory, and as a step in "./sub/../in.sgm",
        // which exists only if sub does.
        std::filesystem::create_directory(dir.file("sub"));
        // A hard link has a name and path of its own, so comparing paths can't show that it is the
        // input; the files themselves must be compared.
        std::filesystem::create_hard_link(dir.file("in.sgm"), dir.file("link.sgm"));
        // The target is relative to the link's own directory, so it leads to the in.sgm of this
        // scratch directory.
        std::filesystem::create_symlink("in.sgm", dir.file("soft.sgm"));
        auto r = run_program(PROGRAM_PATH, c.args, dir.path());
        EXPECT_EQ(r.exit_status, 1) << c.what;
        EXPECT_EQ(r.out, c.console) << c.what;
        // Opening a file for output normally empties it, so the program has to find out that two
        // names mean one file before it opens the second for writing.
        EXPECT_EQ(dir.read("in.sgm"), input) << c.what;  // never destroyed
    }
}

}  // namespace
