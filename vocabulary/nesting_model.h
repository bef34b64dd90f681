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

#include <algorithm>
#include <array>
#include <cstddef>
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

// What the model writes: the operations take any sink with these members.
// End tags come top first; a start tag of an element that was open before
// is its re-opening, with the values in force.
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

    // Takes what `other` holds, as a copy would, copying only what is in
    // use: what stands above the top or past a list's end is never read.
    void assign(const NestingModel& other) {
        std::copy_n(other.open_, other.depth_ + 1, open_);
        depth_ = other.depth_;
        reopen_from_ = other.reopen_from_;
        reopen_pending_ = other.reopen_pending_;
        text_block_pending_ = other.text_block_pending_;
        for (int c = 0; c < context_count; ++c) {
            carried_count_[c] = other.carried_count_[c];
            std::copy_n(other.carried_[c], carried_count_[c], carried_[c]);
        }
        push_count_ = other.push_count_;
    }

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
    // And whether any element waits so: a hard return with nothing above
    // its paragraph leaves none.
    bool waits_to_reopen() const { return reopen_pending_ && reopen_from_ <= depth_; }

    // Whether the empty elements in force in the current paragraph of
    // `context` hold `e`, and how many they are.
    bool carries(Context context, Entry e) const;
    int carried_count(Context context) const { return carried_count_[static_cast<int>(context)]; }

    // A note or pop-up window is a text of its own: an element open only
    // below it cannot be ended from inside it.
    static bool is_window(Entry e) { return kind_of(e) == Kind::window; }
    static bool is_empty(Entry e) { return !has_end_tag(kind_of(e)); }
    // A table's cell is a text of its own too, as far as what may end
    // inside it and what is in force there goes.
    static bool is_table_part(Entry e) { return kind_of(e) == Kind::table; }
    static bool is_cell(Entry e) { return e.element == cell; }
    static bool begins_text(Entry e) { return is_window(e) || is_cell(e); }
    // The highest position in the current text, searched no lower than the
    // innermost window or cell, whose entry `match` takes; 0 when there is
    // none.
    template <typename Match>
    int highest_in_current_text(Match match) const {
        for (int p = depth_; p >= 1; --p) {
            if (match(open_[p])) return p;
            if (begins_text(open_[p])) break;
        }
        return 0;
    }
    // The innermost table open, searched no lower than the innermost
    // window; 0 when none is. Its row, if one is open, stands right above
    // it, and the row's cell above that.
    int table_position() const {
        for (int p = depth_; p >= 1; --p) {
            if (open_[p].element == table) return p;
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
    template <typename Sink>
    Opening open(Context context, Sink& sink);
    // The code on top stands with no values of its own.
    template <typename Sink>
    void open_plain(Context context, Sink& sink);
    // The code on top changes nothing and goes.
    void drop() { --depth_; }

    // The end code of `e`: it and what is above it close, and the others
    // open again once. Those that a hard return closed end where it closed
    // them, and the others keep waiting. False when `e` is not open in the
    // current text: nothing closes.
    template <typename Sink>
    bool end(Entry e, Sink& sink);
    // Ends each of `ends` (up to max_ends_at_once) open in the current
    // text at once: the elements above them open again only once.
    static constexpr int max_ends_at_once = 8;
    template <typename Sink>
    void end_together(std::span<const Entry> ends, Sink& sink);
    // Ends the element at `position` and every one above it, top first;
    // nothing above it opens again.
    template <typename Sink>
    void end_from(int position, Sink& sink);

    // A hard return ends the paragraph or title and opens a paragraph; the
    // elements above it stay open in the model, closed in the output, until
    // the next content (what an earlier one closed opens first, and closes
    // again). False when no paragraph or title is open: nothing
    // ends, and the paragraph formats in force stay in force.
    template <typename Sink>
    bool hard_return(Context context, Sink& sink);
    // Content follows: what a hard return closed opens again.
    template <typename Sink>
    void content(Sink& sink) {
        if (reopen_pending_) reopen(sink);
    }

    // A record or window opens a text block once its code is complete: a
    // title for a level record that names its level, else a paragraph.
    void expect_text_block() { text_block_pending_ = true; }
    bool text_block_expected() const { return text_block_pending_; }
    // False, and nothing opened, when the model is full.
    template <typename Sink>
    bool open_text_block(bool title, Sink& sink);

    // The end code of a header or footer ends everything open with it. One
    // not open in the current text ends nothing; inside a window only what
    // stands above it ends, so that the text after it stays in the window.
    template <typename Sink>
    HeaderEnd end_header_or_footer(Entry e, Sink& sink);
    // The end of a note or pop-up window: it and everything open inside it
    // end, each window ending its paragraph. The window's position, 0 when
    // it is not open (nothing ends).
    template <typename Sink>
    int end_window(Entry e, Sink& sink);
    // A record code ends everything, and its element opens the record; what
    // a hard return closed opens again first, and ends with the rest.
    template <typename Sink>
    void record(Entry e, Sink& sink);
    // Everything open ends, every window with it.
    template <typename Sink>
    void end_all(Sink& sink);
    // The end of the document: what waits opens, so that every end tag has
    // its start tag, and everything ends.
    template <typename Sink>
    void end_of_document(Sink& sink) {
        content(sink);
        end_all(sink);
    }
    // The current paragraph of `context` ended: its empty elements are no
    // longer in force.
    template <typename Sink>
    void clear_carried(Context context, Sink& sink);
    // A new cell or row, or the end of a cell, row or table: what stands
    // from `position` up ends, as a paragraph end closes what is open in
    // it, and the paragraph formats in force end with it, so that the next
    // cell, or the text after the table, starts afresh.
    template <typename Sink>
    void end_table_part(int position, Context context, Sink& sink) {
        content(sink);
        end_from(position, sink);
        clear_carried(context, sink);
    }

private:
    // The kinds by place, packed close together for the searches.
    static constexpr auto kinds = [] {
        std::array<Kind, element_count> k{};
        for (std::size_t i = 0; i < element_count; ++i) k[i] = elements[i].kind;
        return k;
    }();
    static constexpr std::uint8_t para = static_cast<std::uint8_t>(index_of("PARA"));
    static constexpr std::uint8_t title = static_cast<std::uint8_t>(index_of("TITLE"));
    static constexpr std::uint8_t table = static_cast<std::uint8_t>(index_of("TA"));
    static constexpr std::uint8_t cell = static_cast<std::uint8_t>(index_of("CE"));
    static Kind kind_of(Entry e) { return kinds[e.element]; }
    // A level's end tag comes from the level nesting, not from the
    // elements open inside it.
    static bool writes_end_tag(Entry e) { return kind_of(e) != Kind::level; }

    template <typename Sink>
    void reopen(Sink& sink);
    template <typename Sink>
    void reopen_below_top(Sink& sink);
    bool take_closed_place();
    template <typename Sink>
    void write_start_tag(Context context, Sink& sink);
    template <typename Sink>
    void commit(Context context, Sink& sink);
    template <typename Sink>
    void close_top(Sink& sink);
    template <typename Sink>
    void close_positions(const int* ending_at, int count, Sink& sink);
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

inline bool NestingModel::carries(Context context, Entry e) const {
    const int c = static_cast<int>(context);
    const Entry* list = carried_[c];
    return std::find(list, list + carried_count_[c], e) != list + carried_count_[c];
}

inline int NestingModel::open_position(Entry e) const {
    return highest_in_current_text([e](Entry open) { return open == e; });
}

inline int NestingModel::highest_position(Entry e) const {
    for (int p = depth_; p >= 1; --p)
        if (open_[p] == e) return p;
    return 0;
}

inline bool NestingModel::window_open() const {
    for (int p = depth_; p >= 1; --p)
        if (is_window(open_[p])) return true;
    return false;
}

inline int NestingModel::window_inside_open(Entry e) const {
    int window = 0;
    int p = depth_;
    for (; p >= 1 && open_[p] != e; --p)
        if (window == 0 && begins_text(open_[p])) window = p;
    return p == 0 ? 0 : window;
}

inline bool NestingModel::top_open_only_around_a_window() const {
    const Entry e = top();
    bool around = false;
    for (int q = depth_ - 1; q >= 1; --q) {
        if (open_[q] == e) return around;
        if (begins_text(open_[q])) around = true;
    }
    return false;
}

inline int NestingModel::paragraph_or_same_below_top() const {
    const Entry n = open_[depth_];
    int q = depth_ - 1;
    while (q > 0 && open_[q].element != para && open_[q] != n) --q;
    return q;
}

inline bool NestingModel::opens_outside_paragraphs() const { return depth_ > 0 && paragraph_or_same_below_top() == 0; }

inline bool NestingModel::code_changes(Context context, bool values_differ, bool gives_values) const {
    // Every table, row and cell code begins one of its own.
    if (values_differ || top_open_only_around_a_window() || (depth_ > 0 && is_table_part(top()))) return true;
    // The same values stored for another text, such as a group in the text
    // around a note, are no repeat.
    return depth_ > 0 && is_empty(top()) && gives_values && !carries(context, top());
}

inline bool NestingModel::push(Entry e) {
    if (full()) return false;
    open_[++depth_] = e;
    ++push_count_;
    return true;
}

template <typename Sink>
void NestingModel::reopen(Sink& sink) {
    for (int q = std::max<int>(reopen_from_, 1); q <= depth_; ++q) sink.start_tag(open_[q]);
    reopen_from_ = 0;
    reopen_pending_ = false;
}

// Under the code on top, whose start tag is not yet written: a code dropped
// as changing nothing opens nothing either. An empty element on top opens
// nothing: it is no content.
template <typename Sink>
void NestingModel::reopen_below_top(Sink& sink) {
    if (!reopen_pending_ || depth_ == 0 || is_empty(top())) return;
    --depth_;
    reopen(sink);
    ++depth_;
}

// They share their values, so the closed instance takes the new ones and
// the code is done.
inline bool NestingModel::take_closed_place() {
    if (!reopen_pending_ || reopen_from_ >= depth_ || is_empty(top())) return false;
    for (int q = reopen_from_; q < depth_; ++q) {
        if (open_[q] != top()) continue;
        --depth_;
        return true;
    }
    return false;
}

template <typename Sink>
void NestingModel::write_start_tag(Context context, Sink& sink) {
    if (depth_ == 0) return;
    const Entry e = top();
    if (is_empty(e)) {
        // In force until the paragraph ends.
        const int c = static_cast<int>(context);
        if (!carries(context, e) && carried_count_[c] < carried_capacity) carried_[c][carried_count_[c]++] = e;
        --depth_;
    }
    sink.start_tag(e);
}

template <typename Sink>
void NestingModel::commit(Context context, Sink& sink) {
    const int t = depth_;
    if (t == 0) return;
    const int p = paragraph_or_same_below_top();
    if (p == 0 || open_[p].element == para) {
        write_start_tag(context, sink);
        return;
    }
    // The same element is open in this paragraph: the code replaces it,
    // taking the elements above it down and opening them again. It shares
    // its values, so its start tag is the instance's own.
    for (int i = t - 1; i >= p; --i) sink.end_tag(open_[i]);
    for (int i = p; i < t; ++i) sink.start_tag(open_[i]);
    depth_ = static_cast<std::int16_t>(t - 1);
}

template <typename Sink>
Opening NestingModel::open(Context context, Sink& sink) {
    if (take_closed_place()) return Opening::took_a_closed_place;
    reopen_below_top(sink);
    commit(context, sink);
    return Opening::written;
}

template <typename Sink>
void NestingModel::open_plain(Context context, Sink& sink) {
    reopen_below_top(sink);
    write_start_tag(context, sink);
}

template <typename Sink>
void NestingModel::close_top(Sink& sink) {
    const Entry e = top();
    if (writes_end_tag(e)) sink.end_tag(e);
    sink.element_ends(e);
}

template <typename Sink>
bool NestingModel::end(Entry e, Sink& sink) {
    const int p = open_position(e);
    if (p == 0) return false;
    close_positions(&p, 1, sink);
    return true;
}

template <typename Sink>
void NestingModel::end_together(std::span<const Entry> ends, Sink& sink) {
    // The positions that end: a handful at most, one per element asked for.
    int ending_at[max_ends_at_once];
    int count = 0;
    for (const Entry e : ends.first(std::min<std::size_t>(ends.size(), max_ends_at_once)))
        if (const int p = open_position(e); p > 0) ending_at[count++] = p;
    if (count > 0) close_positions(ending_at, count, sink);
}

template <typename Sink>
void NestingModel::close_positions(const int* ending_at, int count, Sink& sink) {
    const int lowest = *std::min_element(ending_at, ending_at + count);
    const auto ending = [&](int q) { return std::find(ending_at, ending_at + count, q) != ending_at + count; };
    if (reopen_pending_ && lowest >= reopen_from_) {
        // Closed in the output by a hard return and not opened since: they
        // end where the hard return closed them, and the others wait to be
        // opened again as before.
        int to = lowest;
        for (int q = lowest; q <= depth_; ++q) {
            if (ending(q))
                sink.element_ends(open_[q]);
            else
                open_[to++] = open_[q];
        }
        depth_ = static_cast<std::int16_t>(to - 1);
        return;
    }
    // Each end tag needs its start tag.
    content(sink);
    const int t = depth_;
    for (int q = t; q >= lowest; --q) {
        if (ending(q)) {
            depth_ = static_cast<std::int16_t>(q);
            close_top(sink);
        } else {
            sink.end_tag(open_[q]);
        }
    }
    // The others move down and open again, each once.
    int to = lowest;
    for (int q = lowest; q <= t; ++q) {
        if (ending(q)) continue;
        open_[to++] = open_[q];
        sink.start_tag(open_[to - 1]);
    }
    depth_ = static_cast<std::int16_t>(to - 1);
}

template <typename Sink>
void NestingModel::end_from(int position, Sink& sink) {
    while (depth_ >= position && depth_ > 0) {
        close_top(sink);
        --depth_;
    }
}

template <typename Sink>
bool NestingModel::hard_return(Context context, Sink& sink) {
    // What an earlier one closed opens again, to end with this paragraph.
    content(sink);
    const int t = depth_;
    int p = t;
    while (p >= 1 && open_[p].element != para && open_[p].element != title) --p;
    const bool ends = p > 0;
    if (!ends) {
        p = t;
    } else {
        clear_carried(context, sink);
        for (int q = t; q > p; --q) sink.end_tag(open_[q]);
        sink.end_tag(open_[p]);
        sink.paragraph_break();
        open_[p] = {para, 0};
        sink.text_block_opens(open_[p]);
    }
    reopen_from_ = static_cast<std::int16_t>(p + 1);
    reopen_pending_ = true;
    return ends;
}

template <typename Sink>
bool NestingModel::open_text_block(bool titled, Sink& sink) {
    if (!push({titled ? title : para, 0})) return false;
    sink.text_block_opens(top());
    text_block_pending_ = false;
    return true;
}

template <typename Sink>
HeaderEnd NestingModel::end_header_or_footer(Entry e, Sink& sink) {
    const int p = open_position(e);
    if (p == 0) return HeaderEnd::not_open;
    // Each end tag needs its start tag.
    content(sink);
    if (window_open()) {
        end_from(p, sink);
        return HeaderEnd::ended_in_window;
    }
    end_all(sink);
    return HeaderEnd::ended_everything;
}

template <typename Sink>
int NestingModel::end_window(Entry e, Sink& sink) {
    const int p = highest_position(e);
    if (p == 0) return 0;
    content(sink);
    constexpr Entry note = entry_of("NT");
    constexpr Entry popup = entry_of("PW");
    const bool note_was_open = highest_position(note) > 0;
    const bool popup_was_open = highest_position(popup) > 0;
    end_from(p, sink);
    // Each window ended here ends its paragraph, the inner one too.
    if (note_was_open && highest_position(note) == 0) clear_carried(Context::note, sink);
    if (popup_was_open && highest_position(popup) == 0) clear_carried(Context::popup, sink);
    return p;
}

template <typename Sink>
void NestingModel::end_all(Sink& sink) {
    // A window ended with everything else ends its paragraph too: a code in
    // the next window or record is no repeat of one in it.
    clear_carried(Context::popup, sink);
    clear_carried(Context::note, sink);
    clear_carried(Context::main_text, sink);
    end_from(1, sink);
    // Nothing is left to open again.
    reopen_from_ = 0;
    reopen_pending_ = false;
}

template <typename Sink>
void NestingModel::record(Entry e, Sink& sink) {
    // Content first, as for a hard return: what one closed opens again, and
    // ends with the rest.
    content(sink);
    end_all(sink);
    push(e);
    expect_text_block();
}

template <typename Sink>
void NestingModel::clear_carried(Context context, Sink& sink) {
    const int c = static_cast<int>(context);
    for (int i = carried_count_[c] - 1; i >= 0; --i) sink.element_ends(carried_[c][i]);
    carried_count_[c] = 0;
}

}  // namespace vocabulary
