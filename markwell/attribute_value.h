// Attribute values are written as the flat file gives them, except for an
// "&" that an SGML parser would take for the start of an entity or
// character reference, and a control character, which the document's
// character set has no room for.
#pragma once

#include <array>
#include <string_view>

#include "markwell/control_characters.h"
#include "scanner/byte_stream.h"
#include "vocabulary/escapes.h"

namespace markwell {

// A letter, "#", or the "(" of a name group.
inline bool opens_reference(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '#' || c == '(';
}

// The bytes that a value may not hold as they stand: "&", the double quote
// that would end it, and the control characters.
inline constexpr auto needs_care = [] {
    std::array<bool, 256> care{};
    for (int c = 0; c < 256; ++c) care[c] = c == '&' || c == '"' || is_control_character(static_cast<unsigned char>(c));
    return care;
}();

// An "&" directly followed by a letter, "#" or "(" is written as "&amp;", a
// double quote and a control character as their character references
// ("&#34;", "&#12;").
inline void write_attribute_value(scanner::OutputFile& out, std::string_view value) {
    std::size_t from = 0;
    for (std::size_t at = 0; at < value.size(); ++at) {
        const auto c = static_cast<unsigned char>(value[at]);
        if (!needs_care[c]) continue;
        if (c == '&' && at + 1 < value.size() && opens_reference(value[at + 1])) {
            out.write(value.substr(from, at + 1 - from));
            out.write(vocabulary::ampersand.document.substr(vocabulary::ampersand.flat_file.size()));
            from = at + 1;
        } else if (c == '"') {
            out.write(value.substr(from, at - from));
            out.write(vocabulary::quote_in_value.document);
            from = at + 1;
        } else if (is_control_character(c)) {
            out.write(value.substr(from, at - from));
            write_character_reference(out, c);
            from = at + 1;
        }
    }
    out.write(value.substr(from));
}

}  // namespace markwell
