// The rules of trimwell: start tags are held back until content follows,
// and an element whose end tag follows at once is dropped.
#pragma once

#include "scanner/scan_rule.h"

namespace trimwell {

// Start conditions.
enum Condition : int {
    OUTSIDE = 0,  // between tags
    TAGNAME = 2,  // after "<": the name of a start tag
    TAGREST = 4,  // after a start tag's name, up to its ">"
    ENDNAME = 6,  // after "</": the end tag's name up to ">"
    PROCESSING = 8,  // inside a processing instruction, up to its ">"
};

// Rule names; the value is the rule number, which is also its priority.
enum Rule : int {
    declaration_open = 0,  // "<!"
    tag_open = 1,          // "<"
    end_tag_open = 2,      // "</"
    start_tag_name = 3,
    start_tag_rest = 4,
    end_tag_name = 5,
    end_tag_close = 6,
    content_byte = 7,
    newline = 8,
    processing_open = 9,   // "<?"
    processing_byte = 10,
    processing_close = 11,
};

constexpr int token_limit = 5000;

const scanner::RuleList& rule_list();

}  // namespace trimwell
