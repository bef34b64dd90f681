#include "flatwell/run_state.h"

#include "flatwell/held_tags.h"
#include "scanner/run.h"
#include "scanner/scan.h"

namespace flatwell {

RunState::RunState(const scanner::Console& run_console) : console(run_console) {
    buffers.attach(scanner);
    scanner.scan_input = &input;
    scanner.scan_output = &output;
}

void RunState::scan() {
    try {
        scanner::scan(scanner, scan_tables, *this);
    } catch (const scanner::FatalStop&) {
        // What was read before the stop stays in the flat file.
        write_held_tags_at_stop(*this);
        throw;
    }
}

// A document cut short ends with the end tags it has, and is no
// conversion that completed: the flat file would lack the rest of the
// infobase without a word.
int RunState::end_of_input() {
    finish_held_tags(*this);
    if (document_open) {
        console.print("\nLine %lld - document ends inside element FLATFILE.\n", scanner.line_number);
        scanner::stop_run(1);
    }
    return 1;
}

// Running text and comment text are copied byte for byte; text that
// settles what the run holds (tags held, what a hard return closed) goes
// through its action.
int RunState::fast_copy_rule() const {
    switch (static_cast<StartCondition>(scanner.start_condition)) {
        case CONTENT: return text_is_only_copied(*this) ? other_character : -1;
        case SGMLCOMMENT: return comment_character;
        case ATTVALUE:
        case ATTLIST:
        case LATNUM:
        case KEPTCODE:
        case PROCESSING: return -1;
    }
    return -1;
}

}  // namespace flatwell
