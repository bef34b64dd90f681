// The round trip through the real command lines: a flat file through
// markwell, trimwell and flatwell, and what each stage wrote.
#pragma once

#include <string>
#include <vector>

#include "scanner/byte_run.h"
#include "tests/support/cli.h"

namespace testing_support {

struct Programs {
    std::string markwell, trimwell, flatwell;
};

struct Pass {
    std::string sgml;         // markwell
    std::string diagnostics;  // markwell's error file
    std::string trimmed;      // trimwell
    std::string removed;      // trimwell's list of removed elements
    std::string flat_file;    // flatwell
    std::string failures;     // how a program failed to complete, "" when all did
};

// Runs the three programs silently in `dir` under the file names in.fff,
// in.def, out.sgm, out.err, trimmed.sgm, removed.err and back.fff, each on
// the scan path `path` where one is given.
Pass convert_and_back(const Programs& programs, const std::string& flat_file,
                      const std::string& definitions, const ScratchDir& dir);
Pass convert_and_back(const Programs& programs, const std::string& flat_file,
                      const std::string& definitions);
Pass convert_and_back(const Programs& programs, const std::string& flat_file,
                      const std::string& definitions, scanner::ScanPath path);

// SGML ignores a line break between tags, and the flat file cannot say
// where one stood: documents are compared without them.
std::string without_newlines(std::string text);

// The diagnostics of `later` that `first` does not have, each compared
// without its "Line %d - " (the lines of a flat file that came back differ).
std::vector<std::string> new_diagnostics(const std::string& first, const std::string& later);

}  // namespace testing_support
