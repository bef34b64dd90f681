#include "flatwell/write_parameter.h"

#include <cctype>

#include "vocabulary/escapes.h"

namespace flatwell {

namespace {

// The length of a character reference "&#12;" at the start of `text`, 0
// if none stands there; its byte in `byte`.
std::size_t character_reference(std::string_view text, unsigned char& byte) {
    if (text.size() < 4 || !text.starts_with(vocabulary::character_reference_open)) return 0;
    unsigned value = 0;
    std::size_t i = 2;
    for (; i < text.size() && i < 5 && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    if (i == 2 || i >= text.size() || !text.substr(i).starts_with(vocabulary::character_reference_close) ||
        value > 255)
        return 0;
    byte = static_cast<unsigned char>(value);
    return i + 1;
}

// The bytes of a value, with the quotes it holds written twice, as inside
// quotes, or as they are.
void write_value_bytes(scanner::OutputFile& out, std::string_view value, bool double_quotes) {
    constexpr std::string_view ampersand = vocabulary::ampersand.document;
    for (std::size_t at = value.find('&'); at != std::string_view::npos; at = value.find('&', at)) {
        unsigned char byte = 0;
        if (value.substr(at).starts_with(ampersand)) {
            out.write(value.data(), at + 1);  // up to and with the "&"
            value.remove_prefix(at + ampersand.size());
            at = 0;
        } else if (const std::size_t length = character_reference(value.substr(at), byte); length > 0) {
            // markwell's form of a control character, and of a double
            // quote, which the flat file writes twice inside quotes
            out.write(value.data(), at);
            if (byte == '"' && double_quotes)
                out.write(vocabulary::quote_in_value.flat_file);
            else
                out.put(static_cast<char>(byte));
            value.remove_prefix(at + length);
            at = 0;
        } else {
            ++at;
        }
    }
    out.write(value.data(), value.size());
}

}  // namespace

void write_parameter_text(scanner::OutputFile& out, std::string_view value) { write_value_bytes(out, value, true); }

void write_code_text(scanner::OutputFile& out, std::string_view value) { write_value_bytes(out, value, false); }

namespace {

// A double quote can stand only inside quotes, doubled.
bool holds_quote(std::string_view value) {
    return value.find(vocabulary::quote_in_value.document) != std::string_view::npos;
}

// A value that holds a blank, ":", ".", ",", "<" or ">" is quoted: one pass
// over the value, not a search of the set for each of its bytes.
bool needs_quotes(std::string_view value) {
    bool reference = false;
    for (const char c : value) {
        switch (c) {
            case ' ':
            case ':':
            case '.':
            case ',':
            case '<':
            case '>': return true;
            case '&': reference = true; break;
            default: break;
        }
    }
    return reference && holds_quote(value);
}

bool needs_quotes_when_bare(std::string_view value) {
    return value.find_first_of(",<>") != std::string_view::npos || holds_quote(value);
}

}  // namespace

void write_parameter(scanner::OutputFile& out, std::string_view value) {
    const bool quoted = needs_quotes(value);
    if (quoted) out.put('"');
    write_parameter_text(out, value);
    if (quoted) out.put('"');
}

// A semicolon of the value itself, not the end of a reference such as
// "&amp;" or "&#34;".
bool holds_semicolon(std::string_view value) {
    for (std::size_t at = value.find(';'); at != std::string_view::npos; at = value.find(';', at + 1)) {
        std::size_t name = at;
        while (name > 0 && (std::isalnum(static_cast<unsigned char>(value[name - 1])) || value[name - 1] == '#'))
            --name;
        if (name == 0 || name == at || value[name - 1] != '&') return true;
    }
    return false;
}

void write_parameter(scanner::OutputFile& out, std::string_view value, Quoting quoting) {
    if (quoting == Quoting::where_needed) return write_parameter(out, value);
    const bool quoted = quoting == Quoting::always ||
                        (quoting == Quoting::tab_stop ? needs_quotes(value) || holds_semicolon(value)
                                                      : needs_quotes_when_bare(value));
    if (quoted) out.put('"');
    write_parameter_text(out, value);
    if (quoted) out.put('"');
}

}  // namespace flatwell
