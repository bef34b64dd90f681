/*
 * Connects the trimming run to the shared command-line frame. A run state is created for each call
 * and an adapter is wrapped around it; the frame then drives the adapter, which gives it the
 * texts, the files, the scan and the final count. Both work on that one run state, so the files
 * named here are the ones the scan reads and writes.
 */
#include "trimwell/driver.h"

#include <memory>

#include "scanner/driver.h"
#include "trimwell/run_state.h"

namespace trimwell {
namespace {

// After the line with the version, which the frame writes.
constexpr char usage_text[] =
    "Usage : trimwell (-s) infile outfile (errfile)\n\n"
    "or    : trimwell --help | --version\n\n"
    "errfile is optional. If not supplied, errors will be written to a default error file "
    "trimwell.err\n\n"
    "The -s option suppresses the line counter display and speeds up conversion time by about "
    "25%\n\n"
    "The line counter is shown only on a terminal. A file named - is the standard input,\n"
    "or the standard output for outfile or errfile; messages then go to the standard error.\n"
    "File names after -- may begin with -. --help (or -h) shows this text, --version the version.\n";

// Without arguments, the usage text is no failure.
constexpr scanner::FrameTexts frame_texts = {
    .program = "trimwell",
    .usage = usage_text,
    .usage_status = 0,
    .start = "\nCleaning-up input line 1",
    .done = "\rDone! Clean-up completed.                         \n",
    .summary = "\n%ld elements with no content removed. Listed in %s\n",
};

class Trimwell final : public scanner::Program {
public:
    explicit Trimwell(RunState& run_state) : Program(frame_texts), run(run_state) {}

    scanner::Console& console() override { return run.console; }

    // Missing input or output names are passed on as null. With "trimwell -s a b", first_file is 2
    // and argc 4, so 2 + 2 < 4 fails and the error file keeps its default name. That name is
    // settled before c_str() is taken, since a later assignment could leave the pointer dangling.
    bool name_files(const scanner::OptionArgument& options, int argc, char** argv) override {
        const int arg = options.first_file;
        if (arg + 2 < argc) run.error_file_name = argv[arg + 2];
        read_files = {{"input file", arg < argc ? argv[arg] : nullptr, "Can't open input file!\n", &run.input}};
        written_files = {
            {"output file", arg + 1 < argc ? argv[arg + 1] : nullptr, "Can't open output file!\n", &run.output},
            {"error file", run.error_file_name.c_str(), "Can't open error file!\n", &run.errors},
        };
        return true;
    }

    void scan() override { run.scan(); }

    // Fills the %ld of the summary text.
    long summary_count() const override { return run.removed_count; }

private:
    // Not owned: the run state must outlive this object.
    RunState& run;
};

}  // namespace

int run_trimwell(int argc, char** argv, const scanner::Console& console) {
    // The run state holds the token buffer and the pending queue: keep it
    // off the stack.
    auto state = std::make_unique<RunState>();
    state->console = console;
    Trimwell trimwell(*state);
    return scanner::run_program(trimwell, argc, argv);
}

}  // namespace trimwell
