#include "trimwell/rule_list.h"

namespace trimwell {
namespace {

using scanner::condition_bit;

// A processing instruction is copied as it stands: no tag is read in it.
constexpr std::uint32_t all_conditions = scanner::all_conditions & ~condition_bit(PROCESSING);

// Every class covers all bytes 0x00-0xFF: documents in an 8-bit character
// set carry such bytes in text, attribute values and names.
const scanner::ScanRule rules[] = {
    {declaration_open, all_conditions, "<!", nullptr, "declaration_open"},
    {tag_open, all_conditions, "<", nullptr, "tag_open"},
    {end_tag_open, all_conditions, "</", nullptr, "end_tag_open"},
    {start_tag_name, condition_bit(TAGNAME), "[A-Z0-9.\\-]+", nullptr, "start_tag_name"},
    // A quoted attribute value runs to its closing quote, a ">" included.
    {start_tag_rest, condition_bit(TAGREST), R"(([^>"]|"[^"]*")*>)", nullptr, "start_tag_rest"},
    {end_tag_name, condition_bit(ENDNAME), "[^>]+", nullptr, "end_tag_name"},
    {end_tag_close, condition_bit(ENDNAME), ">", nullptr, "end_tag_close"},
    {content_byte, all_conditions, "[^\\n]", nullptr, "content_byte"},
    {newline, all_conditions, "\\n", nullptr, "newline"},
    {processing_open, all_conditions, "<\\?", nullptr, "processing_open"},
    {processing_byte, condition_bit(PROCESSING), "[^>]", nullptr, "processing_byte"},
    {processing_close, condition_bit(PROCESSING), ">", nullptr, "processing_close"},
};

const scanner::RuleList list = {"trimwell", 5, rules, sizeof rules / sizeof rules[0]};

}  // namespace

const scanner::RuleList& rule_list() { return list; }

}  // namespace trimwell
