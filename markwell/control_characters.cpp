/*
 * Puts the decimal number of a control character into a diagnostic, and for running text also
 * writes the character out as a processing instruction.
 */
#include "markwell/control_characters.h"

#include <cstdio>

namespace markwell {
namespace {

// The byte's number, as the message gives it.
std::string_view number_of(unsigned char c, char (&buffer)[4]) {
    // The largest value, 255, takes three digits and the closing NUL, which just fills the four
    // bytes.
    const int n = std::snprintf(buffer, sizeof buffer, "%d", c);
    return {buffer, static_cast<std::size_t>(n)};
}

}  // namespace

void keep_control_character(scanner::OutputFile& out, Diagnostics& diagnostics, unsigned char c) {
    // Must outlive the report, since number_of returns a view into it.
    char number[4];
    diagnostics.report("control character ", number_of(c, number), " kept as a processing instruction.\n");
    out.write(vocabulary::control_character_in_text_open);
    write_character_reference(out, c);
    out.write(vocabulary::control_character_in_text_close);
}

void report_control_character(Diagnostics& diagnostics, unsigned char c) {
    char number[4];
    diagnostics.report("control character ", number_of(c, number), " kept as a character reference.\n");
}

void report_control_characters(Diagnostics& diagnostics, std::string_view text) {
    // Without the cast, a byte above 127 would be negative where char is signed.
    for (const char byte : text) report_if_control_character(diagnostics, static_cast<unsigned char>(byte));
}

}  // namespace markwell
