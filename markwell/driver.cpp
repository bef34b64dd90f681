#include "markwell/driver.h"

#include <memory>
#include <string>

#include "markwell/document_type.h"
#include "markwell/run_state.h"
#include "scanner/driver.h"
#include "scanner/scan.h"

namespace markwell {
namespace {

// After the line with the version, which the frame writes.
constexpr char usage_text[] =
    "Usage : markwell (-s) deffile infile outfile (errfile)\n\n"
    "or    : markwell -(s)f filestem\n\n"
    "or    : markwell --help | --version\n\n"
    "errfile is optional. If not supplied, errors will be written to a default error file "
    "markwell.err\n\n"
    "The -s option suppresses the line counter display and speeds up conversion time by about "
    "25%\n\n"
    "The -f option takes one argument which will be used as the stem to which will\n"
    "be appended the suffixes .def, .fff, .sgm and .err.\n\n"
    "For example\n\n\tmarkwell -f example\n\nis equivalent to\n\n"
    "\tmarkwell example.def example.fff example.sgm example.err\n\n"
    "The line counter is shown only on a terminal. A file named - is the standard input,\n"
    "or the standard output for outfile or errfile; messages then go to the standard error.\n"
    "File names after -- may begin with -. --help (or -h) shows this text, --version the version.\n";

constexpr scanner::FrameTexts frame_texts = {
    .program = "markwell",
    .usage = usage_text,
    .option_letters = "fs",
    .done = "\rDone! Conversion completed.                             \n",
    .summary = "\n%ld errors detected in input file. Reported in %s\n",
};

constexpr unsigned stem_letter = 1u;  // bit of "f"

constexpr char cannot_open_definition[] = "Can't open def file \"%s\"!\n";

struct FileNames {
    std::string definition, input, output, errors;
};

class Markwell final : public scanner::Program {
public:
    explicit Markwell(RunState& run_state) : Program(frame_texts), run(run_state) {}

    scanner::Console& console() override { return run.console; }

    bool name_files(const scanner::OptionArgument& options, int argc, char** argv) override {
        const bool stem_form = (options.letters_set & stem_letter) != 0;
        const int first = options.first_file;
        if (stem_form) {
            // Argument 2, or the one after "--".
            if (argc <= first) return false;
            const std::string stem = argv[first];
            names = {stem + ".def", stem + ".fff", stem + ".sgm", stem + ".err"};
        } else {
            if (argc < first + 3) return false;
            names = {argv[first], argv[first + 1], argv[first + 2],
                     argc > first + 3 ? std::string(argv[first + 3]) : std::string("markwell.err")};
        }
        // The definition file is read and closed before the others are
        // opened, but it must survive the run as much as the flat file.
        read_files = {
            {"input file", names.input.c_str(),
             stem_form ? "Can't open input file \"%s\"!\n" : "Can't open input \"%s\"!\n", &run.input},
            {"def file", names.definition.c_str(), cannot_open_definition, nullptr},
        };
        written_files = {
            {"output file", names.output.c_str(), "Can't open output file \"%s\"!\n", &run.output},
            {"error file", names.errors.c_str(), "Can't open error file \"%s\"!\n", &run.errors},
        };
        return true;
    }

    void read_first() override {
        scanner::InputFile definition;
        scanner::open_read_file(run.console, {"def file", names.definition.c_str(), cannot_open_definition, &definition});
        // An included definition file is an input too.
        const WrittenName written[] = {{"output file", names.output.c_str()}, {"error file", names.errors.c_str()}};
        read_level_names(run.levels, definition, names.definition.c_str(), run.console, written);
    }

    void scan() override {
        run.output.write(doctype_line);
        run.output.write("<FLATFILE>\n");
        run.check_encoding();
        // A document cut by a read error is left cut: no end tag makes it
        // look complete.
        if (scanner::scan(run.scanner, scan_tables, run) < 0) return;
        run.finish_code_cut_off_by_end_of_input();

        run.end_of_document();
        for (; run.levels.depth > 0; --run.levels.depth) run.output.write("</LEVEL>\n");
        run.output.write("</FLATFILE>");
    }

    long summary_count() const override { return run.diagnostics.count(); }

private:
    RunState& run;
    FileNames names;
};

}  // namespace

int run_markwell(int argc, char** argv, const scanner::Console& console) {
    // The run state holds the element table, the stack and the file
    // buffers: keep it off the stack.
    auto run = std::make_unique<RunState>(console);
    Markwell markwell(*run);
    return scanner::run_program(markwell, argc, argv);
}

}  // namespace markwell
