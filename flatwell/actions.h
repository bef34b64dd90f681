// The actions of the back-conversion rules, and the scan that runs them.
#pragma once

#include "flatwell/run_state.h"

namespace flatwell {

// Runs the action of one matched rule on the token in run.scanner.
void run_action(RunState& run, int rule);

// Scans the whole input of `run`, writing the flat file to its output.
// A fatal condition ends it through scanner::stop_run.
void convert(RunState& run);

}  // namespace flatwell
