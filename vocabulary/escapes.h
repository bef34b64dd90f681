// The bytes of a flat file that the document writes in another form, and
// the forms flatwell turns back into those bytes: one table for both
// directions, so that the writer and the reader of each form cannot drift
// apart.
#pragma once

#include <string_view>

namespace vocabulary {

struct Escape {
    std::string_view flat_file;  // what the flat file holds
    std::string_view document;   // what the document holds in its place
};

// "&" in running text, and in an attribute value where it would begin a
// reference (before a letter, "#" or "(").
inline constexpr Escape ampersand = {"&", "&amp;"};
// A "<" that the flat file doubles, since "<" alone opens a code.
inline constexpr Escape less_than = {"<<", "&lt;"};
// A ">" inside the quotes of a code that is kept as a processing
// instruction, where it would end the instruction.
inline constexpr Escape greater_than = {">", "&gt;"};

// A double quote inside a quoted parameter, which the flat file doubles:
// the document holds it as its character reference, so that it does not
// end the attribute value.
inline constexpr Escape quote_in_value = {"\"\"", "&#34;"};

// A comment, which the document holds as an SGML comment.
inline constexpr Escape comment_open = {"<CM>", "<!--"};
inline constexpr Escape comment_close = {"</CM>", "-->"};
// A line break in the text. A bare line end is one too, but only the code
// opens again, after a hard return, what the hard return closed.
inline constexpr Escape line_break = {"<CR>", "\n"};

// Bytes from 127 up stand in running text as entities of their number,
// "&lat" NNN ";" with three digits, which the DTD declares.
inline constexpr unsigned char first_byte_entity = 127;
inline constexpr std::string_view byte_entity_open = "&lat";
inline constexpr std::string_view byte_entity_close = ";";

// Control characters other than tab and line end have no place in the
// document's character set: a parser takes each for a non-SGML character.
constexpr bool is_control_character(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

// A control character stands as its character reference, "&#" N ";" with
// one or two digits: so in attribute values and processing instructions;
// in running text the reference is an instruction of its own, and in a
// comment that instruction stands between two parts of it.
inline constexpr std::string_view character_reference_open = "&#";
inline constexpr std::string_view character_reference_close = ";";
inline constexpr std::string_view control_character_in_text_open = "<?FLATFILE ";
inline constexpr std::string_view control_character_in_text_close = ">";
inline constexpr std::string_view control_character_in_comment_open = "--><?FLATFILE ";
inline constexpr std::string_view control_character_in_comment_close = "><!--";

// A code that markwell does not know is kept whole as an instruction of
// this form, and flatwell writes its text back as the code.
inline constexpr std::string_view kept_code_open = "<?FLATFILE ";

}  // namespace vocabulary
