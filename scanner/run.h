// Conventions shared by the three drivers: the fatal stop, the option
// argument, the console and its progress counter.
#pragma once

#include <cstdio>
#include <string_view>

namespace scanner {

// Thrown by stop_run: a condition that ends the program. Each program's run
// function catches it, closes its files so that what was written stays, and
// returns the status; main returns it as the exit status.
struct FatalStop {
    int status;
};

[[noreturn]] void stop_run(int status = 1);

// Where the console messages of a run go (standard output in the programs,
// elsewhere in tests), and the silent flag of the -s option.
struct Console {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    bool silent = false;

    void write(std::string_view text) const;
    void print(const char* format, ...) const
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
};

// The input-line counter: k backspaces, k being the number of digits of
// n - 1, then n = line_number + 1, so it overwrites the number shown before.
void show_progress(const Console& console, int line_number);

// The option argument: argument 1 when it begins with "-". Letters are taken
// left to right; the first letter not in `accepted` ends the scan.
struct OptionArgument {
    bool present = false;       // argument 1 began with "-"
    unsigned letters_set = 0;   // bit i: accepted[i] was given
    char unknown = 0;           // the first letter not accepted, or 0
    int first_file = 1;         // index of the first file argument
};
OptionArgument read_option_letters(int argc, char** argv, std::string_view accepted);

}  // namespace scanner
