// The rules of markwell: running text, records and paragraphs, and every
// code of the flat file with its parameter list. The rule number is also
// the rule's priority on a tie between matches of the same length.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "scanner/scan_rule.h"

namespace markwell {

// Start conditions. 10 has no rules.
enum Condition : int {
    TEXT = 0,       // running text
    DEFFILE = 2,    // the rest of the line of a definition-file reference
    CODE = 4,       // the code name after "<"
    ENDCODE = 6,    // the code name after "</", and the ">" of codes that end an element
    COMMENT = 8,    // the text of a comment
    VALUES = 12,    // the parameter list of a code
    QUOTED = 14,    // a parameter in double quotes
    FIELDEND = 16,  // the field name of a field end code
    TABSTOPS = 18,  // the parameters of a tab stop code
    KEPT = 20,         // the rest of an unknown code, kept as a processing instruction
    KEPT_QUOTED = 22,  // a quoted parameter of an unknown code
    SUBCODES = 24,         // a parameter list of named sub-codes, collected whole
    SUBCODES_QUOTED = 26,  // a quoted part of it
};
constexpr int start_condition_count = 14;

constexpr int token_limit = 100;

// Rule names, one enumeration for each start condition, whose action
// function switches over it; the value is the rule number. The two
// conditions of a kept code share a rule, and with it one enumeration.
enum TextRule : int {  // TEXT
    latin_byte = 0,
    newline_latin_byte = 1,
    delete_byte = 2,
    newline_delete_byte = 3,
    tab_character = 4,
    doubled_less_than = 5,
    ampersand = 6,
    code_open = 7,
    end_code_open = 8,
    background_colour_plain_end = 9,
    font_plain_end = 10,
    foreground_colour_plain_end = 11,
    comment_open = 14,
    hard_return = 58,
    carriage_return = 59,
    record = 89,
    record_with_level = 90,
    text_byte = 118,
    newline = 119,
    newlines_before_blank = 120,
    record_like_unknown_code = 121,
    newline_before_record_like_unknown_code = 134,
    control_character = 135,
    marked_section_end = 146,
    record_with_id = 147,
    record_with_id_first = 148,
    record_with_heading = 149,
    newline_before_table_code = 181,
};

enum EndCodeRule : int {  // ENDCODE
    end_code_close = 12,
    end_code_newline = 13,
    end_background_colour = 35,
    end_character_style = 40,
    end_foreground_colour = 45,
    field_end_open = 47,
    end_footer = 52,
    end_font = 54,
    end_header = 57,
    end_jump_link = 64,
    end_link_text = 69,
    end_of_note = 72,
    end_object_link = 75,
    end_code_pn = 78,
    end_point_size = 82,
    end_program_link = 84,
    end_popup_window = 86,
    end_query_link = 88,
    end_script = 116,
    unknown_end_code = 117,
    unknown_end_code_name = 124,
    end_code_other_byte = 125,
    end_code_missing_close = 139,
    end_information = 155,
    end_table_code = 180,
};

enum CommentRule : int {  // COMMENT
    comment_byte = 15,
    comment_newline = 16,
    comment_close = 17,
    comment_control_character = 136,
};

enum CodeRule : int {  // CODE
    plain_code_close_before_latin = 18,
    plain_code_before_group = 19,
    plain_code_close = 20,
    parameter_list_open = 21,
    format_ap = 33,
    background_colour = 34,
    format_bk = 36,
    format_bp = 37,
    format_br = 38,
    character_style = 39,
    definition_file = 41,
    end_of_link = 43,
    foreground_colour = 44,
    field = 46,
    footer = 51,
    font = 53,
    group_code = 55,
    header = 56,
    tab_code = 60,
    format_in = 61,
    format_jd = 62,
    jump_link = 63,
    format_ju = 65,
    format_lh = 66,
    format_ls = 67,
    link_text = 68,
    format_lw = 70,
    note = 71,
    format_ob = 73,
    object_link = 74,
    page_break = 76,
    code_pn = 77,
    format_ps = 79,
    point_size = 80,
    point_size_plain_end = 81,
    program_link = 83,
    popup_window = 85,
    query_link = 87,
    subscript = 91,
    superscript = 92,
    tab_stops_open = 93,
    index_term_on = 97,
    index_term_off = 98,
    index_term_end = 99,
    bold_on = 100,
    bold_off = 101,
    bold_end = 102,
    italic_on = 103,
    italic_off = 104,
    italic_end = 105,
    hidden_on = 106,
    hidden_off = 107,
    hidden_end = 108,
    strikeout_on = 109,
    strikeout_off = 110,
    strikeout_end = 111,
    underline_on = 112,
    underline_off = 113,
    underline_end = 114,
    unexpected_character = 115,
    unknown_code_name = 122,
    code_newline = 123,
    code_missing_close = 138,
    heading_or_information_start = 152,
    end_custom_heading = 153,
    level_version_or_title = 154,
    later_format_on = 158,
    later_format_off = 159,
    later_format_end = 160,
    double_underline_on = 161,
    mark_code = 162,
    include_or_shade = 163,
    character_by_number = 164,
    character_by_hex = 165,
    sub_code_list_open = 166,
    table_code = 177,
    table_code_with_list = 178,
    header_row = 179,
};

enum ValuesRule : int {  // VALUES
    value_byte = 22,
    value_separator = 23,
    empty_last_value = 24,
    empty_quoted_value = 25,
    quote_open = 26,
    missing_close = 27,
    parameter_code_close_before_latin = 28,
    parameter_code_before_group = 29,
    parameter_code_close = 30,
    value_colon = 150,
    record_heading_flag = 151,
    quote_open_with_doubled_quote = 157,
};

enum QuotedRule : int {  // QUOTED
    quoted_byte = 31,
    quote_close = 32,
    doubled_quote = 156,
};

enum DefinitionFileRule : int {  // DEFFILE
    definition_file_rest = 42,
    definition_file_close = 140,
    definition_file_quote = 141,
    definition_file_close_without_quote = 142,
    definition_file_line_end = 143,
    definition_file_ampersand_before_name = 144,
    definition_file_ampersand = 145,
    definition_file_doubled_quote = 175,
};

enum FieldEndRule : int {  // FIELDEND
    field_end_name = 48,
    field_end_quote = 49,
    field_end_close = 50,
    field_end_name_with_quotes = 176,
};

enum TabStopsRule : int {  // TABSTOPS
    tab_stop_value = 94,
    tab_stop_separator = 95,
    tab_stops_close = 96,
    tab_stop_semicolon = 174,
};

enum KeptCodeRule : int {  // KEPT and KEPT_QUOTED
    kept_code_byte = 126,
    kept_code_ampersand = 127,
    kept_code_quote_open = 128,
    kept_code_close = 129,
    kept_code_missing_close = 130,
    kept_quoted_byte = 131,
    kept_quoted_greater_than = 132,
    kept_quote_close = 133,
    kept_control_character = 137,
};

enum SubCodeRule : int {  // SUBCODES and SUBCODES_QUOTED
    sub_code_byte = 167,
    sub_code_quote = 168,
    sub_code_quoted_byte = 169,
    sub_code_quote_close = 170,
    sub_code_list_close = 171,
    sub_code_list_before_group = 172,
    sub_code_list_missing_close = 173,
};

// The start conditions whose action function takes each enumeration.
constexpr std::uint32_t action_conditions(TextRule) { return scanner::condition_bit(TEXT); }
constexpr std::uint32_t action_conditions(EndCodeRule) { return scanner::condition_bit(ENDCODE); }
constexpr std::uint32_t action_conditions(CommentRule) { return scanner::condition_bit(COMMENT); }
constexpr std::uint32_t action_conditions(CodeRule) { return scanner::condition_bit(CODE); }
constexpr std::uint32_t action_conditions(ValuesRule) { return scanner::condition_bit(VALUES); }
constexpr std::uint32_t action_conditions(QuotedRule) { return scanner::condition_bit(QUOTED); }
constexpr std::uint32_t action_conditions(DefinitionFileRule) { return scanner::condition_bit(DEFFILE); }
constexpr std::uint32_t action_conditions(FieldEndRule) { return scanner::condition_bit(FIELDEND); }
constexpr std::uint32_t action_conditions(TabStopsRule) { return scanner::condition_bit(TABSTOPS); }
constexpr std::uint32_t action_conditions(KeptCodeRule) {
    return scanner::condition_bit(KEPT) | scanner::condition_bit(KEPT_QUOTED);
}

constexpr std::uint32_t action_conditions(SubCodeRule) {
    return scanner::condition_bit(SUBCODES) | scanner::condition_bit(SUBCODES_QUOTED);
}

const scanner::RuleList& rule_list();

// Whether a rule writes content, and so first opens again what a hard
// return closed (the rule's row says which):
// - none: it writes no content, and what waits stays closed;
// - first: content is the first thing it writes, so the elements are
//   opened again before its action runs;
// - in_action: it writes content on some paths only, or only after
//   something else: the operation of the model of nesting that its action
//   calls opens them at that one point (the start tag of a code, the end
//   of an element, of a window or of a header), or, for text after a
//   code's start tag and a kept end code, the gate itself where the text
//   begins; a code dropped as changing nothing, or an end code that ends
//   nothing, opens nothing.
enum class ContentGate : std::uint8_t { none, first, in_action };

// Rule numbers run from 0 to rule_count - 1, each given to one rule.
constexpr int rule_count = 182;

// The gate of each rule by its number.
extern const std::array<ContentGate, rule_count> content_gates;
inline ContentGate content_gate(int rule) { return content_gates[static_cast<std::size_t>(rule)]; }

// What the token of a rule of CODE is to the code being read: a name of
// the vocabulary, which completes a code that it cuts off (code_name), or
// a part of the code's frame (frame).
enum class CodeToken : std::uint8_t { not_in_a_code, frame, code_name };

extern const std::array<CodeToken, rule_count> code_tokens;
inline CodeToken code_token(CodeRule rule) { return code_tokens[static_cast<std::size_t>(rule)]; }

}  // namespace markwell
