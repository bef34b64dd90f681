#include "scanner/run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <ctime>

namespace scanner {

void stop_run(int status) { throw FatalStop{status}; }

namespace {

// "\nFatal Error - " and the reason; the caller ends the line.
void write_fatal_error(const Console& console, const char* reason, std::va_list arguments) {
    console.write("\nFatal Error - ");
    std::vfprintf(console.out, reason, arguments);
}

}  // namespace

void stop_with_fatal_error(const Console& console, const char* reason, ...) {
    std::va_list arguments;
    va_start(arguments, reason);
    write_fatal_error(console, reason, arguments);
    va_end(arguments);
    console.write("\n");
    stop_run(1);
}

void stop_at_line(const Console& console, long long line_number, const char* reason, ...) {
    std::va_list arguments;
    va_start(arguments, reason);
    write_fatal_error(console, reason, arguments);
    va_end(arguments);
    console.print(" on line %lld\n", line_number);
    stop_run(1);
}

void stop_on_token_overflow(const Console& console) {
    std::fprintf(console.err, "yylex: %s\n", "Token buffer overflow");
    std::fflush(console.err);
    stop_run(1);
}

Console Console::standard() {
    Console console;
    console.live_progress = ::isatty(STDOUT_FILENO) == 1;
    return console;
}

void Console::write(std::string_view text) const {
    std::fwrite(text.data(), 1, text.size(), out);
}

void Console::print(const char* format, ...) const {
    std::va_list args;
    va_start(args, format);
    std::vfprintf(out, format, args);
    va_end(args);
}

void show_progress(const Console& console, long long line_number) {
    const long long n = line_number + 1;
    int k = 1;
    for (long long shown = n - 1; shown >= 10 && k < 11; shown /= 10) ++k;
    char text[48];
    int len = 0;
    while (len < k) text[len++] = '\b';
    len += std::snprintf(text + len, sizeof text - static_cast<std::size_t>(len), "%lld", n);
    std::fwrite(text, 1, static_cast<std::size_t>(len), console.out);
    if (console.live_progress) {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        const long long ns = now.tv_sec * 1000000000LL + now.tv_nsec;
        if (ns - console.last_push_ns >= 50000000LL) {
            std::fflush(console.out);
            console.last_push_ns = ns;
        }
    }
}

OptionArgument read_option_letters(int argc, char** argv, std::string_view accepted, LetterScope scope) {
    OptionArgument result;
    if (argc < 2 || argv[1][0] != '-') return result;
    result.present = true;
    result.first_file = 2;
    const std::string_view letters = scope == LetterScope::first_letter
                                         ? std::string_view(argv[1] + 1, 1)  // the NUL of a lone "-" too
                                         : std::string_view(argv[1] + 1);
    for (const char letter : letters) {
        const std::size_t i = letter == '\0' ? std::string_view::npos : accepted.find(letter);
        if (i == std::string_view::npos) {
            result.refused = true;
            result.unknown = letter;
            break;
        }
        result.letters_set |= 1u << i;
    }
    return result;
}

bool answer_help_or_version(const Console& console, int argc, char** argv, std::string_view program,
                            std::string_view usage) {
    if (argc < 2) return false;
    const std::string_view argument = argv[1];
    if (argument == "--help") {
        console.write(usage);
    } else if (argument == "--version") {
        console.write(program);
        console.write(" " RELEASE_VERSION "\n");
    } else {
        return false;
    }
    return true;
}

}  // namespace scanner

namespace scanner {

bool same_file(const char* a, const char* b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(a, &sa) != 0 || ::stat(b, &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool check_not_an_input(const Console& console, const char* what, const char* name, const char* input_what,
                        const char* input_name) {
    if (!same_file(name, input_name)) return true;
    console.print("Can't write %s \"%s\": it is the %s \"%s\"!\n", what, name, input_what, input_name);
    return false;
}

bool check_read(const Console& console, const InputFile& file, const char* what, const char* name) {
    if (!file.read_failed()) return true;
    console.print("\nCan't read %s \"%s\"!\n", what, name);
    return false;
}

bool close_written(const Console& console, OutputFile& file, const char* what, const char* name) {
    if (file.close()) return true;
    console.print("\nCan't write %s \"%s\"!\n", what, name);
    return false;
}

}  // namespace scanner
