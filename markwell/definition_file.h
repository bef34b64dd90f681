// The level hierarchy as a definition file gives it: the file read record
// by record, with the files it includes, and the plain search for the level
// list by which definition files of the first converters are still read.
#pragma once

#include "markwell/level_table.h"
#include "scanner/byte_stream.h"
#include "scanner/run.h"

namespace markwell {

// How many definition files deep "<DI:...>" may include one another below
// the one named on the command line.
constexpr int max_include_depth = 8;

enum class LevelSource {
    none,          // neither a level list nor a level style
    level_list,    // the first "<LN:...>" of the files
    level_styles,  // the "<LE:...>" records of the files, in their order
};

// Fills the level table from `definition` (named `name`) and the files it
// includes. Stops the run, with its message, for an included file that
// cannot be opened or read, that includes itself, that is nested too deep,
// or that is one of the `written` files, and for a file that could not be
// read up to its levels.
LevelSource read_definition_file(Levels& levels, scanner::InputFile& definition, const char* name,
                                 const scanner::Console& console, std::span<const WrittenName> written = {});

}  // namespace markwell
