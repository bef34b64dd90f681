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
    scanner::OutputFile& out = output;
    out.put('<');
    out.write_text(e.name());
    for (int i = 0; i < e.value_count; ++i) {
        if (e.value(i).length == 0 && e.definition->attributes[i].omitted_when_empty) continue;
        out.put(' ');
        out.write_text(e.definition->attributes[i].name);
        out.write("=\"");
        write_attribute_value(out, e.value(i).view());
        out.put('"');
    }
    out.put('>');
    e.cursor = 0;
    change_count = 0;
    attribute_index = 0;
}

void ElementStack::write_end_tag_of(const ElementType& e) {
    output.write("</");
    output.write_text(e.name());
    output.put('>');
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
    for (int p = depth; p >= 1; --p) {
        if (positions[p] == &e) return p;
        if (is_window(*positions[p])) break;
    }
    return 0;
}

void ElementStack::push(ElementType& e) {
    if (depth == stack_capacity) diagnostics.stop_at_line("too many open elements");
    // Only an element that holds values can share them.
    if (e.value_count > 0 && !e.is_empty_element()) set_aside_values_around_window(e);
    positions[++depth] = &e;
    ++push_count;
}

void ElementStack::set_aside_values_around_window(ElementType& e) {
    int window = 0;
    int p = depth;
    for (; p >= 1 && positions[p] != &e; --p)
        if (window == 0 && is_window(*positions[p])) window = p;
    // Open in the current text, or nowhere: nothing is shared.
    if (p == 0 || window == 0) return;
    for (int i = 0; i < set_aside_count; ++i)
        if (set_aside[i].element == &e && set_aside[i].window_position == window) return;
    int length = 0;
    for (int i = 0; i < e.value_count; ++i) length += e.value(i).length;
    if (set_aside_count == set_aside_capacity || set_aside_text_used + length > set_aside_text_capacity)
        diagnostics.stop_at_line("too many elements open both inside and around windows");
    SetAsideValues& kept = set_aside[set_aside_count++];
    kept.element = &e;
    kept.window_position = window;
    kept.value_count = e.value_count;
    kept.text_at = set_aside_text_used;
    for (int i = 0; i < e.value_count; ++i) {
        const Value& v = e.value(i);
        std::memcpy(set_aside_text + set_aside_text_used, v.text, v.length);
        set_aside_text_used += v.length;
        kept.lengths[i] = v.length;
    }
}

