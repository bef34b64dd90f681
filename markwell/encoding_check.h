// Flat files are Windows-1252 text. One saved as UTF-8 converts without a
// fault, into the wrong characters: a byte order mark, or a multi-byte UTF-8
// character in the first lines, gets one diagnostic that says what to do.
#pragma once

#include <cstddef>

#include "markwell/diagnostics.h"

namespace markwell {

// How far into the flat file the check looks.
constexpr int encoding_check_lines = 100;

// Looks at the first bytes of the flat file, as read ahead before the scan.
void check_encoding(const unsigned char* bytes, std::size_t count, Diagnostics& diagnostics);

}  // namespace markwell
