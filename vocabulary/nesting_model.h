// The model of nesting: how the freely overlapping codes of a flat file
// become the nested elements of the document. It holds which elements are
// open, which a hard return closed and which wait to open again, and the
// empty elements in force in each text's current paragraph; its operations
// are the events of the flat file (a code opens, an end code, a hard
// return, content, a header's or footer's end, a window's end, a record)
// and it answers each with start and end tags, given to a sink.
//
// It knows elements by their place in the vocabulary and holds no values:
// whether a code's values differ from those in force is its user's to say.
// Its state is a few fixed arrays of small numbers, so that a copy of it is
// a plain copy and goes on exactly as the original would.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "vocabulary/elements.h"

namespace vocabulary {

// An element open in the text: its place in `elements` and, where the text
// holds several of it at once, which one it is: a field by its slot, a
// paragraph format by the text whose set it belongs to.
struct Entry {
    std::uint8_t element = 0;
    std::uint8_t instance = 0;
    friend constexpr bool operator==(Entry, Entry) = default;
};

constexpr Entry entry_of(std::string_view name, int instance = 0) {
    return {static_cast<std::uint8_t>(index_of(name)), static_cast<std::uint8_t>(instance)};
}

// Main text, pop-up windows and notes keep separate paragraph formats and
// separate lists of the empty elements in force.
enum class Context : std::uint8_t { main_text, popup, note };
constexpr int context_count = 3;

// What the model writes. End tags come top first; a start tag of an
// element that was open before is its re-opening, with the values in force.
class TagSink {
public:
    virtual void start_tag(Entry e) = 0;
    virtual void end_tag(Entry e) = 0;
    // The instance is over, with its end tag if it had one: the values it
    // held are no longer in force. Also for an empty element whose
    // paragraph ended.
    virtual void element_ends(Entry e) = 0;
    // The line end between a paragraph that a hard return ended and the
    // start tag of the next.
    virtual void paragraph_break() = 0;
    // The start tag of a title or paragraph that the model opens itself:
    // the text of a record or window, the paragraph after a hard return.
    virtual void text_block_opens(Entry e) = 0;

protected:
    ~TagSink() = default;
};

// What a code that changes something did.
enum class Opening : std::uint8_t {
    written,              // its start tag is written (or replaced the open instance's)
    took_a_closed_place,  // it replaced an instance a hard return closed, which opens again with it
};

// What the end code of a header or footer did.
enum class HeaderEnd : std::uint8_t {
    not_open,          // none is open in the current text: nothing ends
    ended_in_window,   // it and what was above it, inside a window
    ended_everything,  // everything open, as a record would
};

class NestingModel {
public:
    static constexpr int capacity = 255;
    // An element enters a list at most once, and only empty elements do.
    static constexpr int carried_capacity = 99;

    // What is open, from position 1 (the outermost) to depth().
    int depth() const { return depth_; }
    Entry at(int position) const { return open_[position]; }
    Entry top() const { return open_[depth_]; }
    bool full() const { return depth_ == capacity; }
    // Every push counts: a code cut off by the end of the input tells by it
    // whether its name pushed the element that its ">" would have opened.
    unsigned push_count() const { return push_count_; }

    // Elements above the paragraph that a hard return closed in the output
    // wait to be opened again before the next content.
    bool reopen_pending() const { return reopen_pending_; }

    // Whether the empty elements in force in the current paragraph of
    // `context` hold `e`, and how many they are.
    bool carries(Context context, Entry e) const;
    int carried_count(Context context) const { return carried_count_[static_cast<int>(context)]; }

    // A note or pop-up window is a text of its own: an element open only
    // below it cannot be ended from inside it.
    static bool is_window(Entry e) { return elements[e.element].kind == Kind::window; }
    static bool is_empty(Entry e) { return !has_end_tag(elements[e.element].kind); }
    // The highest position in the current text, searched no lower than the
    // innermost window, whose entry `match` takes; 0 when there is none.
    template <typename Match>
    int highest_in_current_text(Match match) const {
        for (int p = depth_; p >= 1; --p) {
            if (match(open_[p])) return p;
            if (is_window(open_[p])) break;
        }
        return 0;
    }
    // The highest position of `e` in the current text, 0 when it is not
    // open there.
    int open_position(Entry e) const;
    // The highest position of `e`, in the current text or in one around
    // it; 0 when it is not open.
    int highest_position(Entry e) const;
    bool window_open() const;
    // The innermost window between the top and the highest instance of
    // `e`, whose values the instance that `e` is about to open shares with
    // it: 0 when `e` is not open, or open in the current text.
    int window_inside_open(Entry e) const;
    // Whether the code on top is open below it only around a window, so
    // that the values of that instance are not in force in the window.
    bool top_open_only_around_a_window() const;
    // Whether the code on top opens outside every paragraph, with no
    // instance of its element below it to replace.
    bool opens_outside_paragraphs() const;

