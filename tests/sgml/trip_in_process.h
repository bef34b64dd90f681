// The round trip run in process: a flat file through markwell, trimwell and
// flatwell, each driven by its own run state on one scan path, and what
// each stage wrote.
#pragma once

#include <string>

#include "scanner/byte_run.h"
#include "tests/support/cli.h"
#include "tests/support/round_trip.h"

namespace sgml_testing {

// markwell reads its files from `dir` (in.def, in.fff) and writes out.sgm
// and out.err there, so that the parser can read the document afterwards;
// trimwell writes trimmed.sgm beside it. `failures` says how a stage
// failed to complete, "" when every one did.
testing_support::Pass trip_in_process(const std::string& flat_file, const std::string& definitions,
                                      scanner::ScanPath path, const testing_support::ScratchDir& dir);

}  // namespace sgml_testing
