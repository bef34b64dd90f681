// What markwell closed and opened again by itself, inferred from the tags
// that flatwell reads: end tags are held until what follows them shows
// whether they are markwell's closing of everything, its closing of what it
// opens again after them, or the flat file's own end codes; the start tags
// after them are compared with what they closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "flatwell/open_elements.h"
#include "scanner/byte_stream.h"

namespace flatwell {

struct RunState;

// A window whose name its start tag does not give: link text of a window
// named before it is not its link text.
inline constexpr std::uint64_t unnamed_window = 1;

// End tags read but not yet written, oldest first, by their rules, with the
// start tags they closed.
struct HeldEndTags {
    static constexpr int capacity = 64;
    int rules[capacity];
    OpenElement closed[capacity];
    // The flat file has no code that ends the element and lets the text go
    // on: a header's or footer's end code ends everything, and link text
    // in a window cannot be opened again there.
    bool without_end_code[capacity];
    bool in_window[capacity];  // a header's or footer's end in a note or pop-up window
    int count = 0;
    // A paragraph or title ended after them.
    bool paragraph_ended = false;
};

// The start tags that follow a run of held end tags that closed a header, a
// footer or a window's link text, while they open again, one by one, what
// the run closed. What they write waits here: if they re-open all of it,
// markwell does so by itself, and the flat file needs none of these codes.
struct Reopening {
    bool matching = false;
    bool paragraph = false;         // a new paragraph began after the run
    int hard_returns_owed = 0;      // ... and its "<HR>" is not yet written
    bool paragraph_ended = false;   // that paragraph ended before anything opened again
    bool header_ended = false;      // the run ended a header or footer outside windows
    // The run ended a pop-up window whose link text trimwell took out, and
    // which may go on after the hard return.
    bool link_text_left_open = false;
    // A line break stood first in a header that markwell opened again:
    // only a line break code opens the header again, a bare one does not.
    bool line_break_in_header = false;
    // markwell opened again after a hard return what the paragraph end
    // closed, for a line break that follows: that was a line break code.
    bool line_break_reopened = false;
    int closed = 0;
    OpenElement elements[HeldEndTags::capacity];
    int matched = 0;
    // The first start tag replaced the element that the flat file ended
    // (the same code with other values): the end ends nothing then.
    bool replaced = false;
    // ... or the same code with the same values, which the flat file must
    // end first, since the code again would change nothing.
    bool replaced_by_itself = false;
    std::size_t replacement_end = 0;
    std::string ends;       // the run's end codes as they would be written
    std::string end_codes;  // each end code on its own, from end_from to end_to
    std::size_t end_from[HeldEndTags::capacity];
    std::size_t end_to[HeldEndTags::capacity];
    bool without_end_code[HeldEndTags::capacity];
    bool header_or_footer[HeldEndTags::capacity];  // whose end code ends everything
    std::string captured;  // what the start tags since wrote
    std::size_t tag_from = 0;  // where the start tag being read begins in it
    std::string formats;   // the paragraph formats among them, and what else comes before
    std::size_t kept_from = 0;
    int kept_until = -1;   // the rule that ends a comment, tab stops or byte number being kept
    scanner::OutputFile capture;
    scanner::OutputFile* output = nullptr;
};

// Takes one token: holds it, compares it, or converts it with its rule's
// action, as the tokens before it require.
void take_token(RunState& run, int rule);

// At the end of the input: what is held or being compared is written as
// it came.
void finish_reopening(RunState& run);

}  // namespace flatwell
