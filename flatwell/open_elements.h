// The elements open at a point of the document, each known by a print of
// its start tag. markwell closes elements and opens them again with the same
// start tag where a paragraph ends, or where an element below them ends; the
// prints tell such a re-opening from a new element.
#pragma once

#include <cstdint>
#include <string_view>

namespace flatwell {

// How a rule's token stands to the elements of the document.
enum class TagKind {
    other,
    container_start,      // a whole start tag of an element with an end tag
    container_attributes, // the start of such a tag; its attributes follow
    empty_attributes,     // the start of a tag without an end tag
    empty_start,          // a whole start tag without an end tag
    end,                  // an end tag
};

// tag_kind(rule), beside the rule list's rows (flatwell/rule_rows.h),
// gives it from the element each rule reads and the form of its tag;
// starts_window(rule) whether a start tag begins a note or a pop-up window,
// same_element(rule, rule) whether two start tags open the same element,
// ends(end_rule, start_rule) whether an end tag ends it.

struct OpenElement {
    int rule = 0;            // of its start tag
    std::uint64_t print = 0; // 0 when not known
};

// A print of tag text, the same for the same text; line breaks that belong
// to the tag's token are left out.
std::uint64_t print_of(std::string_view text, std::uint64_t so_far = 14695981039346656037ull);

class OpenElements {
public:
    static constexpr int capacity = 256;

    void push(int rule, std::uint64_t print);
    // The start tag that an end tag closes; its print is 0 when none is
    // known (an end tag without its start, or deeper than the capacity).
    OpenElement pop();
    // A record or level start closes everything but the levels, which the
    // prints never need.
    void clear() { depth_ = 0; }
    bool inside_window() const;
    // Whether an element that the end tag of rule `end_rule` ends is open.
    bool holds_element_ended_by(int end_rule) const;

private:
    int depth_ = 0;
    int rules_[capacity] = {};
    std::uint64_t prints_[capacity] = {};
};

// The start tag being read: its print grows with each token of its
// attribute list.
struct TagInProgress {
    bool reading = false;
    bool container = false;
    int rule = 0;
    std::uint64_t print = 0;
};

}  // namespace flatwell
