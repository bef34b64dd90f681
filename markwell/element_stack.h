// The element stack: freely overlapping codes become nested elements. Start
// tags are written from the element table; an element ended out of order
// takes the elements above it down and opens them again; a code that
// repeats the values in force is dropped; a hard return ends the paragraph
// and leaves the character-level elements to be re-opened before the next
// content.
#pragma once

#include <string_view>

#include "markwell/element_table.h"

namespace markwell {

struct RunState;

constexpr int stack_capacity = 255;
constexpr int carried_list_capacity = 99;
// An element enters a carried list at most once, so a list can never hold
// more than the empty element types there are.
static_assert(carried_list_capacity >= 3 * paragraph_format_count + 2);

// The empty elements written in the current paragraph of one context: their
// values stay stored, so that a repeat of the same code changes nothing.
struct CarriedList {
    ElementType* entries[carried_list_capacity] = {};
    int count = 0;
};

// The parameter being collected.
struct PendingValue {
    char text[max_value_length + 1] = {};
    int length = 0;

    std::string_view view() const { return {text, static_cast<std::size_t>(length)}; }
    void clear() {
        length = 0;
        text[0] = '\0';
    }
    void assign(std::string_view v);
};

struct ElementStack {
    ElementType* positions[stack_capacity + 1] = {};  // 1 to depth; 0 is the bottom
    int depth = 0;
    CarriedList carried[context_count];

    // The code being collected.
    PendingValue pending;
    int attribute_index = 0;  // values stored so far
    int change_count = 0;     // of those, the ones that differ from the stored value
    bool text_block_pending = false;

    // Elements above the paragraph that a hard return closed in the output.
    bool reopen_pending = false;
    int reopen_from = 0;

    // Every push counts: a code cut off by the end of the input tells by it
    // whether its name pushed the element that its ">" would have opened.
    unsigned push_count = 0;

    ElementType* top() const { return depth > 0 ? positions[depth] : nullptr; }
};

// A note or pop-up window is a text of its own: an element open only below
// it cannot be ended from inside it.
bool is_window(RunState& run, const ElementType& e);
// The highest stack position of `e` in the current text, 0 when it is not
// open there.
int open_position(RunState& run, const ElementType& e);

void push_element(RunState& run, ElementType& e);
void write_start_tag(RunState& run);
void close_top_element(RunState& run);
void close_element(RunState& run, ElementType& e);
// The diagnostic of an end code whose element is not open; nothing closes.
void report_not_open(RunState& run, const ElementType& e);
void close_all_elements(RunState& run);
void store_attribute_value(RunState& run);
void commit_start_tag(RunState& run);
void reject_unchanged_start_tag(RunState& run);
void open_text_block(RunState& run);
void end_text_block(RunState& run);
void reopen_deferred_elements(RunState& run);
void clear_carried_list(RunState& run, Context context);
void report_missing_close(RunState& run);

// Appends one byte of a parameter; a value longer than a value buffer holds
// stops the run.
void append_to_pending(RunState& run, char c);

}  // namespace markwell
