// Conventions shared by the three drivers: the fatal stop, the option
// argument, the console and its progress counter.
#pragma once

#include <cstdio>
#include <string_view>

#include "scanner/byte_stream.h"

namespace scanner {

// Thrown by stop_run: a condition that ends the program. Each program's run
// function catches it, closes its files so that what was written stays, and
// returns the status; main returns it as the exit status.
struct FatalStop {
    int status;
};

[[noreturn]] void stop_run(int status = 1);

#if defined(__GNUC__)
#define SCANNER_PRINTF_FORMAT(format_index, first_argument) \
    __attribute__((format(printf, format_index, first_argument)))
#else
#define SCANNER_PRINTF_FORMAT(format_index, first_argument)
#endif

// Where the console messages of a run go (standard output in the programs,
// elsewhere in tests), and the silent flag of the -s option.
struct Console {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    bool silent = false;
    // Standard output is a terminal: the counter is pushed to the screen as
    // it goes (a few times a second), not when the stream's buffer fills.
    bool live_progress = false;
    mutable long long last_push_ns = 0;

    // The programs' console: standard output and standard error.
    static Console standard();

    void write(std::string_view text) const;
    void print(const char* format, ...) const SCANNER_PRINTF_FORMAT(2, 3);
};

// The fatal stops of a run, each one message on the console and then
// stop_run(1); the driver closes the files, so what was written stays.
//   "\nFatal Error - <reason>\n", the reason formatted as by printf
[[noreturn]] void stop_with_fatal_error(const Console& console, const char* reason, ...)
    SCANNER_PRINTF_FORMAT(2, 3);
//   "\nFatal Error - <reason> on line <line_number>\n"
[[noreturn]] void stop_at_line(const Console& console, long long line_number, const char* reason, ...)
    SCANNER_PRINTF_FORMAT(3, 4);
//   "yylex: Token buffer overflow\n", the one fatal message on the error stream
[[noreturn]] void stop_on_token_overflow(const Console& console);

// The input-line counter: k backspaces, k being the number of digits of
// n - 1, then n = line_number + 1, so it overwrites the number shown before.
void show_progress(const Console& console, long long line_number);

// The option argument: argument 1 when it begins with "-". Letters are taken
// left to right; the first letter not in `accepted` ends the scan.
struct OptionArgument {
    bool present = false;       // argument 1 began with "-"
    unsigned letters_set = 0;   // bit i: accepted[i] was given
    bool refused = false;       // a letter was not accepted: `unknown`
    char unknown = 0;           // the first letter not accepted, or 0
    int first_file = 1;         // index of the first file argument
};
// Which letters of the option argument count: all of them, or only the one
// after the hyphen, whatever follows it (-silent is -s); with only the
// first, a lone "-" names the letter NUL, which no program accepts.
enum class LetterScope { every_letter, first_letter };
OptionArgument read_option_letters(int argc, char** argv, std::string_view accepted,
                                   LetterScope scope = LetterScope::every_letter);

// The two long options that every program answers before it looks for
// option letters: "--help" writes the usage text and "--version" one line
// with the program's name and the release, "<program> <version>\n". Either
// is answered only as the whole of argument 1; the run then ends with
// status 0. Any other argument beginning with "--" is left to the letters.
bool answer_help_or_version(const Console& console, int argc, char** argv, std::string_view program,
                            std::string_view usage);

}  // namespace scanner

namespace scanner {

// Whether two paths name one file (same device and inode), through links
// or other spellings; false when either does not exist.
bool same_file(const char* a, const char* b);

// The checks a driver makes so that a run never passes for complete when
// it was not. Each writes one message naming the file and returns false.
//   "Can't write <what> "<name>": it is the <input what> "<input name>"!"
//   (also for an error file that is the output file)
bool check_not_an_input(const Console& console, const char* what, const char* name, const char* input_what,
                        const char* input_name);
//   "Can't read <what> "<name>"!"  (a read error is not the end of the input)
bool check_read(const Console& console, const InputFile& file, const char* what, const char* name);
//   "Can't write <what> "<name>"!"  (a failed write, flush or close)
bool close_written(const Console& console, OutputFile& file, const char* what, const char* name);

}  // namespace scanner
