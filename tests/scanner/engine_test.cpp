#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "scanner/pattern.h"
#include "tests/scanner/engine_harness.h"

namespace {

using engine_test::Rules;
using engine_test::run;
using engine_test::Token;
using scanner::all_conditions;
using scanner::build_tables;
using scanner::condition_bit;

constexpr std::uint32_t any = all_conditions;

TEST(ScanEngine, LongestMatchThenLowerRuleNumber) {
    Rules rules{{{0, any, "ab", nullptr, "ab"},
                 {1, any, "a", nullptr, "a"},
                 {2, any, "[a-z]+", nullptr, "word"},
                 {3, any, "abc", nullptr, "abc"}}};
    auto built = build_tables(rules.list());
    auto r = run(built, "abcd ab a abc");
    std::vector<Token> expected = {{2, "abcd", 1}, {0, "ab", 1}, {1, "a", 1}, {2, "abc", 1}};
    EXPECT_EQ(r->tokens, expected);
    EXPECT_EQ(r->copied, "   ");  // the blanks match no rule and are copied
}

TEST(ScanEngine, UnmatchedByteIsCopiedAndScanningResumesInTheSameCondition) {
    Rules rules{{{0, condition_bit(2), "x", nullptr, "x"}, {1, condition_bit(0), "<", nullptr, "open"}}, 2};
    auto built = build_tables(rules.list());
    // After "<" the condition is 2, where "y" matches nothing and is copied.
    auto r = run(built, "<yx\nx", {-1, 2});
    std::vector<Token> expected = {{1, "<", 1}, {0, "x", 1}, {0, "x", 2}};
    EXPECT_EQ(r->tokens, expected);
    EXPECT_EQ(r->copied, "y\n");
}

TEST(ScanEngine, TrailingContextWithVariableHeadAndTail) {
    Rules rules{{{0, any, "\\n+", " ", "newlines_before_blank"},
                 {1, any, "\\n", nullptr, "newline"},
                 {2, any, "[^\\n]", nullptr, "byte"},
                 {3, any, "a+", "b+", "as_before_bs"}}};
    auto built = build_tables(rules.list());
    auto r = run(built, "\n\n\n x\naaabb");
    std::vector<Token> expected = {{0, "\n\n\n", 1}, {2, " ", 4}, {2, "x", 4}, {1, "\n", 4},
                                   {3, "aaa", 5},    {2, "b", 5}, {2, "b", 5}};
    EXPECT_EQ(r->tokens, expected);
}

TEST(ScanEngine, EndOfInputEndsTheLongestCompleteMatch) {
    Rules rules{{{0, any, "a", nullptr, "a"}, {1, any, "aab", nullptr, "aab"}}};
    auto built = build_tables(rules.list());
    auto r = run(built, "aa");
    std::vector<Token> expected = {{0, "a", 1}, {0, "a", 1}};
    EXPECT_EQ(r->tokens, expected);
    EXPECT_TRUE(run(built, "")->tokens.empty());
}

TEST(ScanEngine, TokenOfExactlyTheLimitIsAccepted) {
    Rules rules{{{0, any, "abcd", nullptr, "four"}}};
    auto built = build_tables(rules.list());
    auto r = run<4>(built, "abcdabcd");
    ASSERT_EQ(r->tokens.size(), 2u);
    EXPECT_EQ(r->tokens[1].text, "abcd");
}

TEST(ScanEngine, OverflowWhenALongerMatchIsStillPossible) {
    Rules rules{{{0, any, "a", nullptr, "a"}, {1, any, "a+b", nullptr, "run"}}};
    auto built = build_tables(rules.list());
    for (const bool packed : {false, true}) {
        // Four bytes examined and "a+b" could still match: overflow, although
        // "a" alone would match. The program's hook decides; when it returns,
        // nothing more is scanned.
        auto r = run<4>(built, "aaaaaab", {}, packed);
        EXPECT_EQ(r->overflows, 1) << packed;
        EXPECT_EQ(r->scan_result, 1) << packed;
        EXPECT_TRUE(r->tokens.empty()) << packed;
        EXPECT_EQ(r->copied, "") << packed;
    }
    // Three bytes before the "b" fit.
    auto fits = run<4>(built, "aaab");
    EXPECT_EQ(fits->tokens.at(0).text, "aaab");
    EXPECT_EQ(fits->overflows, 0);
    EXPECT_EQ(fits->scan_result, 0);
}

TEST(ScanEngine, NulIsAnOrdinaryByteButEndsTheTokenAsAString) {
    Rules rules{{{0, any, "[^\\n]+", nullptr, "line"}}};
    auto built = build_tables(rules.list());
    auto r = run(built, std::string("a\0b", 3));
    ASSERT_EQ(r->tokens.size(), 1u);
    EXPECT_EQ(r->tokens[0].text, std::string("a\0b", 3));
    EXPECT_EQ(r->token_lengths[0], 1);
}

TEST(ScanEngine, HighBytesMatchTheSameWhenReexaminedFromTheLookAhead) {
    Rules rules{{{0, any, "[\\x80-\\xff]", nullptr, "high"},
                 {1, any, "\\xe9\\xe9x", nullptr, "pair_x"},
                 {2, any, "\\xe9+", "\\xff", "run_before_ff"}}};
    auto built = build_tables(rules.list());
    // The first scan reads "\xe9\xe9y", backs up, and examines both bytes again.
    auto r = run(built, "\xe9\xe9y\xe9\xe9\xff");
    std::vector<Token> expected = {{0, "\xe9", 1}, {0, "\xe9", 1}, {2, "\xe9\xe9", 1}, {0, "\xff", 1}};
    EXPECT_EQ(r->tokens, expected);
    EXPECT_EQ(r->copied, "y");
}

TEST(ScanEngine, ActionSeesTheLineOnWhichItsTokenBegins) {
    Rules rules{{{0, any, "a\\nb", nullptr, "a_nl_b"}, {1, any, "[^\\n]", nullptr, "byte"}}};
    auto built = build_tables(rules.list());
    auto r = run(built, "x\na\nb\nc");
    std::vector<Token> expected = {{1, "x", 1}, {0, "a\nb", 2}, {1, "c", 4}};
    EXPECT_EQ(r->tokens, expected);
    EXPECT_EQ(r->state.line_number, 4);
}

TEST(TableBuilder, ChoosesTheNarrowestStateWidth) {
    Rules small{{{0, any, "abc", nullptr, "abc"}}};
    auto narrow = build_tables(small.list());
    EXPECT_EQ(narrow.state_width, 1);

    std::string long_literal(300, 'q');
    Rules large{{{0, any, long_literal.c_str(), nullptr, "long"}}};
    auto wide = build_tables(large.list());
    EXPECT_GT(wide.state_count, 256);
    EXPECT_EQ(wide.state_width, 2);
    auto r = run<400>(wide, long_literal + "q");
    ASSERT_EQ(r->tokens.size(), 1u);
    EXPECT_EQ(r->tokens[0].text, long_literal);
    EXPECT_EQ(r->copied, "q");
}

TEST(TableBuilder, JamStateIsTheHighestAndBeginStatesComeInPairs) {
    Rules rules{{{0, condition_bit(0), "a", nullptr, "a"}, {1, condition_bit(4), "b", nullptr, "b"}}, 3};
    auto built = build_tables(rules.list());
    EXPECT_EQ(built.jam_state, built.state_count - 1);
    ASSERT_EQ(built.begin_state.size(), 6u);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(built.begin_state[2 * c], built.begin_state[2 * c + 1]);
    EXPECT_EQ(built.set_width, (built.state_count + 7) / 8);
}

TEST(TableBuilder, RejectsFaultyRuleLists) {
    const char* bad_patterns[] = {"", "a(b", "a)", "[abc", "\\x4", "*a", "a|", "[z-a]"};
    for (const char* pattern : bad_patterns) {
        Rules rules{{{0, any, pattern, nullptr, "bad"}}};
        EXPECT_THROW(build_tables(rules.list()), scanner::PatternError) << pattern;
    }
    Rules twice{{{3, any, "a", nullptr, "a"}, {3, any, "b", nullptr, "b"}}};
    EXPECT_THROW(build_tables(twice.list()), std::runtime_error);
}

TEST(OutputFile, WritesEmptyTextsOfEveryKind) {
    std::string sink;
    scanner::OutputFile out;
    out.open_memory(&sink);
    out.write(std::string_view{});  // no pointer at all
    out.write("", 0);
    out.write_text("");
    out.write_text("ab\0c", 4);
    out.write_decimal(-42);
    EXPECT_TRUE(out.close());
    EXPECT_EQ(sink, "ab-42");
}

// A text is copied into the block as its NUL is looked for: short and long
// texts, with the block's end at every place in them.
TEST(OutputFile, WritesTextsUpToTheirNulAcrossTheBlockEnd) {
    const std::string text = "FLATFILE-LEVEL-PARA-TITLE-FDNAME-JUSTYLE";
    constexpr std::size_t block = 1 << 16;
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{16},
                                     std::size_t{17}, text.size()}) {
        const std::string piece = text.substr(0, length);
        for (std::size_t before = block - 20; before <= block + 1; ++before) {
            std::string sink;
            scanner::OutputFile out;
            out.open_memory(&sink);
            const std::string filler(before, 'x');
            out.write(filler);
            out.write_text(piece.c_str());
            out.write_text("\0after");
            EXPECT_TRUE(out.close());
            EXPECT_TRUE(sink == filler + piece) << "length " << length << " after " << before;
        }
    }
}

