// Everything one conversion carries from token to token, in one object, so
// that a run can be driven in process as often as wanted.
#pragma once

#include <cstdint>
#include <string>

#include "flatwell/field_name_stack.h"
#include "flatwell/flatwell_tables.h"
#include "flatwell/open_elements.h"
#include "flatwell/rule_list.h"
#include "flatwell/sub_codes.h"
#include "flatwell/write_parameter.h"
#include "scanner/byte_stream.h"
#include "scanner/run.h"
#include "scanner/scanner_state.h"

namespace flatwell {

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

struct RunState {
    RunState(scanner::InputFile& input, scanner::OutputFile& output, const scanner::Console& console_)
        : console(console_) {
        buffers.attach(scanner);
        scanner.scan_input = &input;
        scanner.scan_output = &output;
        reopening.ends.reserve(1 << 12);
        reopening.end_codes.reserve(1 << 12);
        reopening.formats.reserve(1 << 12);
        reopening.captured.reserve(1 << 16);
    }
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    scanner::ScannerState scanner;
    scanner::ScanBuffers<State, token_limit> buffers;
    scanner::Console console;  // its silent flag suppresses the line counter

    // A record, a note or a pop-up window begins with its first paragraph:
    // that paragraph's start is no hard return.
    bool first_para_pending = false;
    // The next attribute value is the name of the field just started.
    bool field_name_pending = false;
    FieldNameStack field_names;
    // The link end that follows a pop-up window's start ends the pop-up link.
    bool popup_open = false;
    // The print of the link text start tag that names the window opened
    // last, which a link text code names; 0 before the first window.
    std::uint64_t window_link_print = 0;
    // How the values of the code being written are quoted.
    Quoting quoting = Quoting::where_needed;
    // The values of a border, indent or object code in its named form.
    SubCodeWriter sub_codes;
    // The tab stops of a group run on as one code, closed by the group's end.
    bool tab_group_open = false;
    // The end of a header or footer ends everything that is open: the end
    // tags that follow it at once close what the flat file never ended.
    bool closing_after_header = false;
    HeldEndTags held_end_tags;
    int breaking_rule = 0;  // the rule of the token being converted
    // Titles and paragraphs open, whether one of them ended in this record,
    // and whether a header's end code has ended it since.
    int text_blocks = 0;
    bool record_text_ended = false;
    bool header_end_written = false;
    // The document's FLATFILE element is open: a document whose input ends
    // before its end tag was cut short.
    bool document_open = false;
    bool in_record = false;  // a record or level has started
    // The record is a level's: markwell writes no end tag for it, so the
    // end of its last text block is the end of the record's text.
    bool in_level_record = false;
    OpenElements open_elements;
    TagInProgress tag;
    Reopening reopening;
};

}  // namespace flatwell
