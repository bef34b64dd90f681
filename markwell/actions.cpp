// The actions of the rules: the one place that ties each rule of the rule
// list to what it does.
#include <algorithm>
#include <cassert>
#include <utility>

#include "markwell/attribute_value.h"
#include "markwell/control_characters.h"
#include "markwell/fields_tab_stops_formats.h"
#include "markwell/kept_codes.h"
#include "markwell/later_formats.h"
#include "markwell/run_state.h"
#include "markwell/sub_codes.h"

namespace markwell {
namespace {

bool take_record_id(RunState& run);

// A byte of 127 or more becomes an entity of its value.
void write_latin_entity(RunState& run, unsigned char byte) {
    run.output.write("&lat");
    run.output.write_decimal(byte);
    run.output.put(';');
}

// The byte after a code's ">" is text: it goes inside what a hard return
// left to open again, once the code's own start tag is written.
void write_latin_entity_after_code(RunState& run, unsigned char byte) {
    run.stack.content();
    write_latin_entity(run, byte);
}

// The record element on top, while its record code is read: its ID and
// custom-heading flag are written with it, the level name too for a LEVEL.
bool is_record_code_on_top(RunState& run) {
    const ElementStack& s = run.stack;
    const ElementType* top = s.top();
    return s.depth() == 1 && (top == &run.elements[Element::RD] || top == &run.elements[Element::LEVEL]);
}

// The record codes of later exports are rare among the codes: what they
// need is kept out of the actions of every code and parameter byte.
[[gnu::noinline]] void take_slots_of_record_code(RunState& run) {
    run.record_code = RecordCodePart::none;
    if (!is_record_code_on_top(run)) return;
    ElementType& record = *run.stack.top();
    if (record.value(record_id_slot).length > 0 || record.value(record_heading_slot).length > 0)
        record.value_count = record_slot_count;
}

// At the end of a record code: what it gave besides its level name is
// written with it.
void take_record_slots(RunState& run) {
    if (run.record_code != RecordCodePart::none) take_slots_of_record_code(run);
}

// A plain code has no values: those stored are an earlier instance's. Only
// a record code's own ID and flag stand.
void drop_plain_code_values(RunState& run) {
    if (ElementType* top = run.stack.top()) top->value_count = 0;
    take_record_slots(run);
}

void finish_plain_code(RunState& run) {
    drop_plain_code_values(run);
    run.stack.open_plain_code(run.context());
    run.stack.open_expected_text_block();
}

// The code on top of the stack is complete and changes something. Only a
// level record's own LEVEL element moves the level nesting, before its
// start tag; a record code opens no elements again, and takes no closed
// one's place.
void open_code(RunState& run) {
    if (run.levels.pending) {
        ElementType& level = run.elements[Element::LEVEL];
        if (run.stack.top() == &level && run.stack.opens_outside_paragraphs())
            change_level(run.levels, level.value(0).view(), run.output, run.console);
    }
    run.stack.open_code(run.context());
}

[[gnu::noinline]] void commit_or_reject(RunState& run) {
    if (run.stack.code_changes(run.context())) {
        open_code(run);
        return;
    }
    ElementType* top = run.stack.top();
    if (top != nullptr && top->slot_count() == 0 && top->cursor > 0) {
        // Values given to an element without attributes were all ignored
        // (and reported): the code stands as its plain form.
        top->value_count = 0;
        run.stack.open_plain_code(run.context());
    } else {
        run.stack.reject_unchanged_start_tag();
    }
}

void finish_parameter_code(RunState& run) {
    // A record code that ends after its ID has no parameters.
    if (run.record_code == RecordCodePart::id && take_record_id(run)) return finish_plain_code(run);
    run.stack.store_attribute_value();
    if (run.stack.top() == &run.elements[Element::OL]) place_zoom_flag(run.elements[Element::OL]);
    take_record_slots(run);
    commit_or_reject(run);
    run.stack.open_expected_text_block();
}

// A list of named sub-codes is complete: its values go where their names
// say.
void finish_sub_code_list(RunState& run) {
    place_sub_codes(run.stack);
    commit_or_reject(run);
    run.stack.open_expected_text_block();
}

// Two dashes in a row would end an SGML comment, and a dash before its
// closing "-->" would spoil it: a space goes between them.
void write_comment_byte(RunState& run, char c) {
    if (c == '\0') return;  // writes nothing, so the dashes around it meet
    const bool dash = c == '-';
    if (dash && run.comment_dash) run.output.put(' ');
    run.output.put(c);
    run.comment_dash = dash;
}

void end_comment(RunState& run) {
    if (run.comment_dash) run.output.put(' ');
    run.output.write("-->");
    run.comment_dash = false;
}

// The byte that ends a token stays in the scanner's buffer as look-ahead;
// a token with none after it ran into the end of the input.
bool token_reaches_end_of_input(const scanner::ScannerState& s) {
    return s.buffered_count == s.token_length;
}

// Paragraph formats come from the set of the context the text is in.
void push_format(RunState& run, ParagraphFormat f) {
    run.stack.push(run.elements.paragraph_format(run.context(), f));
}

void push(RunState& run, Element e) { run.stack.push(run.elements[e]); }

// A link that a hard return closed ends where it was closed; the others are
// opened again once the new link's start tag is written, so that a link code
// dropped as changing nothing opens nothing either.
void open_link(RunState& run, LinkKind kind, Element e) {
    run.windows.close_previous_link();
    run.windows.link_kind = kind;
    push(run, e);
}

void end_link_of(RunState& run, Element e) {
    run.stack.close_element(run.elements[e]);
    run.windows.link_kind = no_link;
}

void character_format(RunState& run, Element format, FormatMode mode) {
    set_character_format(run.stack, format, mode);
    run.set_condition(mode == FormatMode::plain ? ENDCODE : VALUES);
}

// RD and LEVEL share their values: an ID or flag of the record before is
// not this one's.
[[gnu::noinline]] void clear_record_slots(RunState& run) {
    run.record_code = RecordCodePart::none;
    for (int i = 0; i < record_slot_count; ++i) run.elements[Element::LEVEL].value(i).clear();
}

// A table ends at the record code after it, reported once, however many
// tables, rows and cells stand open.
void report_table_left_open(RunState& run, std::string_view at) {
    if (run.stack.highest_position(run.elements[Element::TA]) > 0)
        run.report("table TA still open at ", at, ". Closed there.\n");
}

void start_record(RunState& run, Element record_element) {
    run.show_progress();
    report_table_left_open(run, "record code RD");
    run.record_seen = true;
    run.stack.record(run.elements[record_element]);
    run.windows.leave_all();
    clear_record_slots(run);
}

// A record code of a later export: its ID and flag follow before its end.
[[gnu::noinline]] void start_record_with_sub_codes(RunState& run, RecordCodePart part, Condition next) {
    run.pushes_before_code = run.stack.push_count();
    start_record(run, Element::RD);
    run.record_code = part;
    run.stack.pending.clear();
    run.output.put('\n');
    run.set_condition(next);
}

[[gnu::noinline]] void set_heading_flag(RunState& run) { run.elements[Element::LEVEL].value(record_heading_slot).assign("CH"); }

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// A record ID is a hex number from 1 to FFFFFFFF; leading zeros add nothing.
bool is_record_id(std::string_view id) {
    if (id.empty() || !std::all_of(id.begin(), id.end(), is_hex_digit)) return false;
    const std::size_t first = id.find_first_not_of('0');
    return first != std::string_view::npos && id.size() - first <= 8;
}

// The ID collected is the record's, whatever it holds: one that is no
// record ID is reported, and kept as it stands. False when no ID is being
// read.
[[gnu::noinline]] bool take_record_id(RunState& run) {
    if (run.record_code != RecordCodePart::id || !is_record_code_on_top(run)) return false;
    run.record_code = RecordCodePart::end;
    Value& id = run.elements[Element::LEVEL].value(record_id_slot);
    id.assign(run.stack.pending.view());
    run.stack.pending.clear();
    if (!is_record_id(id.view()))
        run.report("record ID \"", id.view(),
                   "\" in record code RD is not a hex number from 1 to FFFFFFFF. Kept as it stands.\n");
    return true;
}

// A level name follows the ID: the record is a level record.
[[gnu::noinline]] void record_id_then_level_name(RunState& run) {
    if (!take_record_id(run)) return run.stack.append_to_pending(':');
    run.stack.replace_top(run.elements[Element::LEVEL]);
    run.levels.pending = true;
    run.record_code = RecordCodePart::level;
}

// A comma after a record ID begins no sub-code that the record code has:
// the rest is read as that of any code.
[[gnu::noinline]] bool ends_record_id_at_comma(RunState& run) {
    if (!take_record_id(run)) return false;
    run.report("unexpected character \"", ",", "\" in starttag. Ignored.\n");
    run.set_condition(CODE);
    return true;
}

// ",CH" at the end of a parameter list: the flag of a record code after its
// ID or level name, and the last parameter of any other code.
[[gnu::noinline]] void read_heading_flag(RunState& run) {
    if (run.record_code == RecordCodePart::id && take_record_id(run)) {
        set_heading_flag(run);
        run.set_condition(CODE);
    } else if (run.record_code == RecordCodePart::level && is_record_code_on_top(run)) {
        set_heading_flag(run);
    } else {
        run.stack.store_attribute_value();
        run.stack.append_to_pending('C');
        run.stack.append_to_pending('H');
    }
}

// The group code belongs to the code before it; the text block opens only
// when the group is complete.
void write_plain_code_before_group(RunState& run) {
    drop_plain_code_values(run);
    run.stack.open_plain_code(run.context());
    push(run, Element::GR);
    run.set_condition(VALUES);
}

// </SS> ends the subscript or superscript opened last of those open.
void end_script_element(RunState& run) {
    ElementType& sb = run.elements[Element::SB];
    ElementType& sp = run.elements[Element::SP];
    const int sb_at = run.stack.open_position(sb);
    const int sp_at = run.stack.open_position(sp);
    if (sb_at > 0 || sp_at > 0)
        run.stack.close_element(sb_at > sp_at ? sb : sp);
    else if (run.script_kind != ScriptKind::none)
        run.stack.close_element(run.script_kind == ScriptKind::subscript ? sb : sp);  // reported as not open
    run.script_kind = ScriptKind::none;
}

// A header or footer ends everything open with it. One that is not open in
// the current text ends nothing: closing a record or window around it would
// leave the text after it where no flat file can put it back. Inside a
// window only what stands above the header ends, so that the text after it
// stays in the window.
void end_header_or_footer(RunState& run, Element header_or_footer) {
    const vocabulary::HeaderEnd ended = run.stack.end_header_or_footer(run.elements[header_or_footer]);
    if (ended == vocabulary::HeaderEnd::not_open) return;
    if (ended == vocabulary::HeaderEnd::ended_everything) run.windows.leave_all();
    if (run.record_seen) run.output.put('\n');
}

// A token's one byte as it stands; a NUL byte is the end of the token's
// text and writes nothing.
void copy_byte(RunState& run) {
    if (run.scanner.token_byte(0) != 0) run.output.put(run.scanner.token_text[0]);
}

std::string_view token(const RunState& run) {
    return {run.scanner.token_text, static_cast<std::size_t>(run.scanner.token_length)};
}

// A "<" that cuts a code off before its ">" begins the next code.
void begin_next_code(RunState& run) {
    run.pushes_before_code = run.stack.push_count();
    run.code_name_next = true;
    run.set_condition(CODE);
}

// An unknown code is kept from its name on; the rest of it follows in KEPT.
void keep_unknown_code(RunState& run, std::string_view name) {
    run.kept_code.keep(name, false);
    run.set_condition(KEPT);
}

// Kept as it stands, an end code is text of the paragraph, inside what a
// hard return closed.
void keep_unknown_end_code(RunState& run, std::string_view name) {
    run.stack.content();
    run.kept_code.keep(name, true);
    run.set_condition(KEPT);
}

// An end-of-link code with no link to end is kept as it stands: like every
// end code, it opens again what a hard return closed only where it ends
// something there (close_element); kept, it is written inside it.
void keep_stray_end_of_link(RunState& run) {
    run.stack.content();
    run.kept_code.keep_stray_end_of_link();
}

// A pop-up window ends the links open before it; what a hard return closed
// and the links leave open opens again around the window, with its start
// tag.
void open_popup_window(RunState& run) {
    run.windows.end_links_before_window();
    run.windows.link_kind = PW_link;
    run.stack.expect_text_block();
    push(run, Element::PW);
    run.windows.open_popup();
}

// Where a code of a table stands: in the table open in the current text
// at `table`, with its row right above it and the row's cell above that
// where they are open; 0 for what is not open.
struct TablePlace {
    int table = 0;
    int row = 0;
    int cell = 0;
};

TablePlace table_place(RunState& run) {
    const vocabulary::NestingModel& m = run.stack.model();
    TablePlace at;
    at.table = m.table_position();
    const auto holds = [&](int position, Element e) {
        return position <= m.depth() && m.at(position) == run.elements[e].entry;
    };
    if (at.table > 0 && holds(at.table + 1, Element::RO)) at.row = at.table + 1;
    if (at.row > 0 && holds(at.row + 1, Element::CE)) at.cell = at.row + 1;
    return at;
}

// A row or cell code, or an end code of a table, with no table open in the
// current text: reported, and kept as it stands, as an unknown code is.
void keep_table_code_outside_table(RunState& run, std::string_view code, bool end_code) {
    if (std::exchange(run.stack.line_before_table_code, false)) run.output.put('\n');
    if (end_code) run.stack.content();
    run.kept_code.keep_outside_table(code.substr(0, 2), end_code);
    run.output.write(code.substr(2));
    run.set_condition(code.back() == '>' ? TEXT : KEPT);
}

void end_table_part(RunState& run, int position) {
    run.stack.end_table_part(position, run.context());
    run.windows.forget_ended_link();
}

// A table's paragraph formats are its cells' own: the paragraph around it
// takes none into it.
void begin_table(RunState& run) {
    run.stack.end_paragraph_formats(run.context());
    push(run, Element::TA);
}

// A row ends what is open in the table, the row before it included.
void begin_row(RunState& run, const TablePlace& at) {
    if (run.stack.depth() > at.table)
        end_table_part(run, at.table + 1);
    else
        run.stack.end_paragraph_formats(run.context());
    push(run, Element::RO);
}

// A cell ends what is open in its row, the cell before it included, and
// opens a paragraph of its own once its code is complete. A cell with no
// row open begins one.
void begin_cell(RunState& run, const TablePlace& at) {
    if (at.row == 0) {
        run.report("cell code CE outside a row. Row RO opened.\n");
        begin_row(run, at);
        drop_plain_code_values(run);
        run.stack.open_plain_code(run.context());
    } else if (run.stack.depth() > at.row) {
        end_table_part(run, at.row + 1);
    } else {
        run.stack.end_paragraph_formats(run.context());
    }
    run.stack.expect_text_block();
    push(run, Element::CE);
}

// "TA>", "RO>", "CE>", "RO,HE>" or "RO:HE>", "TA:" or "CE:", the code's
// name and what follows it.
void table_code_at_name(RunState& run, std::string_view code) {
    const TablePlace at = table_place(run);
    const char name = code[0];
    if (name != 'T' && at.table == 0) return keep_table_code_outside_table(run, code, false);
    if (name == 'T')
        begin_table(run);
    else if (name == 'R')
        begin_row(run, at);
    else
        begin_cell(run, at);
    if (code.back() == ':') {
        run.stack.pending.clear();
        run.set_condition(SUBCODES);
        return;
    }
    if (code.size() > 3) {
        // A header row.
        ElementType& row = run.elements[Element::RO];
        row.value(0).assign("HE");
        row.value_count = 1;
        run.stack.open_code(run.context());
    } else {
        finish_plain_code(run);
    }
    run.set_condition(TEXT);
}

// "</TA>", "</RO>" or "</CE>": what stands open from it up ends. One that
// ends nothing in the table is reported, as any such end code is.
void end_table_code_at_name(RunState& run, std::string_view code) {
    const TablePlace at = table_place(run);
    if (at.table == 0) return keep_table_code_outside_table(run, code, true);
    const Element e = code[0] == 'T' ? Element::TA : code[0] == 'R' ? Element::RO : Element::CE;
    const int position = e == Element::TA ? at.table : e == Element::RO ? at.row : at.cell;
    if (position == 0)
        run.stack.report_not_open(run.elements[e]);
    else
        end_table_part(run, position);
    run.set_condition(TEXT);
}

void end_kept_code_without_close(RunState& run) {
    run.kept_code.end_without_close();
    run.set_condition(TEXT);
}

bool is_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The element of a code that one rule reads with others, by its name.
Element element_of_code(std::string_view name) {
    constexpr struct {
        char name[3];
        Element element;
    } codes[] = {{"BH", Element::BH}, {"AU", Element::AU}, {"AS", Element::AS}, {"SU", Element::SU},
                 {"RM", Element::RM}, {"LV", Element::LV}, {"VI", Element::VI}, {"TT", Element::TT},
                 {"RE", Element::RE}};
    for (const auto& code : codes)
        if (name.substr(0, 2) == code.name) return code.element;
    return Element::RM;  // the rules give no other name
}

// Letters after a known name are no name of their own: each is reported,
// and the ">" or ":" after them ends the code or opens its parameters.
void code_letters_after_a_name(RunState& run) {
    const std::string_view t = token(run);
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
        run.report("unexpected character \"", t.substr(i, 1), "\" in starttag. Ignored.\n");
    if (t.back() == ':') {
        run.stack.pending.clear();
        run.set_condition(VALUES);
    } else {
        finish_plain_code(run);
        run.set_condition(TEXT);
    }
}

// A code name after characters that started none, in a code that has its
// element: the code before it stands as its plain form, as at a "<", and
// the name begins the next code.
bool cuts_off_a_code(const RunState& run, CodeRule rule, bool at_name) {
    return !at_name && run.stack.push_count() != run.pushes_before_code && code_token(rule) == CodeToken::code_name;
}

void complete_code_cut_off_by_name(RunState& run, CodeRule rule, bool at_name) {
    if (!cuts_off_a_code(run, rule, at_name)) return;
    run.stack.report_missing_close();
    finish_plain_code(run);
    run.pushes_before_code = run.stack.push_count();
}

// The content gate: what a hard return closed opens again before the
// action of a rule whose row says that content is the first thing it
// writes. Only rules of running text, codes and end codes do (the rule list
// makes sure), so the other conditions do not ask.
bool gate_opens(const RunState& run, int rule) {
    return run.stack.reopen_pending() && content_gate(rule) == ContentGate::first;
}

// Out of line: it is rare that the gate opens. A code that the rule's name
// cuts off is completed first, as the code before it.
[[gnu::noinline]] void open_before_content_then_act(RunState& run, CodeRule rule, bool at_name) {
    complete_code_cut_off_by_name(run, rule, at_name);
    if (gate_opens(run, rule)) run.stack.content();
    run.code_action(rule, at_name);
}
[[gnu::noinline]] void open_before_content_then_act(RunState& run, TextRule rule) {
    run.stack.content();
    run.text_action(rule);
}
[[gnu::noinline]] void open_before_content_then_act(RunState& run, EndCodeRule rule, bool at_name) {
    run.stack.content();
    run.end_code_action(rule, at_name);
}

// A rule matches only in the start conditions it is listed in, so the
// condition the scanner is in tells whose action the rule is.
inline void act(RunState& run, int rule) {
    // Only the token right after "<" or "</" is read as a code's name.
    const bool at_name = std::exchange(run.code_name_next, false);
    switch (static_cast<Condition>(run.scanner.start_condition)) {
        case TEXT:
            if (gate_opens(run, rule)) [[unlikely]]
                return open_before_content_then_act(run, static_cast<TextRule>(rule));
            return run.text_action(static_cast<TextRule>(rule));
        case ENDCODE:
            if (gate_opens(run, rule)) [[unlikely]]
                return open_before_content_then_act(run, static_cast<EndCodeRule>(rule), at_name);
            return run.end_code_action(static_cast<EndCodeRule>(rule), at_name);
        case CODE:
            if (gate_opens(run, rule) ||
                (run.stack.reopen_pending() && cuts_off_a_code(run, static_cast<CodeRule>(rule), at_name)))
                [[unlikely]]
                return open_before_content_then_act(run, static_cast<CodeRule>(rule), at_name);
            return run.code_action(static_cast<CodeRule>(rule), at_name);
        case COMMENT: return run.comment_action(static_cast<CommentRule>(rule));
        case VALUES: return run.values_action(static_cast<ValuesRule>(rule));
        case QUOTED: return run.quoted_action(static_cast<QuotedRule>(rule));
        case DEFFILE: return run.definition_file_action(static_cast<DefinitionFileRule>(rule));
        case FIELDEND: return run.field_end_action(static_cast<FieldEndRule>(rule));
        case TABSTOPS: return run.tab_stops_action(static_cast<TabStopsRule>(rule));
        case KEPT:
        case KEPT_QUOTED: return run.kept_code_action(static_cast<KeptCodeRule>(rule));
        case SUBCODES:
        case SUBCODES_QUOTED: return run.sub_code_action(static_cast<SubCodeRule>(rule));
    }
}

// An action, and in a debug build the check that a rule whose row says it
// writes no content leaves closed what a hard return closed.
template <class Action>
[[gnu::always_inline]] inline void checked([[maybe_unused]] RunState& run, [[maybe_unused]] int rule, Action action) {
#ifdef NDEBUG
    action();
#else
    const bool closed_before = run.stack.reopen_pending();
    action();
    assert((!closed_before || run.stack.reopen_pending() || content_gate(rule) != ContentGate::none) &&
           "a rule whose row says it writes no content opened what a hard return closed");
#endif
}

}  // namespace

void RunState::run_action(int rule) {
    checked(*this, rule, [this, rule] { act(*this, rule); });
}

void RunState::act_in_text(int rule) {
    checked(*this, rule, [this, rule] {
        code_name_next = false;
        if (gate_opens(*this, rule)) [[unlikely]]
            return open_before_content_then_act(*this, static_cast<TextRule>(rule));
        text_action(static_cast<TextRule>(rule));
    });
}

// As act() does at a code's name, without asking the start condition.
void RunState::act_at_code_name(int rule) {
    checked(*this, rule, [this, rule] {
        code_name_next = false;
        const auto r = static_cast<CodeRule>(rule);
        if (gate_opens(*this, rule)) [[unlikely]]
            return open_before_content_then_act(*this, r, true);
        code_action(r, true);
    });
}

void RunState::act_at_end_code_name(int rule) {
    checked(*this, rule, [this, rule] {
        code_name_next = false;
        const auto r = static_cast<EndCodeRule>(rule);
        if (gate_opens(*this, rule)) [[unlikely]]
            return open_before_content_then_act(*this, r, true);
        end_code_action(r, true);
    });
}

void RunState::open_code_frame() {
    pushes_before_code = stack.push_count();
    code_name_next = true;
    set_condition(CODE);
}

// What a hard return closed is opened again by the end code that ends
// something, not by one that ends nothing and leaves no trace in the
// document.
void RunState::open_end_code_frame() {
    code_name_next = true;
    set_condition(ENDCODE);
}

void RunState::open_parameter_list() {
    stack.pending.clear();
    set_condition(VALUES);
}

void RunState::close_plain_code() {
    finish_plain_code(*this);
    set_condition(TEXT);
}

void RunState::separate_values() {
    if (record_code == RecordCodePart::id && ends_record_id_at_comma(*this)) return;
    stack.store_attribute_value();
}

void RunState::close_parameter_code() {
    finish_parameter_code(*this);
    set_condition(TEXT);
}

void RunState::take_tab_stop_value(std::string_view value) {
    report_control_characters(diagnostics, value);
    tab_stops.write_attribute(value);
}

void RunState::separate_tab_stops(unsigned char c) {
    if (c == ',')
        tab_stops.end_parameter();
    else
        tab_stops.quote();
}

void RunState::close_tab_stops() {
    tab_stops.close();
    set_condition(TEXT);
}

void RunState::text_action(TextRule rule) {
    RunState& run = *this;
    scanner::OutputFile& out = output;
    switch (rule) {
        // Running text.
        case text_byte:
            // A NUL byte is the end of the token's text and writes nothing.
            if (scanner.token_byte(0) != 0) out.put(scanner.token_text[0]);
            break;
        case newline:
        case newline_before_record_like_unknown_code:
            end_line();
            break;
        case newline_before_table_code:
            stack.line_before_table_code = true;
            show_progress();
            break;
        case newlines_before_blank:
            join_lines();
            break;
        case control_character:
            keep_control_character(out, diagnostics, scanner.token_byte(0));
            break;
        case marked_section_end:
            // Its ">" is written as its number, as flatwell reads it back.
            out.write("]]<?FLATFILE &#62;>");
            break;
        // Bytes that are written in another form are text all the same: they
        // go inside what a hard return left to re-open.
        case latin_byte:
            write_latin_entity(run, scanner.token_byte(0));
            break;
        case newline_latin_byte:
            out.put('\n');
            write_latin_entity(run, scanner.token_byte(1));
            break;
        case delete_byte:
            write_latin_entity(run, 127);
            break;
        case newline_delete_byte:
            out.put('\n');
            write_latin_entity(run, 127);
            break;
        case tab_character:
            out.write("<TB>");
            break;
        case doubled_less_than:
            out.write("&lt;");
            set_condition(TEXT);
            break;
        case ampersand:
            out.write("&amp;");
            break;

        // Records, paragraphs and line breaks.
        case record:
            pushes_before_code = stack.push_count();
            start_record(run, Element::RD);
            out.put('\n');
            set_condition(CODE);
            break;
        case record_with_level:
            start_record(run, Element::LEVEL);
            record_code = RecordCodePart::level;
            levels.pending = true;
            stack.pending.clear();
            out.put('\n');
            set_condition(VALUES);
            break;
        case hard_return:
            show_progress();
            run.stack.end_text_block(run.context());
            set_condition(TEXT);
            break;
        case carriage_return:
            show_progress();
            out.put('\n');
            set_condition(TEXT);
            break;

        // Comments.
        case comment_open:
            out.write("<!--");
            comment_dash = false;
            set_condition(COMMENT);
            break;

        // The code frame: after "<", "</" and ":".
        case code_open:
            open_code_frame();
            break;
        case end_code_open:
            open_end_code_frame();
            break;

        // Character-level elements with parameters, and their end codes.
        case background_colour_plain_end:
            run.stack.close_element(elements[Element::BC]);
            break;
        case foreground_colour_plain_end:
            run.stack.close_element(elements[Element::FC]);
            break;
        case font_plain_end:
            run.stack.close_element(elements[Element::FT]);
            break;

        // Codes outside the vocabulary, kept as processing instructions.
        case record_like_unknown_code:
            keep_unknown_code(run, token(run).substr(1));
            break;

        // Record codes with an ID or a custom-heading flag.
        case record_with_id:
        case record_with_id_first:
            start_record_with_sub_codes(run, RecordCodePart::id, VALUES);
            break;
        case record_with_heading:
            start_record_with_sub_codes(run, RecordCodePart::end, CODE);
            set_heading_flag(run);
            break;
    }
}

void RunState::end_code_action(EndCodeRule rule, bool at_name) {
    RunState& run = *this;
    scanner::OutputFile& out = output;
    switch (rule) {
        // The code frame: after "<", "</" and ":".
        case end_code_close:
            close_end_code();
            break;
        case end_code_newline:
            out.put('\n');
            show_progress();
            break;
        case unknown_end_code:
            if (at_name) {
                keep_unknown_end_code(run, token(run));
                break;
            }
            report("unknown end tag ", scanner.token_text, ". Tag ignored.\n");
            break;

        // Header, footer and the definition-file reference.
        case end_header:
            end_header_or_footer(run, Element::HE);
            break;
        case end_footer:
            end_header_or_footer(run, Element::FO);
            break;

        // Character-level elements with parameters, and their end codes.
        case end_background_colour:
            run.stack.close_element(elements[Element::BC]);
            break;
        case end_foreground_colour:
            run.stack.close_element(elements[Element::FC]);
            break;
        case end_font:
            run.stack.close_element(elements[Element::FT]);
            break;
        case end_character_style:
            run.stack.close_element(elements[Element::CS]);
            break;
        case end_point_size:
            run.stack.close_element(elements[Element::PT]);
            break;
        case end_code_pn:
            run.stack.close_element(elements[Element::PN]);
            break;
        case end_script:
            end_script_element(run);
            break;

        // Fields.
        case field_end_open:
            stack.pending.clear();
            set_condition(FIELDEND);
            break;

        // Links, notes and pop-up windows.
        case end_jump_link: end_link_of(run, Element::JL); break;
        case end_object_link: end_link_of(run, Element::OL); break;
        case end_program_link: end_link_of(run, Element::PL); break;
        case end_query_link: end_link_of(run, Element::QL); break;
        case end_link_text:
            run.stack.close_element(elements[Element::LT]);
            if (windows.link_kind == LT_link) windows.link_kind = no_link;
            break;
        case end_of_note:
            windows.end_note();
            set_condition(ENDCODE);
            break;
        case end_popup_window:
            // A pop-up window is ended by its link text code: this one ends
            // nothing.
            set_condition(TEXT);
            break;

        // Codes outside the vocabulary, kept as processing instructions.
        case unknown_end_code_name:
            if (at_name)
                keep_unknown_end_code(run, token(run));
            else
                out.write(token(run));
            break;
        case end_code_missing_close:
            // The end code acted at its name; only its ">" is missing.
            report("missing \">\" from end tag\n");
            begin_next_code(run);
            break;
        case end_code_other_byte:
            if (is_control_character(scanner.token_byte(0)))
                keep_control_character(out, diagnostics, scanner.token_byte(0));
            else if (scanner.token_byte(0) == '&')
                out.write("&amp;");  // it is text, and would begin a reference
            else
                copy_byte(run);
            break;

        // Tables.
        case end_table_code:
            if (at_name) {
                end_table_code_at_name(run, token(run));
                break;
            }
            report("unknown end tag ", token(run).substr(0, 2), ". Tag ignored.\n");
            set_condition(TEXT);
            break;

        // Infobase information.
        case end_information:
            if (at_name)
                run.stack.close_element(elements[element_of_code(token(run))]);
            else  // letters after an end code's name are no name of their own
                report("unknown end tag ", token(run).substr(0, 2), ". Tag ignored.\n");
            set_condition(TEXT);
            break;
    }
}

void RunState::comment_action(CommentRule rule) {
    RunState& run = *this;
    scanner::OutputFile& out = output;
    switch (rule) {
        // Comments.
        case comment_byte:
            for (int i = 0; i < scanner.token_length; ++i) write_comment_byte(run, scanner.token_text[i]);
            break;
        case comment_newline:
            out.put('\n');
            comment_dash = false;
            show_progress();
            break;
        case comment_close:
            end_comment(run);
            set_condition(TEXT);
            break;
        case comment_control_character:
            // A comment holds no instruction: it is ended around it.
            end_comment(run);
            keep_control_character(out, diagnostics, scanner.token_byte(0));
            out.write("<!--");
            break;
    }
}

void RunState::code_action(CodeRule rule, bool at_name) {
    RunState& run = *this;
    scanner::OutputFile& out = output;
    // Done already, before the content gate, after a hard return.
    complete_code_cut_off_by_name(run, rule, at_name);
    switch (rule) {
        // The code frame: after "<", "</" and ":".
        case plain_code_close:
            close_plain_code();
            break;
        case plain_code_close_before_latin:
            finish_plain_code(run);
            write_latin_entity_after_code(run, scanner.token_byte(1));
            set_condition(TEXT);
            break;
        case plain_code_before_group:
            write_plain_code_before_group(run);
            break;
        case parameter_list_open:
            open_parameter_list();
            break;
        case unexpected_character:
            if (at_name && is_letter(scanner.token_byte(0))) {
                keep_unknown_code(run, token(run));
                break;
            }
            report("unexpected character \"", scanner.token_text, "\" in starttag. Ignored.\n");
            break;
        case code_newline:
            out.put('\n');
            break;
        case code_missing_close:
            if (stack.push_count() == pushes_before_code) {
                // No code name before it: one more character that starts none.
                report("unexpected character \"", "<", "\" in starttag. Ignored.\n");
                break;
            }
            // The code stands as its plain form, as at the end of the
            // input; a record so gets its start tag before what follows.
            run.stack.report_missing_close();
            finish_plain_code(run);
            begin_next_code(run);
            break;

        // Header, footer and the definition-file reference.
        case header:
            show_progress();
            push(run, Element::HE);
            break;
        case footer:
            push(run, Element::FO);
            break;
        case definition_file:
            out.write("<DI DEFFILE=\"");
            definition_file_name_read = false;
            set_condition(DEFFILE);
            break;

        // Paragraph formats.
        case format_ap: push_format(run, ParagraphFormat::AP); break;
        case format_bk: push_format(run, ParagraphFormat::BK); break;
        case format_bp: push_format(run, ParagraphFormat::BP); break;
        case format_br: push_format(run, ParagraphFormat::BR); break;
        case format_in: push_format(run, ParagraphFormat::IN); break;
        case format_jd: push_format(run, ParagraphFormat::JD); break;
        case format_ju: push_format(run, ParagraphFormat::JU); break;
        case format_lh: push_format(run, ParagraphFormat::LH); break;
        case format_ls: push_format(run, ParagraphFormat::LS); break;
        case format_lw: push_format(run, ParagraphFormat::LW); break;
        case format_ob: push_format(run, ParagraphFormat::OB); break;
        case format_ps: push_format(run, ParagraphFormat::PS); break;

        // Character-level elements with parameters, and their end codes.
        case background_colour:
            push(run, Element::BC);
            break;
        case foreground_colour:
            push(run, Element::FC);
            break;
        case font:
            push(run, Element::FT);
            break;
        case character_style:
            push(run, Element::CS);
            break;
        case point_size:
            push(run, Element::PT);
            break;
        case point_size_plain_end:
            run.stack.close_element(elements[Element::PT]);
            set_condition(TEXT);
            break;
        case code_pn:
            push(run, Element::PN);
            break;
        case subscript:
            script_kind = ScriptKind::subscript;
            push(run, Element::SB);
            break;
        case superscript:
            script_kind = ScriptKind::superscript;
            push(run, Element::SP);
            break;

        // Tags written as they stand.
        // Text of the paragraph: what a hard return left to open again
        // opens first, or the tag would stand outside a footer or format
        // that the flat file still has open.
        case group_code:
        case page_break:
            out.put('<');
            out.write_text(scanner.token_text);
            set_condition(TEXT);
            break;
        case tab_code:
            out.write("<TB>");
            set_condition(TEXT);
            break;

        // Fields.
        case field:
            open_field(run.stack);
            break;

        // Tab stops.
        case tab_stops_open:
            tab_stops.open();
            set_condition(TABSTOPS);
            break;

        // Links, notes and pop-up windows.
        case jump_link: open_link(run, JL_link, Element::JL); break;
        case object_link: open_link(run, OL_link, Element::OL); break;
        case program_link: open_link(run, PL_link, Element::PL); break;
        case query_link: open_link(run, QL_link, Element::QL); break;
        case end_of_link:
            if (windows.link_open_in_current_text())
                windows.end_link();
            else
                keep_stray_end_of_link(run);
            set_condition(TEXT);
            break;
        case note:
            // A note is a text of its own: a link of the text around it is
            // not the note's to end.
            windows.link_kind = no_link;
            stack.expect_text_block();
            push(run, Element::NT);
            windows.open_note();
            break;
        case popup_window:
            open_popup_window(run);
            break;
        case link_text:
            if (windows.in_popup) windows.end_popup();
            if (windows.in_note) {
                // A note has no link text: the code only ends the note.
                windows.end_note();
                set_condition(ENDCODE);
                break;
            }
            windows.link_kind = LT_link;
            push(run, Element::LT);
            windows.take_window_name();
            set_condition(VALUES);
            break;

        // Character formats.
        case index_term_on: character_format(run, Element::IX, FormatMode::plus); break;
        case index_term_off: character_format(run, Element::IX, FormatMode::minus); break;
        case index_term_end: character_format(run, Element::IX, FormatMode::plain); break;
        case bold_on: character_format(run, Element::BD, FormatMode::plus); break;
        case bold_off: character_format(run, Element::BD, FormatMode::minus); break;
        case bold_end: character_format(run, Element::BD, FormatMode::plain); break;
        case italic_on: character_format(run, Element::IT, FormatMode::plus); break;
        case italic_off: character_format(run, Element::IT, FormatMode::minus); break;
        case italic_end: character_format(run, Element::IT, FormatMode::plain); break;
        case hidden_on: character_format(run, Element::HD, FormatMode::plus); break;
        case hidden_off: character_format(run, Element::HD, FormatMode::minus); break;
        case hidden_end: character_format(run, Element::HD, FormatMode::plain); break;
        case strikeout_on: character_format(run, Element::SO, FormatMode::plus); break;
        case strikeout_off: character_format(run, Element::SO, FormatMode::minus); break;
        case strikeout_end: character_format(run, Element::SO, FormatMode::plain); break;
        case underline_on: character_format(run, Element::UN, FormatMode::plus); break;
        case underline_off: character_format(run, Element::UN, FormatMode::minus); break;
        case underline_end: character_format(run, Element::UN, FormatMode::plain); break;

        // The custom heading, the level given inside a record, the version
        // and the infobase information.
        case heading_or_information_start:
        case level_version_or_title:
            if (!at_name) {
                code_letters_after_a_name(run);
                break;
            }
            push(run, element_of_code(token(run)));
            if (rule == level_version_or_title) {
                stack.pending.clear();
                set_condition(VALUES);
            } else {
                finish_plain_code(run);
                set_condition(TEXT);
            }
            break;
        case end_custom_heading:
            if (!at_name) {
                code_letters_after_a_name(run);
                break;
            }
            run.stack.close_element(elements[Element::BH]);
            set_condition(TEXT);
            break;

        // Formats and marks of later exports.
        case later_format_on:
        case later_format_off:
        case later_format_end:
            if (!at_name) {
                code_letters_after_a_name(run);
                break;
            }
            if (rule == later_format_end) {
                set_character_format(run.stack, later_format_of(token(run)), FormatMode::plain);
                set_condition(TEXT);
                break;
            }
            character_format(run, later_format_of(token(run)),
                             rule == later_format_on ? FormatMode::plus : FormatMode::minus);
            break;
        case double_underline_on:
            character_format(run, Element::UN, FormatMode::plus);
            stack.pending.assign(double_underline_state);
            break;
        case mark_code:
            out.put('<');
            out.write_text(scanner.token_text);
            set_condition(TEXT);
            break;
        case include_or_shade:
            if (!at_name) {
                code_letters_after_a_name(run);
                break;
            }
            push(run, token(run).starts_with("FI") ? Element::FI : Element::SD);
            stack.pending.clear();
            set_condition(VALUES);
            break;
        case table_code:
        case table_code_with_list:
        case header_row:
            if (!at_name) {
                code_letters_after_a_name(run);
                break;
            }
            table_code_at_name(run, token(run));
            break;
        case sub_code_list_open:
            if (!at_name) {
                code_letters_after_a_name(run);
                break;
            }
            push_format(run, token(run).starts_with("BR")   ? ParagraphFormat::BR
                             : token(run).starts_with("IN") ? ParagraphFormat::IN
                                                            : ParagraphFormat::OB);
            stack.pending.clear();
            set_condition(SUBCODES);
            break;
        case character_by_number:
        case character_by_hex:
            write_character_code(out, diagnostics, token(run));
            set_condition(TEXT);
            break;

        // Codes outside the vocabulary, kept as processing instructions.
        case unknown_code_name:
            if (at_name) {
                keep_unknown_code(run, token(run));
                break;
            }
            // Letters after a known name are no name of their own.
            for (int i = 0; i < scanner.token_length; ++i)
                report("unexpected character \"", token(run).substr(i, 1), "\" in starttag. Ignored.\n");
            break;
    }
}

void RunState::values_action(ValuesRule rule) {
    RunState& run = *this;
    switch (rule) {
        // Parameter lists.
        case value_byte:
            report_if_control_character(diagnostics, scanner.token_byte(0));
            run.stack.append_to_pending(scanner.token_text[0]);
            break;
        case value_separator:
            separate_values();
            break;
        case empty_last_value:
            if (record_code == RecordCodePart::id && ends_record_id_at_comma(run)) break;
            run.stack.store_attribute_value();
            report("empty attribute value in tag ", run.stack.top_name(), ". A SERIOUS ERROR.\n");
            break;
        case empty_quoted_value:
            report("empty attribute value in tag ", run.stack.top_name(), ". A SERIOUS ERROR.\n");
            break;
        case quote_open:
            open_quote();
            break;
        case missing_close:
            run.stack.report_missing_close();
            finish_parameter_code(run);
            pushes_before_code = stack.push_count();
            code_name_next = true;
            set_condition(CODE);
            break;
        case parameter_code_close:
            close_parameter_code();
            break;
        case parameter_code_close_before_latin:
            finish_parameter_code(run);
            write_latin_entity_after_code(run, scanner.token_byte(1));
            set_condition(TEXT);
            break;
        case parameter_code_before_group:
            if (record_code == RecordCodePart::id && take_record_id(run)) {
                write_plain_code_before_group(run);
                break;
            }
            run.stack.store_attribute_value();
            take_record_slots(run);
            commit_or_reject(run);
            push(run, Element::GR);
            break;

        // Record codes with an ID or a custom-heading flag.
        case value_colon:
            if (record_code == RecordCodePart::id)
                record_id_then_level_name(run);
            else
                run.stack.append_to_pending(':');
            break;
        case record_heading_flag:
            read_heading_flag(run);
            break;

        // Doubled quotes.
        case quote_open_with_doubled_quote:
            run.stack.append_to_pending('"');
            set_condition(QUOTED);
            break;
    }
}

void RunState::quoted_action(QuotedRule rule) {
    RunState& run = *this;
    switch (rule) {
        // Parameter lists.
        case quoted_byte:
            report_if_control_character(diagnostics, scanner.token_byte(0));
            run.stack.append_to_pending(scanner.token_text[0]);
            break;
        case quote_close:
            close_quote();
            break;
        case doubled_quote:
            run.stack.append_to_pending('"');
            break;
    }
}

void RunState::definition_file_action(DefinitionFileRule rule) {
    scanner::OutputFile& out = output;
    switch (rule) {
        // Header, footer and the definition-file reference.
        case definition_file_rest:
            report_control_characters(diagnostics, token(*this));
            write_attribute_value(out, token(*this));
            definition_file_name_read = true;
            break;
        case definition_file_close:
            // The reference ends at its quote and ">"; the rest of the line is text.
            out.write("\">");
            show_progress();
            set_condition(TEXT);
            break;
        case definition_file_quote:
        case definition_file_doubled_quote:
            write_character_reference(out, '"');
            definition_file_name_read = true;
            break;
        case definition_file_close_without_quote:
            report("missing quote from tag DI\n");
            out.write("\">");
            show_progress();
            set_condition(TEXT);
            break;
        case definition_file_line_end:
            if (definition_file_name_read) {
                // Ended before the line end, which stays in the text.
                report("missing \">\" from tag DI\n");
                out.write("\">");
                set_condition(TEXT);
            }
            // Else the name follows on the next line.
            out.put('\n');
            show_progress();
            break;
        case definition_file_ampersand_before_name:
            out.write("&amp;");
            definition_file_name_read = true;
            break;
        case definition_file_ampersand:
            out.put('&');
            definition_file_name_read = true;
            break;
    }
}

void RunState::field_end_action(FieldEndRule rule) {
    RunState& run = *this;
    switch (rule) {
        // Fields.
        case field_end_name:
            // A name that runs into the end of the input may be cut short
            // and could end the wrong field: it is only kept for the report.
            if (token_reaches_end_of_input(scanner))
                stack.pending.assign(scanner.token_text);
            else
                end_field_by_name(run.stack, scanner.token_text);
            break;
        case field_end_name_with_quotes: {
            char name[token_limit + 1];
            int length = 0;
            for (int i = 0; i < scanner.token_length; ++i) {
                name[length++] = scanner.token_text[i];
                if (scanner.token_text[i] == '"') ++i;  // its pair
            }
            name[length] = '\0';
            if (token_reaches_end_of_input(scanner))
                stack.pending.assign({name, static_cast<std::size_t>(length)});
            else
                end_field_by_name(run.stack, name);
            break;
        }
        case field_end_quote:
            break;
        case field_end_close:
            close_field_end();
            break;
    }
}

void RunState::tab_stops_action(TabStopsRule rule) {
    switch (rule) {
        // Tab stops.
        case tab_stop_value:
            take_tab_stop_value(token(*this));
            break;
        case tab_stop_separator:
            separate_tab_stops(scanner.token_byte(0));
            break;
        case tab_stops_close:
            close_tab_stops();
            break;
        case tab_stop_semicolon:
            if (tab_stops.quoted)
                tab_stops.write_attribute(";");
            else
                tab_stops.end_parameter();
            break;
    }
}

void RunState::kept_code_action(KeptCodeRule rule) {
    RunState& run = *this;
    scanner::OutputFile& out = output;
    switch (rule) {
        // Codes outside the vocabulary, kept as processing instructions.
        case kept_code_byte:
        case kept_quoted_byte:
            copy_byte(run);
            break;
        case kept_code_ampersand:
            out.write("&amp;");
            break;
        case kept_quoted_greater_than:
            // It would end the instruction.
            out.write("&gt;");
            break;
        case kept_code_quote_open:
            out.put('"');
            set_condition(KEPT_QUOTED);
            break;
        case kept_quote_close:
            out.put('"');
            set_condition(KEPT);
            break;
        case kept_control_character:
            report_control_character(diagnostics, scanner.token_byte(0));
            write_character_reference(out, scanner.token_byte(0));
            break;
        case kept_code_close:
            out.put('>');
            set_condition(TEXT);
            break;
        case kept_code_missing_close:
            end_kept_code_without_close(run);
            pushes_before_code = stack.push_count();
            code_name_next = true;
            set_condition(CODE);
            break;
    }
}

void RunState::sub_code_action(SubCodeRule rule) {
    RunState& run = *this;
    switch (rule) {
        // Lists of named sub-codes.
        case sub_code_byte:
        case sub_code_quoted_byte:
            report_if_control_character(diagnostics, scanner.token_byte(0));
            run.stack.append_to_pending(scanner.token_text[0]);
            break;
        case sub_code_quote:
            run.stack.append_to_pending('"');
            set_condition(SUBCODES_QUOTED);
            break;
        case sub_code_quote_close:
            run.stack.append_to_pending('"');
            set_condition(SUBCODES);
            break;
        case sub_code_list_close:
            finish_sub_code_list(run);
            set_condition(TEXT);
            break;
        case sub_code_list_before_group:
            place_sub_codes(run.stack);
            commit_or_reject(run);
            push(run, Element::GR);
            set_condition(VALUES);
            break;
        case sub_code_list_missing_close:
            run.stack.report_missing_close();
            finish_sub_code_list(run);
            begin_next_code(run);
            break;
    }
}

void RunState::finish_code_cut_off_by_end_of_input() {
    RunState& run = *this;
    switch (static_cast<Condition>(scanner.start_condition)) {
        case TEXT:
            break;  // running text: no code is half-read
        case CODE:
            if (stack.push_count() != pushes_before_code) {
                // The code name has pushed its element: the code stands as
                // its plain form.
                run.stack.report_missing_close();
                finish_plain_code(run);
            } else {
                report("starttag cut off by the end of the input. Tag ignored.\n");
            }
            break;
        case VALUES:
        case QUOTED:
            // As at a "<" in a parameter list: what was collected is kept.
            run.stack.report_missing_close();
            finish_parameter_code(run);
            break;
        case SUBCODES:
        case SUBCODES_QUOTED:
            run.stack.report_missing_close();
            finish_sub_code_list(run);
            break;
        case ENDCODE:
            // An end code acts at its name; only its ">" is missing.
            report("end tag cut off by the end of the input\n");
            break;
        case FIELDEND:
            // A field not ended here is closed with the others.
            if (stack.pending.length > 0) {
                report("end tag FD cut off by the end of the input. Field \"", stack.pending.view(),
                       "\" not ended.\n");
                stack.pending.clear();
            } else {
                report("end tag FD cut off by the end of the input\n");
            }
            break;
        case TABSTOPS:
            report("missing \">\" from tag TS\n");
            tab_stops.close();
            break;
        case DEFFILE:
            report("missing \">\" from tag DI\n");
            output.write("\">");
            break;
        case KEPT:
        case KEPT_QUOTED:
            end_kept_code_without_close(run);
            break;
        case COMMENT:
            report("comment not ended by </CM>. Ended at the end of the input.\n");
            end_comment(run);
            break;
    }
    set_condition(TEXT);
}

}  // namespace markwell
