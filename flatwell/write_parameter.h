// One attribute value of the document written back as a parameter of a
// flat-file code: the way back of markwell's write_attribute_value.
#pragma once

#include <cstddef>
#include <string_view>

#include "scanner/byte_stream.h"

namespace flatwell {

// Writes the value as the flat file holds it: "&amp;" stands for "&" (the
// document escapes an "&" that would begin an entity reference), and a
// character reference such as "&#12;" for its byte (the form of a control
// character, which the document's character set does not hold), "&#34;"
// for a double quote, written twice as inside quotes; nothing else is
// decoded.
void write_parameter_text(scanner::OutputFile& out, std::string_view value);

// Writes a value that holds a part of a code as it stood, quotes and all:
// as write_parameter_text, but "&#34;" is the one quote it stands for.
void write_code_text(scanner::OutputFile& out, std::string_view value);

// Writes the value through write_parameter_text, between double quotes when it
// holds a space, a colon, a full stop, a comma, "<", ">" or a double quote:
// those would end or split the parameter in a code.
void write_parameter(scanner::OutputFile& out, std::string_view value);

// The codes whose values a later export writes in forms of their own: the
// version bare (`4.7.1.4`) unless it holds a comma, "<" or ">", which would
// split or end it; the title and the revision always in double quotes.
// A tab stop's values are quoted where needed and where they hold a
// semicolon, which separates two stops.
enum class Quoting { where_needed, bare, always, tab_stop };
void write_parameter(scanner::OutputFile& out, std::string_view value, Quoting quoting);

}  // namespace flatwell
