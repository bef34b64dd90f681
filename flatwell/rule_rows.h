// The rows of the back-conversion rule list, one line each: name, start
// conditions, pattern, trailing context, label. In a header, so that the
// actions see at compile time the codes of each rule's element.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "flatwell/open_elements.h"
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
// A rule, and whether it is a character-level end tag: its name's
// enumeration says so, so that the end tags are listed once. A rule that
// reads a tag has its pattern from the vocabulary, and knows its element.
struct Row {
    template <typename Name>
    constexpr Row(Name name, std::uint32_t conditions, const char* pattern, const char* trailing, const char* label)
        : rule{name, conditions, pattern, trailing, label}, ends_character_element(std::is_same_v<Name, CharacterEndRule>) {}
    template <typename Name>
    constexpr Row(Name name, std::uint32_t conditions, const TagPattern& tag, const char* trailing, const char* label)
        : Row(name, conditions, tag.text, trailing, label) {
        element = tag.element;
        form = tag.form;
        reads_tag = true;
    }
    scanner::GroupedRule rule;
    bool ends_character_element;
    // Where the rule reads a tag, the element (the first of a group) and
    // the tag's form.
    bool reads_tag = false;
    const vocabulary::Element* element = nullptr;
    TagForm form = TagForm::open;
};

inline constexpr Row rows[] = {
    {less_than_entity, content, vocabulary::less_than.document.data(), nullptr, "less_than_entity"},
    {ampersand_entity, content, vocabulary::ampersand.document.data(), nullptr, "ampersand_entity"},
    {byte_number_start, content, vocabulary::byte_entity_open.data(), nullptr, "byte_number_start"},
    {comment_start, content, R"(<!--)", nullptr, "comment_start"},
    {tab_character, content, R"(\t)", nullptr, "tab_character"},
    {newline, content, R"(\n)", nullptr, "newline"},
    {other_character, content, R"(.)", nullptr, "other_character"},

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
    {level_start_collapsed, content, written_tag("LEVEL", TagForm::start, R"(\n?<LEVEL [^>]+>\n)"), R"(<LEVEL)",
     "level_start_collapsed"},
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
    {index_as_one, content, tag<Tag{"IX", TagForm::with_value, in_line, "(AS-ONE|as-one)"}>(), nullptr, "index_as_one"},
    {index_none, content, tag<Tag{"IX", TagForm::with_value, in_line, "(NONE|none)"}>(), nullptr, "index_none"},
    {bold_on, content, tag<Tag{"BD", TagForm::with_value, in_line, "(ON|on)"}>(), nullptr, "bold_on"},
    {italic_on, content, tag<Tag{"IT", TagForm::with_value, in_line, "(ON|on)"}>(), nullptr, "italic_on"},
    {hidden_on, content, tag<Tag{"HD", TagForm::with_value, in_line, "(ON|on)"}>(), nullptr, "hidden_on"},
    {strikeout_on, content, tag<Tag{"SO", TagForm::with_value, in_line, "(ON|on)"}>(), nullptr, "strikeout_on"},
    {underline_on, content, tag<Tag{"UN", TagForm::with_value, in_line, "(ON|on)"}>(), nullptr, "underline_on"},
    {bold_off, content, tag<Tag{"BD", TagForm::with_value, in_line, "(OFF|off)"}>(), nullptr, "bold_off"},
    {italic_off, content, tag<Tag{"IT", TagForm::with_value, in_line, "(OFF|off)"}>(), nullptr, "italic_off"},
    {hidden_off, content, tag<Tag{"HD", TagForm::with_value, in_line, "(OFF|off)"}>(), nullptr, "hidden_off"},
    {strikeout_off, content, tag<Tag{"SO", TagForm::with_value, in_line, "(OFF|off)"}>(), nullptr, "strikeout_off"},
    {underline_off, content, tag<Tag{"UN", TagForm::with_value, in_line, "(OFF|off)"}>(), nullptr, "underline_off"},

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
    {window_link, content, tag<Tag{"LT", TagForm::with_value, in_line, "[^\\x22]+"}>(), nullptr, "window_link"},
    {note_with_name, content, tag<Tag{"NT", TagForm::with_value_open, in_line, "[^\\x22]+"}>(), nullptr,
     "note_with_name"},
    {popup_with_name, content, tag<Tag{"PW", TagForm::with_value_open, in_line, "[^\\x22]+"}>(), nullptr,
     "popup_with_name"},

    {tab_group_start, content, written_tag("TSGROUP", TagForm::with_attributes, R"(<TSGROUP><TS )"), nullptr,
     "tab_group_start"},
    {tab_stop, content, tag<Tag{"TS", TagForm::with_attributes}>(), nullptr, "tab_stop"},

    {attribute_name, attlist, R"([A-Z]+=)", nullptr, "attribute_name"},
    // A value in double quotes runs to its closing quote: SGML allows ">"
    // in it. What stands after the closing quote is read in ATTVALUE.
    {quoted_value, attlist, R"(\x22[^\x22]*)", nullptr, "quoted_value"},

    {attribute_value, attvalue, R"([^\x22>]+)", nullptr, "attribute_value"},
    {value_close, attvalue, R"(\x22)", nullptr, "value_close"},
    {value_separator, attvalue, R"(\x22 )", nullptr, "value_separator"},
    {attribute_list_end, attvalue, R"(>)", nullptr, "attribute_list_end"},

    {comment_character, sgmlcomment, R"(.)", nullptr, "comment_character"},
    {comment_newline, sgmlcomment, R"(\n)", nullptr, "comment_newline"},
    {comment_end, sgmlcomment, R"(-->)", nullptr, "comment_end"},

    {byte_number, latnum, R"([0-9][0-9][0-9])", nullptr, "byte_number"},
    {byte_number_end, latnum, R"(;)", nullptr, "byte_number_end"},

    {note_without_parameters, content, tag<Tag{"NT", TagForm::start}>(), nullptr, "note_without_parameters"},
    {popup_without_parameters, content, tag<Tag{"PW", TagForm::start}>(), nullptr, "popup_without_parameters"},

    {code_CS_end, content, tag<Tag{"CS", TagForm::end}>(), nullptr, "code_CS_end"},
    {code_PN_end, content, tag<Tag{"PN", TagForm::end}>(), nullptr, "code_PN_end"},

    // A code that markwell did not know goes back as it came; every other
    // byte of the instruction is copied.
    {kept_code_start, content, R"(<\?FLATFILE )", nullptr, "kept_code_start"},
    {processing_start, content, R"(<\?)", nullptr, "processing_start"},
    {kept_greater_than, keptcode, vocabulary::greater_than.document.data(), nullptr, "kept_greater_than"},
    {kept_ampersand, keptcode, vocabulary::ampersand.document.data(), nullptr, "kept_ampersand"},
    {processing_newline, keptcode | processing, R"(\n)", nullptr, "processing_newline"},
    {processing_end, keptcode | processing, R"(>)", nullptr, "processing_end"},

    {footer_start_in_line, content, tag<Tag{"FO", TagForm::start}>(), nullptr, "footer_start_in_line"},
    {group_tag, content, R"(<G[ADFIMPQT]>)", nullptr, "group_tag"},

    // The control characters that the document's character set has no
    // room for stand as their number: in text an instruction of their own,
    // in a comment one between two parts of it, in a kept code a character
    // reference. (In attribute values the reference is decoded with the
    // value.)
    {control_character, content, R"(<\?FLATFILE &#[0-9][0-9]?;>)", nullptr, "control_character"},
    {comment_control_character, sgmlcomment, R"(--><\?FLATFILE &#[0-9][0-9]?;><!--)", nullptr,
     "comment_control_character"},
    {kept_character_reference, keptcode, R"(&#[0-9][0-9]?;)", nullptr, "kept_character_reference"},

    // A record's ID and custom-heading flag go before its level name in the
    // flat file: the whole start tag is read at once.
    {record_with_id, content, written_tag("RD", TagForm::start,
     R"(\n?<RD (RECID=\x22[^\x22]*\x22( HEADING=\x22[^\x22]*\x22)?|HEADING=\x22[^\x22]*\x22)>\n?)"), nullptr,
     "record_with_id"},
    {level_with_id, content, written_tag("LEVEL", TagForm::start,
     R"(\n?<LEVEL NAME=\x22[^\x22]*\x22( RECID=\x22[^\x22]*\x22( HEADING=\x22[^\x22]*\x22)?| HEADING=\x22[^\x22]*\x22)>)"),
     nullptr, "level_with_id"},
    {custom_heading_start, content, tag<Tag{"BH", TagForm::start}>(), nullptr, "custom_heading_start"},
    {custom_heading_end, content, tag<Tag{"BH", TagForm::end}>(), nullptr, "custom_heading_end"},
    {code_LV, content, tag<Tag{"LV", TagForm::with_attributes}>(), nullptr, "code_LV"},
    {code_VI, content, tag<Tag{"VI", TagForm::with_attributes}>(), nullptr, "code_VI"},
    {code_TT, content, tag<Tag{"TT", TagForm::with_attributes}>(), nullptr, "code_TT"},
    {code_RE, content, tag<Tag{"RE", TagForm::with_attributes}>(), nullptr, "code_RE"},
    {author_start, content, tag<Tag{"AU", TagForm::start}>(), nullptr, "author_start"},
    {abstract_start, content, tag<Tag{"AS", TagForm::start}>(), nullptr, "abstract_start"},
    {subject_start, content, tag<Tag{"SU", TagForm::start}>(), nullptr, "subject_start"},
    {remark_start, content, tag<Tag{"RM", TagForm::start}>(), nullptr, "remark_start"},
    {author_end, content, tag<Tag{"AU", TagForm::end}>(), nullptr, "author_end"},
    {abstract_end, content, tag<Tag{"AS", TagForm::end}>(), nullptr, "abstract_end"},
    {subject_end, content, tag<Tag{"SU", TagForm::end}>(), nullptr, "subject_end"},
    {remark_end, content, tag<Tag{"RM", TagForm::end}>(), nullptr, "remark_end"},
    {condensed_on, content, tag<Tag{"CD", TagForm::with_value, in_line, "(ON|on)"}>(), nullptr, "condensed_on"},
    {outline_on, content, tag<Tag{"OU", TagForm::with_value, in_line, "(ON|on)"}>(), nullptr, "outline_on"},
    {shadow_on, content, tag<Tag{"SH", TagForm::with_value, in_line, "(ON|on)"}>(), nullptr, "shadow_on"},
    {condensed_off, content, tag<Tag{"CD", TagForm::with_value, in_line, "(OFF|off)"}>(), nullptr, "condensed_off"},
    {outline_off, content, tag<Tag{"OU", TagForm::with_value, in_line, "(OFF|off)"}>(), nullptr, "outline_off"},
    {shadow_off, content, tag<Tag{"SH", TagForm::with_value, in_line, "(OFF|off)"}>(), nullptr, "shadow_off"},
    {double_underline_on, content, tag<Tag{"UN", TagForm::with_value, in_line, "(DOUBLE|double)"}>(), nullptr,
     "double_underline_on"},
    {condensed_end, content, tag<Tag{"CD", TagForm::end}>(), nullptr, "condensed_end"},
    {outline_end, content, tag<Tag{"OU", TagForm::end}>(), nullptr, "outline_end"},
    {shadow_end, content, tag<Tag{"SH", TagForm::end}>(), nullptr, "shadow_end"},
    // Tags that the flat file has as they stand, as <GA>.
    {mark_tag, content, R"(<(KT|KN|HS|PP|SE)>)", nullptr, "mark_tag"},
    {code_FI, content, tag<Tag{"FI", TagForm::with_attributes}>(), nullptr, "code_FI"},
    {code_SD, content, tag<Tag{"SD", TagForm::with_attributes}>(), nullptr, "code_SD"},
};

}  // namespace rule_rows