    // The change test of a complete code on top: whether it changes
    // something, given whether its values differ from those in force and
    // whether it gives any value that is not empty. A code that repeats
    // what is in force is dropped; but the values of an element open only
    // around a window are not in force in it, and those of an empty
    // element are in force only in the text whose paragraph holds it.
    bool code_changes(Context context, bool values_differ, bool gives_values) const;

    // A code's element goes on top while its code is read; false, and
    // nothing pushed, when the model is full.
    bool push(Entry e);
    // The record code on top is a level record's: its element takes the
    // place of the plain record's.
    void replace_top(Entry e) { open_[depth_] = e; }
    // The complete code on top changes something. Of the elements that a
    // hard return closed, one of the same element takes its place, and
    // opens again with the others before the next content; otherwise what
    // waits opens first, and an instance open in the same paragraph is
    // replaced, the elements above it closed and opened again.
    Opening open(Context context, TagSink& sink);
    // The code on top stands with no values of its own.
    void open_plain(Context context, TagSink& sink);
    // The code on top changes nothing and goes.
    void drop() { --depth_; }

    // The end code of `e`: it and what is above it close, and the others
    // open again once. Those that a hard return closed end where it closed
    // them, and the others keep waiting. False when `e` is not open in the
    // current text: nothing closes.
    bool end(Entry e, TagSink& sink);
    // Ends each of `ends` (up to max_ends_at_once) open in the current
    // text at once: the elements above them open again only once.
    static constexpr int max_ends_at_once = 8;
    void end_together(std::span<const Entry> ends, TagSink& sink);
    // Ends the element at `position` and every one above it, top first;
    // nothing above it opens again.
    void end_from(int position, TagSink& sink);

    // A hard return ends the paragraph or title and opens a paragraph; the
    // elements above it stay open in the model, closed in the output, until
    // the next content (what an earlier one closed opens first, and closes
    // again). False when no paragraph or title is open: nothing
    // ends, and the paragraph formats in force stay in force.
    bool hard_return(Context context, TagSink& sink);
    // Content follows: what a hard return closed opens again.
    void content(TagSink& sink) {
        if (reopen_pending_) reopen(sink);
    }

    // A record or window opens a text block once its code is complete: a
    // title for a level record that names its level, else a paragraph.
    void expect_text_block() { text_block_pending_ = true; }
    bool text_block_expected() const { return text_block_pending_; }
    // False, and nothing opened, when the model is full.
    bool open_text_block(bool title, TagSink& sink);

    // The end code of a header or footer ends everything open with it. One
    // not open in the current text ends nothing; inside a window only what
    // stands above it ends, so that the text after it stays in the window.
    HeaderEnd end_header_or_footer(Entry e, TagSink& sink);
    // The end of a note or pop-up window: it and everything open inside it
    // end, each window ending its paragraph. The window's position, 0 when
    // it is not open (nothing ends).
    int end_window(Entry e, TagSink& sink);
    // A record code ends everything, and its element opens the record; what
    // a hard return closed opens again first, and ends with the rest.
    void record(Entry e, TagSink& sink);
    // Everything open ends, every window with it.
    void end_all(TagSink& sink);
    // The end of the document: what waits opens, so that every end tag has
    // its start tag, and everything ends.
    void end_of_document(TagSink& sink) {
        content(sink);
        end_all(sink);
    }
    // The current paragraph of `context` ended: its empty elements are no
    // longer in force.
    void clear_carried(Context context, TagSink& sink);

private:
    void reopen(TagSink& sink);
    void reopen_below_top(TagSink& sink);
    bool take_closed_place();
    void write_start_tag(Context context, TagSink& sink);
    void commit(Context context, TagSink& sink);
    void close_top(TagSink& sink);
    void close_positions(const int* ending_at, int count, TagSink& sink);
    int paragraph_or_same_below_top() const;

    Entry open_[capacity + 1] = {};  // 1 to depth; 0 is the bottom
    std::int16_t depth_ = 0;
    // Closed by a hard return: positions from reopen_from_ up.
    std::int16_t reopen_from_ = 0;
    bool reopen_pending_ = false;
    bool text_block_pending_ = false;
    std::uint8_t carried_count_[context_count] = {};
    Entry carried_[context_count][carried_capacity] = {};
    unsigned push_count_ = 0;
};

static_assert(std::is_trivially_copyable_v<NestingModel>);

}  // namespace vocabulary