// Long writes go through the block in whole blocks: what arrives is still
// every byte in order, whatever the block held before and however long the
// write, in memory and in a file.
TEST(OutputFile, LongWritesKeepEveryByteInOrder) {
    constexpr std::size_t block = 1 << 16;
    std::string text;
    for (std::size_t i = 0; i < 3 * block + 5; ++i) text += static_cast<char>('a' + i % 23);
    const std::size_t lengths[] = {17, block - 1, block, block + 1, 2 * block, 3 * block + 5};
    for (const std::size_t before : {std::size_t{0}, std::size_t{1}, block - 17, block - 1}) {
        for (const std::size_t length : lengths) {
            std::string expected(before, '-');
            expected += text.substr(0, length);
            expected += "|";
            expected += text.substr(0, length);
            std::string sink;
            std::string path = (std::filesystem::temp_directory_path() / "long-writes-XXXXXX").string();
            const int fd = ::mkstemp(path.data());
            ASSERT_GE(fd, 0);
            ::close(fd);
            scanner::OutputFile in_memory, in_file;
            in_memory.open_memory(&sink);
            ASSERT_TRUE(in_file.open(path.c_str()));
            for (scanner::OutputFile* out : {&in_memory, &in_file}) {
                out->write(std::string(before, '-'));
                out->write(text.data(), length);
                out->put('|');
                out->write(text.data(), length);
                EXPECT_TRUE(out->close());
            }
            std::string written(expected.size() + 1, '\0');
            std::FILE* back = std::fopen(path.c_str(), "rb");
            ASSERT_NE(back, nullptr);
            written.resize(std::fread(written.data(), 1, written.size(), back));
            std::fclose(back);
            std::remove(path.c_str());
            EXPECT_TRUE(sink == expected) << "before " << before << ", length " << length;
            EXPECT_TRUE(written == expected) << "before " << before << ", length " << length;
        }
    }
}

