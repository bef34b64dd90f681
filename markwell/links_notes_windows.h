// Hypertext in the flat file: the link that is open, whether the text
// belongs to a note or a pop-up window, and the generated names (NT1,
// PW1, ...) that tie a pop-up window to the link text that refers to it.
#pragma once

#include <cstdint>
#include <string_view>

#include "markwell/element_stack.h"
#include "markwell/element_table.h"
#include "vocabulary/window_names.h"

namespace markwell {

// Which link element is open.
enum LinkKind : std::uint8_t { no_link = 0, JL_link, OL_link, PL_link, QL_link, PW_link, LT_link };

// Links and windows are elements on the stack; what is kept here is which
// of them are open and the names that tie them together.
struct Windows {
    explicit Windows(ElementStack& elements_stack) : stack(elements_stack) {}
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    ElementStack& stack;

    LinkKind link_kind = no_link;
    bool in_popup = false;
    bool in_note = false;
    // They only grow, so that no generated name is used twice in a run.
    std::uint64_t popup_counter = 0;
    std::uint64_t note_counter = 0;
    // The name of the last note or pop-up window opened. Link text refers
    // to it until the next window replaces it, also after a paragraph end
    // or a format ended the link text and it goes on.
    char window_name[vocabulary::window_name_capacity] = {};
    std::uint8_t window_name_length = 0;

    std::string_view name() const { return {window_name, window_name_length}; }

    void close_previous_link();
    void end_link();
    // A pop-up window stands outside every link: its code ends each link
    // open in the current text, not only the one opened last.
    void end_links_before_window();
    void open_note();
    void open_popup();
    void end_note();
    void end_popup();
    void take_window_name();
    // A table's cell or row ended, and with it the link opened in it: a
    // link end after it has no link to end.
    void forget_ended_link() {
        if (link_kind != no_link && link_kind != PW_link && stack.highest_position(link_element(link_kind)) == 0)
            link_kind = no_link;
    }
    // Every element was ended: no link or window is open any more.
    void leave_all() {
        link_kind = no_link;
        in_popup = false;
        in_note = false;
    }

    // Whether a link or link text is open in the text being written, above
    // the innermost open note or pop-up window: what a link end would close.
    bool link_open_in_current_text() const;

private:
    ElementType& link_element(LinkKind kind) const;
    void name_window(const char* prefix, std::uint64_t number);
    void end_window(ElementType& e);
    ElementType* topmost_link(LinkKind last) const;
};

}  // namespace markwell
