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
// standard error when standard output carries the document, elsewhere in
// tests), and the silent flag of the -s option.
struct Console {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    bool silent = false;
    // The console is a terminal. Only there is the counter shown: in a log
    // its backspaced digits would be most of what the run writes. In
    // process, tests take the console for one.
    bool terminal = true;
    // Standard output is a terminal: the counter is pushed to the screen as
    // it goes (a few times a second), not when the stream's buffer fills.
    bool live_progress = false;
    mutable long long last_push_ns = 0;
    // For the line that a stop also writes on the error stream, in the
    // usual form "markwell: FILE: reason": the program's name (nullptr: no
    // such line) and the file being scanned.
    const char* program = nullptr;
    const char* scanned_file = nullptr;

    // The programs' console: standard output and standard error.
    static Console standard();
    // Console messages go to standard error: standard output carries a file
    // of the run.
    void move_to_error_stream();

    void write(std::string_view text) const;
    void print(const char* format, ...) const SCANNER_PRINTF_FORMAT(2, 3);
    // "<program>: <file>: <reason>\n" on the error stream, the reason
    // formatted as by printf; without a file "<program>: <reason>\n".
    void tell(const char* file, const char* reason, ...) const SCANNER_PRINTF_FORMAT(3, 4);
    // "<program>: <file>:<line>: <reason>\n", the file being scanned.
    void tell_at_line(long long line_number, const char* reason, ...) const SCANNER_PRINTF_FORMAT(3, 4);
};

// The fatal stops of a run, each one message on the console, the same on
// the error stream in the usual form, and then stop_run(1); the driver
// closes the files, so what was written stays.
//   "\nFatal Error - <reason>\n", the reason formatted as by printf;
//   "<program>: <scanned file>: <reason>\n"
[[noreturn]] void stop_with_fatal_error(const Console& console, const char* reason, ...)
    SCANNER_PRINTF_FORMAT(2, 3);
//   "\nFatal Error - <reason> on line <line_number>\n";
//   "<program>: <scanned file>:<line_number>: <reason>\n"
[[noreturn]] void stop_at_line(const Console& console, long long line_number, const char* reason, ...)
    SCANNER_PRINTF_FORMAT(3, 4);
//   "yylex: Token buffer overflow\n", on the error stream only, then
//   "<program>: <scanned file>:<line_number>: token longer than <limit> bytes\n"
[[noreturn]] void stop_on_token_overflow(const Console& console, long long line_number, int token_limit);

// The input-line counter: k backspaces, k being the number of digits of
// n - 1, then n = line_number + 1, so it overwrites the number shown before.
void show_progress(const Console& console, long long line_number);

// The option argument: argument 1 when it begins with "-". Letters are taken
// left to right; the first letter not in `accepted` ends the scan. "--"
// ends the options, as argument 1 or right after the option argument, so
// that the file names after it may begin with "-". Argument 1 beginning
// with "--" and more is a long option, refused as a whole.
struct OptionArgument {
    bool present = false;       // argument 1 began with "-"
    unsigned letters_set = 0;   // bit i: accepted[i] was given
    bool refused = false;       // a letter was not accepted: `unknown`
    char unknown = 0;           // the first letter not accepted, or 0
    const char* long_option = nullptr;  // the long option refused, or nullptr
    int first_file = 1;         // index of the first file argument
};
// Which letters of the option argument count: all of them, or only the one
// after the hyphen, whatever follows it (-silent is -s); with only the
// first, a lone "-" names the letter NUL, which no program accepts.
enum class LetterScope { every_letter, first_letter };
OptionArgument read_option_letters(int argc, char** argv, std::string_view accepted,
                                   LetterScope scope = LetterScope::every_letter);

// What every program answers before it looks for option letters: "--help"
// and "-h" write the usage text (answer_usage), "--version" one line with the program's
// name and the release, "<program> <version>\n". Each is answered only as
// the whole of argument 1. Returns -1 when argument 1 is none of them, else
// the exit status: 0, or 1 when the answer could not be written.
int answer_help_or_version(const Console& console, int argc, char** argv, std::string_view program,
                           std::string_view usage);
// The usage text after the line "Version <release>" and a blank line.
int answer_usage(const Console& console, std::string_view usage, int status);
// The status of a run that only wrote `text` on the console: `status`, or 1
// with "<program>: write error: <reason>" when it could not be written.
int answer(const Console& console, std::string_view text, int status);

}  // namespace scanner