TEST(InputFile, CarriageReturnLineFeedIsOneNewline) {
    scanner::InputFile in;
    in.open_memory("a\r\nb\rc\r");
    std::string seen;
    for (int c; (c = in.get()) >= 0;) seen += static_cast<char>(c);
    EXPECT_EQ(seen, "a\nb\rc\r");
}

// A block that ends in a carriage return does not yet show whether a line
// feed follows: every place where the blocks can part must fold the pair.
TEST(InputFile, CarriageReturnLineFeedSplitAcrossBlocks) {
    const struct {
        std::string raw, folded;
    } cases[] = {
        {"ab\r\ncd", "ab\ncd"},
        {"ab\r\r\ncd", "ab\r\ncd"},  // only the last carriage return pairs
        {"ab\rcd\r", "ab\rcd\r"},     // alone, it stays, also at the end
        {"\r\n\r\n", "\n\n"},
    };
    for (const auto& c : cases) {
        for (std::size_t block = 1; block <= c.raw.size(); ++block) {
            scanner::InputFile in;
            in.open_memory(c.raw, block);
            std::string seen;
            for (int ch; (ch = in.get()) >= 0;) seen += static_cast<char>(ch);
            EXPECT_EQ(seen, c.folded) << "block " << block << " of " << testing::PrintToString(c.raw);
        }
    }
}

TEST(ScanEngine, CarriageReturnLineFeedAtTheEndOfTheReadBuffer) {
    Rules rules{{{0, any, "\\n", nullptr, "newline"}, {1, any, "\\r", nullptr, "carriage_return"}}};
    auto built = build_tables(rules.list());
    // The first block read is the buffer's whole capacity: it ends with the
    // carriage return, and the line feed begins the next one.
    const std::string before(scanner::InputFile::capacity - 1, 'a');
    auto r = run(built, before + "\r\nb\rc");
    std::vector<Token> expected = {{0, "\n", 1}, {1, "\r", 2}};
    EXPECT_EQ(r->tokens, expected);
    EXPECT_EQ(r->copied, before + "bc");
    // The carriage return alone ends a line too.
    EXPECT_EQ(r->state.line_number, 3);
}

}  // namespace

namespace {

// The line count takes tokens many bytes at a time: every length, every
// place of a newline and of a lone carriage return, and bytes that differ
// from one of them only in the high bit or the low one.
TEST(CountLineEnds, EveryLengthAndPlace) {
    for (std::size_t n = 1; n <= 80; ++n) {
        for (std::size_t at = 0; at < n; ++at) {
            std::string bytes(n, 'a');
            for (std::size_t i = 0; i < n; ++i)
                bytes[i] = i % 4 == 0 ? '\x8a' : i % 4 == 1 ? '\x0b' : i % 4 == 2 ? '\x8d' : '\x0c';
            bytes[at] = '\n';
            if (at + 2 < n) bytes[at + 2] = '\r';
            const long long expected =
                std::count(bytes.begin(), bytes.end(), '\n') + std::count(bytes.begin(), bytes.end(), '\r');
            EXPECT_EQ(scanner::count_line_ends(reinterpret_cast<const unsigned char*>(bytes.data()), n), expected)
                << "length " << n << ", newline at " << at;
        }
    }
}

}  // namespace
