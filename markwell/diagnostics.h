// markwell's diagnostics: each one is a line "Line n - " and its message on
// the error file, counted for the summary; the fatal stops of a run name the
// input line too. The line is the scanner's own counter, read when a message
// is written.
#pragma once

#include <string_view>

#include "scanner/byte_stream.h"
#include "scanner/run.h"

namespace markwell {

class Diagnostics {
public:
    Diagnostics(scanner::OutputFile& errors, const scanner::Console& console, const long long& line_number)
        : errors_(errors), console_(console), line_number_(line_number) {}
    Diagnostics(const Diagnostics&) = delete;
    Diagnostics& operator=(const Diagnostics&) = delete;

    // One diagnostic line: the message, then `name` and `rest` as they stand.
    void report(std::string_view message, std::string_view name = {}, std::string_view rest = {});
    // The same for a line other than the scanner's.
    void report_on_line(long long line, std::string_view message, std::string_view name = {},
                        std::string_view rest = {});
    // Stops the run for an exhausted fixed table: "\nFatal Error - ",
    // the reason, " on line n".
    [[noreturn]] void stop_at_line(std::string_view reason) const;

    long count() const { return count_; }
    const scanner::Console& console() const { return console_; }
    long long line_number() const { return line_number_; }

private:
    scanner::OutputFile& errors_;
    const scanner::Console& console_;
    const long long& line_number_;
    long count_ = 0;
};

}  // namespace markwell
