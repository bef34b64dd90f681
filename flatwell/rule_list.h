// The back-conversion rules: how the tags, entities and comments of a
// FLATFILE SGML document are recognised, one token at a time, so that the
// actions can write the flat-file codes they stand for.
#pragma once

#include <array>
#include <cstddef>

#include "scanner/scan_rule.h"

namespace flatwell {

enum StartCondition : int {
    CONTENT = 0,      // text, entities, comments and tags
    ATTVALUE = 2,     // one attribute value and what ends it
    ATTLIST = 4,      // attribute names and the quote that opens a value
    SGMLCOMMENT = 6,  // the text of a comment up to "-->"
    LATNUM = 8,       // three-digit byte numbers up to ";"
    KEPTCODE = 10,    // a flat-file code that markwell kept as a processing instruction
    PROCESSING = 12,  // any other processing instruction, up to its ">"
};
constexpr int start_condition_count = 7;

// The longest token a document may hold: a DOCTYPE line, an attribute value,
// a link reference or a level start tag.
constexpr int token_limit = 10000;

// Rule names, one enumeration for each start condition, whose action
// function switches over it; the value of each is its number, which is also
// its priority. The two conditions of a processing instruction share their
// rules, and with them one enumeration.
enum ContentRule : int {  // CONTENT
    // Characters, entities and comments.
    less_than_entity = 0,
    ampersand_entity = 1,
    byte_number_start = 2,
    comment_start = 3,
    tab_character = 4,
    newline = 5,
    other_character = 6,

    // Document frame, records, levels, paragraphs, header and footer.
    doctype_line = 7,
    document_start = 8,
    document_end = 9,
    definition_file = 10,
    header_start = 11,
    header_end = 12,
    footer_start = 13,
    footer_end = 14,
    record_start = 15,
    record_start_with_attributes = 16,
    record_end = 17,
    level_start = 18,
    level_start_collapsed = 19,
    level_end = 20,
    paragraph_start = 21,
    paragraph_end = 22,
    title_start = 23,
    title_end = 24,

    // Start tags whose attribute values become the code's parameters.
    code_AP = 25,
    code_BP = 26,
    code_BK = 27,
    code_CS = 28,
    field_start = 29,
    code_GR = 30,
    code_JD = 31,
    code_LH = 32,
    code_LS = 33,
    code_LW = 34,
    code_PN = 35,
    code_PS = 36,
    code_PT = 37,
    code_BC = 38,
    code_FC = 39,
    code_BR = 40,
    code_FT = 41,
    code_IN = 42,
    code_JL = 43,
    code_NT = 44,
    code_OB = 45,
    code_OL = 46,
    code_PL = 47,
    code_QL = 48,
    code_SB = 49,
    code_SP = 50,

    // Start tags with a fixed value.
    justify_left = 51,
    justify_centre = 52,
    justify_right = 53,
    justify_full = 54,
    index_as_one = 55,
    index_none = 56,
    bold_on = 57,
    italic_on = 58,
    hidden_on = 59,
    strikeout_on = 60,
    underline_on = 61,
    bold_off = 62,
    italic_off = 63,
    hidden_off = 64,
    strikeout_off = 65,
    underline_off = 66,

    // End tags; those of character-level elements have their own
    // enumeration (below).
    tab_group_end = 84,

    // Links, notes and pop-up windows.
    window_link = 85,
    note_with_name = 86,
    popup_with_name = 87,

    // Tab stops.
    tab_group_start = 88,
    tab_stop = 89,

    // Notes and pop-up windows without parameters.
    note_without_parameters = 101,
    popup_without_parameters = 102,

    // Processing instructions.
    kept_code_start = 105,
    processing_start = 106,

    // A footer start tag within a line, as markwell writes it when it opens
    // a footer again in a new paragraph.
    footer_start_in_line = 111,
    // A tag that the flat file has as it stands, such as <GA>.
    group_tag = 112,
    // A control character that markwell kept as an instruction.
    control_character = 113,

