// The command line of flatwell: flatwell (-s) infile outfile.
#pragma once

#include "scanner/run.h"

namespace flatwell {

// Converts one FLATFILE SGML document into a flat file and returns the exit
// status. Console messages go to `console`; it may be called again and again.
int run_flatwell(int argc, char** argv, const scanner::Console& console);

}  // namespace flatwell
