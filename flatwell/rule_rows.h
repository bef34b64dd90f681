// The rows of the back-conversion rule list, one line each: name, start
// conditions, pattern, trailing context, label, and what the actions ask of
// the rule where the vocabulary does not say it. In a header, so that the
// actions see at compile time the codes of each rule's element and the
// facts of each rule, made from the rows as the matching tables are.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "flatwell/tag_kind.h"
#include "flatwell/rule_list.h"
#include "flatwell/tag_pattern.h"
#include "vocabulary/elements.h"
#include "vocabulary/escapes.h"

namespace flatwell {
namespace rule_rows {

inline constexpr std::uint32_t content = scanner::condition_bit(CONTENT);
inline constexpr std::uint32_t attvalue = scanner::condition_bit(ATTVALUE);
inline constexpr std::uint32_t attlist = scanner::condition_bit(ATTLIST);
inline constexpr std::uint32_t sgmlcomment = scanner::condition_bit(SGMLCOMMENT);
inline constexpr std::uint32_t latnum = scanner::condition_bit(LATNUM);
inline constexpr std::uint32_t keptcode = scanner::condition_bit(KEPTCODE);
inline constexpr std::uint32_t processing = scanner::condition_bit(PROCESSING);

// Every byte 0-255 is a character: documents in an 8-bit character set carry
// such bytes in text and in attribute values alike.
//
// A tag's layout takes with it a newline that stands directly before it
// (newline_before, "\n?" in front) or one that follows it (newline_after):
// such newlines are markup layout, not text of the flat file.
//
// What a rule's token is to the re-opening that markwell does after a hard
// return, where the vocabulary does not say it.
struct RuleTraits {
    // Text of a record, or what stands in it, though the rule reads no tag.
    bool content = false;
    // markwell writes it at a paragraph's start before it opens again what
    // the paragraph end closed; the flat file keeps it after the hard return.
    bool kept_before_reopening = false;
    // The rule that ends the construct it begins (a comment, tab stops, a
    // byte number, an instruction), which is kept whole; -1 for none.
    int construct_end = -1;
    // An end code that the exporter writes before a record code, where the
    // record code would end the element anyway: a custom heading's and the
    // infobase information's.
    bool written_before_records = false;
    // A token of the attribute list of the start tag being read.
    bool continues_start_tag = false;
    // An end tag whose code is written whatever flatwell saw open before
    // it, as the exporter writes it (a custom heading's, the infobase
    // information's).
    bool ends_whatever_is_open = false;
};

// A rule, and whether it is a character-level end tag: its name's
// enumeration says so, so that the end tags are listed once. A rule that
// reads a tag has its pattern from the vocabulary, and knows its element.
struct Row {
    template <typename Name>
    constexpr Row(Name name, std::uint32_t conditions, const char* pattern, const char* trailing, const char* label,
                  RuleTraits rule_traits = {})
        : rule{name, conditions, pattern, trailing, label},
          ends_character_element(std::is_same_v<Name, CharacterEndRule>),
          traits(rule_traits) {}
    template <typename Name>
    constexpr Row(Name name, std::uint32_t conditions, const TagPattern& tag, const char* trailing, const char* label,
                  RuleTraits rule_traits = {})
        : Row(name, conditions, tag.text, trailing, label, rule_traits) {
        element = tag.element;
        form = tag.form;
        value = tag.value;
        group = tag.group;
        reads_tag = true;
    }
    scanner::GroupedRule rule;
    bool ends_character_element;
    rule_rows::RuleTraits traits;
    // Where the rule reads a tag, the element (the first of a group), the
    // tag's form, the value it reads and the elements of its group.
    bool reads_tag = false;
    const vocabulary::Element* element = nullptr;
    TagForm form = TagForm::open;
    std::string_view value;
    ElementGroup group;
};

// The patterns of the vocabulary's fixed texts.
inline constexpr auto comment_open = pattern_of({vocabulary::comment_open.document});
inline constexpr auto comment_close = pattern_of({vocabulary::comment_close.document});
inline constexpr auto kept_code_open = pattern_of({vocabulary::kept_code_open});
inline constexpr auto character_reference =
    pattern_of({vocabulary::character_reference_open, control_character_number,
                vocabulary::character_reference_close});
inline constexpr auto control_character_in_text =
    pattern_of({vocabulary::control_character_in_text_open, vocabulary::character_reference_open,
                control_character_number, vocabulary::character_reference_close,
                vocabulary::control_character_in_text_close});
inline constexpr auto control_character_in_comment =
    pattern_of({vocabulary::control_character_in_comment_open, vocabulary::character_reference_open,
                control_character_number, vocabulary::character_reference_close,
                vocabulary::control_character_in_comment_close});

inline constexpr RuleTraits kept_text = {.content = true, .kept_before_reopening = true};

inline constexpr Row rows[] = {
    {less_than_entity, content, vocabulary::less_than.document.data(), nullptr, "less_than_entity", kept_text},
    {ampersand_entity, content, vocabulary::ampersand.document.data(), nullptr, "ampersand_entity", kept_text},
    {byte_number_start, content, vocabulary::byte_entity_open.data(), nullptr, "byte_number_start",
     {.content = true, .kept_before_reopening = true, .construct_end = byte_number_end}},
    {comment_start, content, comment_open.text, nullptr, "comment_start",
     {.content = true, .kept_before_reopening = true, .construct_end = comment_end}},
    {tab_character, content, R"(\t)", nullptr, "tab_character", kept_text},
    {newline, content, R"(\n)", nullptr, "newline", {.kept_before_reopening = true}},
    {other_character, content, R"(.)", nullptr, "other_character", {.content = true}},

    {doctype_line, content, R"(<!DOCTYPE.+\n)", nullptr, "doctype_line"},
    {document_start, content, tag<Tag{"FLATFILE", TagForm::start, on_its_own_line}>(), nullptr, "document_start"},
    {document_end, content, tag<Tag{"FLATFILE", TagForm::end, on_its_own_line}>(), nullptr, "document_end"},
    {definition_file, content, tag<Tag{"DI", TagForm::with_attributes}>(), nullptr, "definition_file"},
    {header_start, content, tag<Tag{"HE", TagForm::start, on_its_own_line}>(), nullptr, "header_start"},
    {header_end, content, tag<Tag{"HE", TagForm::end, on_its_own_line}>(), nullptr, "header_end"},
    {footer_start, content, tag<Tag{"FO", TagForm::start, newline_first | newline_after}>(), nullptr, "footer_start"},
    {footer_end, content, tag<Tag{"FO", TagForm::end, on_its_own_line}>(), nullptr, "footer_end"},
    {record_start, content, tag<Tag{"RD", TagForm::start, on_its_own_line}>(), nullptr, "record_start"},
    {record_start_with_attributes, content, tag<Tag{"RD", TagForm::open}>(), nullptr, "record_start_with_attributes"},
    {record_end, content, tag<Tag{"RD", TagForm::end, on_its_own_line}>(), nullptr, "record_end"},
    {level_start, content, tag<Tag{"LEVEL", TagForm::with_attributes, newline_before}>(), nullptr, "level_start"},
    // A level start tag followed at once by another one was opened only on
    // the way to a deeper level: it has no record of its own in a flat file.
    {level_start_collapsed, content, tag<Tag{"LEVEL", TagForm::whole, newline_before | newline_last}>(),
     tag<Tag{"LEVEL", TagForm::open}>().text, "level_start_collapsed"},
    {level_end, content, tag<Tag{"LEVEL", TagForm::end, on_its_own_line}>(), nullptr, "level_end"},
    {paragraph_start, content, tag<Tag{"PARA", TagForm::start, on_its_own_line}>(), nullptr, "paragraph_start"},
    {paragraph_end, content, tag<Tag{"PARA", TagForm::end, on_its_own_line}>(), nullptr, "paragraph_end"},
    {title_start, content, tag<Tag{"TITLE", TagForm::start, newline_before}>(), nullptr, "title_start"},
    {title_end, content, tag<Tag{"TITLE", TagForm::end, newline_before}>(), nullptr, "title_end"},

    {code_AP, content, tag<Tag{"AP", TagForm::with_attributes, newline_before}>(), nullptr, "code_AP"},
    {code_BP, content, tag<Tag{"BP", TagForm::with_attributes, newline_before}>(), nullptr, "code_BP"},
    {code_BK, content, tag<Tag{"BK", TagForm::with_attributes, newline_before}>(), nullptr, "code_BK"},
    {code_CS, content, tag<Tag{"CS", TagForm::with_attributes}>(), nullptr, "code_CS"},
    {field_start, content, tag<Tag{"FD", TagForm::with_attributes}>(), nullptr, "field_start"},
    {code_GR, content, tag<Tag{"GR", TagForm::with_attributes, newline_before}>(), nullptr, "code_GR"},
    {code_JD, content, tag<Tag{"JD", TagForm::with_attributes, newline_before}>(), nullptr, "code_JD"},
    {code_LH, content, tag<Tag{"LH", TagForm::with_attributes, newline_before}>(), nullptr, "code_LH"},
    {code_LS, content, tag<Tag{"LS", TagForm::with_attributes, newline_before}>(), nullptr, "code_LS"},
    {code_LW, content, tag<Tag{"LW", TagForm::with_attributes}>(), nullptr, "code_LW"},
    {code_PN, content, tag<Tag{"PN", TagForm::with_attributes}>(), nullptr, "code_PN"},
    {code_PS, content, tag<Tag{"PS", TagForm::with_attributes}>(), nullptr, "code_PS"},
    {code_PT, content, tag<Tag{"PT", TagForm::with_attributes}>(), nullptr, "code_PT"},
    {code_BC, content, tag<Tag{"BC", TagForm::with_attributes}>(), nullptr, "code_BC"},
    {code_FC, content, tag<Tag{"FC", TagForm::with_attributes}>(), nullptr, "code_FC"},
    {code_BR, content, tag<Tag{"BR", TagForm::with_attributes, newline_before}>(), nullptr, "code_BR"},
    {code_FT, content, tag<Tag{"FT", TagForm::with_attributes}>(), nullptr, "code_FT"},
    {code_IN, content, tag<Tag{"IN", TagForm::with_attributes, newline_before}>(), nullptr, "code_IN"},
    {code_JL, content, tag<Tag{"JL", TagForm::with_attributes}>(), nullptr, "code_JL"},
    {code_NT, content, tag<Tag{"NT", TagForm::with_attributes}>(), nullptr, "code_NT"},
    {code_OB, content, tag<Tag{"OB", TagForm::with_attributes}>(), nullptr, "code_OB"},
    {code_OL, content, tag<Tag{"OL", TagForm::with_attributes}>(), nullptr, "code_OL"},
    {code_PL, content, tag<Tag{"PL", TagForm::with_attributes}>(), nullptr, "code_PL"},
    {code_QL, content, tag<Tag{"QL", TagForm::with_attributes}>(), nullptr, "code_QL"},
    {code_SB, content, tag<Tag{"SB", TagForm::with_attributes}>(), nullptr, "code_SB"},
    {code_SP, content, tag<Tag{"SP", TagForm::with_attributes}>(), nullptr, "code_SP"},

    {justify_left, content, tag<Tag{"JU", TagForm::with_value, newline_before, "LF"}>(), nullptr, "justify_left"},
    {justify_centre, content, tag<Tag{"JU", TagForm::with_value, newline_before, "CN"}>(), nullptr, "justify_centre"},
    {justify_right, content, tag<Tag{"JU", TagForm::with_value, newline_before, "RT"}>(), nullptr, "justify_right"},
    {justify_full, content, tag<Tag{"JU", TagForm::with_value, newline_before, "FL"}>(), nullptr, "justify_full"},
    {index_as_one, content, tag<Tag{"IX", TagForm::with_value, in_line, "AS-ONE"}>(), nullptr, "index_as_one"},
    {index_none, content, tag<Tag{"IX", TagForm::with_value, in_line, "NONE"}>(), nullptr, "index_none"},
    {bold_on, content, tag<Tag{"BD", TagForm::with_value, in_line, "ON"}>(), nullptr, "bold_on"},
    {italic_on, content, tag<Tag{"IT", TagForm::with_value, in_line, "ON"}>(), nullptr, "italic_on"},
    {hidden_on, content, tag<Tag{"HD", TagForm::with_value, in_line, "ON"}>(), nullptr, "hidden_on"},
    {strikeout_on, content, tag<Tag{"SO", TagForm::with_value, in_line, "ON"}>(), nullptr, "strikeout_on"},
    {underline_on, content, tag<Tag{"UN", TagForm::with_value, in_line, "ON"}>(), nullptr, "underline_on"},
    {bold_off, content, tag<Tag{"BD", TagForm::with_value, in_line, "OFF"}>(), nullptr, "bold_off"},
    {italic_off, content, tag<Tag{"IT", TagForm::with_value, in_line, "OFF"}>(), nullptr, "italic_off"},
    {hidden_off, content, tag<Tag{"HD", TagForm::with_value, in_line, "OFF"}>(), nullptr, "hidden_off"},
    {strikeout_off, content, tag<Tag{"SO", TagForm::with_value, in_line, "OFF"}>(), nullptr, "strikeout_off"},
    {underline_off, content, tag<Tag{"UN", TagForm::with_value, in_line, "OFF"}>(), nullptr, "underline_off"},

    {point_size_end, content, tag<Tag{"PT", TagForm::end}>(), nullptr, "point_size_end"},
    {back_colour_end, content, tag<Tag{"BC", TagForm::end}>(), nullptr, "back_colour_end"},
    {fore_colour_end, content, tag<Tag{"FC", TagForm::end}>(), nullptr, "fore_colour_end"},
    {font_end, content, tag<Tag{"FT", TagForm::end}>(), nullptr, "font_end"},
    {link_end, content, tag<Tag{"JL|OL|PL|QL", TagForm::end}>(), nullptr, "link_end"},
    {note_end, content, tag<Tag{"NT", TagForm::end}>(), nullptr, "note_end"},
    {popup_end, content, tag<Tag{"PW", TagForm::end}>(), nullptr, "popup_end"},
    {subscript_end, content, tag<Tag{"SB", TagForm::end}>(), nullptr, "subscript_end"},
    {superscript_end, content, tag<Tag{"SP", TagForm::end}>(), nullptr, "superscript_end"},
    {index_end, content, tag<Tag{"IX", TagForm::end}>(), nullptr, "index_end"},
    {bold_end, content, tag<Tag{"BD", TagForm::end}>(), nullptr, "bold_end"},
    {italic_end, content, tag<Tag{"IT", TagForm::end}>(), nullptr, "italic_end"},
    {hidden_end, content, tag<Tag{"HD", TagForm::end}>(), nullptr, "hidden_end"},
    {strikeout_end, content, tag<Tag{"SO", TagForm::end}>(), nullptr, "strikeout_end"},
    {underline_end, content, tag<Tag{"UN", TagForm::end}>(), nullptr, "underline_end"},
    {field_end, content, tag<Tag{"FD", TagForm::end}>(), nullptr, "field_end"},
    {window_link_end, content, tag<Tag{"LT", TagForm::end}>(), nullptr, "window_link_end"},
    {tab_group_end, content, tag<Tag{"TSGROUP", TagForm::end}>(), nullptr, "tab_group_end"},

    // The generated window names of links, notes and pop-ups have no place
    // in the flat file, which names windows by their position.
    {window_link, content, tag<Tag{"LT", TagForm::with_value}>(), nullptr, "window_link"},
    {note_with_name, content, tag<Tag{"NT", TagForm::with_value_open}>(), nullptr, "note_with_name"},
    {popup_with_name, content, tag<Tag{"PW", TagForm::with_value_open}>(), nullptr, "popup_with_name"},

    {tab_group_start, content, tags<Tag{"TSGROUP", TagForm::start}, Tag{"TS", TagForm::with_attributes}>(), nullptr,
     "tab_group_start", {.kept_before_reopening = true, .construct_end = tab_group_end}},
    {tab_stop, content, tag<Tag{"TS", TagForm::with_attributes}>(), nullptr, "tab_stop",
     {.continues_start_tag = true}},

    {attribute_name, attlist, R"([A-Z]+=)", nullptr, "attribute_name", {.continues_start_tag = true}},
    // A value in double quotes runs to its closing quote: SGML allows ">"
    // in it. What stands after the closing quote is read in ATTVALUE.
    {quoted_value, attlist, R"(\x22[^\x22]*)", nullptr, "quoted_value", {.continues_start_tag = true}},

    {attribute_value, attvalue, R"([^\x22>]+)", nullptr, "attribute_value", {.continues_start_tag = true}},
    {value_close, attvalue, R"(\x22)", nullptr, "value_close", {.continues_start_tag = true}},
    {value_separator, attvalue, R"(\x22 )", nullptr, "value_separator", {.continues_start_tag = true}},
    {attribute_list_end, attvalue, R"(>)", nullptr, "attribute_list_end", {.continues_start_tag = true}},

    {comment_character, sgmlcomment, R"(.)", nullptr, "comment_character"},
    {comment_newline, sgmlcomment, R"(\n)", nullptr, "comment_newline"},
    {comment_end, sgmlcomment, comment_close.text, nullptr, "comment_end"},

    {byte_number, latnum, R"([0-9][0-9][0-9])", nullptr, "byte_number"},
    {byte_number_end, latnum, R"(;)", nullptr, "byte_number_end"},

    {note_without_parameters, content, tag<Tag{"NT", TagForm::start}>(), nullptr, "note_without_parameters"},
    {popup_without_parameters, content, tag<Tag{"PW", TagForm::start}>(), nullptr, "popup_without_parameters"},

    {code_CS_end, content, tag<Tag{"CS", TagForm::end}>(), nullptr, "code_CS_end"},
    {code_PN_end, content, tag<Tag{"PN", TagForm::end}>(), nullptr, "code_PN_end"},

    // A code that markwell did not know goes back as it came; every other
    // byte of the instruction is copied.
    {kept_code_start, content, kept_code_open.text, nullptr, "kept_code_start",
     {.content = true, .kept_before_reopening = true, .construct_end = processing_end}},
    {processing_start, content, R"(<\?)", nullptr, "processing_start",
     {.kept_before_reopening = true, .construct_end = processing_end}},
    {kept_greater_than, keptcode, vocabulary::greater_than.document.data(), nullptr, "kept_greater_than"},
    {kept_ampersand, keptcode, vocabulary::ampersand.document.data(), nullptr, "kept_ampersand"},
    {processing_newline, keptcode | processing, R"(\n)", nullptr, "processing_newline"},
    {processing_end, keptcode | processing, R"(>)", nullptr, "processing_end"},

    {footer_start_in_line, content, tag<Tag{"FO", TagForm::start}>(), nullptr, "footer_start_in_line"},
    {group_tag, content, generated_code_tags.text, nullptr, "group_tag", kept_text},

    // The control characters that the document's character set has no
    // room for stand as their number: in text an instruction of their own,
    // in a comment one between two parts of it, in a kept code a character
    // reference. (In attribute values the reference is decoded with the
    // value.)
    {control_character, content, control_character_in_text.text, nullptr, "control_character", kept_text},
    {comment_control_character, sgmlcomment, control_character_in_comment.text, nullptr,
     "comment_control_character"},
    {kept_character_reference, keptcode, character_reference.text, nullptr, "kept_character_reference"},

    // A record's ID and custom-heading flag go before its level name in the
    // flat file: the whole start tag is read at once.
    {record_with_id, content, tag<Tag{"RD", TagForm::with_record_id, on_its_own_line}>(), nullptr, "record_with_id"},
    {level_with_id, content, tag<Tag{"LEVEL", TagForm::with_record_id, newline_before}>(), nullptr, "level_with_id"},
    {custom_heading_start, content, tag<Tag{"BH", TagForm::start}>(), nullptr, "custom_heading_start"},
    {custom_heading_end, content, tag<Tag{"BH", TagForm::end}>(), nullptr, "custom_heading_end",
     {.written_before_records = true, .ends_whatever_is_open = true}},
    {code_LV, content, tag<Tag{"LV", TagForm::with_attributes}>(), nullptr, "code_LV"},
    {code_VI, content, tag<Tag{"VI", TagForm::with_attributes}>(), nullptr, "code_VI"},
    {code_TT, content, tag<Tag{"TT", TagForm::with_attributes}>(), nullptr, "code_TT"},
    {code_RE, content, tag<Tag{"RE", TagForm::with_attributes}>(), nullptr, "code_RE"},
    {author_start, content, tag<Tag{"AU", TagForm::start}>(), nullptr, "author_start"},
    {abstract_start, content, tag<Tag{"AS", TagForm::start}>(), nullptr, "abstract_start"},
    {subject_start, content, tag<Tag{"SU", TagForm::start}>(), nullptr, "subject_start"},
    {remark_start, content, tag<Tag{"RM", TagForm::start}>(), nullptr, "remark_start"},
    {author_end, content, tag<Tag{"AU", TagForm::end}>(), nullptr, "author_end",
     {.written_before_records = true, .ends_whatever_is_open = true}},
    {abstract_end, content, tag<Tag{"AS", TagForm::end}>(), nullptr, "abstract_end",
     {.written_before_records = true, .ends_whatever_is_open = true}},
    {subject_end, content, tag<Tag{"SU", TagForm::end}>(), nullptr, "subject_end",
     {.written_before_records = true, .ends_whatever_is_open = true}},
    {remark_end, content, tag<Tag{"RM", TagForm::end}>(), nullptr, "remark_end",
     {.written_before_records = true, .ends_whatever_is_open = true}},
    {condensed_on, content, tag<Tag{"CD", TagForm::with_value, in_line, "ON"}>(), nullptr, "condensed_on"},
    {outline_on, content, tag<Tag{"OU", TagForm::with_value, in_line, "ON"}>(), nullptr, "outline_on"},
    {shadow_on, content, tag<Tag{"SH", TagForm::with_value, in_line, "ON"}>(), nullptr, "shadow_on"},
    {condensed_off, content, tag<Tag{"CD", TagForm::with_value, in_line, "OFF"}>(), nullptr, "condensed_off"},
    {outline_off, content, tag<Tag{"OU", TagForm::with_value, in_line, "OFF"}>(), nullptr, "outline_off"},
    {shadow_off, content, tag<Tag{"SH", TagForm::with_value, in_line, "OFF"}>(), nullptr, "shadow_off"},
    {double_underline_on, content, tag<Tag{"UN", TagForm::with_value, in_line, "DOUBLE"}>(), nullptr,
     "double_underline_on"},
    {condensed_end, content, tag<Tag{"CD", TagForm::end}>(), nullptr, "condensed_end"},
    {outline_end, content, tag<Tag{"OU", TagForm::end}>(), nullptr, "outline_end"},
    {shadow_end, content, tag<Tag{"SH", TagForm::end}>(), nullptr, "shadow_end"},
    // Tags that the flat file has as they stand, as <GA>.
    {mark_tag, content, R"(<(KT|KN|HS|PP|SE)>)", nullptr, "mark_tag", kept_text},
    {code_FI, content, tag<Tag{"FI", TagForm::with_attributes}>(), nullptr, "code_FI"},
    {code_SD, content, tag<Tag{"SD", TagForm::with_attributes}>(), nullptr, "code_SD"},
    // A table's code and each row's begin a line, which they take with
    // them; a cell's stands in the line.
    {table_start, content, tag<Tag{"TA", TagForm::start, newline_before}>(), nullptr, "table_start"},
    {row_start, content, tag<Tag{"RO", TagForm::start, newline_before}>(), nullptr, "row_start"},
    {cell_start, content, tag<Tag{"CE", TagForm::start}>(), nullptr, "cell_start"},
    {table_with_attributes, content, tag<Tag{"TA", TagForm::whole, newline_before}>(), nullptr,
     "table_with_attributes"},
    {row_with_attributes, content, tag<Tag{"RO", TagForm::whole, newline_before}>(), nullptr, "row_with_attributes"},
    {cell_with_attributes, content, tag<Tag{"CE", TagForm::whole}>(), nullptr, "cell_with_attributes"},
    // The line end after a table's end is its layout.
    {table_end, content, tag<Tag{"TA", TagForm::end, newline_after}>(), nullptr, "table_end"},
    {row_end, content, tag<Tag{"RO", TagForm::end}>(), nullptr, "row_end"},
    {cell_end, content, tag<Tag{"CE", TagForm::end}>(), nullptr, "cell_end"},
};

}  // namespace rule_rows

// The flat-file codes of the element whose tag a rule reads, as the
// vocabulary gives them: the opening code before its parameters ("<AP:"),
// the code without parameters ("<NT>"), the end code ("<BD>", "</SS>",
// "<EL>", "<LT><EL>", for a field the part before its name, "</FD:"), the
// whole code that a tag with a fixed value stands for ("<BD+>", "<JU:CN>"),
// a link's own end code ("</JL>"), and the element's end tag as the
// document has it ("</FD>"); empty for a rule that reads no tag.
struct CodeText {
    char text[15] = {};
    std::uint8_t length = 0;
    constexpr std::string_view view() const { return {text, length}; }
    constexpr void add(std::string_view s) {
        if (length + s.size() >= sizeof text) throw "code too long";
        for (const char c : s) text[length++] = c;
    }
    constexpr void add(char c) { add(std::string_view(&c, 1)); }
};
struct ElementCodes {
    CodeText with_parameters;
    CodeText alone;
    std::string_view end;
    CodeText fixed;
    CodeText own_end;
    CodeText end_tag;
};

namespace rule_rows {

// The element's first code.
constexpr std::string_view code_of(const vocabulary::Element& e) {
    std::size_t n = 0;
    while (e.codes[n] != '\0' && e.codes[n] != ' ') ++n;
    return {e.codes, n};
}

// "<" and the element's first code, then `after`.
constexpr CodeText code_text(const vocabulary::Element& e, char after) {
    CodeText t;
    t.add(vocabulary::code_form::open);
    t.add(code_of(e));
    t.add(after);
    return t;
}

// The code that a start tag with a fixed value stands for: an on/off
// format's code switched on or off, another code with the value as its
// parameter.
constexpr CodeText fixed_code(const vocabulary::Element& e, std::string_view value) {
    if (e.kind != vocabulary::Kind::on_off_format) {
        CodeText t = code_text(e, vocabulary::code_form::parameters);
        t.add(value);
        t.add(vocabulary::code_form::close);
        return t;
    }
    const auto& values = e.attributes[0].values;
    if (values.size() < 2 || values.size() > 3 || (value != values[0] && value != values[1] && value != values.back()))
        throw "an on/off format is on or off, or on double";
    CodeText t;
    t.add(vocabulary::code_form::open);
    t.add(code_of(e));
    if (values.size() == 3 && value == values[2]) t.add(vocabulary::code_form::doubled);
    t.add(value == values[1] ? vocabulary::code_form::switched_off : vocabulary::code_form::switched_on);
    t.add(vocabulary::code_form::close);
    return t;
}

constexpr CodeText own_end_code(const vocabulary::Element& e) {
    CodeText t;
    if (e.end_form != vocabulary::EndForm::link_end) return t;
    t.add(vocabulary::code_form::end_open);
    t.add(code_of(e));
    t.add(vocabulary::code_form::close);
    return t;
}

constexpr CodeText end_tag_of(const vocabulary::Element& e) {
    CodeText t;
    t.add("</");
    t.add(e.name);
    t.add(">");
    return t;
}

}  // namespace rule_rows

inline constexpr std::array<ElementCodes, rule_count> element_codes = [] {
    std::array<ElementCodes, rule_count> codes{};
    for (const rule_rows::Row& row : rule_rows::rows) {
        if (!row.reads_tag || row.element->codes[0] == '\0') continue;
        ElementCodes& c = codes[static_cast<std::size_t>(row.rule.number.number)];
        c.with_parameters = rule_rows::code_text(*row.element, vocabulary::code_form::parameters);
        c.alone = rule_rows::code_text(*row.element, vocabulary::code_form::close);
        c.end = row.element->end_code;
        if (row.form == TagForm::with_value && !row.value.empty()) c.fixed = rule_rows::fixed_code(*row.element, row.value);
        c.own_end = rule_rows::own_end_code(*row.element);
        c.end_tag = rule_rows::end_tag_of(*row.element);
    }
    return codes;
}();

constexpr const ElementCodes& codes_of(int rule) { return element_codes[static_cast<std::size_t>(rule)]; }

// What each rule's token is to the elements of the document, from the
// element it reads and the form of its tag, and what its row says besides.
struct RuleFacts {
    TagKind tag_kind = TagKind::other;
    // The element of the tag it reads, vocabulary::element_count for none;
    // the elements that an end tag ends.
    std::uint8_t element = vocabulary::element_count;
    ElementGroup ends;
    bool starts_window = false;     // a note's or pop-up window's start tag
    bool starts_record = false;     // a record's or level's whole start tag
    bool ends_everything = false;   // a record's or level's tag, the document's end
    bool text_block = false;        // a title's or paragraph's start or end tag
    bool ends_text_block = false;   // ... its end tag, which writes nothing
    bool ends_header_or_footer = false;
    // An end tag that a header's or footer's end makes markwell's: of a
    // text block, a record, a level, a header or footer.
    bool ends_block = false;
    bool content = false;           // text of a record, or what stands in it
    rule_rows::RuleTraits traits;
};

inline constexpr std::array<RuleFacts, rule_count> rule_facts = [] {
    using vocabulary::Kind;
    std::array<RuleFacts, rule_count> all{};
    for (const rule_rows::Row& row : rule_rows::rows) {
        RuleFacts& f = all[static_cast<std::size_t>(row.rule.number.number)];
        f.traits = row.traits;
        f.content = row.traits.content;
        if (!row.reads_tag) continue;
        const Kind kind = row.element->kind;
        const bool end = row.form == TagForm::end;
        const bool record = kind == Kind::record || kind == Kind::level;
        f.element = static_cast<std::uint8_t>(vocabulary::index_of(row.element->name));
        if (end) f.ends = row.group;
        f.starts_window = kind == Kind::window && !end;
        // "<RD" followed by what markwell never writes is no record's start.
        f.starts_record = record && !end && row.form != TagForm::open;
        f.ends_everything = record || (kind == Kind::document && end);
        f.text_block = kind == Kind::text_block;
        f.ends_text_block = f.text_block && end;
        f.ends_header_or_footer = kind == Kind::header_footer && end;
        f.ends_block = end && (record || kind == Kind::text_block || kind == Kind::header_footer);
        // The document's own tags stand around everything, and open
        // nothing that a code could end.
        if (kind == Kind::document) continue;
        const bool attributes_follow = row.form == TagForm::with_attributes || row.form == TagForm::with_value_open;
        if (end)
            f.tag_kind = TagKind::end;
        else if (vocabulary::has_end_tag(kind))
            f.tag_kind = attributes_follow ? TagKind::container_attributes : TagKind::container_start;
        else
            f.tag_kind = attributes_follow ? TagKind::empty_attributes : TagKind::empty_start;
        // The start tags of what stands in a record's text, but the
        // records' and the text blocks' own.
        f.content = f.content || (!end && !record && kind != Kind::text_block);
    }
    return all;
}();

inline const RuleFacts& facts_of(int rule) { return rule_facts[static_cast<std::size_t>(rule)]; }
inline TagKind tag_kind(int rule) { return facts_of(rule).tag_kind; }
inline bool starts_window(int rule) { return facts_of(rule).starts_window; }

// Whether two start tags open the same element, whatever their values:
// the "on" and "off" forms of a character format, a note with its name or
// without.
inline bool same_element(int start_rule, int other_start_rule) {
    const std::size_t e = facts_of(start_rule).element;
    return e != vocabulary::element_count && e == facts_of(other_start_rule).element;
}

// Whether an end tag ends the element of a start tag; a link end ends any
// of the four links.
inline bool ends(int end_rule, int start_rule) {
    const RuleFacts& end = facts_of(end_rule);
    return end.traits.ends_whatever_is_open || end.ends.holds(facts_of(start_rule).element);
}

}  // namespace flatwell
