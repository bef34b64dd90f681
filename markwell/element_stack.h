// The element stack: freely overlapping codes become nested elements. Start
// tags are written from the element table; an element ended out of order
// takes the elements above it down and opens them again; a code that
// repeats the values in force is dropped; a hard return ends the paragraph
// and leaves the character-level elements to be re-opened before the next
// content.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "markwell/diagnostics.h"
#include "markwell/element_table.h"
#include "scanner/byte_stream.h"

namespace markwell {

constexpr int stack_capacity = 255;
constexpr int carried_list_capacity = 99;
// An element enters a carried list at most once, so a list can never hold
// more than the empty element types there are.
static_assert(carried_list_capacity >= 3 * paragraph_format_count + 6);

// The empty elements written in the current paragraph of one context: their
// values stay stored, so that a repeat of the same code changes nothing.
struct CarriedList {
    ElementType* entries[carried_list_capacity] = {};
    int count = 0;
};

// An element open around a note or pop-up window and opened again inside
// it is one entry with one set of values: those of the instance around the
// window are set aside when the inner one opens, and given back when the
// window ends.
constexpr int set_aside_capacity = 255;
constexpr int set_aside_text_capacity = 65536;
struct SetAsideValues {
    ElementType* element = nullptr;
    int window_position = 0;  // of the innermost window open when it was set aside
    int value_count = 0;
    int text_at = 0;  // in the shared text buffer, the values one after the other
    std::uint16_t lengths[max_container_slot_count] = {};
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

// The stack writes its tags to the output and its diagnostics through the
// run's reporter; the elements it holds are entries of the element table.
struct ElementStack {
    ElementStack(ElementTable& table, scanner::OutputFile& out, Diagnostics& reporter)
        : elements(table), output(out), diagnostics(reporter) {}
    ElementStack(const ElementStack&) = delete;
    ElementStack& operator=(const ElementStack&) = delete;

    ElementTable& elements;
    scanner::OutputFile& output;
    Diagnostics& diagnostics;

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

    SetAsideValues set_aside[set_aside_capacity];
    int set_aside_count = 0;
    char set_aside_text[set_aside_text_capacity] = {};
    int set_aside_text_used = 0;

    // Every push counts: a code cut off by the end of the input tells by it
    // whether its name pushed the element that its ">" would have opened.
    unsigned push_count = 0;

    ElementType* top() const { return depth > 0 ? positions[depth] : nullptr; }
    // The name of the element on top, empty when the stack is empty.
    std::string_view top_name() const;

    // A note or pop-up window is a text of its own: an element open only
    // below it cannot be ended from inside it.
    bool is_window(const ElementType& e) const;
    // The highest stack position of `e` in the current text, 0 when it is
    // not open there.
    int open_position(const ElementType& e) const;

    void push(ElementType& e);
    // The window at `window_position` and every window inside it ended:
    // the elements around them get their own values back.
    void give_back_set_aside_values(int window_position);
    // Empty elements enter the carried list of `context`.
    void write_start_tag(Context context);
    void close_top_element();
    void close_element(ElementType& e);
    // Ends each of `ends` (up to max_ends_at_once) that is open in the
    // current text at once: the elements above them are opened again only
    // once all are closed.
    static constexpr std::size_t max_ends_at_once = 8;
    void close_elements(std::span<ElementType* const> ends);
    // The diagnostic of an end code whose element is not open; nothing closes.
    void report_not_open(const ElementType& e);
    // Ends every element open; the carried list of the main text is emptied.
    void close_all_elements();
    void store_attribute_value();
    // Whether the code on top opens outside every paragraph, with no
    // instance of its element below it to replace.
    bool opens_outside_paragraphs() const;
    void commit_start_tag(Context context);
    void reject_unchanged_start_tag();
    void open_text_block();
    void end_text_block(Context context);
    void reopen_deferred_elements();
    void clear_carried_list(Context context);
    void report_missing_close();

    // Appends one byte of a parameter; a value longer than a value buffer
    // holds stops the run.
    void append_to_pending(char c);

private:
    // Ends the elements at the `count` stack positions `ending_at`.
    void close_positions(const int* ending_at, int count);
    void set_aside_values_around_window(ElementType& e);
    // The position below the top that holds the paragraph or another
    // instance of the top element, 0 when there is neither.
    int paragraph_or_same_below_top(const ElementType* para) const;
    void write_tag_of(ElementType& e);
    void write_end_tag_of(const ElementType& e);
};

}  // namespace markwell
