// The run state of trimwell: its files, the scanner, the pending start
// tags and the count of removed elements.
#pragma once

#include <string>

#include "scanner/byte_stream.h"
#include "scanner/run.h"
#include "scanner/scanner_state.h"
#include "trimwell/lane.h"
#include "trimwell/pending_queue.h"
#include "trimwell/rule_list.h"
#include "trimwell/trimwell_tables.h"

namespace trimwell {

struct RunState {
    scanner::Console console;
    scanner::InputFile input;
    scanner::OutputFile output;
    scanner::OutputFile errors;
    std::string error_file_name = "trimwell.err";

    scanner::ScannerState scanner;
    scanner::ScanBuffers<State, token_limit> buffers;

    PendingQueue pending;
    std::string held_name;  // name of the start tag being read
    bool end_name_read = false;  // the end tag being read has a name
    long removed_count = 0;
    // The outermost element open, and how many elements of its name are
    // open: a document whose input ends inside it was cut short.
    std::string outermost_name;
    long outermost_open = 0;
    Lane lane;

    RunState() {
        buffers.attach(scanner);
        scanner.scan_input = &input;
        scanner.scan_output = &output;
    }

    // Runs the scanner over the input with the rules of trimwell.
    void scan();

    // The scanner's calls.
    void run_action(int rule);
    int end_of_input();
    [[noreturn]] void token_buffer_overflow() const {
        scanner::stop_on_token_overflow(console, scanner.line_number, token_limit);
    }
    // Between tags, whole tags and runs of text at once.
    void take_tokens() { lane.take_tokens(*this); }
    // Between tags with nothing held back, a content byte is only copied.
    int fast_copy_rule() const {
        return scanner.start_condition == OUTSIDE && pending.empty() ? content_byte : -1;
    }

private:
    friend class LanePass;
    void write_token();
    void end_element();
    void write_unfinished_start_tag();
    void report(std::string_view message, std::string_view name, std::string_view rest);
    void count_start_tag(std::string_view name);
    bool ends_outermost(std::string_view end_name) const;
    void report_cut_document();
};

}  // namespace trimwell
