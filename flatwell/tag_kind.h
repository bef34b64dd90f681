// How a rule's token stands to the elements of the document.
#pragma once

namespace flatwell {

enum class TagKind {
    other,
    container_start,      // a whole start tag of an element with an end tag
    container_attributes, // the start of such a tag; its attributes follow
    empty_attributes,     // the start of a tag without an end tag
    empty_start,          // a whole start tag without an end tag
    end,                  // an end tag
};

// tag_kind(rule), beside the rule list's rows (flatwell/rule_rows.h),
// gives it from the element each rule reads and the form of its tag.

}  // namespace flatwell
