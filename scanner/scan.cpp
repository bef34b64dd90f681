/*
 * Writes the token overflow message to the state's stream, flushes it and stops with status 1.
 */
#include "scanner/scan.h"

#include "scanner/run.h"

namespace scanner {

void token_buffer_overflow(const ScannerState& state) {
    std::fprintf(state.overflow_stream, "yylex: %s\n", "Token buffer overflow");
    std::fflush(state.overflow_stream);
    stop_run(1);
}

}  // namespace scanner
