#include <memory>

#include "scanner/driver.h"
#include "trimwell/trimwell_run.h"

namespace trimwell {
namespace {

constexpr char usage_text[] =
    "Version 0.1 30/10/93\n\nUsage : trimwell infile outfile (errfile)\n\n"
    "errfile is optional. If not supplied, errors will be written to a default error file "
    "trimwell.err\n\n"
    "The -s option suppresses the line counter display and speeds up conversion time by about "
    "25%\n";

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
    explicit Trimwell(TrimwellRun& run_state) : Program(frame_texts), run(run_state) {}

    scanner::Console& console() override { return run.console; }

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

    long summary_count() const override { return run.removed_count; }

private:
    TrimwellRun& run;
};

}  // namespace

int run_trimwell(int argc, char** argv, const scanner::Console& console) {
    // The run state holds the token buffer and the pending queue: keep it
    // off the stack.
    auto state = std::make_unique<TrimwellRun>();
    state->console = console;
    Trimwell trimwell(*state);
    return scanner::run_program(trimwell, argc, argv);
}

}  // namespace trimwell
