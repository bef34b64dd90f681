// The level hierarchy of the infobase: the level names declared in the
// definition file, and the nesting of LEVEL elements that the level records
// of the flat file open and close.
#pragma once

#include <cstdint>
#include <string_view>

#include "scanner/byte_stream.h"
#include "scanner/run.h"

namespace markwell {

constexpr int max_levels = 257;
// The definition file is read in pieces of at most this many characters.
constexpr int definition_piece_length = 999;

struct Levels {
    // The level table, numbered from 1; names point into `list`.
    char list[definition_piece_length + 1] = {};
    std::uint16_t name_start[max_levels] = {};
    std::uint16_t name_length[max_levels] = {};
    int count = 0;

    int depth = 0;         // LEVEL elements open in the output
    bool pending = false;  // a level record's start tag is on its way

    std::string_view name(int number) const {
        return {list + name_start[number - 1], name_length[number - 1]};
    }
    // The number of the first level of that name, or 0.
    int find(std::string_view level_name) const;
};

// Fills the level table from the first "<LN:" of the definition file; stops
// the run when there is none, or when the file could not be read up to it
// (`name` is the file's name for that message).
void read_level_names(Levels& levels, scanner::InputFile& definition, const char* name,
                      const scanner::Console& console);

// Closes the levels at the record's depth and deeper and opens skipped
// ones, so that the record's own LEVEL start tag can follow. Stops the run
// for a level name that the table does not hold.
void change_level(Levels& levels, std::string_view level_name, scanner::OutputFile& output,
                  const scanner::Console& console);

}  // namespace markwell
