/*
 * Takes a flat file through three programs in turn, each reading the file the one before it wrote,
 * and gathers the texts in a Pass. The convert_and_back overloads differ in whose directory is
 * used and whether a scan path is put in the environment; all end in run_all. The remaining
 * functions compare passes: new_diagnostics strips line numbers through messages_of before it
 * matches messages.
 */
#include "tests/support/round_trip.h"

#include <algorithm>
#include <sstream>

#include "tests/support/scan_paths.h"

namespace testing_support {
namespace {

// A failure is added to the text and not thrown, so the later stages still run and one Pass can
// report several failures.
void run_silently(const std::string& program, std::vector<std::string> args, const ScratchDir& dir,
                  const RunOptions& options, std::string& failures) {
    args.insert(args.begin(), "-s");
    RunResult result = run_program(program, args, dir.path(), options);
    if (result.exit_status != 0)
        failures += program + " ended with status " + std::to_string(result.exit_status) + ": " +
                    result.out + result.err + "\n";
}

std::vector<std::string> messages_of(const std::string& error_file) {
    std::vector<std::string> messages;
    std::istringstream in(error_file);
    for (std::string line; std::getline(in, line);) {
        const std::size_t dash = line.starts_with("Line ") ? line.find(" - ") : std::string::npos;
        messages.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
    }
    return messages;
}

// The order is fixed by the file names, out.sgm and then trimmed.sgm being the next stage's input.
// An output that doesn't exist reads as "", so failures tells a failed stage from an empty result.
Pass run_all(const Programs& programs, const std::string& flat_file, const std::string& definitions,
             const ScratchDir& dir, const RunOptions& options) {
    dir.write("in.fff", flat_file);
    dir.write("in.def", definitions);
    Pass pass;
    run_silently(programs.markwell, {"in.def", "in.fff", "out.sgm", "out.err"}, dir, options, pass.failures);
    run_silently(programs.trimwell, {"out.sgm", "trimmed.sgm", "removed.err"}, dir, options, pass.failures);
    run_silently(programs.flatwell, {"trimmed.sgm", "back.fff"}, dir, options, pass.failures);
    pass.sgml = dir.read("out.sgm");
    pass.diagnostics = dir.read("out.err");
    pass.trimmed = dir.read("trimmed.sgm");
    pass.removed = dir.read("removed.err");
    pass.flat_file = dir.read("back.fff");
    return pass;
}

}  // namespace

Pass convert_and_back(const Programs& programs, const std::string& flat_file,
                      const std::string& definitions, const ScratchDir& dir) {
    return run_all(programs, flat_file, definitions, dir, {});
}

Pass convert_and_back(const Programs& programs, const std::string& flat_file,
                      const std::string& definitions) {
    ScratchDir dir;
    return convert_and_back(programs, flat_file, definitions, dir);
}

Pass convert_and_back(const Programs& programs, const std::string& flat_file,
                      const std::string& definitions, scanner::ScanPath path) {
    ScratchDir dir;
    RunOptions options;
    options.environment = {scan_path_setting(path)};
    return run_all(programs, flat_file, definitions, dir, options);
}

std::string without_newlines(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

// Repeats count: with A in the first pass and A, A, B in the later one, the first A uses up the
// match and the result is A, B. The order of `later` is kept.
std::vector<std::string> new_diagnostics(const std::string& first, const std::string& later) {
    std::vector<std::string> had = messages_of(first);
    std::vector<std::string> added;
    for (const std::string& message : messages_of(later)) {
        const auto found = std::find(had.begin(), had.end(), message);
        if (found == had.end())
            added.push_back(message);
        else
            had.erase(found);  // each diagnostic of the first pass excuses one
    }
    return added;
}

}  // namespace testing_support
