#include "markwell/run_state.h"

namespace markwell {

RunState::RunState(const scanner::Console& run_console) : console(run_console) {
    buffers.attach(scanner);
    scanner.scan_input = &input;
    scanner.scan_output = &output;
    scanner.start_condition = TEXT;
}

void RunState::commit_start_tag() {
    ElementType& level = elements[Element::LEVEL];
    if (levels.pending && stack.top() == &level && stack.opens_outside_paragraphs())
        change_level(levels, level.value(0).view(), output, console);
    stack.commit_start_tag(context());
}

void RunState::close_all_elements() {
    stack.close_all_elements();
    windows.leave_all();
}

}  // namespace markwell
