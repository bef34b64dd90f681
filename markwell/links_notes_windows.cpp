#include "markwell/links_notes_windows.h"

#include <cstring>

#include "markwell/run_state.h"

namespace markwell {
namespace {

ElementType& link_element(RunState& run, LinkKind kind) {
    static constexpr Element elements[] = {Element::JL, Element::OL, Element::PL,
                                           Element::QL, Element::PW, Element::LT};
    return run.elements[elements[kind - 1]];
}

// "NT" or "PW" and the counter; it becomes the element's first value.
void name_window(RunState& run, const char* prefix, std::uint64_t number) {
    char text[24];
    int n = 0;
    text[n++] = prefix[0];
    text[n++] = prefix[1];
    char digits[20];
    int d = 0;
    do {
        digits[d++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (d > 0) text[n++] = digits[--d];
    std::memcpy(run.windows.window_name, text, static_cast<std::size_t>(n));
    run.windows.window_name_length = static_cast<std::uint8_t>(n);
    run.stack.pending.assign(run.windows.name());
    run.stack.store_attribute_value();
}

bool on_stack(const ElementStack& s, const ElementType& e) {
    for (int p = s.depth; p >= 1; --p)
        if (s.positions[p] == &e) return true;
    return false;
}

// Closes everything down to and including the innermost `e`, a note or a
// pop-up window. A window ended already is reported and nothing is closed.
// A window closed on the way, one opened inside the other, is left too.
void end_window(RunState& run, ElementType& e, Context context) {
    ElementStack& s = run.stack;
    ElementType& note = run.elements[Element::NT];
    ElementType& popup = run.elements[Element::PW];
    if (!on_stack(s, e)) {
        run.report("tried to end element ", e.name(), " when no such element open. Tag ignored.\n");
        s.change_count = 0;
        return;
    }
    run.stack.clear_carried_list(context);
    while (s.top() != &e) {
        run.stack.close_top_element();
        --s.depth;
    }
    run.stack.close_top_element();
    --s.depth;
    run.windows.in_note = on_stack(s, note);
    run.windows.in_popup = on_stack(s, popup);
}

// The link element opened last of those that are open in the current text,
// of the kinds JL to `last` (QL for the links, LT for link text too); a
// pop-up window is ended only by its link text code.
ElementType* topmost_link(RunState& run, LinkKind last) {
    ElementType* topmost = nullptr;
    int highest = 0;
    for (int k = JL_link; k <= last; ++k) {
        const auto kind = static_cast<LinkKind>(k);
        if (kind == PW_link) continue;
        ElementType& e = link_element(run, kind);
        const int p = run.stack.open_position(e);
        if (p > highest) {
            highest = p;
            topmost = &e;
        }
    }
    return topmost;
}

}  // namespace

void close_previous_link(RunState& run) {
    if (ElementType* link = topmost_link(run, QL_link)) run.stack.close_element(*link);
    run.windows.link_kind = no_link;
}

void end_link(RunState& run) {
    LinkKind& kind = run.windows.link_kind;
    if (ElementType* link = topmost_link(run, LT_link))
        run.stack.close_element(*link);
    else if (kind != no_link && kind != PW_link)
        // The link code was dropped, or what it opened is closed already.
        run.stack.close_element(link_element(run, kind));
    kind = no_link;
}

void end_links_before_window(RunState& run) {
    end_link(run);
    while (ElementType* link = topmost_link(run, LT_link)) run.stack.close_element(*link);
}

void open_note(RunState& run) {
    run.windows.in_note = true;
    name_window(run, "NT", ++run.windows.note_counter);
}

void open_popup(RunState& run) {
    run.windows.in_popup = true;
    name_window(run, "PW", ++run.windows.popup_counter);
}

void end_note(RunState& run) {
    end_window(run, run.elements[Element::NT], Context::note);
    run.set_condition(ENDCODE);
}

void end_popup(RunState& run) {
    end_window(run, run.elements[Element::PW], Context::popup);
    run.set_condition(TEXT);
}

bool link_open_in_current_text(RunState& run) { return topmost_link(run, LT_link) != nullptr; }

void take_window_name(RunState& run) {
    run.stack.pending.assign(run.windows.name());
    // Emptied, so that storing the name as REF counts as a change.
    run.elements[Element::LT].value(0).clear();
}

}  // namespace markwell
