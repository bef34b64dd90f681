#include "markwell/rule_list.h"

namespace markwell {
namespace {

constexpr std::uint32_t in(Condition c) { return scanner::condition_bit(c); }

// number, start condition, pattern, trailing context, action
constexpr scanner::GroupedRule rows[] = {
    {latin_byte, in(TEXT), "[\\x80-\\xff]", nullptr, "latin_byte"},
    {newline_latin_byte, in(TEXT), "\\n[\\x80-\\xff]", nullptr, "newline_latin_byte"},
    {delete_byte, in(TEXT), "\\x7f", nullptr, "delete_byte"},
    {newline_delete_byte, in(TEXT), "\\n\\x7f", nullptr, "newline_delete_byte"},
    {tab_character, in(TEXT), "\\t", nullptr, "tab_character"},
    {doubled_less_than, in(TEXT), "<<", nullptr, "doubled_less_than"},
    {ampersand, in(TEXT), "&", nullptr, "ampersand"},
    {code_open, in(TEXT), "<", nullptr, "code_open"},
    {end_code_open, in(TEXT), "</", nullptr, "end_code_open"},
    {background_colour_plain_end, in(TEXT), "<BC>", nullptr, "background_colour_plain_end"},
    {font_plain_end, in(TEXT), "<FT>", nullptr, "font_plain_end"},
    {foreground_colour_plain_end, in(TEXT), "<FC>", nullptr, "foreground_colour_plain_end"},
    {end_code_close, in(ENDCODE), ">", nullptr, "end_code_close"},
    {end_code_newline, in(ENDCODE), "\\n", nullptr, "end_code_newline"},
    {comment_open, in(TEXT), "<CM>", nullptr, "comment_open"},
    {comment_byte, in(COMMENT), "[^\\n\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]|--", nullptr, "comment_byte"},
    {comment_newline, in(COMMENT), "\\n", nullptr, "comment_newline"},
    {comment_close, in(COMMENT), "</CM>", nullptr, "comment_close"},
    {plain_code_close_before_latin, in(CODE), ">[\\x80-\\xff]", nullptr, "plain_code_close_before_latin"},
    {plain_code_before_group, in(CODE), "><GR:", nullptr, "plain_code_before_group"},
    {plain_code_close, in(CODE), ">", nullptr, "plain_code_close"},
    {parameter_list_open, in(CODE), ":", nullptr, "parameter_list_open"},
    {value_byte, in(VALUES), "[^\\x22,<>]", nullptr, "value_byte"},
    {value_separator, in(VALUES), ",", nullptr, "value_separator"},
    {empty_last_value, in(VALUES), ",", ">", "empty_last_value"},
    {empty_quoted_value, in(VALUES), "\\x22\\x22", nullptr, "empty_quoted_value"},
    {quote_open, in(VALUES), "\\x22", nullptr, "quote_open"},
    {missing_close, in(VALUES), "<", nullptr, "missing_close"},
    {parameter_code_close_before_latin, in(VALUES), ">[\\x80-\\xff]", nullptr, "parameter_code_close_before_latin"},
    {parameter_code_before_group, in(VALUES), "><GR:", nullptr, "parameter_code_before_group"},
    {parameter_code_close, in(VALUES), ">", nullptr, "parameter_code_close"},
    {quoted_byte, in(QUOTED), "[^\\x22]", nullptr, "quoted_byte"},
    {quote_close, in(QUOTED), "\\x22", nullptr, "quote_close"},
    {format_ap, in(CODE), "AP", nullptr, "format_ap"},
    {background_colour, in(CODE), "BC", nullptr, "background_colour"},
    {end_background_colour, in(ENDCODE), "BC", nullptr, "end_background_colour"},
    {format_bk, in(CODE), "BK", nullptr, "format_bk"},
    {format_bp, in(CODE), "BP", nullptr, "format_bp"},
    {format_br, in(CODE), "BR", nullptr, "format_br"},
    {character_style, in(CODE), "CS", nullptr, "character_style"},
    {end_character_style, in(ENDCODE), "CS", nullptr, "end_character_style"},
    {definition_file, in(CODE), "DI:\\x22", nullptr, "definition_file"},
    {definition_file_rest, in(DEFFILE), "[^\\n>\\x22&]+", nullptr, "definition_file_rest"},
    {end_of_link, in(CODE), "EL>", nullptr, "end_of_link"},
    {foreground_colour, in(CODE), "FC", nullptr, "foreground_colour"},
    {end_foreground_colour, in(ENDCODE), "FC", nullptr, "end_foreground_colour"},
    {field, in(CODE), "FD", nullptr, "field"},
    {field_end_open, in(ENDCODE), "FD:", nullptr, "field_end_open"},
    {field_end_name, in(FIELDEND), "[^\\x22>]+", nullptr, "field_end_name"},
    {field_end_quote, in(FIELDEND), "\\x22", nullptr, "field_end_quote"},
    {field_end_close, in(FIELDEND), ">", nullptr, "field_end_close"},
    {footer, in(CODE), "FO", nullptr, "footer"},
    {end_footer, in(ENDCODE), "FO", nullptr, "end_footer"},
    {font, in(CODE), "FT", nullptr, "font"},
    {end_font, in(ENDCODE), "FT", nullptr, "end_font"},
    {group_code, in(CODE), "G[ADFIMPQT]>", nullptr, "group_code"},
    {header, in(CODE), "HE", nullptr, "header"},
    {end_header, in(ENDCODE), "HE", nullptr, "end_header"},
    {hard_return, in(TEXT), "\\n?<HR>", nullptr, "hard_return"},
    {carriage_return, in(TEXT), "\\n?<CR>", nullptr, "carriage_return"},
    {tab_code, in(CODE), "TB>", nullptr, "tab_code"},
    {format_in, in(CODE), "IN", nullptr, "format_in"},
    {format_jd, in(CODE), "JD", nullptr, "format_jd"},
    {jump_link, in(CODE), "JL", nullptr, "jump_link"},
    {end_jump_link, in(ENDCODE), "JL", nullptr, "end_jump_link"},
    {format_ju, in(CODE), "JU", nullptr, "format_ju"},
    {format_lh, in(CODE), "LH", nullptr, "format_lh"},
    {format_ls, in(CODE), "LS", nullptr, "format_ls"},
    {link_text, in(CODE), "LT", nullptr, "link_text"},
    {end_link_text, in(ENDCODE), "LT", nullptr, "end_link_text"},
    {format_lw, in(CODE), "LW", nullptr, "format_lw"},
    {note, in(CODE), "NT", nullptr, "note"},
    {end_of_note, in(ENDCODE), "NT", nullptr, "end_of_note"},
    {format_ob, in(CODE), "OB", nullptr, "format_ob"},
    {object_link, in(CODE), "OL", nullptr, "object_link"},
    {end_object_link, in(ENDCODE), "OL", nullptr, "end_object_link"},
    {page_break, in(CODE), "PB>", nullptr, "page_break"},
    {code_pn, in(CODE), "PN", nullptr, "code_pn"},
    {end_code_pn, in(ENDCODE), "PN", nullptr, "end_code_pn"},
    {format_ps, in(CODE), "PS", nullptr, "format_ps"},
    {point_size, in(CODE), "PT", nullptr, "point_size"},
    {point_size_plain_end, in(CODE), "PT>", nullptr, "point_size_plain_end"},
    {end_point_size, in(ENDCODE), "PT", nullptr, "end_point_size"},
    {program_link, in(CODE), "PL", nullptr, "program_link"},
    {end_program_link, in(ENDCODE), "PL", nullptr, "end_program_link"},
    {popup_window, in(CODE), "PW", nullptr, "popup_window"},
    {end_popup_window, in(ENDCODE), "PW>", nullptr, "end_popup_window"},
    {query_link, in(CODE), "QL", nullptr, "query_link"},
    {end_query_link, in(ENDCODE), "QL", nullptr, "end_query_link"},
    {record, in(TEXT), "\\n?<RD", nullptr, "record"},
    {record_with_level, in(TEXT), "\\n?<RD:", nullptr, "record_with_level"},
    {subscript, in(CODE), "SB", nullptr, "subscript"},
    {superscript, in(CODE), "SP", nullptr, "superscript"},
    {tab_stops_open, in(CODE), "TS:", nullptr, "tab_stops_open"},
    {tab_stop_value, in(TABSTOPS), "[^\\x22,>]+", nullptr, "tab_stop_value"},
    {tab_stop_separator, in(TABSTOPS), "[\\x22,]", nullptr, "tab_stop_separator"},
    {tab_stops_close, in(TABSTOPS), ">", nullptr, "tab_stops_close"},
    {index_term_on, in(CODE), "IX\\+", nullptr, "index_term_on"},
    {index_term_off, in(CODE), "IX-", nullptr, "index_term_off"},
    {index_term_end, in(CODE), "IX", nullptr, "index_term_end"},
    {bold_on, in(CODE), "BD\\+", nullptr, "bold_on"},
    {bold_off, in(CODE), "BD-", nullptr, "bold_off"},
    {bold_end, in(CODE), "BD", nullptr, "bold_end"},
    {italic_on, in(CODE), "IT\\+", nullptr, "italic_on"},
    {italic_off, in(CODE), "IT-", nullptr, "italic_off"},
    {italic_end, in(CODE), "IT", nullptr, "italic_end"},
    {hidden_on, in(CODE), "HD\\+", nullptr, "hidden_on"},
    {hidden_off, in(CODE), "HD-", nullptr, "hidden_off"},
    {hidden_end, in(CODE), "HD", nullptr, "hidden_end"},
    {strikeout_on, in(CODE), "SO\\+", nullptr, "strikeout_on"},
    {strikeout_off, in(CODE), "SO-", nullptr, "strikeout_off"},
    {strikeout_end, in(CODE), "SO", nullptr, "strikeout_end"},
    {underline_on, in(CODE), "UN\\+", nullptr, "underline_on"},
    {underline_off, in(CODE), "UN-", nullptr, "underline_off"},
    {underline_end, in(CODE), "UN", nullptr, "underline_end"},
    {unexpected_character, in(CODE), "[^\\n<]", nullptr, "unexpected_character"},
    {end_script, in(ENDCODE), "SS", nullptr, "end_script"},
    {unknown_end_code, in(ENDCODE), "[A-Z][A-Z]", nullptr, "unknown_end_code"},
    {text_byte, in(TEXT), "[^\\n\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]", nullptr, "text_byte"},
    {newline, in(TEXT), "\\n", nullptr, "newline"},
    {newlines_before_blank, in(TEXT), "\\n+", "\\x20", "newlines_before_blank"},
    // Codes outside the vocabulary. A name is the letters and digits after
    // "<" or "</", so a known name followed by more of them is unknown too;
    // the record code is recognised with its "<", and needs its own rule.
    // Every byte of CODE and ENDCODE has a rule, so that the actions can
    // tell the token that follows "<" or "</" at once.
    {record_like_unknown_code, in(TEXT), "<RD[A-Za-z0-9]+", nullptr, "record_like_unknown_code"},
    {unknown_code_name, in(CODE), "[A-Za-z][A-Za-z0-9]*", nullptr, "unknown_code_name"},
    {code_newline, in(CODE), "\\n", nullptr, "code_newline"},
    {unknown_end_code_name, in(ENDCODE), "[A-Za-z][A-Za-z0-9]*", nullptr, "unknown_end_code_name"},
    {end_code_other_byte, in(ENDCODE), "[^A-Za-z<]", nullptr, "end_code_other_byte"},
    {kept_code_byte, in(KEPT), "[^\\x22<>&\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]", nullptr, "kept_code_byte"},
    {kept_code_ampersand, in(KEPT) | in(KEPT_QUOTED), "&", nullptr, "kept_code_ampersand"},
    {kept_code_quote_open, in(KEPT), "\\x22", nullptr, "kept_code_quote_open"},
    {kept_code_close, in(KEPT), ">", nullptr, "kept_code_close"},
    {kept_code_missing_close, in(KEPT), "<", nullptr, "kept_code_missing_close"},
    {kept_quoted_byte, in(KEPT_QUOTED), "[^\\x22>&\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]", nullptr, "kept_quoted_byte"},
    {kept_quoted_greater_than, in(KEPT_QUOTED), ">", nullptr, "kept_quoted_greater_than"},
    {kept_quote_close, in(KEPT_QUOTED), "\\x22", nullptr, "kept_quote_close"},
    // The record rule would take this newline with its "<RD".
    {newline_before_record_like_unknown_code, in(TEXT), "\\n", "<RD[A-Za-z0-9]",
     "newline_before_record_like_unknown_code"},
    // Control characters other than tab and line end, which the document's
    // character set does not hold, are kept in a form it does.
    {control_character, in(TEXT), "[\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]", nullptr, "control_character"},
    {comment_control_character, in(COMMENT), "[\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]", nullptr, "comment_control_character"},
    {kept_control_character, in(KEPT) | in(KEPT_QUOTED), "[\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]", nullptr, "kept_control_character"},
    // A "<" before a code's ">" begins the next code, as in a parameter
    // list: the code it cuts off is completed first.
    {code_missing_close, in(CODE), "<", nullptr, "code_missing_close"},
    {end_code_missing_close, in(ENDCODE), "<", nullptr, "end_code_missing_close"},
    // The definition-file reference is an attribute value: it ends at its
    // quote and ">", or, cut short, at a ">" or the end of its line; a
    // quote inside it and an "&" before a name are written so that they do
    // not end it or begin a reference. Its name may be of any length.
    {definition_file_close, in(DEFFILE), "\\x22>", nullptr, "definition_file_close"},
    {definition_file_quote, in(DEFFILE), "\\x22", nullptr, "definition_file_quote"},
    {definition_file_close_without_quote, in(DEFFILE), ">", nullptr, "definition_file_close_without_quote"},
    {definition_file_line_end, in(DEFFILE), "\\n", nullptr, "definition_file_line_end"},
    {definition_file_ampersand_before_name, in(DEFFILE), "&", "[A-Za-z#(]", "definition_file_ampersand_before_name"},
    {definition_file_ampersand, in(DEFFILE), "&", nullptr, "definition_file_ampersand"},
    // "]]>" in text would end a marked section that is not there.
    {marked_section_end, in(TEXT), "\\]\\]>", nullptr, "marked_section_end"},
    // Record codes of later exports: a record ID after ",ID:" (or, in the
    // older form, after ":ID,"), then a level name after ":", and the
    // custom-heading flag ",CH" last.
    {record_with_id, in(TEXT), "\\n?<RD,ID:", nullptr, "record_with_id"},
    {record_with_id_first, in(TEXT), "\\n?<RD:ID,", nullptr, "record_with_id_first"},
    {record_with_heading, in(TEXT), "\\n?<RD,CH", nullptr, "record_with_heading"},
    // Longer than a parameter byte, so that it is told from one.
    {value_colon, in(VALUES), ":", "[\\x00-\\xff]", "value_colon"},
    {record_heading_flag, in(VALUES), ",CH", ">", "record_heading_flag"},
    // The custom heading and the infobase information that hold text, and
    // the codes whose values are all they hold: the level given inside a
    // record, the version, the title and the revision. One rule each, as
    // the group codes, so that the tables stay small.
    {heading_or_information_start, in(CODE), "(BH|AU|AS|SU|RM)>", nullptr, "heading_or_information_start"},
    {end_custom_heading, in(CODE), "EH>", nullptr, "end_custom_heading"},
    {level_version_or_title, in(CODE), "(LV|VI|TT|RE):", nullptr, "level_version_or_title"},
    {end_information, in(ENDCODE), "(AU|AS|SU|RM)>", nullptr, "end_information"},
};

constexpr auto rules = scanner::checked_rules(rows);

const scanner::RuleList list = {"markwell", start_condition_count, rules.data(), rules.size()};

}  // namespace

const scanner::RuleList& rule_list() { return list; }

}  // namespace markwell
