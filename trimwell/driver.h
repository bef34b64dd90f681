// The command line of trimwell: trimwell (-s) infile outfile (errfile).
#pragma once

#include "scanner/run.h"

namespace trimwell {

// Removes the empty elements of one SGML document and returns the exit
// status. Console messages go to `console`; it may be called again and again.
int run_trimwell(int argc, char** argv, const scanner::Console& console);

}  // namespace trimwell
