// Everything one conversion carries from token to token, in one object, so
// that a run can be driven in process as often as wanted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "flatwell/field_name_stack.h"
#include "flatwell/flatwell_tables.h"
#include "flatwell/held_tags.h"
#include "flatwell/inverse.h"
#include "flatwell/rule_list.h"
#include "flatwell/shadow.h"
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

    // The next attribute value is the name of the field just started.
    bool field_name_pending = false;
    FieldNameStack field_names;
    // How the values of the code being written are quoted.
    Quoting quoting = Quoting::where_needed;
    // The values of a border, indent or object code in its named form.
    SubCodeWriter sub_codes;
    // The tab stops of a group run on as one code, closed by the group's end.
    bool tab_group_open = false;
    // The byte written last by its number where it may begin a UTF-8
    // character and nothing has been written after it; 0 otherwise.
    unsigned char lead_byte = 0;
    // The tables whose codes were written and not yet ended, innermost
    // last, and for each whether a cell code was written in its row since:
    // the next cell's code ends that cell first, as the exporter writes it.
    static constexpr int tables_written_capacity = 32;
    bool cell_written[tables_written_capacity] = {};
    int tables_written = 0;
    // The document's FLATFILE element is open: a document whose input ends
    // before its end tag was cut short.
    bool document_open = false;
    // What markwell will have open after the codes written, the tags read
    // since the last content, and the inverse that settles them.
    Shadow shadow;
    HeldTags held;
    Inverse inverse;
    FieldNames names_by_slot;

    // Runs the scanner over the input with the rules of flatwell.
    void scan();

    // The scanner's calls.
    void run_action(int rule);
    int end_of_input();
    [[noreturn]] void token_buffer_overflow() const {
        scanner::stop_on_token_overflow(console, scanner.line_number, token_limit);
    }
    int fast_copy_rule() const;

    // Where the actions write: the output file, or the code text of the
    // start tag being held.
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

// Whether running text is only copied: no tag is held, nothing that a hard
// return closed waits to open again, and no byte by its number waits to see
// what follows. The scanner's fast copy and the action ask this same
// question, so that the bytes the copy takes past the action leave the run
// as the action would. Asked for nearly every token: inline.
inline bool text_is_only_copied(const RunState& run) {
    return run.held.count == 0 && !run.held.reading && !run.shadow.model().reopen_pending() && run.lead_byte == 0 &&
           run.held.deferred.empty() && !run.held.deferring;
}

}  // namespace flatwell
