#include "markwell/rule_list.h"

#include <algorithm>
#include <array>
#include <utility>

namespace markwell {
namespace {

constexpr std::uint32_t in(Condition c) { return scanner::condition_bit(c); }

constexpr ContentGate none = ContentGate::none;
constexpr ContentGate first = ContentGate::first;
constexpr ContentGate in_action = ContentGate::in_action;

constexpr CodeToken frame = CodeToken::frame;
constexpr CodeToken code_name = CodeToken::code_name;

// A rule of the scanner, whether it writes content, and, in CODE, what its
// token is to the code being read.
struct Row {
    scanner::GroupedName number;
    std::uint32_t conditions;
    const char* pattern;
    const char* trailing;
    const char* name;
    ContentGate gate;
    CodeToken token = CodeToken::not_in_a_code;
};

// number, start condition, pattern, trailing context, action, content gate,
// and in CODE the token
constexpr Row rows[] = {
    {latin_byte, in(TEXT), "[\\x80-\\xff]", nullptr, "latin_byte", first},
    {newline_latin_byte, in(TEXT), "\\n[\\x80-\\xff]", nullptr, "newline_latin_byte", first},
    {delete_byte, in(TEXT), "\\x7f", nullptr, "delete_byte", first},
    {newline_delete_byte, in(TEXT), "\\n\\x7f", nullptr, "newline_delete_byte", first},
    {tab_character, in(TEXT), "\\t", nullptr, "tab_character", first},
    {doubled_less_than, in(TEXT), "<<", nullptr, "doubled_less_than", first},
    {ampersand, in(TEXT), "&", nullptr, "ampersand", first},
    {code_open, in(TEXT), "<", nullptr, "code_open", none},
    {end_code_open, in(TEXT), "</", nullptr, "end_code_open", none},
    {background_colour_plain_end, in(TEXT), "<BC>", nullptr, "background_colour_plain_end", in_action},
    {font_plain_end, in(TEXT), "<FT>", nullptr, "font_plain_end", in_action},
    {foreground_colour_plain_end, in(TEXT), "<FC>", nullptr, "foreground_colour_plain_end", in_action},
    {end_code_close, in(ENDCODE), ">", nullptr, "end_code_close", none},
    {end_code_newline, in(ENDCODE), "\\n", nullptr, "end_code_newline", none},
    {comment_open, in(TEXT), "<CM>", nullptr, "comment_open", none},
    {comment_byte, in(COMMENT), "[^\\n\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]|--", nullptr, "comment_byte", none},
    {comment_newline, in(COMMENT), "\\n", nullptr, "comment_newline", none},
    {comment_close, in(COMMENT), "</CM>", nullptr, "comment_close", none},
    {plain_code_close_before_latin, in(CODE), ">[\\x80-\\xff]", nullptr, "plain_code_close_before_latin", in_action, frame},
    {plain_code_before_group, in(CODE), "><GR:", nullptr, "plain_code_before_group", in_action, frame},
    {plain_code_close, in(CODE), ">", nullptr, "plain_code_close", in_action, frame},
    {parameter_list_open, in(CODE), ":", nullptr, "parameter_list_open", none, frame},
    {value_byte, in(VALUES), "[^\\x22,<>]", nullptr, "value_byte", none},
    {value_separator, in(VALUES), ",", nullptr, "value_separator", none},
    {empty_last_value, in(VALUES), ",", ">", "empty_last_value", none},
    {empty_quoted_value, in(VALUES), "\\x22\\x22", nullptr, "empty_quoted_value", none},
    {quote_open, in(VALUES), "\\x22", nullptr, "quote_open", none},
    {missing_close, in(VALUES), "<", nullptr, "missing_close", in_action},
    {parameter_code_close_before_latin, in(VALUES), ">[\\x80-\\xff]", nullptr, "parameter_code_close_before_latin", in_action},
    {parameter_code_before_group, in(VALUES), "><GR:", nullptr, "parameter_code_before_group", in_action},
    {parameter_code_close, in(VALUES), ">", nullptr, "parameter_code_close", in_action},
    {quoted_byte, in(QUOTED), "[^\\x22]", nullptr, "quoted_byte", none},
    {quote_close, in(QUOTED), "\\x22", nullptr, "quote_close", none},
    {format_ap, in(CODE), "AP", nullptr, "format_ap", none, code_name},
    {background_colour, in(CODE), "BC", nullptr, "background_colour", none, code_name},
    {end_background_colour, in(ENDCODE), "BC", nullptr, "end_background_colour", in_action},
    {format_bk, in(CODE), "BK", nullptr, "format_bk", none, code_name},
    {format_bp, in(CODE), "BP", nullptr, "format_bp", none, code_name},
    {format_br, in(CODE), "BR", nullptr, "format_br", none, code_name},
    {character_style, in(CODE), "CS", nullptr, "character_style", none, code_name},
    {end_character_style, in(ENDCODE), "CS", nullptr, "end_character_style", in_action},
    {definition_file, in(CODE), "DI:\\x22", nullptr, "definition_file", none, code_name},
    {definition_file_rest, in(DEFFILE), "[^\\n>\\x22&]+", nullptr, "definition_file_rest", none},
    {end_of_link, in(CODE), "EL>", nullptr, "end_of_link", in_action, code_name},
    {foreground_colour, in(CODE), "FC", nullptr, "foreground_colour", none, code_name},
    {end_foreground_colour, in(ENDCODE), "FC", nullptr, "end_foreground_colour", in_action},
    {field, in(CODE), "FD", nullptr, "field", none, code_name},
    {field_end_open, in(ENDCODE), "FD:", nullptr, "field_end_open", none},
    {field_end_name, in(FIELDEND), "[^\\x22>]+", nullptr, "field_end_name", in_action},
    {field_end_quote, in(FIELDEND), "\\x22", nullptr, "field_end_quote", none},
    {field_end_close, in(FIELDEND), ">", nullptr, "field_end_close", none},
    {footer, in(CODE), "FO", nullptr, "footer", first, code_name},
    {end_footer, in(ENDCODE), "FO", nullptr, "end_footer", in_action},
    {font, in(CODE), "FT", nullptr, "font", none, code_name},
    {end_font, in(ENDCODE), "FT", nullptr, "end_font", in_action},
    {group_code, in(CODE), "G[ADFIMPQT]>", nullptr, "group_code", first, code_name},
    {header, in(CODE), "HE", nullptr, "header", first, code_name},
    {end_header, in(ENDCODE), "HE", nullptr, "end_header", in_action},
    {hard_return, in(TEXT), "\\n?<HR>", nullptr, "hard_return", first},
    {carriage_return, in(TEXT), "\\n?<CR>", nullptr, "carriage_return", first},
    {tab_code, in(CODE), "TB>", nullptr, "tab_code", first, code_name},
    {format_in, in(CODE), "IN", nullptr, "format_in", none, code_name},
    {format_jd, in(CODE), "JD", nullptr, "format_jd", none, code_name},
    {jump_link, in(CODE), "JL", nullptr, "jump_link", in_action, code_name},
    {end_jump_link, in(ENDCODE), "JL", nullptr, "end_jump_link", in_action},
    {format_ju, in(CODE), "JU", nullptr, "format_ju", none, code_name},
    {format_lh, in(CODE), "LH", nullptr, "format_lh", none, code_name},
    {format_ls, in(CODE), "LS", nullptr, "format_ls", none, code_name},
    {link_text, in(CODE), "LT", nullptr, "link_text", in_action, code_name},
    {end_link_text, in(ENDCODE), "LT", nullptr, "end_link_text", in_action},
    {format_lw, in(CODE), "LW", nullptr, "format_lw", none, code_name},
    {note, in(CODE), "NT", nullptr, "note", first, code_name},
    {end_of_note, in(ENDCODE), "NT", nullptr, "end_of_note", in_action},
    {format_ob, in(CODE), "OB", nullptr, "format_ob", none, code_name},
    {object_link, in(CODE), "OL", nullptr, "object_link", in_action, code_name},
    {end_object_link, in(ENDCODE), "OL", nullptr, "end_object_link", in_action},
    {page_break, in(CODE), "PB>", nullptr, "page_break", first, code_name},
    {code_pn, in(CODE), "PN", nullptr, "code_pn", none, code_name},
    {end_code_pn, in(ENDCODE), "PN", nullptr, "end_code_pn", in_action},
    {format_ps, in(CODE), "PS", nullptr, "format_ps", none, code_name},
    {point_size, in(CODE), "PT", nullptr, "point_size", none, code_name},
    {point_size_plain_end, in(CODE), "PT>", nullptr, "point_size_plain_end", in_action, code_name},
    {end_point_size, in(ENDCODE), "PT", nullptr, "end_point_size", in_action},
    {program_link, in(CODE), "PL", nullptr, "program_link", in_action, code_name},
    {end_program_link, in(ENDCODE), "PL", nullptr, "end_program_link", in_action},
    {popup_window, in(CODE), "PW", nullptr, "popup_window", in_action, code_name},
    {end_popup_window, in(ENDCODE), "PW>", nullptr, "end_popup_window", none},
    {query_link, in(CODE), "QL", nullptr, "query_link", in_action, code_name},
    {end_query_link, in(ENDCODE), "QL", nullptr, "end_query_link", in_action},
    {record, in(TEXT), "\\n?<RD", nullptr, "record", first},
    {record_with_level, in(TEXT), "\\n?<RD:", nullptr, "record_with_level", first},
    {subscript, in(CODE), "SB", nullptr, "subscript", none, code_name},
    {superscript, in(CODE), "SP", nullptr, "superscript", none, code_name},
    {tab_stops_open, in(CODE), "TS:", nullptr, "tab_stops_open", none, code_name},
    {tab_stop_value, in(TABSTOPS), "[^\\x22,;>]+", nullptr, "tab_stop_value", none},
    {tab_stop_separator, in(TABSTOPS), "[\\x22,]", nullptr, "tab_stop_separator", none},
    {tab_stops_close, in(TABSTOPS), ">", nullptr, "tab_stops_close", none},
    {index_term_on, in(CODE), "IX\\+", nullptr, "index_term_on", none, code_name},
    {index_term_off, in(CODE), "IX-", nullptr, "index_term_off", none, code_name},
    {index_term_end, in(CODE), "IX", nullptr, "index_term_end", in_action, code_name},
    {bold_on, in(CODE), "BD\\+", nullptr, "bold_on", none, code_name},
    {bold_off, in(CODE), "BD-", nullptr, "bold_off", none, code_name},
    {bold_end, in(CODE), "BD", nullptr, "bold_end", in_action, code_name},
    {italic_on, in(CODE), "IT\\+", nullptr, "italic_on", none, code_name},
    {italic_off, in(CODE), "IT-", nullptr, "italic_off", none, code_name},
    {italic_end, in(CODE), "IT", nullptr, "italic_end", in_action, code_name},
    {hidden_on, in(CODE), "HD\\+", nullptr, "hidden_on", none, code_name},
    {hidden_off, in(CODE), "HD-", nullptr, "hidden_off", none, code_name},
    {hidden_end, in(CODE), "HD", nullptr, "hidden_end", in_action, code_name},
    {strikeout_on, in(CODE), "SO\\+", nullptr, "strikeout_on", none, code_name},
    {strikeout_off, in(CODE), "SO-", nullptr, "strikeout_off", none, code_name},
    {strikeout_end, in(CODE), "SO", nullptr, "strikeout_end", in_action, code_name},
    {underline_on, in(CODE), "UN\\+", nullptr, "underline_on", none, code_name},
    {underline_off, in(CODE), "UN-", nullptr, "underline_off", none, code_name},
    {underline_end, in(CODE), "UN", nullptr, "underline_end", in_action, code_name},
    {unexpected_character, in(CODE), "[^\\n<]", nullptr, "unexpected_character", none, frame},
    {end_script, in(ENDCODE), "SS", nullptr, "end_script", in_action},
    {unknown_end_code, in(ENDCODE), "[A-Z][A-Z]", nullptr, "unknown_end_code", in_action},
    {text_byte, in(TEXT), "[^\\n\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]", nullptr, "text_byte", first},
    {newline, in(TEXT), "\\n", nullptr, "newline", none},
    {newlines_before_blank, in(TEXT), "\\n+", "\\x20", "newlines_before_blank", none},
    // Codes outside the vocabulary. A name is the letters and digits after
    // "<" or "</", so a known name followed by more of them is unknown too;
    // the record code is recognised with its "<", and needs its own rule.
    // Every byte of CODE and ENDCODE has a rule, so that the actions can
    // tell the token that follows "<" or "</" at once.
    {record_like_unknown_code, in(TEXT), "<RD[A-Za-z0-9]+", nullptr, "record_like_unknown_code", none},
    {unknown_code_name, in(CODE), "[A-Za-z][A-Za-z0-9]*", nullptr, "unknown_code_name", none, frame},
    {code_newline, in(CODE), "\\n", nullptr, "code_newline", none, frame},
    {unknown_end_code_name, in(ENDCODE), "[A-Za-z][A-Za-z0-9]*", nullptr, "unknown_end_code_name", first},
    {end_code_other_byte, in(ENDCODE), "[^A-Za-z<]", nullptr, "end_code_other_byte", first},
    {kept_code_byte, in(KEPT), "[^\\x22<>&\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]", nullptr, "kept_code_byte", none},
    {kept_code_ampersand, in(KEPT) | in(KEPT_QUOTED), "&", nullptr, "kept_code_ampersand", none},
    {kept_code_quote_open, in(KEPT), "\\x22", nullptr, "kept_code_quote_open", none},
    {kept_code_close, in(KEPT), ">", nullptr, "kept_code_close", none},
    {kept_code_missing_close, in(KEPT), "<", nullptr, "kept_code_missing_close", none},
    {kept_quoted_byte, in(KEPT_QUOTED), "[^\\x22>&\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]", nullptr, "kept_quoted_byte", none},
    {kept_quoted_greater_than, in(KEPT_QUOTED), ">", nullptr, "kept_quoted_greater_than", none},
    {kept_quote_close, in(KEPT_QUOTED), "\\x22", nullptr, "kept_quote_close", none},
    // The record rule would take this newline with its "<RD".
    {newline_before_record_like_unknown_code, in(TEXT), "\\n", "<RD[A-Za-z0-9]",
     "newline_before_record_like_unknown_code", none},
    // Control characters other than tab and line end, which the document's
    // character set does not hold, are kept in a form it does.
    {control_character, in(TEXT), "[\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]", nullptr, "control_character", first},
    {comment_control_character, in(COMMENT), "[\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]", nullptr, "comment_control_character", none},
    {kept_control_character, in(KEPT) | in(KEPT_QUOTED), "[\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]", nullptr, "kept_control_character", none},
    // A "<" before a code's ">" begins the next code, as in a parameter
    // list: the code it cuts off is completed first.
    {code_missing_close, in(CODE), "<", nullptr, "code_missing_close", in_action, frame},
    {end_code_missing_close, in(ENDCODE), "<", nullptr, "end_code_missing_close", none},
    // The definition-file reference is an attribute value: it ends at its
    // quote and ">", or, cut short, at a ">" or the end of its line; a
    // quote inside it and an "&" before a name are written so that they do
    // not end it or begin a reference. Its name may be of any length.
    {definition_file_close, in(DEFFILE), "\\x22>", nullptr, "definition_file_close", none},
    {definition_file_quote, in(DEFFILE), "\\x22", nullptr, "definition_file_quote", none},
    {definition_file_close_without_quote, in(DEFFILE), ">", nullptr, "definition_file_close_without_quote", none},
    {definition_file_line_end, in(DEFFILE), "\\n", nullptr, "definition_file_line_end", none},
    {definition_file_ampersand_before_name, in(DEFFILE), "&", "[A-Za-z#(]", "definition_file_ampersand_before_name", none},
    {definition_file_ampersand, in(DEFFILE), "&", nullptr, "definition_file_ampersand", none},
    // "]]>" in text would end a marked section that is not there.
    {marked_section_end, in(TEXT), "\\]\\]>", nullptr, "marked_section_end", first},
    // Record codes of later exports: a record ID after ",ID:" (or, in the
    // older form, after ":ID,"), then a level name after ":", and the
    // custom-heading flag ",CH" last.
    {record_with_id, in(TEXT), "\\n?<RD,ID:", nullptr, "record_with_id", first},
    {record_with_id_first, in(TEXT), "\\n?<RD:ID,", nullptr, "record_with_id_first", first},
    {record_with_heading, in(TEXT), "\\n?<RD,CH", nullptr, "record_with_heading", first},
    // Longer than a parameter byte, so that it is told from one.
    {value_colon, in(VALUES), ":", "[\\x00-\\xff]", "value_colon", none},
    {record_heading_flag, in(VALUES), ",CH", ">", "record_heading_flag", none},
    // The custom heading and the infobase information that hold text, and
    // the codes whose values are all they hold: the level given inside a
    // record, the version, the title and the revision. One rule each, as
    // the group codes, so that the tables stay small.
    {heading_or_information_start, in(CODE), "(BH|AU|AS|SU|RM)>", nullptr, "heading_or_information_start", in_action, code_name},
    {end_custom_heading, in(CODE), "EH>", nullptr, "end_custom_heading", in_action, code_name},
    {level_version_or_title, in(CODE), "(LV|VI|TT|RE):", nullptr, "level_version_or_title", in_action, code_name},
    {end_information, in(ENDCODE), "(AU|AS|SU|RM)>", nullptr, "end_information", in_action},
    // A double quote inside quotes is written twice; a value may begin
    // with one, right after its opening quote.
    {doubled_quote, in(QUOTED), "\\x22\\x22", nullptr, "doubled_quote", none},
    {quote_open_with_doubled_quote, in(VALUES), "\\x22\\x22\\x22", nullptr, "quote_open_with_doubled_quote", none},
    // Formats and marks of later exports, each group one rule, and each
    // longer than a name, so that it is told from an unknown code: the
    // on and off formats, double underline, the marks written where they
    // stand, the include and the shade with their values, and characters
    // by their number.
    {later_format_on, in(CODE), "(CD|OU|SH)\\+", nullptr, "later_format_on", none, code_name},
    {later_format_off, in(CODE), "(CD|OU|SH)-", nullptr, "later_format_off", none, code_name},
    {later_format_end, in(CODE), "(CD|OU|SH)>", nullptr, "later_format_end", in_action, code_name},
    {double_underline_on, in(CODE), "UN:2\\+", nullptr, "double_underline_on", none, code_name},
    {mark_code, in(CODE), "(KT|KN|HS|PP|SE)>", nullptr, "mark_code", first, code_name},
    {include_or_shade, in(CODE), "(FI|SD):", nullptr, "include_or_shade", in_action, code_name},
    {character_by_number, in(CODE), "CH:[0-9][0-9]?[0-9]?>", nullptr, "character_by_number", first, code_name},
    {character_by_hex, in(CODE), "CH:\\$[0-9A-Fa-f][0-9A-Fa-f]?>", nullptr, "character_by_hex", first, code_name},
    // A border, indent or object code whose list begins with a named
    // sub-code is collected whole, quotes and all, and placed by the names
    // at its ">".
    {sub_code_list_open, in(CODE), "(BR|IN|OB):", "(LF|RT|TP|BT|AL|FI|FO|OL):", "sub_code_list_open", none, code_name},
    {sub_code_byte, in(SUBCODES), "[^\\x22<>]", nullptr, "sub_code_byte", none},
    {sub_code_quote, in(SUBCODES), "\\x22", nullptr, "sub_code_quote", none},
    {sub_code_quoted_byte, in(SUBCODES_QUOTED), "[^\\x22]", nullptr, "sub_code_quoted_byte", none},
    {sub_code_quote_close, in(SUBCODES_QUOTED), "\\x22", nullptr, "sub_code_quote_close", none},
    {sub_code_list_close, in(SUBCODES), ">", nullptr, "sub_code_list_close", in_action},
    {sub_code_list_before_group, in(SUBCODES), "><GR:", nullptr, "sub_code_list_before_group", in_action},
    {sub_code_list_missing_close, in(SUBCODES), "<", nullptr, "sub_code_list_missing_close", in_action},
    // Later exports may separate tab stops with semicolons.
    {tab_stop_semicolon, in(TABSTOPS), ";", nullptr, "tab_stop_semicolon", none},
    // A doubled quote in the definition-file reference is one quote of its
    // name, as in any quoted parameter.
    {definition_file_doubled_quote, in(DEFFILE), "\\x22\\x22", nullptr, "definition_file_doubled_quote", none},
    // A field name with doubled quotes in the field end code, as in its
    // field code: one quote each.
    {field_end_name_with_quotes, in(FIELDEND), "[^\\x22>]*(\\x22\\x22[^\\x22>]*)+", nullptr,
     "field_end_name_with_quotes", in_action},
    // Tables: the table, row and cell codes, plain or with their lists of
    // attributes, which are collected whole, as named sub-codes are; a
    // header row, with a comma as the exporter writes it or a colon; and
    // their end codes. Each longer than a name, so that it is told from an
    // unknown code.
    {table_code, in(CODE), "(TA|RO|CE)>", nullptr, "table_code", in_action, code_name},
    {table_code_with_list, in(CODE), "(TA|CE):", nullptr, "table_code_with_list", in_action, code_name},
    {header_row, in(CODE), "RO[,:]HE>", nullptr, "header_row", in_action, code_name},
    {end_table_code, in(ENDCODE), "(TA|RO|CE)>", nullptr, "end_table_code", in_action},
    // The line end before a table's or a row's code is the layout of the
    // code, which begins a line: written after what the code ends.
    {newline_before_table_code, in(TEXT), "\\n", "<(TA[:>]|RO>|RO[,:]HE>)", "newline_before_table_code", none},
};

// Every rule of CODE says what its token is, and no other rule does.
constexpr bool tokens_stated(const Row& row) {
    return (row.conditions == in(CODE)) == (row.token != CodeToken::not_in_a_code);
}
static_assert(std::all_of(std::begin(rows), std::end(rows), tokens_stated));

// Content comes first only in running text, codes and end codes: the
// actions of the other conditions do not ask the gate.
static_assert(std::none_of(std::begin(rows), std::end(rows), [](const Row& row) {
    return row.gate == ContentGate::first && (row.conditions & ~(in(TEXT) | in(CODE) | in(ENDCODE))) != 0;
}));

template <std::size_t count, std::size_t... i>
constexpr auto scan_rules(const Row (&r)[count], std::index_sequence<i...>) {
    const scanner::GroupedRule grouped[count] = {
        {r[i].number, r[i].conditions, r[i].pattern, r[i].trailing, r[i].name}...};
    return scanner::checked_rules(grouped);
}

constexpr auto rules = scan_rules(rows, std::make_index_sequence<std::size(rows)>());

// Every rule number has one row.
constexpr bool each_number_once() {
    bool seen[rule_count] = {};
    for (const Row& row : rows) {
        const int n = row.number.number;
        if (n < 0 || n >= rule_count || seen[n]) return false;
        seen[n] = true;
    }
    return std::size(rows) == rule_count;
}
static_assert(each_number_once());

template <typename Column>
constexpr std::array<Column, rule_count> by_number(Column Row::*column) {
    std::array<Column, rule_count> values{};
    for (const Row& row : rows) values[static_cast<std::size_t>(row.number.number)] = row.*column;
    return values;
}

const scanner::RuleList list = {"markwell", start_condition_count, rules.data(), rules.size()};

}  // namespace

const scanner::RuleList& rule_list() { return list; }

constinit const std::array<ContentGate, rule_count> content_gates = by_number(&Row::gate);
constinit const std::array<CodeToken, rule_count> code_tokens = by_number(&Row::token);

}  // namespace markwell
