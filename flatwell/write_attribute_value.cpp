#include "flatwell/write_attribute_value.h"

namespace flatwell {

void write_value_text(scanner::OutputFile& out, std::string_view value) {
    constexpr std::string_view ampersand = "&amp;";
    for (std::size_t at = value.find(ampersand); at != std::string_view::npos; at = value.find(ampersand)) {
        out.write(value.data(), at + 1);  // up to and with the "&"
        value.remove_prefix(at + ampersand.size());
    }
    out.write(value.data(), value.size());
}

namespace {

// A value that holds a blank, ":", ".", ",", "<" or ">" is quoted: one pass
// over the value, not a search of the set for each of its bytes.
bool needs_quotes(std::string_view value) {
    for (const char c : value) {
        switch (c) {
            case ' ':
            case ':':
            case '.':
            case ',':
            case '<':
            case '>': return true;
            default: break;
        }
    }
    return false;
}

bool needs_quotes_when_bare(std::string_view value) {
    return value.find_first_of(",<>") != std::string_view::npos;
}

}  // namespace

void write_attribute_value(scanner::OutputFile& out, std::string_view value) {
    const bool quoted = needs_quotes(value);
    if (quoted) out.put('"');
    write_value_text(out, value);
    if (quoted) out.put('"');
}

void write_attribute_value(scanner::OutputFile& out, std::string_view value, Quoting quoting) {
    if (quoting == Quoting::where_needed) return write_attribute_value(out, value);
    const bool quoted = quoting == Quoting::always || needs_quotes_when_bare(value);
    if (quoted) out.put('"');
    write_value_text(out, value);
    if (quoted) out.put('"');
}

}  // namespace flatwell