// The flat-file codes of the element whose tag a rule reads, as the
// vocabulary gives them: the opening code before its parameters ("<AP:"),
// the code without parameters ("<NT>"), and the end code ("<BD>", "</SS>",
// "<EL>", "<LT><EL>", for a field the part before its name, "</FD:");
// empty for a rule that reads no tag.
struct CodeText {
    char text[15] = {};
    std::uint8_t length = 0;
    constexpr std::string_view view() const { return {text, length}; }
};
struct ElementCodes {
    CodeText with_parameters;
    CodeText alone;
    std::string_view end;
};

namespace rule_rows {

// "<" and the element's first code, then `after`.
constexpr CodeText code_text(const vocabulary::Element& e, char after) {
    CodeText t;
    t.text[t.length++] = '<';
    for (const char* c = e.codes; *c != '\0' && *c != ' '; ++c) {
        if (t.length + 2 > static_cast<int>(sizeof t.text)) throw "code too long";
        t.text[t.length++] = *c;
    }
    t.text[t.length++] = after;
    return t;
}

}  // namespace rule_rows

inline constexpr std::array<ElementCodes, rule_count> element_codes = [] {
    std::array<ElementCodes, rule_count> codes{};
    for (const rule_rows::Row& row : rule_rows::rows) {
        if (!row.reads_tag || row.element->codes[0] == '\0') continue;
        ElementCodes& c = codes[static_cast<std::size_t>(row.rule.number.number)];
        c.with_parameters = rule_rows::code_text(*row.element, ':');
        c.alone = rule_rows::code_text(*row.element, '>');
        c.end = row.element->end_code;
    }
    return codes;
}();

