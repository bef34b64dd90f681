#include "flatwell/driver.h"

#include <memory>

#include "flatwell/actions.h"
#include "flatwell/run_state.h"
#include "scanner/driver.h"

namespace flatwell {
namespace {

constexpr const char* usage_text =
    "Version 0.1 30/10/93\n\nUsage : flatwell (-s) infile outfile\n\n"
    "The -s option suppresses the line counter display and speeds up conversion time by about 25%\n";

// Only the letter after the hyphen counts: -silent is -s.
constexpr scanner::FrameTexts frame_texts = {
    .program = "flatwell",
    .usage = usage_text,
    .letter_scope = scanner::LetterScope::first_letter,
    .unknown_letter = "Unknown argument -%c\n",
    .done = "\rDone! Conversion completed.                        \n",
};

// The two files and the run state, kept off the stack: together they hold a
// few hundred kilobytes of fixed buffers.
class Flatwell final : public scanner::Program {
public:
    explicit Flatwell(const scanner::Console& console) : Program(frame_texts), run(input, output, console) {}

    scanner::Console& console() override { return run.console; }

    bool name_files(const scanner::OptionArgument& options, int argc, char** argv) override {
        const int next = options.first_file;
        read_files = {{"input file", next < argc ? argv[next] : nullptr, "Can't open input file!\n", &input}};
        written_files = {
            {"output file", next + 1 < argc ? argv[next + 1] : nullptr, "Can't open output file!\n", &output}};
        return true;
    }

    void scan() override { convert(run); }

private:
    scanner::InputFile input;
    scanner::OutputFile output;
    RunState run;
};

}  // namespace

int run_flatwell(int argc, char** argv, const scanner::Console& console) {
    auto flatwell = std::make_unique<Flatwell>(console);
    return scanner::run_program(*flatwell, argc, argv);
}

}  // namespace flatwell
