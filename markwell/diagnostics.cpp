/*
 * Formats non-fatal messages into the error file and counts them, while fatal reasons go to the
 * scanner's stop.
 */
#include "markwell/diagnostics.h"

namespace markwell {

void Diagnostics::report(std::string_view message, std::string_view name, std::string_view rest) {
    report_on_line(line_number_, message, name, rest);
}

// No newline is added here, so the caller's last piece must end with one.
void Diagnostics::report_on_line(long long line, std::string_view message, std::string_view name,
                                 std::string_view rest) {
    ++count_;
    errors_.write("Line ");
    errors_.write_decimal(line);
    errors_.write(" - ");
    errors_.write(message);
    errors_.write(name);
    errors_.write(rest);
}

void Diagnostics::stop_at_line(std::string_view reason) const {
    // A string_view need not end in NUL, so its size bounds the "%.*s".
    scanner::stop_at_line(console_, line_number_, "%.*s", static_cast<int>(reason.size()), reason.data());
}

}  // namespace markwell
