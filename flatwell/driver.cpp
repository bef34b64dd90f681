#include "flatwell/driver.h"

#include <memory>

#include "flatwell/run_state.h"
#include "scanner/driver.h"

namespace flatwell {
namespace {

// After the line with the version, which the frame writes.
constexpr const char* usage_text =
    "Usage : flatwell (-s) infile outfile\n\n"
    "or    : flatwell --help | --version\n\n"
    "The -s option suppresses the line counter display and speeds up conversion time by about 25%\n\n"
    "The line counter is shown only on a terminal. A file named - is the standard input,\n"
    "or the standard output for outfile; messages then go to the standard error.\n"
    "File names after -- may begin with -. --help (or -h) shows this text, --version the version.\n";

// Only the letter after the hyphen counts: -silent is -s.
constexpr scanner::FrameTexts frame_texts = {
    .program = "flatwell",
    .usage = usage_text,
    .letter_scope = scanner::LetterScope::first_letter,
    .unknown_letter = "Unknown argument -%c\n",
    .unknown_long = "Unknown argument %s\n",
    .done = "\rDone! Conversion completed.                        \n",
};

class Flatwell final : public scanner::Program {
public:
    explicit Flatwell(RunState& run_state) : Program(frame_texts), run(run_state) {}

    scanner::Console& console() override { return run.console; }

    bool name_files(const scanner::OptionArgument& options, int argc, char** argv) override {
        const int next = options.first_file;
        read_files = {{"input file", next < argc ? argv[next] : nullptr, "Can't open input file!\n", &run.input}};
        written_files = {
            {"output file", next + 1 < argc ? argv[next + 1] : nullptr, "Can't open output file!\n", &run.output}};
        return true;
    }

    void scan() override { run.scan(); }

private:
    RunState& run;
};

}  // namespace

int run_flatwell(int argc, char** argv, const scanner::Console& console) {
    // The run state holds the token buffer, the field names and the file
    // buffers: keep it off the stack.
    auto run = std::make_unique<RunState>(console);
    Flatwell flatwell(*run);
    return scanner::run_program(flatwell, argc, argv);
}

}  // namespace flatwell
