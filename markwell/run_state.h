// Everything one conversion keeps: its files, the scanner, the element
// table, the level table, the element stack and the state of links, notes,
// fields and records. Nothing lives outside it, so a run can be driven in
// process and repeated.
#pragma once

#include <cstdint>
#include <string_view>

#include "markwell/diagnostics.h"
#include "markwell/element_stack.h"
#include "markwell/element_table.h"
#include "markwell/fields_tab_stops_formats.h"
#include "markwell/kept_codes.h"
#include "markwell/lane.h"
#include "markwell/level_table.h"
#include "markwell/links_notes_windows.h"
#include "markwell/markwell_tables.h"
#include "markwell/rule_list.h"
#include "scanner/byte_stream.h"
#include "scanner/run.h"
#include "scanner/scanner_state.h"

namespace markwell {

// The part of a record code being read: its ID, its level name, or what
// follows them up to its end.
enum class RecordCodePart : std::uint8_t { none, id, level, end };

// Which of subscript and superscript was opened last: "</SS>" ends either.
enum class ScriptKind : std::uint8_t { none, subscript, superscript };

struct RunState {
    explicit RunState(const scanner::Console& run_console);
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    scanner::Console console;
    scanner::InputFile input;
    scanner::OutputFile output;
    scanner::OutputFile errors;

    scanner::ScannerState scanner;
    scanner::ScanBuffers<State, token_limit> buffers;

    ElementTable elements;
    Levels levels;
    Diagnostics diagnostics{errors, console, scanner.line_number};
    ElementStack stack{elements, output, diagnostics};
    Windows windows{stack};
    KeptCode kept_code{output, diagnostics};
    TabStops tab_stops{output};

    bool record_seen = false;  // the header and footer end codes add a line break after one
    // A ",CH" after a record code's ID or level name is its custom-heading
    // flag, and a ":" after its ID begins the level name.
    RecordCodePart record_code = RecordCodePart::none;
    ScriptKind script_kind = ScriptKind::none;
    bool comment_dash = false; // the comment text written last was a dash
    // The element stack's push count at the "<" of the code being read.
    unsigned pushes_before_code = 0;
    // The next token follows "<" or "</" at once: letters there are a code
    // name, and a name outside the vocabulary is an unknown code.
    bool code_name_next = false;
    // Bytes of the definition-file reference's name have been read: a line
    // end now ends the reference, where before them it is part of it.
    bool definition_file_name_read = false;

    Lane lane;

    // The scanner's calls.
    void run_action(int rule);
    // The actions of each start condition, in the order of the rule list.
    // Each switches over its condition's rules with no default, so that a
    // rule without an action does not build.
    void text_action(TextRule rule);
    void end_code_action(EndCodeRule rule, bool at_name);
    void comment_action(CommentRule rule);
    void code_action(CodeRule rule, bool at_name);
    void values_action(ValuesRule rule);
    void quoted_action(QuotedRule rule);
    void definition_file_action(DefinitionFileRule rule);
    void field_end_action(FieldEndRule rule);
    void tab_stops_action(TabStopsRule rule);
    void kept_code_action(KeptCodeRule rule);
    void sub_code_action(SubCodeRule rule);
    // The action of a token of running text, as run_action() in TEXT.
    void act_in_text(int rule);
    // The action of the token right after "<" or "</", a code's name.
    void act_at_code_name(int rule);
    void act_at_end_code_name(int rule);
    // The pieces of a code's frame that the lane takes inside a whole code
    // without a dispatch each: each is its rule's action, and the actions
    // of those rules call them.
    void open_code_frame();       // "<": code_open
    void open_end_code_frame();   // "</": end_code_open
    void open_parameter_list();   // ":": parameter_list_open
    void close_plain_code();      // ">": plain_code_close
    void separate_values();       // ",": value_separator
    void close_parameter_code();  // ">": parameter_code_close
    // A quote that opens or closes a parameter, and the ">" of an end
    // code, only change the start condition.
    void open_quote() { set_condition(QUOTED); }
    void close_quote() { set_condition(VALUES); }
    void close_end_code() { set_condition(TEXT); }
    // A field end code's quotes around the name do nothing; its ">" ends
    // it.
    void close_field_end() { set_condition(TEXT); }
    // The pieces of a tab stop code, which the lane too takes in place: a
    // value, a "," that ends a parameter or a quote around a part of one,
    // and the ">".
    void take_tab_stop_value(std::string_view value);  // tab_stop_value
    void separate_tab_stops(unsigned char c);          // tab_stop_separator
    void close_tab_stops();                            // tab_stops_close
    // A line end of running text, which the lane too takes in place: one
    // that stands goes to the document, one before a blank joins the line
    // to the next, the blank separating the words.
    void end_line() {
        output.put('\n');
        show_progress();
    }
    void join_lines() {}
    // The fast lane through running text (not on the plain scan path).
    void take_tokens() { lane.take_tokens(*this); }
    int end_of_input() { return 1; }
    [[noreturn]] void token_buffer_overflow() const {
        scanner::stop_on_token_overflow(console, scanner.line_number, token_limit);
    }
    // A run of line ends is read ahead over to see whether a blank follows
    // it; a run longer than the token limit is no overlong token, but line
    // ends to take one at a time until what is left fits.
    // A definition-file reference is taken in parts of up to the limit.
    bool stops_look_ahead_at_limit(const unsigned char* bytes, int count) const {
        if (scanner.start_condition == DEFFILE) return true;
        if (scanner.start_condition != TEXT) return false;
        for (int i = 0; i < count; ++i)
            if (bytes[i] != '\n') return false;
        return true;
    }
    // Running text, comment text and the text of a kept code are copied as
    // they stand, except in running text while a hard return has left
    // elements to re-open, and in a comment after a dash, until the next
    // byte has been seen.
    int fast_copy_rule() const {
        if (scanner.start_condition == TEXT) return stack.reopen_pending() ? -1 : text_byte;
        if (scanner.start_condition == COMMENT) return comment_dash ? -1 : comment_byte;
        if (scanner.start_condition == KEPT) return kept_code_byte;
        if (scanner.start_condition == KEPT_QUOTED) return kept_quoted_byte;
        return -1;
    }

    // The driver's call once the scan is over: a code that the end of the
    // input cut off before its ">" is reported and completed, so that
    // nothing collected for it is lost and no end tag is left without its
    // start tag.
    void finish_code_cut_off_by_end_of_input();

    // The driver's call before the scan: reads the first block of the flat
    // file ahead, and reports a file that is UTF-8 rather than Windows-1252.
    void check_encoding();

    void report(std::string_view message, std::string_view name = {}, std::string_view rest = {}) {
        diagnostics.report(message, name, rest);
    }

    // The input is over: every element ends, and with them every link and
    // window.
    void end_of_document();

    void set_condition(Condition c) { scanner.start_condition = c; }
    Context context() const {
        // Looked up, not branched on: it is asked at nearly every code.
        constexpr Context by_window[2][2] = {{Context::main_text, Context::note}, {Context::popup, Context::popup}};
        return by_window[windows.in_popup][windows.in_note];
    }
    void show_progress() const {
        if (!console.silent) scanner::show_progress(console, scanner.line_number);
    }
};

}  // namespace markwell
