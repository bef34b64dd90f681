// The scanner state that actions read: the current token, the line number
// and the start condition. The token buffer and the state history are fixed
// arrays owned by the program's run state (ScanBuffers), sized by its limit.
#pragma once

#include <cstdio>

#include "scanner/byte_stream.h"

namespace scanner {

struct ScannerState {
    InputFile* scan_input = nullptr;
    OutputFile* scan_output = nullptr;

    const char* token_text = "";  // NUL-terminated while the action runs
    int token_length = 0;
    long long line_number = 1;  // 64-bit: whole collections pass 2^31 lines
    int start_condition = 0;
    unsigned char previous_char = '\n';

    // Where the token buffer overflow message goes.
    std::FILE* overflow_stream = stderr;

    // Engine internals.
    unsigned char* buffer = nullptr;  // token_limit + 1 bytes
    void* state_history = nullptr;    // token_limit + 1 states
    int token_limit = 0;
    int buffered_count = 0;

    // The token's bytes, unsigned.
    unsigned char token_byte(int i) const {
        return static_cast<unsigned char>(token_text[i]);
    }
};

template <class State, int Limit>
struct ScanBuffers {
    static constexpr int token_limit = Limit;
    unsigned char buffer[Limit + 1];
    State state_history[Limit + 1];

    void attach(ScannerState& state) {
        state.buffer = buffer;
        state.state_history = state_history;
        state.token_limit = Limit;
    }
};

}  // namespace scanner
