// markwell when a file cannot be read or written, when an output file would
// overwrite an input, and when a fixed table or the level list stops the
// run: never a completed run, never a destroyed input, and what was written
// up to a stop stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "markwell/document_type.h"
#include "tests/support/cli.h"

namespace {

using testing_support::run_program;
using testing_support::ScratchDir;

const std::string levels = "<LN:Book,Chapter>\n";
const std::string prologue = std::string(markwell::doctype_line) + "<FLATFILE>\n";
// One diagnostic, so that the error file has something to lose.
const std::string flat = "a<BD>b\n";
const std::string reported = "Line 1 - tried to end element BD when no such element open. Tag ignored.\n";

struct FileCase {
    const char* what;
    std::vector<std::string> args;
    std::string console;
    bool refused;  // stopped before any output file was created
    std::string err;
};

TEST(MarkwellFiles, FailuresToReadOrWriteAndOutputsThatAreInputsFailTheRun) {
    const FileCase cases[] = {
        {"error file on a full disk", {"-s", "x.def", "x.fff", "x.sgm", "/dev/full"},
         "\nCan't write error file \"/dev/full\"!\n", false, "markwell: /dev/full: No space left on device\n"},
        {"input is a directory", {"-s", "x.def", "sub", "x.sgm", "x.err"}, "Can't open input \"sub\"!\n", true,
         "markwell: sub: Is a directory\n"},
        {"definition file is a directory", {"-s", "sub", "x.fff", "x.sgm", "x.err"},
         "Can't open def file \"sub\"!\n", true, "markwell: sub: Is a directory\n"},
        {"output is the definition file", {"-s", "x.def", "x.fff", "x.def", "x.err"},
         "Can't write output file \"x.def\": it is the def file \"x.def\"!\n", true,
         "markwell: x.def: the output file is the def file \"x.def\"\n"},
        {"error file is the input", {"-s", "x.def", "x.fff", "x.sgm", "x.fff"},
         "Can't write error file \"x.fff\": it is the input file \"x.fff\"!\n", true,
         "markwell: x.fff: the error file is the input file \"x.fff\"\n"},
        {"output is a hard link to the input", {"-s", "x.def", "x.fff", "hard.fff", "x.err"},
         "Can't write output file \"hard.fff\": it is the input file \"x.fff\"!\n", true,
         "markwell: hard.fff: the output file is the input file \"x.fff\"\n"},
        {"error file is a symbolic link to the definition file", {"-s", "x.def", "x.fff", "x.sgm", "soft.def"},
         "Can't write error file \"soft.def\": it is the def file \"x.def\"!\n", true,
         "markwell: soft.def: the error file is the def file \"x.def\"\n"},
        {"error file is the output file", {"-s", "x.def", "x.fff", "x.sgm", "./x.sgm"},
         "Can't write error file \"./x.sgm\": it is the output file \"x.sgm\"!\n", true,
         "markwell: ./x.sgm: the error file is the output file \"x.sgm\"\n"},
        {"the default error file is the input", {"-s", "x.def", "markwell.err", "x.sgm"},
         "Can't write error file \"markwell.err\": it is the input file \"markwell.err\"!\n", true,
         "markwell: markwell.err: the error file is the input file \"markwell.err\"\n"},
        {"stem form whose output is a symbolic link to its input", {"-sf", "y"},
         "Can't write output file \"y.sgm\": it is the input file \"y.fff\"!\n", true,
         "markwell: y.sgm: the output file is the input file \"y.fff\"\n"},
    };
    for (const FileCase& c : cases) {
        ScratchDir dir;
        for (const char* name : {"x.fff", "y.fff", "markwell.err"}) dir.write(name, flat);
        dir.write("x.def", levels);
        dir.write("y.def", levels);
        std::filesystem::create_directory(dir.file("sub"));
        std::filesystem::create_hard_link(dir.file("x.fff"), dir.file("hard.fff"));
        std::filesystem::create_symlink("x.def", dir.file("soft.def"));
        std::filesystem::create_symlink("y.fff", dir.file("y.sgm"));
        auto r = run_program(MARKWELL_PATH, c.args, dir.path());
        EXPECT_EQ(r.exit_status, 1) << c.what;
        EXPECT_EQ(r.out, c.console) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        // The inputs are never touched.
        for (const char* name : {"x.fff", "y.fff", "markwell.err"}) EXPECT_EQ(dir.read(name), flat) << c.what;
        EXPECT_EQ(dir.read("x.def"), levels) << c.what;
        if (c.refused) {
            EXPECT_FALSE(dir.exists("x.sgm")) << c.what;
            EXPECT_FALSE(dir.exists("x.err")) << c.what;
        }
    }
}

// `text` once for each number from `from` to `to`, the number in place of
// its "#" if it has one.
std::string repeated(const std::string& text, int from, int to) {
    const std::size_t at = text.find('#');
    std::string out;
    for (int i = from; i <= to; ++i)
        out += at == std::string::npos ? text : text.substr(0, at) + std::to_string(i) + text.substr(at + 1);
    return out;
}

struct StopCase {
    const char* what;
    std::string flat_file;  // begins with a diagnostic on line 1
    std::string console;
    std::string body;  // the output after the prologue, as it stood at the stop
    std::string err;
};

TEST(MarkwellStops, FullTablesAndUnknownLevelsStopTheRunAndKeepWhatWasWritten) {
    const StopCase cases[] = {
        {"31st open field", "a<BD>b<RD>\n" + repeated("<FD:f#>", 1, 30) + "x<FD:f31>y",
         "\nFatal Error - Out of memory. No space for field name on line 2\n",
         "ab\n<RD><PARA>\n" + repeated("<FD FDNAME=\"f#\">", 1, 30) + "x",
         "markwell: x.fff:2: Out of memory. No space for field name\n"},
        // Each note is two elements, itself and its paragraph; with the
        // record and its paragraph, the 127th note's paragraph is the 256th.
        {"256th open element", "a<BD>b<RD>\n" + repeated("<NT:1,1>", 1, 127) + "x",
         "\nFatal Error - too many open elements on line 2\n",
         "ab\n<RD><PARA>\n" + repeated("<NT NTID=\"NT#\" NTWIDTH=\"1\" NTHEIGHT=\"1\"><PARA>", 1, 126) +
             "<NT NTID=\"NT127\" NTWIDTH=\"1\" NTHEIGHT=\"1\">",
         "markwell: x.fff:2: too many open elements\n"},
        {"parameter value over 1000 characters", "a<BD>b<RD>\n<CS:" + std::string(1001, 'v') + ">x",
         "\nFatal Error - attribute value longer than 1000 characters on line 2\n", "ab\n<RD><PARA>\n",
         "markwell: x.fff:2: attribute value longer than 1000 characters\n"},
        {"level without a definition", "<RD:Book>a<BD>b\n<RD:Chapter>c\n<RD:book>d",
         "\nFatal Error - no level definition found for level \"book\"\n",
         "\n<LEVEL NAME=\"Book\"><TITLE>ab</TITLE>\n<LEVEL NAME=\"Chapter\"><TITLE>c</TITLE>\n",
         "markwell: x.fff: no level definition found for level \"book\"\n"},
    };
    for (const StopCase& c : cases) {
        ScratchDir dir;
        dir.write("x.def", levels);
        dir.write("x.fff", c.flat_file);
        auto r = run_program(MARKWELL_PATH, {"-s", "x.def", "x.fff", "x.sgm", "x.err"}, dir.path());
        EXPECT_EQ(r.exit_status, 1) << c.what;
        EXPECT_EQ(r.out, c.console) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_EQ(dir.read("x.sgm"), prologue + c.body) << c.what;
        EXPECT_EQ(dir.read("x.err"), reported) << c.what;
    }
}

}  // namespace
