#include "markwell/element_stack.h"

#include <algorithm>
#include <cstring>

#include "markwell/attribute_value.h"
#include "markwell/run_state.h"

namespace markwell {
namespace {

// A start tag with the element's current values: the form used for the
// first opening and for every re-opening.
void write_tag_of(RunState& run, ElementType& e) {
    scanner::OutputFile& out = run.output;
    out.put('<');
    out.write_text(e.name());
    for (int i = 0; i < e.value_count; ++i) {
        out.put(' ');
        out.write_text(e.definition->attributes[i].name);
        out.write("=\"");
        write_attribute_value(out, e.value(i).view());
        out.put('"');
    }
    out.put('>');
    e.cursor = 0;
    run.stack.change_count = 0;
    run.stack.attribute_index = 0;
}

void write_end_tag_of(RunState& run, const ElementType& e) {
    run.output.write("</");
    run.output.write_text(e.name());
    run.output.put('>');
}

void enter_in_carried_list(CarriedList& list, ElementType& e) {
    for (int i = 0; i < list.count; ++i)
        if (list.entries[i] == &e) return;
    list.entries[list.count++] = &e;
}

std::string_view top_name(const RunState& run) {
    const ElementType* top = run.stack.top();
    return top != nullptr ? std::string_view(top->name()) : std::string_view();
}

}  // namespace

void PendingValue::assign(std::string_view v) {
    length = static_cast<int>(v.size());
    std::memcpy(text, v.data(), v.size());
    text[v.size()] = '\0';
}

void append_to_pending(RunState& run, char c) {
    PendingValue& p = run.stack.pending;
    // A value is text: a NUL byte adds nothing to it.
    if (c == '\0') return;
    if (p.length == max_value_length)
        scanner::stop_at_line(run.console, run.scanner.line_number, "attribute value longer than %d characters",
                              max_value_length);
    p.text[p.length++] = c;
    p.text[p.length] = '\0';
}

bool is_window(RunState& run, const ElementType& e) {
    return &e == &run.elements[Element::NT] || &e == &run.elements[Element::PW];
}

int open_position(RunState& run, const ElementType& e) {
    const ElementStack& s = run.stack;
    for (int p = s.depth; p >= 1; --p) {
        if (s.positions[p] == &e) return p;
        if (is_window(run, *s.positions[p])) break;
    }
    return 0;
}

void push_element(RunState& run, ElementType& e) {
    ElementStack& s = run.stack;
    if (s.depth == stack_capacity) run.stop_at_line("too many open elements");
    s.positions[++s.depth] = &e;
    ++s.push_count;
}

void write_start_tag(RunState& run) {
    ElementStack& s = run.stack;
    ElementType* e = s.top();
    if (e == nullptr) return;
    write_tag_of(run, *e);
    if (e->is_empty_element()) {
        enter_in_carried_list(s.carried[static_cast<int>(run.context())], *e);
        --s.depth;
    }
}

void close_top_element(RunState& run) {
    ElementType& e = *run.stack.top();
    // A level's end tag comes from the level nesting, not from the stack.
    if (&e != &run.elements[Element::LEVEL]) write_end_tag_of(run, e);
    e.clear_values();
    run.stack.attribute_index = 0;
}

void report_not_open(RunState& run, const ElementType& e) {
    run.report("tried to end element ", e.name(), " when no such element open. Tag ignored.\n");
    run.stack.change_count = 0;
}

void close_element(RunState& run, ElementType& e) {
    ElementStack& s = run.stack;
    const int top = s.depth;
    const int p = open_position(run, e);
    if (p == 0) {
        report_not_open(run, e);
        return;
    }
    if (p == top) {
        close_top_element(run);
        --s.depth;
        return;
    }
    for (int q = top; q > p; --q) write_end_tag_of(run, *s.positions[q]);
    s.depth = p;
    close_top_element(run);
    for (int q = p; q < top; ++q) {
        s.positions[q] = s.positions[q + 1];
        write_tag_of(run, *s.positions[q]);
    }
    s.depth = top - 1;
}

void close_all_elements(RunState& run) {
    ElementStack& s = run.stack;
    clear_carried_list(run, Context::main_text);
    while (s.depth > 0) {
        close_top_element(run);
        --s.depth;
    }
    run.windows.link_kind = no_link;
    run.windows.in_popup = false;
    run.windows.in_note = false;
}

void store_attribute_value(RunState& run) {
    ElementStack& s = run.stack;
    ElementType* e = s.top();
    if (e == nullptr) {
        s.pending.clear();
        return;
    }
    if (e->cursor >= e->slot_count()) {
        // More values than the element has attributes: they have nowhere
        // to go. Said once per code.
        if (e->cursor == e->slot_count())
            run.report("too many attribute values in tag ", e->name(), ". Extra values ignored.\n");
        ++e->cursor;
        s.pending.clear();
        return;
    }
    ++s.attribute_index;
    e->value_count = std::min(s.attribute_index, e->slot_count());
    Value& slot = e->value(e->cursor);
    if (slot.view() != s.pending.view()) {
        ++s.change_count;
        slot.assign(s.pending.view());
    }
    ++e->cursor;
    s.pending.clear();
}

void commit_start_tag(RunState& run) {
    ElementStack& s = run.stack;
    const int t = s.depth;
    if (t == 0) return;
    ElementType* n = s.positions[t];
    const ElementType* para = &run.elements[Element::PARA];
    int q = t - 1;
    while (q > 0 && s.positions[q] != para && s.positions[q] != n) --q;

    if (q == 0 || s.positions[q] == para) {
        ElementType& level = run.elements[Element::LEVEL];
        // Only a level record's own LEVEL element moves the level nesting.
        if (q == 0 && run.levels.pending && n == &level)
            change_level(run.levels, level.value(0).view(), run.output, run.console);
        write_start_tag(run);
        return;
    }

    // The same element is open in this paragraph: replace it, taking the
    // elements above it down and opening them again.
    const int p = q;
    for (int i = t - 1; i >= p; --i) write_end_tag_of(run, *s.positions[i]);
    for (int i = p; i < t; ++i) write_tag_of(run, *s.positions[i]);
    s.depth = t - 1;
}

void reject_unchanged_start_tag(RunState& run) {
    ElementStack& s = run.stack;
    ElementType* e = s.top();
    if (e != nullptr) e->cursor = 0;
    run.report("starttag ", top_name(run), " causes no change to current characteristics. Tag ignored.\n");
    if (e != nullptr) --s.depth;
    s.attribute_index = 0;
    s.change_count = 0;
}

void open_text_block(RunState& run) {
    ElementStack& s = run.stack;
    const ElementType* e = s.top();
    ElementType& level = run.elements[Element::LEVEL];
    if (e == &level && level.value_count == 1) {
        push_element(run, run.elements[Element::TITLE]);
        run.output.write("<TITLE>");
    } else {
        push_element(run, run.elements[Element::PARA]);
        run.output.write("<PARA>");
    }
    s.text_block_pending = false;
}

void end_text_block(RunState& run) {
    ElementStack& s = run.stack;
    const int top = s.depth;
    const ElementType* para = &run.elements[Element::PARA];
    const ElementType* title = &run.elements[Element::TITLE];
    int p = top;
    while (p >= 1 && s.positions[p] != para && s.positions[p] != title) --p;
    if (p == 0) {
        // Nothing ends, so the paragraph formats in force stay in force: a
        // repeat of one after it changes nothing, as without the hard return,
        // which leaves no trace in the SGML.
        run.report("tried to end PARA or TITLE when no such element open. Tag ignored.\n");
        s.change_count = 0;
        p = top;
    } else {
        clear_carried_list(run, run.context());
        for (int q = top; q > p; --q) write_end_tag_of(run, *s.positions[q]);
        write_end_tag_of(run, *s.positions[p]);
        run.output.write("\n<PARA>");
        s.positions[p] = &run.elements[Element::PARA];
    }
    // The elements above the new paragraph stay on the stack, closed in the
    // output, until the next content opens them again.
    s.reopen_from = p + 1;
    s.reopen_pending = true;
}

void reopen_deferred_elements(RunState& run) {
    ElementStack& s = run.stack;
    for (int q = std::max(s.reopen_from, 1); q <= s.depth; ++q) write_tag_of(run, *s.positions[q]);
    s.reopen_from = 0;
    s.reopen_pending = false;
}

void clear_carried_list(RunState& run, Context context) {
    CarriedList& list = run.stack.carried[static_cast<int>(context)];
    for (int i = list.count - 1; i >= 0; --i) list.entries[i]->clear_values();
    list.count = 0;
    run.stack.attribute_index = 0;
}

void report_missing_close(RunState& run) {
    run.report("missing \">\" from tag ", top_name(run), "\n");
}

}  // namespace markwell
