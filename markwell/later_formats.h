// The formats and marks of later exports that are no parameter list of
// their own: condensed, outline and shadow type, double underline, and
// characters given by their number.
#pragma once

#include <string_view>

#include "markwell/diagnostics.h"
#include "markwell/element_table.h"
#include "scanner/byte_stream.h"

namespace markwell {

// The element of "CD", "OU" or "SH" at the start of a code name.
Element later_format_of(std::string_view code);

// The state of an underline that "<UN:2+>" switches on.
inline constexpr std::string_view double_underline_state = "DOUBLE";

// "<CH:176>" or "<CH:$B0>" (the whole code, "<" left out) becomes the
// character itself, as running text holds it; a number outside the
// characters of the code page, 32 to 255, is reported and the code kept as
// it stands.
void write_character_code(scanner::OutputFile& out, Diagnostics& diagnostics, std::string_view code);

}  // namespace markwell
