#include "markwell/level_table.h"

#include "markwell/attribute_value.h"
#include "scanner/file_checks.h"

namespace markwell {

int Levels::find(std::string_view level_name) const {
    for (int i = 1; i <= count; ++i)
        if (name(i) == level_name) return i;
    return 0;
}

void read_level_names(Levels& levels, scanner::InputFile& definition, const char* name,
                      const scanner::Console& console) {
    constexpr std::string_view marker = "<LN:";
    char piece[definition_piece_length];
    std::string_view rest;
    for (;;) {
        int length = 0;
        int c = 0;
        while (length < definition_piece_length && (c = definition.get()) >= 0) {
            piece[length++] = static_cast<char>(c);
            if (c == '\n') break;
        }
        if (length == 0) {
            // A file that could not be read may well have held a level list.
            if (!scanner::check_read(console, definition, "def file", name)) scanner::stop_run(1);
            console.write("\nNo level definitions found in .def file\n");
            console.tell(name, "no level definitions found (no <LN:...> record)");
            scanner::stop_run(1);
        }
        // The piece is text: a NUL byte ends it.
        std::string_view text(piece, static_cast<std::size_t>(length));
        text = text.substr(0, text.find('\0'));
        std::size_t at = text.find(marker);
        if (at != std::string_view::npos) {
            rest = text.substr(at + marker.size());
            break;
        }
    }

    // Quotes are dropped wherever they stand; commas, ">" and newlines
    // separate the names, and empty fields give none.
    int kept = 0;
    int start = 0;
    for (char c : rest) {
        if (c == '"') continue;
        if (c == ',' || c == '>' || c == '\n') {
            if (kept > start && levels.count < max_levels) {
                levels.name_start[levels.count] = static_cast<std::uint16_t>(start);
                levels.name_length[levels.count] = static_cast<std::uint16_t>(kept - start);
                ++levels.count;
            }
            start = kept;
            continue;
        }
        levels.list[kept++] = c;
    }
    if (kept > start && levels.count < max_levels) {
        levels.name_start[levels.count] = static_cast<std::uint16_t>(start);
        levels.name_length[levels.count] = static_cast<std::uint16_t>(kept - start);
        ++levels.count;
    }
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
    while (levels.depth + 1 < number) {
        ++levels.depth;
        output.write("<LEVEL NAME=\"");
        write_attribute_value(output, levels.name(levels.depth));
        output.write("\">\n");
    }
    while (number <= levels.depth) {
        output.write("</LEVEL>\n");
        --levels.depth;
    }
    ++levels.depth;
    levels.pending = false;
}

}  // namespace markwell
