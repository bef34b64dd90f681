#include "markwell/run_state.h"

namespace markwell {

RunState::RunState(const scanner::Console& run_console) : console(run_console) {
    buffers.attach(scanner);
    scanner.scan_input = &input;
    scanner.scan_output = &output;
    scanner.start_condition = TEXT;
}

void RunState::report(std::string_view message, std::string_view name, std::string_view rest) {
    ++error_count;
    errors.write("Line ");
    errors.write_decimal(scanner.line_number);
    errors.write(" - ");
    errors.write(message);
    errors.write(name);
    errors.write(rest);
}

void RunState::stop_at_line(std::string_view reason) {
    scanner::stop_at_line(console, scanner.line_number, "%.*s", static_cast<int>(reason.size()), reason.data());
}

}  // namespace markwell
