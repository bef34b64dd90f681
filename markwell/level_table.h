// The level hierarchy of the infobase: the level names declared in the
// definition file, and the nesting of LEVEL elements that the level records
// of the flat file open and close.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "scanner/byte_stream.h"
#include "scanner/run.h"

namespace markwell {

// An infobase has up to 255 levels of names of up to 127 characters; the
// table holds a few more names, and room for all of them at that length.
constexpr int max_levels = 257;
constexpr int max_level_name_length = 127;
constexpr int level_name_room = max_levels * (max_level_name_length + 1);
// A definition file read as the first converters read it is taken in
// pieces of at most this many characters.
constexpr int definition_piece_length = 999;

struct Levels {
    // The level table, numbered from 1; names point into `list`.
    char list[level_name_room] = {};
    std::uint16_t name_start[max_levels] = {};
    std::uint16_t name_length[max_levels] = {};
    int count = 0;
    int used = 0;       // bytes of `list` the names take
    bool full = false;  // a name did not fit: none after it is taken

    int depth = 0;         // LEVEL elements open in the output
    bool pending = false;  // a level record's start tag is on its way

    std::string_view name(int number) const {
        return {list + name_start[number - 1], name_length[number - 1]};
    }
    // The number of the first level of that name, or 0.
    int find(std::string_view level_name) const;
    // Numbers the name after the others; false, and nothing kept, once the
    // table is full: the names after it are not taken either, so that those
    // taken keep their numbers.
    bool add(std::string_view level_name);
    void clear_names() {
        count = used = 0;
        full = false;
    }
};

// A file the run will write, such as {"output file", "guide.sgm"}.
struct WrittenName {
    const char* what;
    const char* name;
};

// Fills the level table from the definition file and the files it
// includes: from its level list "<LN:...>", or without one from the order
// of its level styles "<LE:...>". Stops the run when it has neither, or
// when a file could not be read up to them (`name` is the file's name for
// that message), and before an included file that the run would write.
void read_level_names(Levels& levels, scanner::InputFile& definition, const char* name,
                      const scanner::Console& console, std::span<const WrittenName> written = {});

// Closes the levels at the record's depth and deeper and opens skipped
// ones, so that the record's own LEVEL start tag can follow. Stops the run
// for a level name that the table does not hold.
void change_level(Levels& levels, std::string_view level_name, scanner::OutputFile& output,
                  const scanner::Console& console);

}  // namespace markwell
