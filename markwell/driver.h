// The markwell program: command line, the four files of a run, the
// document prologue and epilogue, and the console summary.
#pragma once

#include "scanner/run.h"

namespace markwell {

// Converts one flat file; returns the exit status. Everything the run
// needs is made afresh, so it can be called again in the same process.
int run_markwell(int argc, char** argv, const scanner::Console& console);

}  // namespace markwell
