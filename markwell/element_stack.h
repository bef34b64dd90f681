// The element stack: freely overlapping codes become nested elements, as the
// model of nesting decides, and their start tags are written with the
// values of the element table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "markwell/diagnostics.h"
#include "markwell/element_table.h"
#include "scanner/byte_stream.h"
#include "vocabulary/nesting_model.h"

namespace markwell {

constexpr int stack_capacity = vocabulary::NestingModel::capacity;
// An element enters a carried list at most once, so a list can never hold
// more than the empty element types there are. The values of those in a
// list stay stored, so that a repeat of the same code changes nothing.
static_assert(vocabulary::NestingModel::carried_capacity >= 3 * paragraph_format_count + 6);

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

// The element stack is markwell's layer over the model of nesting, which
// decides what opens, closes and opens again; the stack keeps the values:
// the elements it holds are entries of the element table, whose values
// they share, it sets aside the values of an element open around a window
// while the window has its own, and it writes the model's tags with their
// attributes. What is open is the model's own: the actions change it only
// through the stack's operations.
class ElementStack final : private vocabulary::TagSink {
    // It writes its tags through the stack's own members.
    friend class vocabulary::NestingModel;

public:
    ElementStack(ElementTable& table, scanner::OutputFile& out, Diagnostics& reporter)
        : elements(table), diagnostics(reporter), output_(out) {}
    ElementStack(const ElementStack&) = delete;
    ElementStack& operator=(const ElementStack&) = delete;

    ElementTable& elements;
    Diagnostics& diagnostics;

    // The parameter of the code being read, which the actions collect.
    PendingValue pending;
    // A line end before a table's or row's code: written right before the
    // next table's or row's start tag, inside what opens again around it.
    bool line_before_table_code = false;

    const vocabulary::NestingModel& model() const { return model_; }
    ElementType* top() const { return model_.depth() > 0 ? &elements.of(model_.top()) : nullptr; }
    // The name of the element on top, empty when the stack is empty.
    std::string_view top_name() const;
    // The element at a stack position, from 1 (the outermost) to depth().
    ElementType& at(int position) const { return elements.of(model_.at(position)); }
    int depth() const { return model_.depth(); }
    unsigned push_count() const { return model_.push_count(); }

    bool is_window(const ElementType& e) const { return vocabulary::NestingModel::is_window(e.entry); }
    // The highest stack position of `e` in the current text, 0 when it is
    // not open there.
    int open_position(const ElementType& e) const { return model_.open_position(e.entry); }
    // The highest position in the current text, searched no lower than the
    // innermost window, whose element `match` takes; 0 when there is none.
    template <typename Match>
    int highest_in_current_text(Match match) const {
        return model_.highest_in_current_text([&](vocabulary::Entry e) { return match(elements.of(e)); });
    }
    // The highest position of `e`, in the current text or in one around
    // it; 0 when it is not open.
    int highest_position(const ElementType& e) const { return model_.highest_position(e.entry); }
    // How many empty elements the current paragraph of `context` holds.
    int carried_count(Context context) const { return model_.carried_count(context); }
    // Whether the code on top opens outside every paragraph, with no
    // instance of its element below it to replace.
    bool opens_outside_paragraphs() const { return model_.opens_outside_paragraphs(); }
    // Elements above the paragraph that a hard return closed in the output
    // wait to be opened again before the next content.
    bool reopen_pending() const { return model_.reopen_pending(); }

    void push(ElementType& e);
    // The record code on top is a level record's: its LEVEL element takes
    // the place of RD.
    void replace_top(ElementType& e) { model_.replace_top(e.entry); }
    void store_attribute_value();
    // Stores `values` as the values of the code on top, one for each slot
    // from the first: the parameters of a code whose sub-codes name the
    // attributes they fill.
    void store_placed_values(std::span<const std::string_view> values);
    // Whether the complete code on top changes something, in `context`.
    bool code_changes(Context context) const { return values_changed() || repeat_changes(context); }
    // The complete code on top changes something: its start tag, or it takes
    // the place of an instance that a hard return closed.
    void open_code(Context context);
    // The code on top stands as its plain form, without values of its own.
    void open_plain_code(Context context);
    void reject_unchanged_start_tag();

