#include "flatwell/actions.h"

#include <string_view>

#include "flatwell/write_attribute_value.h"
#include "scanner/scan.h"

namespace flatwell {
namespace {

scanner::OutputFile& output(RunState& run) { return *run.scanner.scan_output; }

void write(RunState& run, std::string_view text) { output(run).write(text); }

void show_progress(const RunState& run) {
    if (!run.console.silent) scanner::show_progress(run.console, run.scanner.line_number);
}

void begin(RunState& run, StartCondition condition) { run.scanner.start_condition = condition; }

std::string_view token(const RunState& run) {
    return {run.scanner.token_text, static_cast<std::size_t>(run.scanner.token_length)};
}

// "<XX " (or "\n<XX ") opens the code XX, whose parameters follow.
void start_code(RunState& run) {
    const std::string_view tag = token(run);
    char code[4] = {'<', tag[tag.size() - 3], tag[tag.size() - 2], ':'};
    output(run).write(code, sizeof code);
    begin(run, ATTLIST);
}

// The first value after "<FD " names the field; an empty value names it too,
// so that the name cannot be taken from the value of some later tag.
void take_field_name(RunState& run, std::string_view name) {
    run.field_name_pending = false;
    if (run.field_names.full())
        scanner::stop_at_line(run.console, run.scanner.line_number, "more than %d fields open at once",
                              FieldNameStack::max_depth);
    run.field_names.push(name);
}

// An empty value writes nothing; a field still waits for its name, which
// the end of the value gives.
void write_value(RunState& run, std::string_view value) {
    if (value.empty()) return;
    if (run.field_name_pending) take_field_name(run, value);
    write_attribute_value(output(run), value);
}

void end_field(RunState& run) {
    // An end tag with no field open has no name to give: keep it as it is.
    if (run.field_names.empty()) return write(run, "</FD>");
    write(run, "</FD:\"");
    write_value_text(output(run), run.field_names.top());
    write(run, "\">");
    run.field_names.pop();
}

// The end tags of the elements that a record, a level, the document's end
// and a header's or footer's end close all at once, whatever the flat file
// ended itself.
bool ends_a_character_element(int rule) {
    switch (rule) {
        case point_size_end:
        case back_colour_end:
        case fore_colour_end:
        case font_end:
        case link_end:
        case note_end:
        case popup_end:
        case subscript_end:
        case superscript_end:
        case index_end:
        case bold_end:
        case italic_end:
        case hidden_end:
        case strikeout_end:
        case underline_end:
        case field_end:
        case window_link_end:
        case code_CS_end:
        case code_PN_end: return true;
        default: return false;
    }
}

// Tags that close everything open before them.
bool ends_everything(int rule) {
    switch (rule) {
        case record_start:
        case record_start_with_attributes:
        case record_end:
        case level_start:
        case level_start_collapsed:
        case level_end:
        case document_end: return true;
        default: return false;
    }
}

// End tags that write nothing: they neither end nor break a run of held
// end tags.
bool writes_nothing_at_an_end(int rule) { return rule == paragraph_end || rule == title_end; }

void write_end_tag(RunState& run, int rule) {
    switch (rule) {
        case point_size_end: return write(run, "<PT>");
        case back_colour_end: return write(run, "<BC>");
        case fore_colour_end: return write(run, "<FC>");
        case font_end: return write(run, "<FT>");
        case link_end: return write(run, "<EL>");
        case note_end: return write(run, "</NT>");
        case popup_end: return;
        case subscript_end:
        case superscript_end: return write(run, "</SS>");
        case index_end: return write(run, "<IX>");
        case bold_end: return write(run, "<BD>");
        case italic_end: return write(run, "<IT>");
        case hidden_end: return write(run, "<HD>");
        case strikeout_end: return write(run, "<SO>");
        case underline_end: return write(run, "<UN>");
        case field_end: return end_field(run);
        case window_link_end:
            if (run.popup_open) {
                run.popup_open = false;
                return write(run, "<EL>");
            }
            return write(run, "</LT>");
        case code_CS_end: return write(run, "</CS>");
        case code_PN_end: return write(run, "</PN>");
    }
}

// An end tag of an element that the flat file never ended writes nothing;
// the state that it ends still ends.
void end_silently(RunState& run, int rule) {
    if (rule == field_end && !run.field_names.empty()) run.field_names.pop();
    if (rule == window_link_end) run.popup_open = false;
}

void write_held_end_tags(RunState& run) {
    for (int i = 0; i < run.held_end_tags.count; ++i) write_end_tag(run, run.held_end_tags.rules[i]);
    run.held_end_tags.count = 0;
}

void drop_held_end_tags(RunState& run) {
    for (int i = 0; i < run.held_end_tags.count; ++i) end_silently(run, run.held_end_tags.rules[i]);
    run.held_end_tags.count = 0;
}

// Character-level end tags wait for what follows them: before a record, a
// level or the document's end they are markwell's closing of everything,
// and the flat file needs no end code for it (in a window, such a code
// would end an element outside the window).
void hold_end_tag(RunState& run, int rule) {
    HeldEndTags& held = run.held_end_tags;
    if (held.count == HeldEndTags::capacity) write_held_end_tags(run);
    held.rules[held.count++] = rule;
}

unsigned char byte_from_digits(const RunState& run) {
    const auto digit = [&](int i) { return run.scanner.token_byte(i) - '0'; };
    return static_cast<unsigned char>((digit(0) * 100 + digit(1) * 10 + digit(2)) % 256);
}

}  // namespace

void run_action(RunState& run, int rule) {
    if (run.closing_after_header) {
        // At a header's or footer's end every element ends at once.
        if (ends_a_character_element(rule) || writes_nothing_at_an_end(rule) || rule == record_end ||
            rule == level_end || rule == header_end || rule == footer_end)
            return end_silently(run, rule);
        run.closing_after_header = false;
    }
    if (ends_a_character_element(rule)) return hold_end_tag(run, rule);
    if (run.held_end_tags.count > 0 && !writes_nothing_at_an_end(rule)) {
        if (ends_everything(rule))
            drop_held_end_tags(run);
        else
            write_held_end_tags(run);
    }
    switch (rule) {
        case less_than_entity: return write(run, "<<");
        case ampersand_entity: return write(run, "&");
        case byte_number_start: return begin(run, LATNUM);
        case comment_start:
            write(run, "<CM>");
            return begin(run, SGMLCOMMENT);
        case tab_character: return write(run, "<TB>");
        case newline:
            output(run).put('\n');
            return show_progress(run);
        case other_character: return output(run).put(run.scanner.token_text[0]);

        case doctype_line:
        case document_start:
        case document_end:
        case record_start_with_attributes:
        case level_start_collapsed:
        case level_end: return show_progress(run);
        case definition_file:
            write(run, "<DI:");
            return begin(run, ATTLIST);
        case header_start:
            write(run, "\n<HE>");
            return show_progress(run);
        case header_end:
            write(run, "</HE>");
            run.closing_after_header = true;
            return;
        case footer_start:
            write(run, "\n<FO>");
            return show_progress(run);
        case footer_end:
            write(run, "</FO>");
            run.closing_after_header = true;
            return;
        case record_start:
            write(run, "\n<RD>");
            run.first_para_pending = true;
            return show_progress(run);
        case level_start:
            write(run, "\n<RD:");
            begin(run, ATTLIST);
            return show_progress(run);
        case paragraph_start:
            if (run.first_para_pending) {
                run.first_para_pending = false;
                return;
            }
            return write(run, "\n<HR>");
        case record_end:
        case paragraph_end:
        case title_start:
        case title_end: return;

        case field_start:
            write(run, "<FD:");
            run.field_name_pending = true;
            return begin(run, ATTLIST);
        case code_AP:
        case code_BP:
        case code_BK:
        case code_CS:
        case code_GR:
        case code_JD:
        case code_LH:
        case code_LS:
        case code_LW:
        case code_PN:
        case code_PS:
        case code_PT:
        case code_BC:
        case code_FC:
        case code_BR:
        case code_FT:
        case code_IN:
        case code_JL:
        case code_NT:
        case code_OB:
        case code_OL:
        case code_PL:
        case code_QL:
        case code_SB:
        case code_SP: return start_code(run);

        case justify_left: return write(run, "<JU:LF>");
        case justify_centre: return write(run, "<JU:CN>");
        case justify_right: return write(run, "<JU:RT>");
        case justify_full: return write(run, "<JU:FL>");
        case index_as_one: return write(run, "<IX+>");
        case index_none: return write(run, "<IX->");
        case bold_on: return write(run, "<BD+>");
        case italic_on: return write(run, "<IT+>");
        case hidden_on: return write(run, "<HD+>");
        case strikeout_on: return write(run, "<SO+>");
        case underline_on: return write(run, "<UN+>");
        case bold_off: return write(run, "<BD->");
        case italic_off: return write(run, "<IT->");
        case hidden_off: return write(run, "<HD->");
        case strikeout_off: return write(run, "<SO->");
        case underline_off: return write(run, "<UN->");

        case point_size_end:
        case back_colour_end:
        case fore_colour_end:
        case font_end:
        case link_end:
        case note_end:
        case popup_end:
        case subscript_end:
        case superscript_end:
        case index_end:
        case bold_end:
        case italic_end:
        case hidden_end:
        case strikeout_end:
        case underline_end:
        case field_end:
        case window_link_end:
        case code_CS_end:
        case code_PN_end: return write_end_tag(run, rule);
        case tab_group_end:
            run.tab_group_open = false;
            return write(run, ">");

        case window_link: return write(run, "<LT>");
        case note_with_name:
            write(run, "<NT:");
            run.first_para_pending = true;
            return begin(run, ATTLIST);
        case popup_with_name:
            write(run, "<PW:");
            run.popup_open = true;
            run.first_para_pending = true;
            return begin(run, ATTLIST);

        case tab_group_start:
            write(run, "<TS:");
            run.tab_group_open = true;
            return begin(run, ATTLIST);
        case tab_stop:
            write(run, ",");
            return begin(run, ATTLIST);

        case attribute_name: return;
        case quoted_value:
            begin(run, ATTVALUE);
            return write_value(run, token(run).substr(1));
        case attribute_value: return write_value(run, token(run));
        case value_close:
            if (run.field_name_pending) take_field_name(run, {});
            return;
        case value_separator:
            if (run.field_name_pending) take_field_name(run, {});
            write(run, ",");
            return begin(run, ATTLIST);
        case attribute_list_end:
            if (run.field_name_pending) take_field_name(run, {});
            if (!run.tab_group_open) write(run, ">");
            return begin(run, CONTENT);

        case comment_character: return output(run).put(run.scanner.token_text[0]);
        case comment_newline:
            output(run).put('\n');
            return show_progress(run);
        case comment_end:
            write(run, "</CM>");
            return begin(run, CONTENT);

        case byte_number: return output(run).put(static_cast<char>(byte_from_digits(run)));
        case byte_number_end: return begin(run, CONTENT);

        case note_without_parameters:
            write(run, "<NT>");
            run.first_para_pending = true;
            return;
        case popup_without_parameters:
            write(run, "<PW>");
            run.popup_open = true;
            run.first_para_pending = true;
            return;

        case kept_code_start:
            output(run).put('<');
            return begin(run, KEPTCODE);
        case processing_start:
            write(run, "<?");
            return begin(run, PROCESSING);
        case kept_greater_than: return output(run).put('>');
        case kept_ampersand: return output(run).put('&');
        case processing_newline:
            output(run).put('\n');
            return show_progress(run);
        case processing_end:
            output(run).put('>');
            return begin(run, CONTENT);
    }
}

namespace {

struct Actions {
    RunState& run;
    void run_action(int rule) { flatwell::run_action(run, rule); }
    // A document cut short ends with the end tags it has.
    int end_of_input() {
        write_held_end_tags(run);
        return 1;
    }
    [[noreturn]] void token_buffer_overflow() const { scanner::stop_on_token_overflow(run.console); }
    // Running text and comment text are copied byte for byte; text after a
    // header's end or a held end tag goes through its action, which ends
    // the closing or writes the end tags.
    int fast_copy_rule() const {
        switch (run.scanner.start_condition) {
            case CONTENT:
                return run.closing_after_header || run.held_end_tags.count > 0 ? -1 : other_character;
            case SGMLCOMMENT: return comment_character;
            default: return -1;
        }
    }
};

}  // namespace

void convert(RunState& run) {
    Actions actions{run};
    scanner::scan(run.scanner, scan_tables, actions);
}

}  // namespace flatwell
