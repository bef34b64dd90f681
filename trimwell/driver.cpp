#include <cstdio>
#include <memory>

#include "trimwell/trimwell_run.h"

namespace trimwell {
namespace {

constexpr char usage_text[] =
    "Version 0.1 30/10/93\n\nUsage : trimwell infile outfile (errfile)\n\n"
    "errfile is optional. If not supplied, errors will be written to a default error file "
    "trimwell.err\n\n"
    "The -s option suppresses the line counter display and speeds up conversion time by about "
    "25%\n";

int run(TrimwellRun& run, int argc, char** argv) {
    const scanner::Console& console = run.console;
    if (argc < 2) {
        console.write(usage_text);
        return 0;
    }
    if (scanner::answer_help_or_version(console, argc, argv, "trimwell", usage_text)) return 0;
    scanner::OptionArgument options = scanner::read_option_letters(argc, argv, "s");
    if (options.unknown != 0) {
        console.print("\nUnknown option -%c\n", options.unknown);
        return 1;
    }
    run.console.silent = (options.letters_set & 1u) != 0;
    int arg = options.first_file;
    const char* input_name = arg < argc ? argv[arg] : nullptr;
    const char* output_name = arg + 1 < argc ? argv[arg + 1] : nullptr;
    if (arg + 2 < argc) run.error_file_name = argv[arg + 2];
    const char* errors_name = run.error_file_name.c_str();
    if (input_name == nullptr || !run.input.open(input_name)) {
        console.write("Can't open input file!\n");
        return 1;
    }
    // Refuse before anything is created or emptied: the input must survive.
    if (output_name != nullptr &&
        (!scanner::check_not_an_input(console, "output file", output_name, "input file", input_name) ||
         !scanner::check_not_an_input(console, "error file", errors_name, "input file", input_name)))
        return 1;
    if (output_name == nullptr || !run.output.open(output_name)) {
        console.write("Can't open output file!\n");
        return 1;
    }
    // Now that the output exists: the error file would overwrite it.
    if (!scanner::check_not_an_input(console, "error file", errors_name, "output file", output_name)) return 1;
    if (!run.errors.open(errors_name)) {
        console.write("Can't open error file!\n");
        return 1;
    }

    if (!console.silent) console.write("\nCleaning-up input line 1");
    run.scan();
    const bool read = scanner::check_read(console, run.input, "input file", input_name);
    const bool written = scanner::close_written(console, run.output, "output file", output_name) &&
                         scanner::close_written(console, run.errors, "error file", errors_name);
    if (!read || !written) return 1;
    console.write("\rDone! Clean-up completed.                         \n");
    if (run.removed_count != 0)
        console.print("\n%ld elements with no content removed. Listed in %s\n", run.removed_count,
                      run.error_file_name.c_str());
    return 0;
}

}  // namespace

int run_trimwell(int argc, char** argv, const scanner::Console& console) {
    // The run state holds the token buffer and the pending queue: keep it
    // off the stack.
    auto state = std::make_unique<TrimwellRun>();
    state->console = console;
    state->scanner.overflow_stream = console.err;
    try {
        return run(*state, argc, argv);
    } catch (const scanner::FatalStop& stop) {
        state->output.close();
        state->errors.close();
        std::fflush(console.out);
        return stop.status;
    }
}

}  // namespace trimwell
