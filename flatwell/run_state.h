// Everything one conversion carries from token to token, in one object, so
// that a run can be driven in process as often as wanted.
#pragma once

#include "flatwell/field_name_stack.h"
#include "flatwell/flatwell_tables.h"
#include "flatwell/rule_list.h"
#include "scanner/byte_stream.h"
#include "scanner/run.h"
#include "scanner/scanner_state.h"

namespace flatwell {

// End tags read but not yet written, oldest first, by their rules.
struct HeldEndTags {
    static constexpr int capacity = 64;
    int rules[capacity];
    int count = 0;
};

struct RunState {
    RunState(scanner::InputFile& input, scanner::OutputFile& output, const scanner::Console& console_)
        : console(console_) {
        buffers.attach(scanner);
        scanner.scan_input = &input;
        scanner.scan_output = &output;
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
    // The tab stops of a group run on as one code, closed by the group's end.
    bool tab_group_open = false;
    // The end of a header or footer ends everything that is open: the end
    // tags that follow it at once close what the flat file never ended.
    bool closing_after_header = false;
    HeldEndTags held_end_tags;
};

}  // namespace flatwell
