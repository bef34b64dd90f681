#include "markwell/run_state.h"

#include "markwell/encoding_check.h"

namespace markwell {

RunState::RunState(const scanner::Console& run_console) : console(run_console) {
    buffers.attach(scanner);
    scanner.scan_input = &input;
    scanner.scan_output = &output;
    scanner.start_condition = TEXT;
}

void RunState::close_all_elements() {
    // A window ended with everything else ends its paragraph too: a code in
    // the next window or record is no repeat of one in it.
    if (windows.in_popup) stack.clear_carried_list(Context::popup);
    if (windows.in_note) stack.clear_carried_list(Context::note);
    stack.close_all_elements();
    windows.leave_all();
}

void RunState::check_encoding() {
    if (input.ahead_count() == 0) input.read_more();
    markwell::check_encoding(input.ahead(), input.ahead_count(), diagnostics);
}

}  // namespace markwell
