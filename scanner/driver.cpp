#include "scanner/driver.h"

#include <cstdio>

namespace scanner {
namespace {

// Opens the files of the run: the inputs, then the written files in order.
// A written file that is an input is refused before any written file is
// created or emptied; one that is a written file opened before it, before
// it is opened itself.
bool open_files(Program& program) {
    const Console& console = program.console();
    for (const ReadFile& read : program.read_files) {
        if (read.file == nullptr) continue;
        if (read.name == nullptr || !read.file->open(read.name))
            stop_cannot_open(console, read.cannot_open, read.name);
    }
    // A file the command line does not name cannot be opened, and none after
    // it is reached.
    for (const WrittenFile& written : program.written_files) {
        if (written.name == nullptr) break;
        for (const ReadFile& read : program.read_files)
            if (!check_not_an_input(console, written.what, written.name, read.what, read.name)) return false;
    }
    for (std::size_t i = 0; i < program.written_files.size(); ++i) {
        const WrittenFile& written = program.written_files[i];
        if (written.name != nullptr) {
            for (std::size_t before = 0; before < i; ++before) {
                const WrittenFile& earlier = program.written_files[before];
                if (!check_not_an_input(console, written.what, written.name, earlier.what, earlier.name))
                    return false;
            }
        }
        if (written.name == nullptr || !written.file->open(written.name))
            stop_cannot_open(console, written.cannot_open, written.name);
    }
    return true;
}

// A read error or a full disk must not pass for a completed run.
bool close_files(Program& program) {
    const Console& console = program.console();
    bool read = true;
    for (const ReadFile& input : program.read_files) {
        if (input.file == nullptr) continue;
        read = check_read(console, *input.file, input.what, input.name) && read;
        input.file->close();
    }
    // Past the first written file that failed, nothing more is said.
    bool written = true;
    for (const WrittenFile& output : program.written_files)
        written = written && close_written(console, *output.file, output.what, output.name);
    return read && written;
}

int run(Program& program, int argc, char** argv) {
    const FrameTexts& texts = program.texts;
    Console& console = program.console();
    if (argc < 2) {
        console.write(texts.usage);
        return texts.usage_status;
    }
    if (answer_help_or_version(console, argc, argv, texts.program, texts.usage)) return 0;
    const OptionArgument options = read_option_letters(argc, argv, texts.option_letters, texts.letter_scope);
    if (options.refused) {
        console.print(texts.unknown_letter, options.unknown);
        return 1;
    }
    const std::size_t silent_letter = texts.option_letters.find('s');
    console.silent = silent_letter != std::string_view::npos && (options.letters_set >> silent_letter & 1u) != 0;
    if (!program.name_files(options, argc, argv)) {
        console.write(texts.usage);
        return texts.usage_status;
    }

    program.read_first();
    if (!open_files(program)) return 1;
    if (!console.silent) console.write(texts.start);
    program.scan();
    if (!close_files(program)) return 1;

    console.write(texts.done);
    const long count = program.summary_count();
    if (texts.summary != nullptr && count != 0 && !program.written_files.empty())
        console.print(texts.summary, count, program.written_files.back().name);
    return 0;
}

}  // namespace

int run_program(Program& program, int argc, char** argv) {
    try {
        return run(program, argc, argv);
    } catch (const FatalStop& stop) {
        // What was written up to the stop stays in the files.
        for (const ReadFile& read : program.read_files)
            if (read.file != nullptr) read.file->close();
        for (const WrittenFile& written : program.written_files) written.file->close();
        std::fflush(program.console().out);
        return stop.status;
    }
}

void stop_cannot_open(const Console& console, const char* message, const char* name) {
    console.print(message, name != nullptr ? name : "");
    stop_run(1);
}

}  // namespace scanner
