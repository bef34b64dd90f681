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
// run's reporter; the elements it holds are entries of the element table,
// whose values it shares. What it holds and what a hard return left closed
// are its own: the actions change them only through its operations.
class ElementStack {
public:
    ElementStack(ElementTable& table, scanner::OutputFile& out, Diagnostics& reporter)
        : elements(table), diagnostics(reporter), output_(out) {}
    ElementStack(const ElementStack&) = delete;
    ElementStack& operator=(const ElementStack&) = delete;

    ElementTable& elements;
    Diagnostics& diagnostics;

    // The parameter of the code being read, which the actions collect.
    PendingValue pending;

    ElementType* top() const { return depth_ > 0 ? positions_[depth_] : nullptr; }
    // The name of the element on top, empty when the stack is empty.
    std::string_view top_name() const;
    // The elements open, from the outermost.
    std::span<ElementType* const> open_elements() const {
        return {positions_ + 1, static_cast<std::size_t>(depth_)};
    }
    int depth() const { return depth_; }

    // Every push counts: a code cut off by the end of the input tells by it
    // whether its name pushed the element that its ">" would have opened.
    unsigned push_count() const { return push_count_; }

    // A note or pop-up window is a text of its own: an element open only
    // below it cannot be ended from inside it.
    bool is_window(const ElementType& e) const;
    // The highest stack position of `e` in the current text, 0 when it is
    // not open there.
    int open_position(const ElementType& e) const;
    // The highest position in the current text, searched no lower than the
    // innermost window, whose element `match` takes; 0 when there is none.
    template <typename Match>
    int highest_in_current_text(Match match) const {
        for (int p = depth_; p >= 1; --p) {
            if (match(*positions_[p])) return p;
            if (is_window(*positions_[p])) break;
        }
        return 0;
    }
    // The highest position of `e`, in the current text or in one around
    // it; 0 when it is not open.
    int highest_position(const ElementType& e) const;
    // Whether the element on top is open below it only around a window, so
    // that the values of that instance are not in force in the window.
    bool top_open_only_around_a_window() const;
    // Whether the empty elements written in the current paragraph of
    // `context` hold `e`, and how many they are.
    bool carries(Context context, const ElementType& e) const;
    int carried_count(Context context) const { return carried_[static_cast<int>(context)].count; }

    void push(ElementType& e);
    // The record code on top is a level record's: its LEVEL element takes
    // the place of RD.
    void replace_top(ElementType& e) { positions_[depth_] = &e; }
    // Empty elements enter the carried list of `context`.
    void write_start_tag(Context context);
    void close_element(ElementType& e);
    // Ends each of `ends` (up to max_ends_at_once) that is open in the
    // current text at once: the elements above them are opened again only
    // once all are closed.
    static constexpr std::size_t max_ends_at_once = 8;
    void close_elements(std::span<ElementType* const> ends);
    // Ends the element at `position` and every one above it, top first;
    // nothing above it opens again.
    void close_from(int position);
    // Ends the window at `position` with what is open inside it: the
    // elements around it, and around every window inside it, get their own
    // values back.
    void close_window(int position);
    // The diagnostic of an end code whose element is not open; nothing closes.
    void report_not_open(const ElementType& e);
    // Ends every element open; the carried list of the main text is emptied.
    void close_all_elements();
    void store_attribute_value();
    // Stores `values` as the values of the code on top, one for each slot
    // from the first: the parameters of a code whose sub-codes name the
    // attributes they fill.
    void store_placed_values(std::span<const std::string_view> values);
    // Whether a value stored for the code on top differs from the value in
    // force.
    bool values_changed() const { return change_count_ > 0; }
    // Whether the code on top opens outside every paragraph, with no
    // instance of its element below it to replace.
    bool opens_outside_paragraphs() const;
    void commit_start_tag(Context context);
    void reject_unchanged_start_tag();

    // A record or window opens a text block once its code is complete.
    void expect_text_block() { text_block_pending_ = true; }
    void open_expected_text_block() {
        if (text_block_pending_) open_text_block();
    }
    void open_text_block();
    void end_text_block(Context context);

    // Elements above the paragraph that a hard return closed in the output
    // wait to be opened again before the next content.
    bool reopen_pending() const { return reopen_pending_; }
    // What a hard return closed opens again, if anything waits.
    void reopen_closed_elements() {
        if (reopen_pending_) reopen_deferred_elements();
    }
    // The same, under the code on top, whose start tag is not yet written:
    // a code dropped as changing nothing then opens nothing either. An
    // empty element on top opens nothing.
    void reopen_below_top() {
        if (reopen_pending_) reopen_closed_elements_below_top();
    }
    // A code whose element is one of those a hard return closed takes that
    // one's place: they share their values, so it is done, and is opened
    // again with the new values with the others before the next content
    // (true).
    bool replace_closed_instance_of_top() {
        return reopen_pending_ && reopen_from_ < depth_ && replace_closed_instance();
    }

    void clear_carried_list(Context context);
    void report_missing_close();

    // Appends one byte of a parameter; a value longer than a value buffer
    // holds stops the run.
    void append_to_pending(char c);

private:
    void reopen_deferred_elements();
    void reopen_closed_elements_below_top();
    bool replace_closed_instance();
    // Ends the element on top in the output; the caller takes it off.
    void close_top_element();
    // Ends the elements at the `count` stack positions `ending_at`.
    void close_positions(const int* ending_at, int count);
    void set_aside_values_around_window(ElementType& e);
    // The window at `window_position` and every window inside it ended:
    // the elements around them get their own values back.
    void give_back_set_aside_values(int window_position);
    // The position below the top that holds the paragraph or another
    // instance of the top element, 0 when there is neither.
    int paragraph_or_same_below_top(const ElementType* para) const;
    void write_tag_of(ElementType& e);
    void write_end_tag_of(const ElementType& e);

    scanner::OutputFile& output_;

    ElementType* positions_[stack_capacity + 1] = {};  // 1 to depth; 0 is the bottom
    int depth_ = 0;
    CarriedList carried_[context_count];

    // The code being collected.
    int attribute_index_ = 0;  // values stored so far
    int change_count_ = 0;     // of those, the ones that differ from the stored value
    bool text_block_pending_ = false;

    bool reopen_pending_ = false;
    int reopen_from_ = 0;

    SetAsideValues set_aside_[set_aside_capacity];
    int set_aside_count_ = 0;
    char set_aside_text_[set_aside_text_capacity] = {};
    int set_aside_text_used_ = 0;

    unsigned push_count_ = 0;
};

}  // namespace markwell
