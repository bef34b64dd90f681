#include "flatwell/rule_list.h"

#include <iterator>
#include <type_traits>
#include <utility>

namespace flatwell {
namespace {


constexpr std::uint32_t content = scanner::condition_bit(CONTENT);
constexpr std::uint32_t attvalue = scanner::condition_bit(ATTVALUE);
constexpr std::uint32_t attlist = scanner::condition_bit(ATTLIST);
constexpr std::uint32_t sgmlcomment = scanner::condition_bit(SGMLCOMMENT);
constexpr std::uint32_t latnum = scanner::condition_bit(LATNUM);
constexpr std::uint32_t keptcode = scanner::condition_bit(KEPTCODE);
constexpr std::uint32_t processing = scanner::condition_bit(PROCESSING);

// Every byte 0-255 is a character: documents in an 8-bit character set carry
// such bytes in text and in attribute values alike.
//
// A "\n?" in front takes a newline that stands directly before the tag with
// it, a "\n?" behind one that follows it: such newlines are markup layout,
// not text of the flat file.
// A rule, and whether it is a character-level end tag: its name's
// enumeration says so, so that the end tags are listed once.
struct Row {
    template <typename Name>
    constexpr Row(Name name, std::uint32_t conditions, const char* pattern, const char* trailing, const char* label)
        : rule{name, conditions, pattern, trailing, label}, ends_character_element(std::is_same_v<Name, CharacterEndRule>) {}
    scanner::GroupedRule rule;
    bool ends_character_element;
};

constexpr Row rows[] = {
    {less_than_entity, content, R"(&lt;)", nullptr, "less_than_entity"},
    {ampersand_entity, content, R"(&amp;)", nullptr, "ampersand_entity"},
    {byte_number_start, content, R"(&lat)", nullptr, "byte_number_start"},
    {comment_start, content, R"(<!--)", nullptr, "comment_start"},
    {tab_character, content, R"(\t)", nullptr, "tab_character"},
    {newline, content, R"(\n)", nullptr, "newline"},
    {other_character, content, R"(.)", nullptr, "other_character"},

    {doctype_line, content, R"(<!DOCTYPE.+\n)", nullptr, "doctype_line"},
    {document_start, content, R"(\n?<FLATFILE>\n?)", nullptr, "document_start"},
    {document_end, content, R"(\n?</FLATFILE>\n?)", nullptr, "document_end"},
    {definition_file, content, R"(<DI )", nullptr, "definition_file"},
    {header_start, content, R"(\n?<HE>\n?)", nullptr, "header_start"},
    {header_end, content, R"(\n?</HE>\n?)", nullptr, "header_end"},
    {footer_start, content, R"(\n<FO>\n?)", nullptr, "footer_start"},
    {footer_end, content, R"(\n?</FO>\n?)", nullptr, "footer_end"},
    {record_start, content, R"(\n?<RD>\n?)", nullptr, "record_start"},
    {record_start_with_attributes, content, R"(<RD)", nullptr, "record_start_with_attributes"},
    {record_end, content, R"(\n?</RD>\n?)", nullptr, "record_end"},
    {level_start, content, R"(\n?<LEVEL )", nullptr, "level_start"},
    // A level start tag followed at once by another one was opened only on
    // the way to a deeper level: it has no record of its own in a flat file.
    {level_start_collapsed, content, R"(\n?<LEVEL [^>]+>\n)", R"(<LEVEL)",
     "level_start_collapsed"},
    {level_end, content, R"(\n?</LEVEL>\n?)", nullptr, "level_end"},
    {paragraph_start, content, R"(\n?<PARA>\n?)", nullptr, "paragraph_start"},
    {paragraph_end, content, R"(\n?</PARA>\n?)", nullptr, "paragraph_end"},
    {title_start, content, R"(\n?<TITLE>)", nullptr, "title_start"},
    {title_end, content, R"(\n?</TITLE>)", nullptr, "title_end"},

    {code_AP, content, R"(\n?<AP )", nullptr, "code_AP"},
    {code_BP, content, R"(\n?<BP )", nullptr, "code_BP"},
    {code_BK, content, R"(\n?<BK )", nullptr, "code_BK"},
    {code_CS, content, R"(<CS )", nullptr, "code_CS"},
    {field_start, content, R"(<FD )", nullptr, "field_start"},
    {code_GR, content, R"(\n?<GR )", nullptr, "code_GR"},
    {code_JD, content, R"(\n?<JD )", nullptr, "code_JD"},
    {code_LH, content, R"(\n?<LH )", nullptr, "code_LH"},
    {code_LS, content, R"(\n?<LS )", nullptr, "code_LS"},
    {code_LW, content, R"(<LW )", nullptr, "code_LW"},
    {code_PN, content, R"(<PN )", nullptr, "code_PN"},
    {code_PS, content, R"(<PS )", nullptr, "code_PS"},
    {code_PT, content, R"(<PT )", nullptr, "code_PT"},
    {code_BC, content, R"(<BC )", nullptr, "code_BC"},
    {code_FC, content, R"(<FC )", nullptr, "code_FC"},
    {code_BR, content, R"(\n?<BR )", nullptr, "code_BR"},
    {code_FT, content, R"(<FT )", nullptr, "code_FT"},
    {code_IN, content, R"(\n?<IN )", nullptr, "code_IN"},
    {code_JL, content, R"(<JL )", nullptr, "code_JL"},
    {code_NT, content, R"(<NT )", nullptr, "code_NT"},
    {code_OB, content, R"(<OB )", nullptr, "code_OB"},
    {code_OL, content, R"(<OL )", nullptr, "code_OL"},
    {code_PL, content, R"(<PL )", nullptr, "code_PL"},
    {code_QL, content, R"(<QL )", nullptr, "code_QL"},
    {code_SB, content, R"(<SB )", nullptr, "code_SB"},
    {code_SP, content, R"(<SP )", nullptr, "code_SP"},

    {justify_left, content, R"(\n?<JU JUSTYLE=\x22LF\x22>)", nullptr, "justify_left"},
    {justify_centre, content, R"(\n?<JU JUSTYLE=\x22CN\x22>)", nullptr, "justify_centre"},
    {justify_right, content, R"(\n?<JU JUSTYLE=\x22RT\x22>)", nullptr, "justify_right"},
    {justify_full, content, R"(\n?<JU JUSTYLE=\x22FL\x22>)", nullptr, "justify_full"},
    {index_as_one, content, R"(<IX IXTERM=\x22(AS-ONE|as-one)\x22>)", nullptr, "index_as_one"},
    {index_none, content, R"(<IX IXTERM=\x22(NONE|none)\x22>)", nullptr, "index_none"},
    {bold_on, content, R"(<BD STATE=\x22(ON|on)\x22>)", nullptr, "bold_on"},
    {italic_on, content, R"(<IT STATE=\x22(ON|on)\x22>)", nullptr, "italic_on"},
    {hidden_on, content, R"(<HD STATE=\x22(ON|on)\x22>)", nullptr, "hidden_on"},
    {strikeout_on, content, R"(<SO STATE=\x22(ON|on)\x22>)", nullptr, "strikeout_on"},
    {underline_on, content, R"(<UN STATE=\x22(ON|on)\x22>)", nullptr, "underline_on"},
    {bold_off, content, R"(<BD STATE=\x22(OFF|off)\x22>)", nullptr, "bold_off"},
    {italic_off, content, R"(<IT STATE=\x22(OFF|off)\x22>)", nullptr, "italic_off"},
    {hidden_off, content, R"(<HD STATE=\x22(OFF|off)\x22>)", nullptr, "hidden_off"},
    {strikeout_off, content, R"(<SO STATE=\x22(OFF|off)\x22>)", nullptr, "strikeout_off"},
    {underline_off, content, R"(<UN STATE=\x22(OFF|off)\x22>)", nullptr, "underline_off"},

    {point_size_end, content, R"(</PT>)", nullptr, "point_size_end"},
    {back_colour_end, content, R"(</BC>)", nullptr, "back_colour_end"},
    {fore_colour_end, content, R"(</FC>)", nullptr, "fore_colour_end"},
    {font_end, content, R"(</FT>)", nullptr, "font_end"},
    {link_end, content, R"(</JL>|</OL>|</PL>|</QL>)", nullptr, "link_end"},
    {note_end, content, R"(</NT>)", nullptr, "note_end"},
    {popup_end, content, R"(</PW>)", nullptr, "popup_end"},
    {subscript_end, content, R"(</SB>)", nullptr, "subscript_end"},
    {superscript_end, content, R"(</SP>)", nullptr, "superscript_end"},
    {index_end, content, R"(</IX>)", nullptr, "index_end"},
    {bold_end, content, R"(</BD>)", nullptr, "bold_end"},
    {italic_end, content, R"(</IT>)", nullptr, "italic_end"},
    {hidden_end, content, R"(</HD>)", nullptr, "hidden_end"},
    {strikeout_end, content, R"(</SO>)", nullptr, "strikeout_end"},
    {underline_end, content, R"(</UN>)", nullptr, "underline_end"},
    {field_end, content, R"(</FD>)", nullptr, "field_end"},
    {window_link_end, content, R"(</LT>)", nullptr, "window_link_end"},
    {tab_group_end, content, R"(</TSGROUP>)", nullptr, "tab_group_end"},

    // The generated window names of links, notes and pop-ups have no place
    // in the flat file, which names windows by their position.
    {window_link, content, R"(<LT REF=\x22[^\x22]+\x22>)", nullptr, "window_link"},
    {note_with_name, content, R"(<NT NTID=\x22[^\x22]+\x22 )", nullptr, "note_with_name"},
    {popup_with_name, content, R"(<PW PWID=\x22[^\x22]+\x22 )", nullptr, "popup_with_name"},

    {tab_group_start, content, R"(<TSGROUP><TS )", nullptr, "tab_group_start"},
    {tab_stop, content, R"(<TS )", nullptr, "tab_stop"},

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

    {note_without_parameters, content, R"(<NT>)", nullptr, "note_without_parameters"},
    {popup_without_parameters, content, R"(<PW>)", nullptr, "popup_without_parameters"},

    {code_CS_end, content, R"(</CS>)", nullptr, "code_CS_end"},
    {code_PN_end, content, R"(</PN>)", nullptr, "code_PN_end"},

    // A code that markwell did not know goes back as it came; every other
    // byte of the instruction is copied.
    {kept_code_start, content, R"(<\?FLATFILE )", nullptr, "kept_code_start"},
    {processing_start, content, R"(<\?)", nullptr, "processing_start"},
    {kept_greater_than, keptcode, R"(&gt;)", nullptr, "kept_greater_than"},
    {kept_ampersand, keptcode, R"(&amp;)", nullptr, "kept_ampersand"},
    {processing_newline, keptcode | processing, R"(\n)", nullptr, "processing_newline"},
    {processing_end, keptcode | processing, R"(>)", nullptr, "processing_end"},

    {footer_start_in_line, content, R"(<FO>)", nullptr, "footer_start_in_line"},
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
    {record_with_id, content,
     R"(\n?<RD (RECID=\x22[^\x22]*\x22( HEADING=\x22[^\x22]*\x22)?|HEADING=\x22[^\x22]*\x22)>\n?)", nullptr,
     "record_with_id"},
    {level_with_id, content,
     R"(\n?<LEVEL NAME=\x22[^\x22]*\x22( RECID=\x22[^\x22]*\x22( HEADING=\x22[^\x22]*\x22)?| HEADING=\x22[^\x22]*\x22)>)",
     nullptr, "level_with_id"},
    {custom_heading_start, content, R"(<BH>)", nullptr, "custom_heading_start"},
    {custom_heading_end, content, R"(</BH>)", nullptr, "custom_heading_end"},
    {code_LV, content, R"(<LV )", nullptr, "code_LV"},
    {code_VI, content, R"(<VI )", nullptr, "code_VI"},
    {code_TT, content, R"(<TT )", nullptr, "code_TT"},
    {code_RE, content, R"(<RE )", nullptr, "code_RE"},
    {author_start, content, R"(<AU>)", nullptr, "author_start"},
    {abstract_start, content, R"(<AS>)", nullptr, "abstract_start"},
    {subject_start, content, R"(<SU>)", nullptr, "subject_start"},
    {remark_start, content, R"(<RM>)", nullptr, "remark_start"},
    {author_end, content, R"(</AU>)", nullptr, "author_end"},
    {abstract_end, content, R"(</AS>)", nullptr, "abstract_end"},
    {subject_end, content, R"(</SU>)", nullptr, "subject_end"},
    {remark_end, content, R"(</RM>)", nullptr, "remark_end"},
};

template <typename Indices>
struct Grouped;
template <std::size_t... index>
struct Grouped<std::index_sequence<index...>> {
    static constexpr scanner::GroupedRule rules[] = {rows[index].rule...};
};

constexpr auto rules = scanner::checked_rules(Grouped<std::make_index_sequence<std::size(rows)>>::rules);



// Actions switch over the rule names, so the list must hold every name once,
// at the index its number gives.
constexpr bool numbered_in_order() {
    for (std::size_t i = 0; i < std::size(rules); ++i)
        if (rules[i].number != static_cast<int>(i)) return false;
    return true;
}
static_assert(numbered_in_order());
static_assert(std::size(rules) == rule_count);

constexpr scanner::RuleList list = {"flatwell", start_condition_count, rules.data(), rules.size()};

}  // namespace

const scanner::RuleList& rule_list() { return list; }

constexpr std::array<bool, rule_count> character_end_rules = [] {
    std::array<bool, rule_count> ends{};
    for (const Row& row : rows) ends[static_cast<std::size_t>(row.rule.number.number)] = row.ends_character_element;
    return ends;
}();

}  // namespace flatwell
