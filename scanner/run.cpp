/*
 * Carries out the console and command-line conventions of the programs. Fatal stops write their
 * reason to the console first, repeat it through vtell() on the error stream, and end by throwing
 * FatalStop, so they unwind to whoever catches it and never return. tell() and tell_at_line() use
 * the same vtell() without stopping. The answer functions build a text, then let answer() write
 * and flush it, so that a failed write shows in the exit status.
 */
#include "scanner/run.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <string>

namespace scanner {

void stop_run(int status) { throw FatalStop{status}; }

namespace {

// "\nFatal Error - " and the reason; the caller ends the line.
void write_fatal_error(const Console& console, const char* reason, std::va_list arguments) {
    // No newline here, because stop_at_line() still adds the line number to the same line.
    console.write("\nFatal Error - ");
    std::vfprintf(console.out, reason, arguments);
}

// "<program>: ", then where, then the reason and a line end.
void vtell(const Console& console, const char* where, long long line_number, const char* reason,
           std::va_list arguments) {
    // Without a program name nothing is written, whatever the other arguments.
    if (console.program == nullptr) return;
    // What the console wrote first stands before it where both are one stream.
    std::fflush(console.out);
    std::fprintf(console.err, "%s: ", console.program);
    // A negative line number means none: "f:12: " against "f: ". The shorter format leaves the
    // last argument unused, which printf allows.
    if (where != nullptr) std::fprintf(console.err, line_number >= 0 ? "%s:%lld: " : "%s: ", where, line_number);
    std::vfprintf(console.err, reason, arguments);
    std::fputc('\n', console.err);
    std::fflush(console.err);
}

}  // namespace

void stop_with_fatal_error(const Console& console, const char* reason, ...) {
    std::va_list arguments;
    va_start(arguments, reason);
    std::va_list again;
    // Formatting uses up an argument list, and the reason is formatted twice, so the copy must be
    // taken before the first use.
    va_copy(again, arguments);
    write_fatal_error(console, reason, arguments);
    va_end(arguments);
    console.write("\n");
    vtell(console, console.scanned_file, -1, reason, again);
    va_end(again);
    stop_run(1);
}

void stop_at_line(const Console& console, long long line_number, const char* reason, ...) {
    std::va_list arguments;
    va_start(arguments, reason);
    std::va_list again;
    va_copy(again, arguments);
    write_fatal_error(console, reason, arguments);
    va_end(arguments);
    console.print(" on line %lld\n", line_number);
    vtell(console, console.scanned_file, line_number, reason, again);
    va_end(again);
    stop_run(1);
}

void stop_on_token_overflow(const Console& console, long long line_number, int token_limit) {
    // Written straight to the stream, so it appears even when the console has no program name and
    // tell_at_line() stays silent.
    std::fprintf(console.err, "yylex: %s\n", "Token buffer overflow");
    std::fflush(console.err);
    console.tell_at_line(line_number, "token longer than %d bytes", token_limit);
    stop_run(1);
}

Console Console::standard() {
    Console console;
    console.terminal = ::isatty(STDOUT_FILENO) == 1;
    console.live_progress = console.terminal;
    return console;
}

void Console::move_to_error_stream() {
    // Makes a second call harmless: the buffering is not set again.
    if (out == err) return;
    // A standard console follows its stream; one that tests gave stays as it is.
    if (out == stdout && err == stderr) {
        terminal = ::isatty(STDERR_FILENO) == 1;
        live_progress = terminal;
        // Unbuffered, the counter would cost a write for every line; it is
        // pushed to the screen a few times a second instead, and every
        // message that stops the run flushes the stream.
        if (terminal) std::setvbuf(stderr, nullptr, _IOFBF, BUFSIZ);
    }
    out = err;
}

void Console::write(std::string_view text) const {
    // Writes by length, so the text needs no terminating NUL and may contain one.
    std::fwrite(text.data(), 1, text.size(), out);
}

void Console::print(const char* format, ...) const {
    std::va_list args;
    va_start(args, format);
    std::vfprintf(out, format, args);
    va_end(args);
}

void Console::tell(const char* file, const char* reason, ...) const {
    std::va_list args;
    va_start(args, reason);
    vtell(*this, file, -1, reason, args);
    va_end(args);
}

void Console::tell_at_line(long long line_number, const char* reason, ...) const {
    std::va_list args;
    va_start(args, reason);
    vtell(*this, scanned_file, line_number, reason, args);
    va_end(args);
}

void show_progress(const Console& console, long long line_number) {
    const long long n = line_number + 1;
    int k = 1;
    // Counts the digits of the number shown before, up to 11. For line_number 99 it finds two
    // digits, so two backspaces precede "100". At 0 the count stays 1, and one backspace precedes
    // "1".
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
        // Pushes at most once in 50 milliseconds, so about 20 times a second however fast the
        // lines go by.
        if (ns - console.last_push_ns >= 50000000LL) {
            std::fflush(console.out);
            console.last_push_ns = ns;
        }
    }
}

