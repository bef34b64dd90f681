// Hypertext in the flat file: the link that is open, whether the text
// belongs to a note or a pop-up window, and the generated names (NT1,
// PW1, ...) that tie a pop-up window to the link text that refers to it.
#pragma once

#include <cstdint>

namespace markwell {

struct RunState;

// Which link element is open.
enum LinkKind : int { no_link = 0, JL_link, OL_link, PL_link, QL_link, PW_link, LT_link };

struct Windows {
    int link_kind = no_link;
    bool in_popup = false;
    bool in_note = false;
    // They only grow, so that no generated name is used twice in a run.
    std::uint64_t popup_counter = 0;
    std::uint64_t note_counter = 0;
};

void close_previous_link(RunState& run);
void end_link(RunState& run);
void open_note(RunState& run);
void open_popup(RunState& run);
void end_note(RunState& run);
void end_popup(RunState& run);
void take_window_name(RunState& run);

// Whether a link element is open in the text being written: the search
// goes down from the top and stops at the innermost open note or pop-up
// window, whose text is a text of its own; a pop-up window is itself the
// link that its text belongs to.
bool link_open_in_current_text(RunState& run);

}  // namespace markwell
