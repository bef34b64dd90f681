/*
 * Keeps the numbered table of level names and turns a level record into the LEVEL tags that must
 * come before its own. Names are numbered in the order they are added and their numbers serve as
 * depths, so the table has to be filled before change_level looks a name up.
 */
#include "markwell/level_table.h"

#include "markwell/attribute_value.h"
#include "markwell/definition_file.h"

namespace markwell {

int Levels::find(std::string_view level_name) const {
    // Of two equal names the lower number wins; the later one still takes up a number.
    for (int i = 1; i <= count; ++i)
        if (name(i) == level_name) return i;
    return 0;
}

bool Levels::add(std::string_view level_name) {
    if (full || count == max_levels || level_name.size() > static_cast<std::size_t>(level_name_room - used)) {
        full = true;
        return false;
    }
    // Offsets are at most 257 * 128 = 32896, which fits 16 bits.
    name_start[count] = static_cast<std::uint16_t>(used);
    name_length[count] = static_cast<std::uint16_t>(level_name.size());
    for (char c : level_name) list[used++] = c;
    ++count;
    return true;
}

void read_level_names(Levels& levels, scanner::InputFile& definition, const char* name,
                      const scanner::Console& console, std::span<const WrittenName> written) {
    if (read_definition_file(levels, definition, name, console, written) != LevelSource::none) return;
    console.write("\nNo level definitions found in .def file\n");
    console.tell(name, "no level definitions found (no <LN:...> or <LE:...> record)");
    scanner::stop_run(1);
}

void change_level(Levels& levels, std::string_view level_name, scanner::OutputFile& output,
                  const scanner::Console& console) {
    // The first level record of a run opens depth 1 whatever its name.
    if (levels.depth == 0) {
        levels.depth = 1;
        levels.pending = false;
        return;
    }
    const int number = levels.find(level_name);
    // Level names are values, which never hold a NUL byte.
    if (number == 0)
        scanner::stop_with_fatal_error(console, "no level definition found for level \"%.*s\"",
                                       static_cast<int>(level_name.size()), level_name.data());
    // From depth 1 to level 4 this opens 2 and 3; the start tag of 4 is not written here.
    while (levels.depth + 1 < number) {
        ++levels.depth;
        output.write("<LEVEL NAME=\"");
        write_attribute_value(output, levels.name(levels.depth));
        output.write("\">\n");
    }
    // From depth 3 to level 2 this closes 3 and 2, leaving 1; the increment after it counts the
    // record's own level.
    while (number <= levels.depth) {
        output.write("</LEVEL>\n");
        --levels.depth;
    }
    ++levels.depth;
    levels.pending = false;
}

}  // namespace markwell
