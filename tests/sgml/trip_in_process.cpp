/*
 * Takes one flat file through three converters inside the test process, passing each stage's
 * output to the next. The first stage works through files in the scratch directory and an
 * environment variable, while the other two read and write strings in memory. A stage reports
 * failure as a non-empty message, and the trip stops at the first one.
 */
#include "tests/sgml/trip_in_process.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "flatwell/run_state.h"
#include "markwell/driver.h"
#include "scanner/run.h"
#include "tests/support/scan_paths.h"
#include "trimwell/run_state.h"

namespace sgml_testing {
namespace {

// A console whose messages go nowhere: the runs are silent.
struct QuietConsole {
    QuietConsole() {
        console.out = std::tmpfile();
        console.err = std::tmpfile();
        console.silent = true;
    }
    ~QuietConsole() {
        std::fclose(console.out);
        std::fclose(console.err);
    }
    // A copy would hold the same two streams, and both destructors would close them.
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;
    scanner::Console console;
};

// Runs a program's scan to its end; a fatal stop is the failure reported.
template <class Run>
std::string scan_to_the_end(Run& run, const char* program) {
    try {
        run.scan();
    } catch (const scanner::FatalStop& stop) {
        return std::string(program) + " stopped with status " + std::to_string(stop.status) + "\n";
    }
    return "";
}

std::string markwell_stage(scanner::ScanPath path, const testing_support::ScratchDir& dir) {
    std::vector<std::string> args = {"markwell", "-s"};
    for (const char* name : {"in.def", "in.fff", "out.sgm", "out.err"}) args.push_back(dir.file(name));
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must be complete before this loop and
    // unchanged until the run ends.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    QuietConsole quiet;
    // markwell's scanner takes its path from the environment.
    setenv("FLATFILE_SCAN_PATH", testing_support::name_of(path), 1);
    const int status = markwell::run_markwell(static_cast<int>(args.size()), argv.data(), quiet.console);
    // The environment is shared by the whole process, so the choice of path is removed before
    // later code can pick it up.
    unsetenv("FLATFILE_SCAN_PATH");
    return status == 0 ? "" : "markwell stopped with status " + std::to_string(status) + "\n";
}

std::string trimwell_stage(scanner::ScanPath path, const std::string& sgml, std::string& trimmed,
                           std::string& removed) {
    // Declared before run and so destroyed after it, which keeps the console's streams open for
    // the run's whole life.
    QuietConsole quiet;
    auto run = std::make_unique<trimwell::RunState>();
    run->console = quiet.console;
    run->input.open_memory(sgml);
    run->output.open_memory(&trimmed);
    run->errors.open_memory(&removed);
    run->scanner.scan_path = path;
    const std::string failure = scan_to_the_end(*run, "trimwell");
    // Reached after a fatal stop too, because scan_to_the_end returns the failure instead of
    // throwing.
    run->output.flush();
    run->errors.flush();
    return failure;
}

std::string flatwell_stage(scanner::ScanPath path, const std::string& sgml, std::string& flat_file) {
    QuietConsole quiet;
    auto run = std::make_unique<flatwell::RunState>(quiet.console);
    run->input.open_memory(sgml);
    run->output.open_memory(&flat_file);
    run->scanner.scan_path = path;
    const std::string failure = scan_to_the_end(*run, "flatwell");
    run->output.close();
    return failure;
}

}  // namespace

testing_support::Pass trip_in_process(const std::string& flat_file, const std::string& definitions,
                                      scanner::ScanPath path, const testing_support::ScratchDir& dir) {
    testing_support::Pass pass;
    dir.write("in.def", definitions);
    dir.write("in.fff", flat_file);
    pass.failures = markwell_stage(path, dir);
    // Returning here leaves sgml and diagnostics unset, even if markwell wrote part of its files.
    if (!pass.failures.empty()) return pass;
    pass.sgml = dir.read("out.sgm");
    pass.diagnostics = dir.read("out.err");
    pass.failures = trimwell_stage(path, pass.sgml, pass.trimmed, pass.removed);
    if (!pass.failures.empty()) return pass;
    dir.write("trimmed.sgm", pass.trimmed);
    // Takes the trimmed text from memory; trimmed.sgm is not read back.
    pass.failures = flatwell_stage(path, pass.trimmed, pass.flat_file);
    return pass;
}

}  // namespace sgml_testing
