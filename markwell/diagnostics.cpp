#include "markwell/diagnostics.h"

namespace markwell {

void Diagnostics::report(std::string_view message, std::string_view name, std::string_view rest) {
    ++count_;
    errors_.write("Line ");
    errors_.write_decimal(line_number_);
    errors_.write(" - ");
    errors_.write(message);
    errors_.write(name);
    errors_.write(rest);
}

void Diagnostics::stop_at_line(std::string_view reason) const {
    scanner::stop_at_line(console_, line_number_, "%.*s", static_cast<int>(reason.size()), reason.data());
}

}  // namespace markwell
