// Runs the scanner engine on tables built at test time from a small rule
// list, recording every action with its token and line number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scanner/byte_stream.h"
#include "scanner/scan_rule.h"
#include "scanner/scan.h"
#include "scanner/table_builder.h"

namespace engine_test {

struct Token {
    int rule;
    std::string text;
    long long line;
    bool operator==(const Token&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Token& t) {
    return os << "{" << t.rule << ", \"" << t.text << "\", " << t.line << "}";
}

template <int Limit>
struct Recorder {
    scanner::ScannerState state;
    scanner::ScanBuffers<std::uint16_t, Limit> buffers;
    scanner::InputFile input;
    scanner::OutputFile output;
    std::string copied;  // what reached the output: unmatched bytes
    std::vector<Token> tokens;
    std::vector<int> token_lengths;
    // Start condition to switch to after each rule, or -1.
    std::vector<int> switch_to;
    int overflows = 0;
    int scan_result = -1;

    void run_action(int rule) {
        tokens.push_back({rule, std::string(state.token_text, static_cast<std::size_t>(state.token_length)),
                          state.line_number});
        token_lengths.push_back(static_cast<int>(std::char_traits<char>::length(state.token_text)));
        if (rule < static_cast<int>(switch_to.size()) && switch_to[rule] >= 0)
            state.start_condition = switch_to[rule];
    }
    int end_of_input() { return 1; }
    // The programs stop the run here; the recorder lets the scan end.
    void token_buffer_overflow() { ++overflows; }
};

struct Rules {
    std::vector<scanner::ScanRule> rules;
    int conditions = 1;
    scanner::RuleList list() const {
        return {"test", conditions, rules.data(), rules.size()};
    }
};

template <int Limit = 100>
std::unique_ptr<Recorder<Limit>> run(const scanner::BuiltTables& built, const std::string& input,
                                     std::vector<int> switch_to = {}, bool packed_only = false) {
    auto r = std::make_unique<Recorder<Limit>>();
    r->buffers.attach(r->state);
    r->input.open_memory(input);
    r->output.open_memory(&r->copied);
    r->state.scan_input = &r->input;
    r->state.scan_output = &r->output;
    r->switch_to = std::move(switch_to);
    scanner::ScanTables<std::uint16_t> view = built.view(packed_only);
    r->scan_result = scanner::scan(r->state, view, *r);
    r->output.flush();
    return r;
}

}  // namespace engine_test
