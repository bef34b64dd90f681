#include "markwell/element_stack.h"

#include <algorithm>
#include <cstring>

#include "markwell/attribute_value.h"
#include "scanner/run.h"

namespace markwell {
namespace {

void enter_in_carried_list(CarriedList& list, ElementType& e) {
    for (int i = 0; i < list.count; ++i)
        if (list.entries[i] == &e) return;
    list.entries[list.count++] = &e;
}

}  // namespace

void PendingValue::assign(std::string_view v) {
    length = static_cast<int>(v.size());
    std::memcpy(text, v.data(), v.size());
    text[v.size()] = '\0';
}

// A start tag with the element's current values: the form used for the
// first opening and for every re-opening.
void ElementStack::write_tag_of(ElementType& e) {
    scanner::OutputFile& out = output_;
    out.put('<');
    out.write_text(e.name());
    // A code read by its named sub-codes leaves its positional attributes
    // empty, and out of the tag.
    const bool named = e.value_count > e.parameter_count() && e.definition->attributes[e.parameter_count()].sub_code;
    for (int i = 0; i < e.value_count; ++i) {
        if (e.value(i).length == 0 && (named || e.definition->attributes[i].omitted_when_empty)) continue;
        out.put(' ');
        out.write_text(e.definition->attributes[i].name);
        out.write("=\"");
        write_attribute_value(out, e.value(i).view());
        out.put('"');
    }
    out.put('>');
    e.cursor = 0;
    change_count_ = 0;
    attribute_index_ = 0;
}

void ElementStack::write_end_tag_of(const ElementType& e) {
    output_.write("</");
    output_.write_text(e.name());
    output_.put('>');
}

std::string_view ElementStack::top_name() const {
    const ElementType* t = top();
    return t != nullptr ? std::string_view(t->name()) : std::string_view();
}

void ElementStack::append_to_pending(char c) {
    PendingValue& p = pending;
    if (p.length == max_value_length)
        scanner::stop_at_line(diagnostics.console(), diagnostics.line_number(),
                              "attribute value longer than %d characters", max_value_length);
    p.text[p.length++] = c;
    p.text[p.length] = '\0';
}

bool ElementStack::is_window(const ElementType& e) const {
    return &e == &elements[Element::NT] || &e == &elements[Element::PW];
}

int ElementStack::open_position(const ElementType& e) const {
    return highest_in_current_text([&e](const ElementType& open) { return &open == &e; });
}

int ElementStack::highest_position(const ElementType& e) const {
    for (int p = depth_; p >= 1; --p)
        if (positions_[p] == &e) return p;
    return 0;
}

bool ElementStack::top_open_only_around_a_window() const {
    const ElementType* e = top();
    bool around = false;
    for (int q = depth_ - 1; q >= 1; --q) {
        if (positions_[q] == e) return around;
        if (is_window(*positions_[q])) around = true;
    }
    return false;
}

bool ElementStack::carries(Context context, const ElementType& e) const {
    const CarriedList& list = carried_[static_cast<int>(context)];
    return std::find(list.entries, list.entries + list.count, &e) != list.entries + list.count;
}

void ElementStack::push(ElementType& e) {
    if (depth_ == stack_capacity) diagnostics.stop_at_line("too many open elements");
    // Only an element that holds values can share them.
    if (e.value_count > 0 && !e.is_empty_element()) set_aside_values_around_window(e);
    positions_[++depth_] = &e;
    ++push_count_;
}

void ElementStack::set_aside_values_around_window(ElementType& e) {
    int window = 0;
    int p = depth_;
    for (; p >= 1 && positions_[p] != &e; --p)
        if (window == 0 && is_window(*positions_[p])) window = p;
    // Open in the current text, or nowhere: nothing is shared.
    if (p == 0 || window == 0) return;
    for (int i = 0; i < set_aside_count_; ++i)
        if (set_aside_[i].element == &e && set_aside_[i].window_position == window) return;
    int length = 0;
    for (int i = 0; i < e.value_count; ++i) length += e.value(i).length;
    if (set_aside_count_ == set_aside_capacity || set_aside_text_used_ + length > set_aside_text_capacity)
        diagnostics.stop_at_line("too many elements open both inside and around windows");
    SetAsideValues& kept = set_aside_[set_aside_count_++];
    kept.element = &e;
    kept.window_position = window;
    kept.value_count = e.value_count;
    kept.text_at = set_aside_text_used_;
    for (int i = 0; i < e.value_count; ++i) {
        const Value& v = e.value(i);
        std::memcpy(set_aside_text_ + set_aside_text_used_, v.text, v.length);
        set_aside_text_used_ += v.length;
        kept.lengths[i] = v.length;
    }
}

void ElementStack::give_back_set_aside_values(int window_position) {
    while (set_aside_count_ > 0 && set_aside_[set_aside_count_ - 1].window_position >= window_position) {
        const SetAsideValues& kept = set_aside_[--set_aside_count_];
        ElementType& e = *kept.element;
        set_aside_text_used_ = kept.text_at;
        for (int i = 0; i < e.slot_count(); ++i) e.value(i).clear();
        e.value_count = 0;
        e.cursor = 0;
        // The instance the values were set aside for may have ended with the
        // window, inside an outer one: then nothing is open to take them.
        if (std::find(positions_ + 1, positions_ + depth_ + 1, &e) == positions_ + depth_ + 1) continue;
        int at = kept.text_at;
        for (int i = 0; i < kept.value_count; ++i) {
            e.value(i).assign({set_aside_text_ + at, kept.lengths[i]});
            at += kept.lengths[i];
        }
        e.value_count = kept.value_count;
    }
}

void ElementStack::write_start_tag(Context context) {
    ElementType* e = top();
    if (e == nullptr) return;
    write_tag_of(*e);
    if (e->is_empty_element()) {
        enter_in_carried_list(carried_[static_cast<int>(context)], *e);
        --depth_;
    }
}

void ElementStack::close_top_element() {
    ElementType& e = *top();
    // A level's end tag comes from the level nesting, not from the stack.
    if (&e != &elements[Element::LEVEL]) write_end_tag_of(e);
    e.clear_values();
    attribute_index_ = 0;
}

void ElementStack::report_not_open(const ElementType& e) {
    diagnostics.report("tried to end element ", e.name(), " when no such element open. Tag ignored.\n");
    change_count_ = 0;
}

void ElementStack::close_element(ElementType& e) {
    const int p = open_position(e);
    if (p == 0) {
        report_not_open(e);
        return;
    }
    close_positions(&p, 1);
}

void ElementStack::close_elements(std::span<ElementType* const> ends) {
    // The positions that end: a handful at most, one per element asked for.
    int ending_at[max_ends_at_once];
    int count = 0;
    for (ElementType* e : ends.first(std::min(ends.size(), std::size_t{max_ends_at_once})))
        if (const int p = open_position(*e); p > 0) ending_at[count++] = p;
    if (count > 0) close_positions(ending_at, count);
}

void ElementStack::close_positions(const int* ending_at, int count) {
    const int lowest = *std::min_element(ending_at, ending_at + count);
    const auto ending = [&](int q) { return std::find(ending_at, ending_at + count, q) != ending_at + count; };
    if (reopen_pending_ && lowest >= reopen_from_) {
        // Closed in the output by a hard return and not opened since: they
        // end where the hard return closed them, and the others wait to be
        // opened again as before.
        int to = lowest;
        for (int q = lowest; q <= depth_; ++q) {
            if (ending(q))
                positions_[q]->clear_values();
            else
                positions_[to++] = positions_[q];
        }
        depth_ = to - 1;
        attribute_index_ = 0;
        return;
    }
    // Each end tag needs its start tag.
    if (reopen_pending_) reopen_deferred_elements();
    const int t = depth_;
    for (int q = t; q >= lowest; --q) {
        if (ending(q)) {
            depth_ = q;
            close_top_element();
        } else {
            write_end_tag_of(*positions_[q]);
        }
    }
    // The others move down and open again, each once.
    int to = lowest;
    for (int q = lowest; q <= t; ++q) {
        if (ending(q)) continue;
        positions_[to++] = positions_[q];
        write_tag_of(*positions_[to - 1]);
    }
    depth_ = to - 1;
}

void ElementStack::close_from(int position) {
    while (depth_ >= position) {
        close_top_element();
        --depth_;
    }
}

void ElementStack::close_window(int position) {
    close_from(position);
    give_back_set_aside_values(position);
}

void ElementStack::close_all_elements() {
    // Every window ends, and the elements around them with them.
    set_aside_count_ = 0;
    set_aside_text_used_ = 0;
    clear_carried_list(Context::main_text);
    while (depth_ > 0) {
        close_top_element();
        --depth_;
    }
}

void ElementStack::store_attribute_value() {
    ElementType* e = top();
    if (e == nullptr) {
        pending.clear();
        return;
    }
    if (e->cursor >= e->parameter_count()) {
        // More values than the element has attributes: they have nowhere
        // to go. Said once per code.
        if (e->cursor == e->parameter_count())
            diagnostics.report("too many attribute values in tag ", e->name(), ". Extra values ignored.\n");
        ++e->cursor;
        pending.clear();
        return;
    }
    ++attribute_index_;
    e->value_count = std::min(attribute_index_, e->parameter_count());
    Value& slot = e->value(e->cursor);
    if (slot.view() != pending.view()) {
        ++change_count_;
        slot.assign(pending.view());
    }
    ++e->cursor;
    pending.clear();
}

void ElementStack::store_placed_values(std::span<const std::string_view> values) {
    ElementType* e = top();
    pending.clear();
    if (e == nullptr) return;
    const int count = std::min(static_cast<int>(values.size()), e->slot_count());
    for (int i = 0; i < count; ++i) {
        Value& slot = e->value(i);
        const std::string_view v = values[static_cast<std::size_t>(i)];
        if (slot.view() == v) continue;
        ++change_count_;
        if (v.empty())
            slot.clear();  // a slot its code does not give
        else
            slot.assign(v);
    }
    attribute_index_ = count;
    e->value_count = count;
    e->cursor = count;
}

int ElementStack::paragraph_or_same_below_top(const ElementType* para) const {
    const ElementType* n = positions_[depth_];
    int q = depth_ - 1;
    while (q > 0 && positions_[q] != para && positions_[q] != n) --q;
    return q;
}

bool ElementStack::opens_outside_paragraphs() const {
    return depth_ > 0 && paragraph_or_same_below_top(&elements[Element::PARA]) == 0;
}

void ElementStack::commit_start_tag(Context context) {
    const int t = depth_;
    if (t == 0) return;
    const ElementType* para = &elements[Element::PARA];
    const int q = paragraph_or_same_below_top(para);
    if (q == 0 || positions_[q] == para) {
        write_start_tag(context);
        return;
    }

    // The same element is open in this paragraph: replace it, taking the
    // elements above it down and opening them again.
    const int p = q;
    for (int i = t - 1; i >= p; --i) write_end_tag_of(*positions_[i]);
    for (int i = p; i < t; ++i) write_tag_of(*positions_[i]);
    depth_ = t - 1;
}

void ElementStack::reject_unchanged_start_tag() {
    ElementType* e = top();
    if (e != nullptr) e->cursor = 0;
    diagnostics.report("starttag ", top_name(), " causes no change to current characteristics. Tag ignored.\n");
    if (e != nullptr) --depth_;
    attribute_index_ = 0;
    change_count_ = 0;
}

void ElementStack::open_text_block() {
    const ElementType* e = top();
    ElementType& level = elements[Element::LEVEL];
    if (e == &level && level.value_count >= 1) {
        push(elements[Element::TITLE]);
        output_.write("<TITLE>");
    } else {
        push(elements[Element::PARA]);
        output_.write("<PARA>");
    }
    text_block_pending_ = false;
}

void ElementStack::end_text_block(Context context) {
    const int t = depth_;
    const ElementType* para = &elements[Element::PARA];
    const ElementType* title = &elements[Element::TITLE];
    int p = t;
    while (p >= 1 && positions_[p] != para && positions_[p] != title) --p;
    if (p == 0) {
        // Nothing ends, so the paragraph formats in force stay in force: a
        // repeat of one after it changes nothing, as without the hard return,
        // which leaves no trace in the SGML.
        diagnostics.report("tried to end PARA or TITLE when no such element open. Tag ignored.\n");
        change_count_ = 0;
        p = t;
    } else {
        clear_carried_list(context);
        for (int q = t; q > p; --q) write_end_tag_of(*positions_[q]);
        write_end_tag_of(*positions_[p]);
        output_.write("\n<PARA>");
        positions_[p] = &elements[Element::PARA];
    }
    // The elements above the new paragraph stay on the stack, closed in the
    // output, until the next content opens them again.
    reopen_from_ = p + 1;
    reopen_pending_ = true;
}

void ElementStack::reopen_closed_elements_below_top() {
    const ElementType* e = top();
    if (e == nullptr || e->is_empty_element()) return;
    --depth_;
    reopen_deferred_elements();
    ++depth_;
}

bool ElementStack::replace_closed_instance() {
    ElementType* e = top();
    if (e == nullptr || e->is_empty_element()) return false;
    for (int q = reopen_from_; q < depth_; ++q) {
        if (positions_[q] != e) continue;
        --depth_;
        e->cursor = 0;
        change_count_ = 0;
        attribute_index_ = 0;
        return true;
    }
    return false;
}

void ElementStack::reopen_deferred_elements() {
    for (int q = std::max(reopen_from_, 1); q <= depth_; ++q) write_tag_of(*positions_[q]);
    reopen_from_ = 0;
    reopen_pending_ = false;
}

void ElementStack::clear_carried_list(Context context) {
    CarriedList& list = carried_[static_cast<int>(context)];
    for (int i = list.count - 1; i >= 0; --i) list.entries[i]->clear_values();
    list.count = 0;
    attribute_index_ = 0;
}

void ElementStack::report_missing_close() { diagnostics.report("missing \">\" from tag ", top_name(), "\n"); }

}  // namespace markwell