void ElementStack::give_back_set_aside_values(int window_position) {
    while (set_aside_count > 0 && set_aside[set_aside_count - 1].window_position >= window_position) {
        const SetAsideValues& kept = set_aside[--set_aside_count];
        ElementType& e = *kept.element;
        set_aside_text_used = kept.text_at;
        for (int i = 0; i < e.slot_count(); ++i) e.value(i).clear();
        e.value_count = 0;
        e.cursor = 0;
        // The instance the values were set aside for may have ended with the
        // window, inside an outer one: then nothing is open to take them.
        if (std::find(positions + 1, positions + depth + 1, &e) == positions + depth + 1) continue;
        int at = kept.text_at;
        for (int i = 0; i < kept.value_count; ++i) {
            e.value(i).assign({set_aside_text + at, kept.lengths[i]});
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
        enter_in_carried_list(carried[static_cast<int>(context)], *e);
        --depth;
    }
}

void ElementStack::close_top_element() {
    ElementType& e = *top();
    // A level's end tag comes from the level nesting, not from the stack.
    if (&e != &elements[Element::LEVEL]) write_end_tag_of(e);
    e.clear_values();
    attribute_index = 0;
}

void ElementStack::report_not_open(const ElementType& e) {
    diagnostics.report("tried to end element ", e.name(), " when no such element open. Tag ignored.\n");
    change_count = 0;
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
    if (reopen_pending && lowest >= reopen_from) {
        // Closed in the output by a hard return and not opened since: they
        // end where the hard return closed them, and the others wait to be
        // opened again as before.
        int to = lowest;
        for (int q = lowest; q <= depth; ++q) {
            if (ending(q))
                positions[q]->clear_values();
            else
                positions[to++] = positions[q];
        }
        depth = to - 1;
        attribute_index = 0;
        return;
    }
    // Each end tag needs its start tag.
    if (reopen_pending) reopen_deferred_elements();
    const int t = depth;
    for (int q = t; q >= lowest; --q) {
        if (ending(q)) {
            depth = q;
            close_top_element();
        } else {
            write_end_tag_of(*positions[q]);
        }
    }
    // The others move down and open again, each once.
    int to = lowest;
    for (int q = lowest; q <= t; ++q) {
        if (ending(q)) continue;
        positions[to++] = positions[q];
        write_tag_of(*positions[to - 1]);
    }
    depth = to - 1;
}

void ElementStack::close_all_elements() {
    // Every window ends, and the elements around them with them.
    set_aside_count = 0;
    set_aside_text_used = 0;
    clear_carried_list(Context::main_text);
    while (depth > 0) {
        close_top_element();
        --depth;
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
    ++attribute_index;
    e->value_count = std::min(attribute_index, e->parameter_count());
    Value& slot = e->value(e->cursor);
    if (slot.view() != pending.view()) {
        ++change_count;
        slot.assign(pending.view());
    }
    ++e->cursor;
    pending.clear();
}

int ElementStack::paragraph_or_same_below_top(const ElementType* para) const {
    const ElementType* n = positions[depth];
    int q = depth - 1;
    while (q > 0 && positions[q] != para && positions[q] != n) --q;
    return q;
}

bool ElementStack::opens_outside_paragraphs() const {
    return depth > 0 && paragraph_or_same_below_top(&elements[Element::PARA]) == 0;
}

void ElementStack::commit_start_tag(Context context) {
    const int t = depth;
    if (t == 0) return;
    const ElementType* para = &elements[Element::PARA];
    const int q = paragraph_or_same_below_top(para);
    if (q == 0 || positions[q] == para) {
        write_start_tag(context);
        return;
    }

    // The same element is open in this paragraph: replace it, taking the
    // elements above it down and opening them again.
    const int p = q;
    for (int i = t - 1; i >= p; --i) write_end_tag_of(*positions[i]);
    for (int i = p; i < t; ++i) write_tag_of(*positions[i]);
    depth = t - 1;
}

void ElementStack::reject_unchanged_start_tag() {
    ElementType* e = top();
    if (e != nullptr) e->cursor = 0;
    diagnostics.report("starttag ", top_name(), " causes no change to current characteristics. Tag ignored.\n");
    if (e != nullptr) --depth;
    attribute_index = 0;
    change_count = 0;
}

void ElementStack::open_text_block() {
    const ElementType* e = top();
    ElementType& level = elements[Element::LEVEL];
    if (e == &level && level.value_count >= 1) {
        push(elements[Element::TITLE]);
        output.write("<TITLE>");
    } else {
        push(elements[Element::PARA]);
        output.write("<PARA>");
    }
    text_block_pending = false;
}

void ElementStack::end_text_block(Context context) {
    const int t = depth;
    const ElementType* para = &elements[Element::PARA];
    const ElementType* title = &elements[Element::TITLE];
    int p = t;
    while (p >= 1 && positions[p] != para && positions[p] != title) --p;
    if (p == 0) {
        // Nothing ends, so the paragraph formats in force stay in force: a
        // repeat of one after it changes nothing, as without the hard return,
        // which leaves no trace in the SGML.
        diagnostics.report("tried to end PARA or TITLE when no such element open. Tag ignored.\n");
        change_count = 0;
        p = t;
    } else {
        clear_carried_list(context);
        for (int q = t; q > p; --q) write_end_tag_of(*positions[q]);
        write_end_tag_of(*positions[p]);
        output.write("\n<PARA>");
        positions[p] = &elements[Element::PARA];
    }
    // The elements above the new paragraph stay on the stack, closed in the
    // output, until the next content opens them again.
    reopen_from = p + 1;
    reopen_pending = true;
}

void ElementStack::reopen_deferred_elements() {
    for (int q = std::max(reopen_from, 1); q <= depth; ++q) write_tag_of(*positions[q]);
    reopen_from = 0;
    reopen_pending = false;
}

void ElementStack::clear_carried_list(Context context) {
    CarriedList& list = carried[static_cast<int>(context)];
    for (int i = list.count - 1; i >= 0; --i) list.entries[i]->clear_values();
    list.count = 0;
    attribute_index = 0;
}

void ElementStack::report_missing_close() { diagnostics.report("missing \">\" from tag ", top_name(), "\n"); }

}  // namespace markwell