    void close_element(ElementType& e);
    // Ends each of `ends` (up to max_ends_at_once) that is open in the
    // current text at once: the elements above them are opened again only
    // once all are closed.
    static constexpr std::size_t max_ends_at_once = vocabulary::NestingModel::max_ends_at_once;
    void close_elements(std::span<ElementType* const> ends);
    // Ends the element at `position` and every one above it, top first;
    // nothing above it opens again.
    void close_from(int position) { model_.end_from(position, *this); }
    // The diagnostic of an end code whose element is not open; nothing closes.
    void report_not_open(const ElementType& e);
    // The end code of a header or footer; what it ended.
    vocabulary::HeaderEnd end_header_or_footer(ElementType& e);
    // Ends the note or pop-up window `e` with what is open inside it: the
    // elements around it, and around every window inside it, get their own
    // values back. False when it is not open, which is reported.
    bool end_window(ElementType& e);
    // A new cell or row, or the end of a cell, row or table: what stands
    // from `position` up ends, and the paragraph formats in force in
    // `context` with it; the elements around a cell that ended get their
    // own values back.
    void end_table_part(int position, Context context);
    // The paragraph formats in force in `context` end, as at a paragraph's
    // end, with no element ending.
    void end_paragraph_formats(Context context) { model_.clear_carried(context, *this); }
    // A record code: everything ends, and `e` opens the record.
    void record(ElementType& e);
    // Ends every element open, and every window with them.
    void close_all_elements();
    // The end of the input: what a hard return closed opens, so that every
    // end tag has its start tag, and everything ends.
    void end_of_document();

    // A record or window opens a text block once its code is complete.
    void expect_text_block() { model_.expect_text_block(); }
    void open_expected_text_block() {
        if (model_.text_block_expected()) open_text_block();
    }
    void open_text_block();
    void end_text_block(Context context);

    // The content gate: content follows, so what a hard return closed opens
    // again first.
    void content() { model_.content(*this); }

    void report_missing_close();

    // Appends one byte of a parameter; a value longer than a value buffer
    // holds stops the run.
    void append_to_pending(char c);
    // A run of bytes of a parameter, as if one by one.
    void append_to_pending(std::string_view bytes);
    // The same, from a buffer with at least `readable` bytes from the run's
    // start: a short run goes in one move.
    void append_to_pending(std::string_view bytes, std::size_t readable);

private:
    // The model's tags, with the values of the table's entries.
    void start_tag(vocabulary::Entry e) override;
    void end_tag(vocabulary::Entry e) override;
    void element_ends(vocabulary::Entry e) override;
    void paragraph_break() override { output_.put('\n'); }
    void text_block_opens(vocabulary::Entry e) override;

    // Whether a value stored for the code on top differs from the value in
    // force.
    bool values_changed() const { return change_count_ > 0; }
    // Whether a code that repeats the values in force changes something all
    // the same.
    bool repeat_changes(Context context) const;
    void set_aside_values_around_window(ElementType& e);
    // The window at `window_position` and every window inside it ended:
    // the elements around them get their own values back.
    void give_back_set_aside_values(int window_position);
    void everything_ended();

    scanner::OutputFile& output_;
    vocabulary::NestingModel model_;

    // The code being collected.
    int attribute_index_ = 0;  // values stored so far
    int change_count_ = 0;     // of those, the ones that differ from the stored value

    SetAsideValues set_aside_[set_aside_capacity];
    int set_aside_count_ = 0;
    char set_aside_text_[set_aside_text_capacity] = {};
    int set_aside_text_used_ = 0;
};

}  // namespace markwell
