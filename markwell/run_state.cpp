#include "markwell/run_state.h"

namespace markwell {

RunState::RunState(const scanner::Console& run_console) : console(run_console) {
    buffers.attach(scanner);
    scanner.scan_input = &input;
    scanner.scan_output = &output;
    scanner.start_condition = TEXT;
}

void RunState::close_all_elements() {
    stack.close_all_elements();
    windows.leave_all();
}

}  // namespace markwell
