#include "flatwell/driver.h"

#include <memory>

#include "flatwell/actions.h"
#include "flatwell/run_state.h"
#include "scanner/byte_stream.h"

namespace flatwell {
namespace {

constexpr const char* usage_text =
    "Version 0.1 30/10/93\n\nUsage : flatwell (-s) infile outfile\n\n"
    "The -s option suppresses the line counter display and speeds up conversion time by about 25%\n";

// The two files and the run state, kept off the stack: together they hold a
// few hundred kilobytes of fixed buffers.
struct Conversion {
    explicit Conversion(const scanner::Console& console) : run(input, output, console) {}
    scanner::InputFile input;
    scanner::OutputFile output;
    RunState run;
};

}  // namespace

int run_flatwell(int argc, char** argv, const scanner::Console& console_in) {
    if (argc < 2) {
        console_in.write(usage_text);
        return 1;
    }
    if (scanner::answer_help_or_version(console_in, argc, argv, "flatwell", usage_text)) return 0;
    scanner::Console console = console_in;
    int next = 1;
    if (argv[1][0] == '-') {
        // Only the letter after the hyphen counts: -silent is -s.
        if (argv[1][1] != 's') {
            console.print("Unknown argument -%c\n", argv[1][1]);
            return 1;
        }
        console.silent = true;
        next = 2;
    }
    const char* input_name = next < argc ? argv[next] : nullptr;
    const char* output_name = next + 1 < argc ? argv[next + 1] : nullptr;

    auto conversion = std::make_unique<Conversion>(console);
    if (input_name == nullptr || !conversion->input.open(input_name)) {
        console.write("Can't open input file!\n");
        return 1;
    }
    // Refused before the output is created or emptied: the input must survive.
    if (output_name != nullptr &&
        !scanner::check_not_an_input(console, "output file", output_name, "input file", input_name))
        return 1;
    if (output_name == nullptr || !conversion->output.open(output_name)) {
        console.write("Can't open output file!\n");
        return 1;
    }

    if (!console.silent) console.write("\nProcessing input line 1");
    int status = 0;
    try {
        convert(conversion->run);
    } catch (const scanner::FatalStop& stop) {
        status = stop.status;
    }
    // What was written stays, also after a fatal stop, whose message is out.
    if (status != 0) {
        conversion->output.close();
        return status;
    }
    // A run that could not read all of its input or write all of its output
    // has not completed.
    const bool read = scanner::check_read(console, conversion->input, "input file", input_name);
    const bool written = scanner::close_written(console, conversion->output, "output file", output_name);
    if (!read || !written) return 1;
    console.write("\rDone! Conversion completed.                        \n");
    return 0;
}

}  // namespace flatwell
