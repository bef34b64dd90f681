#include "markwell/links_notes_windows.h"

#include <cstring>

#include "markwell/run_state.h"

namespace markwell {
namespace {

ElementType& link_element(RunState& run, int kind) {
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
    store_attribute_value(run);
}

// Closes everything down to and including the innermost `e`, or the whole
// stack when `e` is not open.
void close_down_to(RunState& run, const ElementType& e) {
    ElementStack& s = run.stack;
    while (s.depth > 0 && s.top() != &e) {
        close_top_element(run);
        --s.depth;
    }
    if (s.depth > 0) {
        close_top_element(run);
        --s.depth;
    }
}

}  // namespace

void close_previous_link(RunState& run) {
    int& kind = run.windows.link_kind;
    if (kind >= JL_link && kind <= QL_link) {
        close_element(run, link_element(run, kind));
        kind = no_link;
    }
}

void end_link(RunState& run) {
    int& kind = run.windows.link_kind;
    if (kind != no_link) close_element(run, link_element(run, kind));
    kind = no_link;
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
    clear_carried_list(run, Context::note);
    close_down_to(run, run.elements[Element::NT]);
    run.windows.in_note = false;
    run.set_condition(ENDCODE);
}

void end_popup(RunState& run) {
    clear_carried_list(run, Context::popup);
    close_down_to(run, run.elements[Element::PW]);
    run.windows.in_popup = false;
    run.set_condition(TEXT);
}

void take_window_name(RunState& run) {
    run.stack.pending.assign(run.windows.name());
    // Emptied, so that storing the name as REF counts as a change.
    run.elements[Element::LT].value(0).clear();
}

}  // namespace markwell
