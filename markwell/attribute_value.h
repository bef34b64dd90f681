// Attribute values are written as the flat file gives them, except for an
// "&" that an SGML parser would take for the start of an entity or
// character reference.
#pragma once

#include <string_view>

#include "scanner/byte_stream.h"

namespace markwell {

inline bool opens_reference(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '#';
}

// An "&" directly followed by a letter or "#" is written as "&amp;".
inline void write_attribute_value(scanner::OutputFile& out, std::string_view value) {
    std::size_t from = 0;
    for (std::size_t at = value.find('&'); at != std::string_view::npos; at = value.find('&', at + 1)) {
        if (at + 1 < value.size() && opens_reference(value[at + 1])) {
            out.write(value.substr(from, at + 1 - from));
            out.write("amp;");
            from = at + 1;
        }
    }
    out.write(value.substr(from));
}

}  // namespace markwell
