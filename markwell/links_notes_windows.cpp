#include "markwell/links_notes_windows.h"

namespace markwell {

ElementType& Windows::link_element(LinkKind kind) const {
    static constexpr Element elements[] = {Element::JL, Element::OL, Element::PL,
                                           Element::QL, Element::PW, Element::LT};
    return stack.elements[elements[kind - 1]];
}

// "NT" or "PW" and the counter; it becomes the element's first value.
void Windows::name_window(const char* prefix, std::uint64_t number) {
    const std::size_t n = vocabulary::write_window_name(window_name, prefix, number);
    window_name_length = static_cast<std::uint8_t>(n);
    stack.pending.assign(name());
    stack.store_attribute_value();
}

// Closes everything down to and including the innermost `e`, a note or a
// pop-up window. A window ended already is reported and nothing is closed.
// A window closed on the way, one opened inside the other, is left too.
void Windows::end_window(ElementType& e) {
    ElementStack& s = stack;
    if (!s.end_window(e)) return;
    in_note = s.highest_position(s.elements[Element::NT]) > 0;
    in_popup = s.highest_position(s.elements[Element::PW]) > 0;
    // A link opened in the window ended with it; one of the text around
    // the window was not the window's to name.
    link_kind = no_link;
}

// The link element opened last of those that are open in the current text,
// of the kinds JL to `last` (QL for the links, LT for link text too); a
// pop-up window is ended only by its link text code.
ElementType* Windows::topmost_link(LinkKind last) const {
    ElementType* topmost = nullptr;
    int highest = 0;
    for (int k = JL_link; k <= last; ++k) {
        const auto kind = static_cast<LinkKind>(k);
        if (kind == PW_link) continue;
        ElementType& e = link_element(kind);
        const int p = stack.open_position(e);
        if (p > highest) {
            highest = p;
            topmost = &e;
        }
    }
    return topmost;
}

void Windows::close_previous_link() {
    if (ElementType* link = topmost_link(QL_link)) stack.close_element(*link);
    link_kind = no_link;
}

void Windows::end_link() {
    if (ElementType* link = topmost_link(LT_link))
        stack.close_element(*link);
    else if (link_kind != no_link && link_kind != PW_link)
        // The link code was dropped, or what it opened is closed already.
        stack.close_element(link_element(link_kind));
    link_kind = no_link;
}

void Windows::end_links_before_window() {
    if (!link_open_in_current_text()) {
        end_link();  // reports a link whose code was dropped
        return;
    }
    // Ended together, so that what stands above a link inside link text
    // is not opened between the two only to be closed at once.
    ElementType* const links[] = {&link_element(JL_link), &link_element(OL_link), &link_element(PL_link),
                                  &link_element(QL_link), &link_element(LT_link)};
    stack.close_elements(links);
    link_kind = no_link;
}

void Windows::open_note() {
    in_note = true;
    name_window("NT", ++note_counter);
}

void Windows::open_popup() {
    in_popup = true;
    name_window("PW", ++popup_counter);
}

void Windows::end_note() { end_window(stack.elements[Element::NT]); }

void Windows::end_popup() { end_window(stack.elements[Element::PW]); }

bool Windows::link_open_in_current_text() const { return topmost_link(LT_link) != nullptr; }

void Windows::take_window_name() {
    stack.pending.assign(name());
    // Emptied, so that storing the name as REF counts as a change.
    stack.elements[Element::LT].value(0).clear();
}

}  // namespace markwell
