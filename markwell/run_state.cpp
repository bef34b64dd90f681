/*
 * Points the scanner at the run's own buffers and files, and brackets the scan with an encoding
 * check and a final closing.
 */
#include "markwell/run_state.h"

#include "markwell/encoding_check.h"

namespace markwell {

RunState::RunState(const scanner::Console& run_console) : console(run_console) {
    buffers.attach(scanner);
    scanner.scan_input = &input;
    scanner.scan_output = &output;
    scanner.start_condition = TEXT;
}

void RunState::end_of_document() {
    // Must precede the stack's closing, which ends the open TA this looks for.
    if (stack.highest_position(elements[Element::TA]) > 0)
        report("table TA still open at ", "the end of the input", ". Closed there.\n");
    stack.end_of_document();
    windows.leave_all();
}

void RunState::check_encoding() {
    // With empty input the count stays 0.
    if (input.ahead_count() == 0) input.read_more();
    markwell::check_encoding(input.ahead(), input.ahead_count(), diagnostics);
}

}  // namespace markwell