    // Records and levels with a record ID or a custom heading, the custom
    // heading, the level given inside a record, the version and the
    // infobase information.
    record_with_id = 116,
    level_with_id = 117,
    custom_heading_start = 118,
    code_LV = 120,
    code_VI = 121,
    code_TT = 122,
    code_RE = 123,
    author_start = 124,
    abstract_start = 125,
    subject_start = 126,
    remark_start = 127,
    // Condensed, outline and shadow type, double underline, the marks
    // written where they stand, the include and the shade.
    condensed_on = 132,
    outline_on = 133,
    shadow_on = 134,
    condensed_off = 135,
    outline_off = 136,
    shadow_off = 137,
    double_underline_on = 138,
    mark_tag = 142,
    code_FI = 143,
    code_SD = 144,
    // Tables: a table's, a row's and a cell's start tag, plain or whole
    // with its attributes.
    table_start = 145,
    row_start = 146,
    cell_start = 147,
    table_with_attributes = 148,
    row_with_attributes = 149,
    cell_with_attributes = 150,
};

// The end tags of the elements that a record, a level, the document's end
// and a header's or footer's end close all at once, whatever the flat file
// ended itself: each writes the end code of its element. Also in CONTENT.
enum CharacterEndRule : int {
    point_size_end = 67,
    back_colour_end = 68,
    fore_colour_end = 69,
    font_end = 70,
    link_end = 71,
    note_end = 72,
    popup_end = 73,
    subscript_end = 74,
    superscript_end = 75,
    index_end = 76,
    bold_end = 77,
    italic_end = 78,
    hidden_end = 79,
    strikeout_end = 80,
    underline_end = 81,
    field_end = 82,
    window_link_end = 83,
    // End tags that the flat file writes as they stand.
    code_CS_end = 103,
    code_PN_end = 104,
    custom_heading_end = 119,
    author_end = 128,
    abstract_end = 129,
    subject_end = 130,
    remark_end = 131,
    condensed_end = 139,
    outline_end = 140,
    shadow_end = 141,
    table_end = 151,
    row_end = 152,
    cell_end = 153,
};

enum AttributeListRule : int {  // ATTLIST
    attribute_name = 90,
    quoted_value = 91,
};

enum AttributeValueRule : int {  // ATTVALUE
    attribute_value = 92,
    value_close = 93,
    value_separator = 94,
    attribute_list_end = 95,
};

enum CommentRule : int {  // SGMLCOMMENT
    comment_character = 96,
    comment_newline = 97,
    comment_end = 98,
    comment_control_character = 114,
};

enum ByteNumberRule : int {  // LATNUM
    byte_number = 99,
    byte_number_end = 100,
};

enum InstructionRule : int {  // KEPTCODE and PROCESSING
    kept_greater_than = 107,
    kept_ampersand = 108,
    processing_newline = 109,
    processing_end = 110,
    kept_character_reference = 115,
};

// The start conditions whose action function takes each enumeration.
constexpr std::uint32_t action_conditions(ContentRule) { return scanner::condition_bit(CONTENT); }
constexpr std::uint32_t action_conditions(CharacterEndRule) { return scanner::condition_bit(CONTENT); }
constexpr std::uint32_t action_conditions(AttributeListRule) { return scanner::condition_bit(ATTLIST); }
constexpr std::uint32_t action_conditions(AttributeValueRule) { return scanner::condition_bit(ATTVALUE); }
constexpr std::uint32_t action_conditions(CommentRule) { return scanner::condition_bit(SGMLCOMMENT); }
constexpr std::uint32_t action_conditions(ByteNumberRule) { return scanner::condition_bit(LATNUM); }
constexpr std::uint32_t action_conditions(InstructionRule) {
    return scanner::condition_bit(KEPTCODE) | scanner::condition_bit(PROCESSING);
}

const scanner::RuleList& rule_list();

constexpr int rule_count = cell_end + 1;

// Which rules are the character-level end tags, by number; taken from the
// rule list.
extern const std::array<bool, rule_count> character_end_rules;

inline bool ends_a_character_element(int rule) {
    return rule >= 0 && rule < rule_count && character_end_rules[static_cast<std::size_t>(rule)];
}

}  // namespace flatwell