OptionArgument read_option_letters(int argc, char** argv, std::string_view accepted, LetterScope scope) {
    OptionArgument result;
    // An empty first argument also ends here and counts as a file name, with first_file left at 1.
    if (argc < 2 || argv[1][0] != '-') return result;
    result.present = true;
    result.first_file = 2;
    const std::string_view argument = argv[1];
    if (argument == "--") return result;
    if (argument.starts_with("--")) {
        result.refused = true;
        result.unknown = '-';
        result.long_option = argv[1];
        return result;
    }
    // With every_letter a lone "-" gives no letters and is accepted with none set; with
    // first_letter its NUL is refused below.
    const std::string_view letters = scope == LetterScope::first_letter
                                         ? std::string_view(argv[1] + 1, 1)  // the NUL of a lone "-" too
                                         : argument.substr(1);
    for (const char letter : letters) {
        const std::size_t i = letter == '\0' ? std::string_view::npos : accepted.find(letter);
        if (i == std::string_view::npos) {
            result.refused = true;
            result.unknown = letter;
            return result;
        }
        // Accepting "sv", a 'v' is at index 1 and sets the value 2; a repeated letter changes
        // nothing. The shift limits `accepted` to as many letters as an unsigned has bits.
        result.letters_set |= 1u << i;
    }
    // For "-s -- -x" the files start at argument 3, so "-x" is taken as a name.
    if (argc > 2 && std::string_view(argv[2]) == "--") result.first_file = 3;
    return result;
}

int answer(const Console& console, std::string_view text, int status) {
    console.write(text);
    // Cleared so that a stale value is not reported. If an earlier write failed and this flush
    // succeeds, only ferror() tells, errno stays 0, and EIO stands in.
    errno = 0;
    if (std::fflush(console.out) == 0 && !std::ferror(console.out)) return status;
    const int error = errno != 0 ? errno : EIO;
    console.tell(nullptr, "write error: %s", std::strerror(error));
    return 1;
}

int answer_usage(const Console& console, std::string_view usage, int status) {
    // The pieces are joined at compile time, so RELEASE_VERSION must be a string literal.
    std::string text = "Version " RELEASE_VERSION "\n\n";
    text += usage;
    return answer(console, text, status);
}

int answer_help_or_version(const Console& console, int argc, char** argv, std::string_view program,
                           std::string_view usage) {
    // -1 can't be confused with an exit status, so the caller knows to go on to the option
    // letters.
    if (argc < 2) return -1;
    const std::string_view argument = argv[1];
    if (argument == "--help" || argument == "-h") return answer_usage(console, usage, 0);
    if (argument != "--version") return -1;
    std::string line(program);
    line += " " RELEASE_VERSION "\n";
    return answer(console, line, 0);
}

}  // namespace scanner
