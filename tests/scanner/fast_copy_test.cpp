// The block-copy fast path must give exactly what running the copy action
// byte by byte gives, across read buffers and with CR LF line ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "scanner/byte_stream.h"
#include "scanner/scan.h"
#include "scanner/table_builder.h"

namespace {

constexpr std::uint32_t any = scanner::all_conditions;
const scanner::ScanRule rules[] = {
    {0, any, "[^<\\n]", nullptr, "copy_byte"},
    {1, any, "<[a-z]+>", nullptr, "tag"},
    {2, any, "\\n", nullptr, "newline"},
    {3, scanner::condition_bit(2), "x", nullptr, "x_in_tag_mode"},
};

struct Program {
    scanner::ScannerState state;
    scanner::ScanBuffers<std::uint16_t, 50> buffers;
    scanner::InputFile input;
    scanner::OutputFile output;
    std::string out;
    std::string log;  // the actions other than copying, with their lines
    bool fast = false;
    bool copying = true;  // whether rule 0 only copies at the moment

    void run_action(int rule) {
        if (rule == 0) {
            if (!copying) log += "!";
            // As the programs do: the token is a C string, a NUL writes nothing.
            if (state.token_text[0] != '\0') output.put(state.token_text[0]);
            return;
        }
        log += std::to_string(rule) + "@" + std::to_string(state.line_number) + " ";
        if (rule == 1) {
            output.put('#');
            copying = !copying;  // tags toggle whether copy bytes are plain
            state.start_condition = state.start_condition == 0 ? 2 : 0;
        }
    }
    int end_of_input() { return 1; }
    void token_buffer_overflow() { log += "overflow"; }
};

struct FastProgram : Program {
    int fast_copy_rule() const { return copying ? 0 : -1; }
};

template <class P>
std::pair<std::string, std::string> run(const scanner::BuiltTables& built, const std::string& path) {
    auto p = std::make_unique<P>();
    p->buffers.attach(p->state);
    EXPECT_TRUE(p->input.open(path.c_str()));
    p->output.open_memory(&p->out);
    p->state.scan_input = &p->input;
    p->state.scan_output = &p->output;
    auto view = built.view();
    scanner::scan(p->state, view, *p);
    p->output.flush();
    return {p->out, p->log + "lines=" + std::to_string(p->state.line_number)};
}

TEST(FastCopy, GivesTheSameOutputAsRunningEachAction) {
    auto built = scanner::build_tables({"test", 2, rules, sizeof rules / sizeof rules[0]});
    std::mt19937 random(7);
    const std::string pieces[] = {"a", "b", "<ab>", "\n", "\r\n", "\r", "<", "x", "\xe9", std::string(1, '\0')};
    std::string text;
    while (text.size() < 300000) text += pieces[random() % 10];
    std::string path = testing::TempDir() + "fast_copy_input";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    auto slow = run<Program>(built, path);
    auto fast = run<FastProgram>(built, path);
    EXPECT_EQ(fast.first, slow.first);
    EXPECT_EQ(fast.second, slow.second);
    std::remove(path.c_str());
}

}  // namespace