// How each rule's token stands to the elements of the document, from the
// element it reads and the form of its tag.
inline constexpr std::array<TagKind, rule_count> tag_kinds = [] {
    std::array<TagKind, rule_count> kinds{};
    for (const rule_rows::Row& row : rule_rows::rows) {
        TagKind& k = kinds[static_cast<std::size_t>(row.rule.number.number)];
        // The document's own tags stand around everything, and open
        // nothing that a code could end.
        if (!row.reads_tag || row.element->kind == vocabulary::Kind::document) {
            k = TagKind::other;
            continue;
        }
        const bool attributes_follow = row.form == TagForm::with_attributes || row.form == TagForm::with_value_open;
        if (row.form == TagForm::end)
            k = TagKind::end;
        else if (vocabulary::has_end_tag(row.element->kind))
            k = attributes_follow ? TagKind::container_attributes : TagKind::container_start;
        else
            k = attributes_follow ? TagKind::empty_attributes : TagKind::empty_start;
    }
    return kinds;
}();

inline TagKind tag_kind(int rule) { return tag_kinds[static_cast<std::size_t>(rule)]; }

// The start tags of the notes and pop-up windows.
inline constexpr std::array<bool, rule_count> window_starts = [] {
    std::array<bool, rule_count> starts{};
    for (const rule_rows::Row& row : rule_rows::rows)
        starts[static_cast<std::size_t>(row.rule.number.number)] =
            row.reads_tag && row.element->kind == vocabulary::Kind::window && row.form != TagForm::end;
    return starts;
}();

inline bool starts_window(int rule) { return window_starts[static_cast<std::size_t>(rule)]; }

constexpr const ElementCodes& codes_of(int rule) { return element_codes[static_cast<std::size_t>(rule)]; }

}  // namespace flatwell
