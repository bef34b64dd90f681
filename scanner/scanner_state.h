// The scanner state that actions read: the current token, the line number
// and the start condition. Tokens are matched where they stand in the input
// stream's block; the state history is a fixed array owned by the program's
// run state (ScanBuffers), sized by its limit.
#pragma once

#include "scanner/byte_run.h"
#include "scanner/byte_stream.h"

namespace scanner {

// The path a run takes its bytes by: the one that FLATFILE_SCAN_PATH names
// ("plain", "portable" or "vector"), so that the test suite can hold every
// program to the plain loop, otherwise the fastest the machine has.
ScanPath chosen_scan_path();

struct ScannerState {
    InputFile* scan_input = nullptr;
    OutputFile* scan_output = nullptr;

    const char* token_text = "";  // NUL-terminated while the action runs
    int token_length = 0;
    long long line_number = 1;  // 64-bit: whole collections pass 2^31 lines
    int start_condition = 0;
    unsigned char previous_char = '\n';

    // How runs of bytes are taken; the plain loop is the reference that
    // the faster paths must match byte for byte.
    ScanPath scan_path = chosen_scan_path();

    // Engine internals.
    void* state_history = nullptr;  // token_limit + 1 states
    int token_limit = 0;
    // The bytes from the token's start that the scanner has examined, the
    // token and the look-ahead after it.
    int buffered_count = 0;

    // The token's bytes, unsigned.
    unsigned char token_byte(int i) const {
        return static_cast<unsigned char>(token_text[i]);
    }
};

template <class State, int Limit>
struct ScanBuffers {
    static constexpr int token_limit = Limit;
    // A token and the byte after it must fit in the input's block.
    static_assert(Limit + 1 < static_cast<int>(InputFile::capacity));
    State state_history[Limit + 1];

    void attach(ScannerState& state) {
        state.state_history = state_history;
        state.token_limit = Limit;
    }
};

}  // namespace scanner
