/*
 * Writes a character given by its number as running text, and tells condensed, outline and shadow
 * codes apart. The number is parsed first, then checked against its range, and only then narrowed
 * to a byte and escaped where the markup needs it.
 */
#include "markwell/later_formats.h"

#include "vocabulary/escapes.h"

namespace markwell {

Element later_format_of(std::string_view code) {
    if (code.starts_with("CD")) return Element::CD;
    if (code.starts_with("OU")) return Element::OU;
    return Element::SH;  // the rules give no other name
}

namespace {

// Expects a hex digit: whatever is neither 0-9 nor A-F is taken as a-f.
int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return c - 'a' + 10;
}

// The number of "CH:65>" or "CH:$41>"; the rules give it one to three
// decimal or one or two hex digits.
int character_number(std::string_view code) {
    // Drops "CH:" and the closing ">", four characters in all; "$41" then gives 4 * 16 + 1 = 65.
    std::string_view digits = code.substr(3, code.size() - 4);
    int base = 10;
    if (!digits.empty() && digits.front() == '$') {
        base = 16;
        digits.remove_prefix(1);
    }
    int n = 0;
    for (const char c : digits) n = n * base + digit_value(c);
    return n;
}

}  // namespace

void write_character_code(scanner::OutputFile& out, Diagnostics& diagnostics, std::string_view code) {
    const int n = character_number(code);
    if (n < 32 || n > 255) {
        diagnostics.report("character number ", code.substr(3, code.size() - 4),
                           " in code CH is not from 32 to 255. Kept as a processing instruction.\n");
        out.write(vocabulary::kept_code_open);
        out.write(code);
        return;
    }
    // Unsigned, so that 176 stays 176 in the comparison, where a signed char would make it
    // negative.
    const auto c = static_cast<unsigned char>(n);
    if (c >= vocabulary::first_byte_entity) {
        out.write(vocabulary::byte_entity_open);
        out.write_decimal(c);
        out.write(vocabulary::byte_entity_close);
    } else if (c == '&') {
        out.write(vocabulary::ampersand.document);
    } else if (c == '<') {
        out.write(vocabulary::less_than.document);
    } else {
        out.put(static_cast<char>(c));
    }
}

}  // namespace markwell
