// Control characters other than tab and line end have no place in the
// document's character set: a parser takes each for a non-SGML character.
// They are kept all the same, reported once each, in a form that flatwell
// turns back into the byte: a processing instruction in running text and
// comments, a character reference in parameters and processing
// instructions.
#pragma once

#include <string_view>

#include "markwell/diagnostics.h"
#include "scanner/byte_stream.h"
#include "vocabulary/escapes.h"

namespace markwell {

using vocabulary::is_control_character;

// "&#12;": the form inside parameters and processing instructions.
inline void write_character_reference(scanner::OutputFile& out, unsigned char c) {
    out.write(vocabulary::character_reference_open);
    out.write_decimal(c);
    out.write(vocabulary::character_reference_close);
}

// "<?FLATFILE &#12;>", reported: the form in running text.
void keep_control_character(scanner::OutputFile& out, Diagnostics& diagnostics, unsigned char c);

// The report of each control character in a text that is written later,
// or elsewhere, through write_character_reference: a parameter, a kept
// code, a definition-file reference.
void report_control_characters(Diagnostics& diagnostics, std::string_view text);

// The same for one byte of a parameter, as it is collected: the test is
// made here, so that the common byte costs no call.
void report_control_character(Diagnostics& diagnostics, unsigned char c);
inline void report_if_control_character(Diagnostics& diagnostics, unsigned char c) {
    if (is_control_character(c)) report_control_character(diagnostics, c);
}

}  // namespace markwell
