#include "scanner/driver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace scanner {
namespace {

bool is_standard_stream(const char* name) { return name != nullptr && std::strcmp(name, "-") == 0; }

// Every written file is checked before any is created or emptied: it must
// be named, be no file the run reads, no written file before it and not the
// console, and its folder must take it.
bool check_written_files(Program& program) {
    const Console& console = program.console();
    for (std::size_t i = 0; i < program.written_files.size(); ++i) {
        const WrittenFile& written = program.written_files[i];
        // A file the command line does not name cannot be opened, and none
        // after it is reached.
        if (written.name == nullptr) stop_cannot_open(console, written.cannot_open, written.what, nullptr, 0);
        for (const ReadFile& read : program.read_files)
            if (!check_not_an_input(console, written.what, written.name, read.what, read.name)) return false;
        for (std::size_t before = 0; before < i; ++before) {
            const WrittenFile& earlier = program.written_files[before];
            if (!check_not_an_input(console, written.what, written.name, earlier.what, earlier.name, false))
                return false;
        }
        if (!check_not_the_console(console, written.what, written.name)) return false;
        if (const int error = cannot_write_error(written.name); error != 0)
            stop_cannot_open(console, written.cannot_open, written.what, written.name, error);
    }
    return true;
}

// Opens the files of the run: the inputs, then, when every name has passed
// its checks, the written files in order.
bool open_files(Program& program) {
    const Console& console = program.console();
    for (const ReadFile& read : program.read_files)
        if (read.file != nullptr) open_read_file(console, read);
    if (!check_written_files(program)) return false;
    for (const WrittenFile& written : program.written_files) {
        if (is_standard_stream(written.name)) {
            written.file->open_standard_output();
        } else if (!written.file->open(written.name)) {
            stop_cannot_open(console, written.cannot_open, written.what, written.name, errno);
        }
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
    console.program = texts.program.data();
    if (argc < 2) return answer_usage(console, texts.usage, texts.usage_status);
    if (const int status = answer_help_or_version(console, argc, argv, texts.program, texts.usage); status >= 0)
        return status;
    const OptionArgument options = read_option_letters(argc, argv, texts.option_letters, texts.letter_scope);
    if (options.refused) {
        if (options.long_option != nullptr) {
            console.print(texts.unknown_long, options.long_option);
            console.tell(nullptr, "unknown option %s", options.long_option);
        } else {
            console.print(texts.unknown_letter, options.unknown);
            // A lone "-" names the letter NUL, which the line leaves out.
            if (options.unknown == '\0')
                console.tell(nullptr, "unknown option -");
            else
                console.tell(nullptr, "unknown option -%c", options.unknown);
        }
        return 1;
    }
    const std::size_t silent_letter = texts.option_letters.find('s');
    const bool silent_option =
        silent_letter != std::string_view::npos && (options.letters_set >> silent_letter & 1u) != 0;
    if (!program.name_files(options, argc, argv)) return answer_usage(console, texts.usage, texts.usage_status);

    // The document on standard output leaves the console the error stream.
    for (const WrittenFile& written : program.written_files)
        if (is_standard_stream(written.name)) console.move_to_error_stream();
    console.silent = silent_option || !console.terminal;
    for (const ReadFile& read : program.read_files) {
        if (read.file == nullptr) continue;
        console.scanned_file = is_standard_stream(read.name) ? "standard input" : read.name;
        break;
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

void open_read_file(const Console& console, const ReadFile& read) {
    if (read.name == nullptr) stop_cannot_open(console, read.cannot_open, read.what, nullptr, 0);
    if (is_standard_stream(read.name)) {
        read.file->open_standard_input();
    } else if (!read.file->open(read.name)) {
        stop_cannot_open(console, read.cannot_open, read.what, read.name, errno);
    }
}

void stop_cannot_open(const Console& console, const char* message, const char* what, const char* name,
                      int error) {
    console.print(message, name != nullptr ? name : "");
    if (name == nullptr)
        console.tell(nullptr, "no %s named", what);
    else
        console.tell(name, "%s", std::strerror(error != 0 ? error : EIO));
    stop_run(1);
}

}  // namespace scanner
