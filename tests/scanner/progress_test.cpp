#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scanner/run.h"

namespace {

std::string progress_text(long long line_number) {
    std::FILE* f = std::tmpfile();
    scanner::Console console;
    console.out = f;
    scanner::show_progress(console, line_number);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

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
    char prog[] = "p", sx[] = "-sx", dash[] = "-", file[] = "in";
    char* with_unknown[] = {prog, sx, file};
    auto o = scanner::read_option_letters(3, with_unknown, "s");
    EXPECT_TRUE(o.present);
    EXPECT_EQ(o.unknown, 'x');
    EXPECT_EQ(o.letters_set, 1u);

    char* lone_dash[] = {prog, dash, file};
    o = scanner::read_option_letters(3, lone_dash, "s");
    EXPECT_TRUE(o.present);
    EXPECT_EQ(o.letters_set, 0u);
    EXPECT_EQ(o.first_file, 2);

    char* no_option[] = {prog, file};
    o = scanner::read_option_letters(2, no_option, "s");
    EXPECT_FALSE(o.present);
    EXPECT_EQ(o.first_file, 1);
}

}  // namespace
