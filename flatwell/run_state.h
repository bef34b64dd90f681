// Everything one conversion carries from token to token, in one object, so
// that a run can be driven in process as often as wanted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "flatwell/field_name_stack.h"
#include "flatwell/flatwell_tables.h"
#include "flatwell/open_elements.h"
#include "flatwell/reopening.h"
#include "flatwell/rule_list.h"
#include "flatwell/sub_codes.h"
#include "flatwell/write_parameter.h"
#include "scanner/byte_stream.h"
#include "scanner/run.h"
#include "scanner/scanner_state.h"

namespace flatwell {

struct RunState {
    explicit RunState(const scanner::Console& run_console);
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    scanner::Console console;  // its silent flag suppresses the line counter
    scanner::InputFile input;
    scanner::OutputFile output;

    scanner::ScannerState scanner;
    scanner::ScanBuffers<State, token_limit> buffers;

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
    // The byte written last by its number where it may begin a UTF-8
    // character and nothing has been written after it; 0 otherwise.
    unsigned char lead_byte = 0;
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

    // Runs the scanner over the input with the rules of flatwell.
    void scan();

    // The scanner's calls.
    void run_action(int rule);
    int end_of_input();
    [[noreturn]] void token_buffer_overflow() const {
        scanner::stop_on_token_overflow(console, scanner.line_number, token_limit);
    }
    int fast_copy_rule() const;

    // Where the actions write: the output file, or the capture of a
    // re-opening being compared.
    scanner::OutputFile& out() { return *scanner.scan_output; }
    void write(std::string_view text) { out().write(text); }
    std::string_view token() const {
        return {scanner.token_text, static_cast<std::size_t>(scanner.token_length)};
    }
    void begin(StartCondition condition) { scanner.start_condition = condition; }
    void show_progress() const {
        if (!console.silent) scanner::show_progress(console, scanner.line_number);
    }
};

// Text after a record's end, before another text block: only a header's or
// footer's end puts it there.
inline bool outside_text_after_a_record(const RunState& run) {
    return run.record_text_ended && run.text_blocks == 0 && !run.header_end_written;
}

// Whether running text is only copied: no start tag is being read, no end
// tags are held, no re-opening is being compared, no header's end is
// closing, no line break is owed its code, no record's end is waiting
// for text after it and no byte by its number waits to see what follows. The scanner's fast copy and the action ask this same
// question, so that the bytes the copy takes past the action leave the run
// as the action would. Asked for nearly every token: inline.
inline bool text_is_only_copied(const RunState& run) {
    return !run.tag.reading && !run.reopening.matching && !run.reopening.line_break_reopened &&
           run.held_end_tags.count == 0 && !run.closing_after_header && run.lead_byte == 0 &&
           !outside_text_after_a_record(run);
}

}  // namespace flatwell
