#include "markwell/driver.h"

#include <memory>
#include <string>
#include <utility>

#include "markwell/run_state.h"
#include "scanner/scan.h"

namespace markwell {
namespace {

constexpr char usage_text[] =
    "Version 0.1 30/10/93\n\n"
    "Usage : markwell (-s) deffile infile outfile (errfile)\n\n"
    "or    : markwell -(s)f filestem\n\n"
    "errfile is optional. If not supplied, errors will be written to a default error file "
    "markwell.err\n\n"
    "The -s option suppresses the line counter display and speeds up conversion time by about "
    "25%\n\n"
    "The -f option takes one argument which will be used as the stem to which will\n"
    "be appended the suffixes .def, .fff, .sgm and .err.\n\n"
    "For example\n\n\tmarkwell -f example\n\nis equivalent to\n\n"
    "\tmarkwell example.def example.fff example.sgm example.err\n";

constexpr char prologue[] =
    "<!DOCTYPE FLATFILE PUBLIC \"-//Quorvane//DTD Folio Views 3.0 Flatfile 301093//EN\" >\n"
    "<FLATFILE>\n";

constexpr unsigned stem_letter = 1u;    // bit of "f"
constexpr unsigned silent_letter = 2u;  // bit of "s"

struct FileNames {
    std::string definition, input, output, errors;
};

[[noreturn]] void cannot_open(const scanner::Console& console, const char* what, const std::string& name) {
    console.print("Can't open %s \"%s\"!\n", what, name.c_str());
    scanner::stop_run(1);
}

int convert(RunState& run, int argc, char** argv) {
    const scanner::Console& console = run.console;
    if (argc < 2) {
        console.write(usage_text);
        return 1;
    }
    if (scanner::answer_help_or_version(console, argc, argv, "markwell", usage_text)) return 0;
    const scanner::OptionArgument options = scanner::read_option_letters(argc, argv, "fs");
    if (options.unknown != 0) {
        console.print("\nUnknown option -%c\n", options.unknown);
        return 1;
    }
    run.console.silent = (options.letters_set & silent_letter) != 0;
    const bool stem_form = (options.letters_set & stem_letter) != 0;

    FileNames names;
    const int first = options.first_file;
    if (stem_form) {
        if (argc < 3) {
            console.write(usage_text);
            return 1;
        }
        const std::string stem = argv[2];
        names = {stem + ".def", stem + ".fff", stem + ".sgm", stem + ".err"};
    } else {
        if (argc < first + 3) {
            console.write(usage_text);
            return 1;
        }
        names = {argv[first], argv[first + 1], argv[first + 2],
                 argc > first + 3 ? std::string(argv[first + 3]) : std::string("markwell.err")};
    }

    {
        scanner::InputFile definition;
        if (!definition.open(names.definition.c_str())) cannot_open(console, "def file", names.definition);
        read_level_names(run.levels, definition, names.definition.c_str(), console);
    }
    if (!run.input.open(names.input.c_str()))
        cannot_open(console, stem_form ? "input file" : "input", names.input);
    // Refuse before anything is created or emptied: the inputs must survive.
    for (const auto& [what, name] : {std::pair{"output file", &names.output}, std::pair{"error file", &names.errors}}) {
        if (!scanner::check_not_an_input(console, what, name->c_str(), "input file", names.input.c_str()) ||
            !scanner::check_not_an_input(console, what, name->c_str(), "def file", names.definition.c_str()))
            return 1;
    }
    if (!run.output.open(names.output.c_str())) cannot_open(console, "output file", names.output);
    // Now that the output exists: the error file would overwrite it.
    if (!scanner::check_not_an_input(console, "error file", names.errors.c_str(), "output file",
                                     names.output.c_str()))
        return 1;
    if (!run.errors.open(names.errors.c_str())) cannot_open(console, "error file", names.errors);

    if (!console.silent) console.write("\nProcessing input line 1");
    run.output.write(prologue);
    scanner::scan(run.scanner, scan_tables, run);
    run.finish_code_cut_off_by_end_of_input();

    // Elements that the last hard return closed are opened again first, so
    // that every end tag written now has its start tag.
    if (run.stack.reopen_pending) reopen_deferred_elements(run);
    close_all_elements(run);
    for (; run.levels.depth > 0; --run.levels.depth) run.output.write("</LEVEL>\n");
    run.output.write("</FLATFILE>");

    // A read error or a full disk must not pass for a completed conversion.
    const bool read = scanner::check_read(console, run.input, "input file", names.input.c_str());
    run.input.close();
    const bool written = scanner::close_written(console, run.output, "output file", names.output.c_str()) &&
                         scanner::close_written(console, run.errors, "error file", names.errors.c_str());
    if (!read || !written) return 1;
    console.write("\rDone! Conversion completed.                             \n");
    if (run.error_count != 0)
        console.print("\n%ld errors detected in input file. Reported in %s\n", run.error_count,
                      names.errors.c_str());
    return 0;
}

}  // namespace

int run_markwell(int argc, char** argv, const scanner::Console& console) {
    // The run state holds the element table, the stack and the file
    // buffers: keep it off the stack.
    auto run = std::make_unique<RunState>(console);
    try {
        return convert(*run, argc, argv);
    } catch (const scanner::FatalStop& stop) {
        // What was written up to the stop stays in the files.
        run->input.close();
        run->output.close();
        run->errors.close();
        std::fflush(console.out);
        return stop.status;
    }
}

}  // namespace markwell
