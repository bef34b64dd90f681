/*
 * Checks the progress counter, the reading of option letters and the fatal stops by their exact
 * results. Where text is written, the console's streams are temporary files that are read back
 * once the call is over. The option tests need no console: they pass hand-made argument arrays and
 * look at the fields returned. A fatal stop arrives as an exception, which is caught so that its
 * status and both streams can be compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scanner/run.h"

namespace {

// Closes the stream as well, so each one can be read back only once. The int keeps EOF distinct
// from a byte 0xFF.
std::string read_back(std::FILE* f) {
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

std::string progress_text(long long line_number) {
    scanner::Console console;
    console.out = std::tmpfile();
    scanner::show_progress(console, line_number);
    return read_back(console.out);
}

// The number shown is line_number + 1, but the backspaces match the digits of line_number: 99
// gives two of them and then 100. The cases from 2147483646 on would show a counter cut to 32
// bits.
TEST(ShowProgress, BackspacesFollowTheDigitsOfThePreviousNumber) {
    struct Case {
        long long line_number;
        std::string shown;
    } cases[] = {
        {1, "\b2"},
        {9, "\b10"},
        {10, "\b\b11"},
        {99, "\b\b100"},
        {100, "\b\b\b101"},  // after a skipped newline: erases more than was shown
        {2147483646, "\b\b\b\b\b\b\b\b\b\b2147483647"},
        {2147483647, "\b\b\b\b\b\b\b\b\b\b2147483648"},
        {4294967295, "\b\b\b\b\b\b\b\b\b\b4294967296"},
        {9999999999, "\b\b\b\b\b\b\b\b\b\b10000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(progress_text(c.line_number), c.shown) << c.line_number;
}

TEST(OptionArgument, LettersAreTakenLeftToRightUntilAnUnknownOne) {
    // Arrays, because the argument vector holds char* and a string literal does not convert to
    // that.
    char prog[] = "p", sx[] = "-sx", dash[] = "-", file[] = "in";
    char* with_unknown[] = {prog, sx, file};
    auto o = scanner::read_option_letters(3, with_unknown, "s");
    EXPECT_TRUE(o.present);
    EXPECT_TRUE(o.refused);
    EXPECT_EQ(o.unknown, 'x');
    // The s read before the unknown x stays set although the option is refused.
    EXPECT_EQ(o.letters_set, 1u);

    char* lone_dash[] = {prog, dash, file};
    o = scanner::read_option_letters(3, lone_dash, "s");
    EXPECT_TRUE(o.present);
    EXPECT_EQ(o.letters_set, 0u);
    // A lone hyphen counts as an option without letters, so the files start after it, at index 2.
    EXPECT_EQ(o.first_file, 2);

    char* no_option[] = {prog, file};
    o = scanner::read_option_letters(2, no_option, "s");
    EXPECT_FALSE(o.present);
    EXPECT_FALSE(o.refused);
    EXPECT_EQ(o.first_file, 1);
}

TEST(OptionArgument, WithOnlyTheFirstLetterTheRestIsIgnoredAndALoneDashNamesNul) {
    char prog[] = "p", silent[] = "-silent", dash[] = "-", upper[] = "-S", file[] = "in";
    char* first_s[] = {prog, silent, file};
    // Only the s of "-silent" is looked at; the i after it would otherwise be refused as unknown.
    auto o = scanner::read_option_letters(3, first_s, "s", scanner::LetterScope::first_letter);
    EXPECT_FALSE(o.refused);
    EXPECT_EQ(o.letters_set, 1u);
    EXPECT_EQ(o.first_file, 2);

    char* lone_dash[] = {prog, dash, file};
    o = scanner::read_option_letters(3, lone_dash, "s", scanner::LetterScope::first_letter);
    EXPECT_TRUE(o.refused);
    // The first letter after a lone hyphen is the string's terminator, and that is what gets
    // reported.
    EXPECT_EQ(o.unknown, '\0');

    char* upper_s[] = {prog, upper, file};
    o = scanner::read_option_letters(3, upper_s, "s", scanner::LetterScope::first_letter);
    EXPECT_TRUE(o.refused);
    // Letters are matched by case: "s" does not admit S.
    EXPECT_EQ(o.unknown, 'S');
}

TEST(OptionArgument, TwoHyphensEndTheOptionsAndALongerOneIsRefusedWhole) {
    char prog[] = "p", ends[] = "--", s[] = "-s", dashed[] = "-x.def", long_option[] = "--silent";
    for (const auto scope : {scanner::LetterScope::every_letter, scanner::LetterScope::first_letter}) {
        char* alone[] = {prog, ends, dashed};
        auto o = scanner::read_option_letters(3, alone, "s", scope);
        EXPECT_FALSE(o.refused);
        EXPECT_EQ(o.letters_set, 0u);
        // The "--" is itself skipped, so "-x.def" at index 2 is a file despite its hyphen.
        EXPECT_EQ(o.first_file, 2);

        char* after_letters[] = {prog, s, ends, dashed};
        o = scanner::read_option_letters(4, after_letters, "s", scope);
        EXPECT_FALSE(o.refused);
        EXPECT_EQ(o.letters_set, 1u);
        EXPECT_EQ(o.first_file, 3);

        char* refused[] = {prog, long_option, dashed};
        o = scanner::read_option_letters(3, refused, "s", scope);
        EXPECT_TRUE(o.refused);
        EXPECT_STREQ(o.long_option, "--silent");
        // Refused as a whole: the s in "--silent" sets nothing.
        EXPECT_EQ(o.letters_set, 0u);
    }
}

struct Stopped {
    int status = -1;  // -1: the run went on
    std::string out, err;
};

// Takes a plain function pointer, which the lambdas in the table convert to because they capture
// nothing. The streams are read after the catch, so text written before the throw is included. If
// nothing is thrown, status stays -1 and the comparison with 1 fails.
Stopped stopped_by(void (*stop)(const scanner::Console&)) {
    scanner::Console console;
    console.out = std::tmpfile();
    console.err = std::tmpfile();
    console.program = "prog";
    console.scanned_file = "in.fff";
    Stopped result;
    try {
        stop(console);
    } catch (const scanner::FatalStop& s) {
        result.status = s.status;
    }
    result.out = read_back(console.out);
    result.err = read_back(console.err);
    return result;
}

// Where a line is given it follows the file name on the error stream; 4294967296 would print as 0
// if cut to 32 bits. The overflow case expects nothing on the output stream.
TEST(FatalStop, EachStopWritesItsOneMessageAndEndsWithStatusOne) {
    struct Case {
        const char* what;
        void (*stop)(const scanner::Console&);
        std::string out, err;
    } cases[] = {
        {"a reason with its line",
         [](const scanner::Console& c) { scanner::stop_at_line(c, 4294967296, "too many %s", "things"); },
         "\nFatal Error - too many things on line 4294967296\n", "prog: in.fff:4294967296: too many things\n"},
        {"a reason without a line",
         [](const scanner::Console& c) { scanner::stop_with_fatal_error(c, "no %d", 7); },
         "\nFatal Error - no 7\n", "prog: in.fff: no 7\n"},
        {"a token overflow, on the error stream only",
         [](const scanner::Console& c) { scanner::stop_on_token_overflow(c, 12, 100); }, "",
         "yylex: Token buffer overflow\nprog: in.fff:12: token longer than 100 bytes\n"},
    };
    for (const Case& c : cases) {
        const Stopped s = stopped_by(c.stop);
        EXPECT_EQ(s.status, 1) << c.what;
        EXPECT_EQ(s.out, c.out) << c.what;
        EXPECT_EQ(s.err, c.err) << c.what;
    }
}

}  // namespace
