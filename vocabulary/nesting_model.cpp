#include "vocabulary/nesting_model.h"

#include <algorithm>

namespace vocabulary {
namespace {

constexpr std::uint8_t para = static_cast<std::uint8_t>(index_of("PARA"));
constexpr std::uint8_t title = static_cast<std::uint8_t>(index_of("TITLE"));

// A level's end tag comes from the level nesting, not from the elements
// open inside it.
bool writes_end_tag(Entry e) { return elements[e.element].kind != Kind::level; }

}  // namespace

bool NestingModel::carries(Context context, Entry e) const {
    const int c = static_cast<int>(context);
    const Entry* list = carried_[c];
    return std::find(list, list + carried_count_[c], e) != list + carried_count_[c];
}

int NestingModel::open_position(Entry e) const {
    return highest_in_current_text([e](Entry open) { return open == e; });
}

int NestingModel::highest_position(Entry e) const {
    for (int p = depth_; p >= 1; --p)
        if (open_[p] == e) return p;
    return 0;
}

bool NestingModel::window_open() const {
    for (int p = depth_; p >= 1; --p)
        if (is_window(open_[p])) return true;
    return false;
}

int NestingModel::window_inside_open(Entry e) const {
    int window = 0;
    int p = depth_;
    for (; p >= 1 && open_[p] != e; --p)
        if (window == 0 && is_window(open_[p])) window = p;
    return p == 0 ? 0 : window;
}

bool NestingModel::top_open_only_around_a_window() const {
    const Entry e = top();
    bool around = false;
    for (int q = depth_ - 1; q >= 1; --q) {
        if (open_[q] == e) return around;
        if (is_window(open_[q])) around = true;
    }
    return false;
}

int NestingModel::paragraph_or_same_below_top() const {
    const Entry n = open_[depth_];
    int q = depth_ - 1;
    while (q > 0 && open_[q].element != para && open_[q] != n) --q;
    return q;
}

bool NestingModel::opens_outside_paragraphs() const { return depth_ > 0 && paragraph_or_same_below_top() == 0; }

bool NestingModel::code_changes(Context context, bool values_differ, bool gives_values) const {
    if (values_differ || top_open_only_around_a_window()) return true;
    // The same values stored for another text, such as a group in the text
    // around a note, are no repeat.
    return depth_ > 0 && is_empty(top()) && gives_values && !carries(context, top());
}

bool NestingModel::push(Entry e) {
    if (full()) return false;
    open_[++depth_] = e;
    ++push_count_;
    return true;
}

void NestingModel::reopen(TagSink& sink) {
    for (int q = std::max<int>(reopen_from_, 1); q <= depth_; ++q) sink.start_tag(open_[q]);
    reopen_from_ = 0;
    reopen_pending_ = false;
}

// Under the code on top, whose start tag is not yet written: a code dropped
// as changing nothing opens nothing either. An empty element on top opens
// nothing: it is no content.
void NestingModel::reopen_below_top(TagSink& sink) {
    if (!reopen_pending_ || depth_ == 0 || is_empty(top())) return;
    --depth_;
    reopen(sink);
    ++depth_;
}

// They share their values, so the closed instance takes the new ones and
// the code is done.
bool NestingModel::take_closed_place() {
    if (!reopen_pending_ || reopen_from_ >= depth_ || is_empty(top())) return false;
    for (int q = reopen_from_; q < depth_; ++q) {
        if (open_[q] != top()) continue;
        --depth_;
        return true;
    }
    return false;
}

void NestingModel::write_start_tag(Context context, TagSink& sink) {
    if (depth_ == 0) return;
    const Entry e = top();
    sink.start_tag(e);
    if (!is_empty(e)) return;
    // In force until the paragraph ends.
    const int c = static_cast<int>(context);
    if (!carries(context, e) && carried_count_[c] < carried_capacity) carried_[c][carried_count_[c]++] = e;
    --depth_;
}

void NestingModel::commit(Context context, TagSink& sink) {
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

Opening NestingModel::open(Context context, TagSink& sink) {
    if (take_closed_place()) return Opening::took_a_closed_place;
    reopen_below_top(sink);
    commit(context, sink);
    return Opening::written;
}

void NestingModel::open_plain(Context context, TagSink& sink) {
    reopen_below_top(sink);
    write_start_tag(context, sink);
}

void NestingModel::close_top(TagSink& sink) {
    const Entry e = top();
    if (writes_end_tag(e)) sink.end_tag(e);
    sink.element_ends(e);
}

bool NestingModel::end(Entry e, TagSink& sink) {
    const int p = open_position(e);
    if (p == 0) return false;
    close_positions(&p, 1, sink);
    return true;
}

void NestingModel::end_together(std::span<const Entry> ends, TagSink& sink) {
    // The positions that end: a handful at most, one per element asked for.
    int ending_at[max_ends_at_once];
    int count = 0;
    for (const Entry e : ends.first(std::min<std::size_t>(ends.size(), max_ends_at_once)))
        if (const int p = open_position(e); p > 0) ending_at[count++] = p;
    if (count > 0) close_positions(ending_at, count, sink);
}

void NestingModel::close_positions(const int* ending_at, int count, TagSink& sink) {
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

void NestingModel::end_from(int position, TagSink& sink) {
    while (depth_ >= position && depth_ > 0) {
        close_top(sink);
        --depth_;
    }
}

bool NestingModel::hard_return(Context context, TagSink& sink) {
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

bool NestingModel::open_text_block(bool titled, TagSink& sink) {
    if (!push({titled ? title : para, 0})) return false;
    sink.text_block_opens(top());
    text_block_pending_ = false;
    return true;
}

HeaderEnd NestingModel::end_header_or_footer(Entry e, TagSink& sink) {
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

int NestingModel::end_window(Entry e, TagSink& sink) {
    const int p = highest_position(e);
    if (p == 0) return 0;
    content(sink);
    const Entry note = entry_of("NT");
    const Entry popup = entry_of("PW");
    const bool note_was_open = highest_position(note) > 0;
    const bool popup_was_open = highest_position(popup) > 0;
    end_from(p, sink);
    // Each window ended here ends its paragraph, the inner one too.
    if (note_was_open && highest_position(note) == 0) clear_carried(Context::note, sink);
    if (popup_was_open && highest_position(popup) == 0) clear_carried(Context::popup, sink);
    return p;
}

void NestingModel::end_all(TagSink& sink) {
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

void NestingModel::record(Entry e, TagSink& sink) {
    // Content first, as for a hard return: what one closed opens again, and
    // ends with the rest.
    content(sink);
    end_all(sink);
    push(e);
    expect_text_block();
}

void NestingModel::clear_carried(Context context, TagSink& sink) {
    const int c = static_cast<int>(context);
    for (int i = carried_count_[c] - 1; i >= 0; --i) sink.element_ends(carried_[c][i]);
    carried_count_[c] = 0;
}

}  // namespace vocabulary
