#include "flatwell/actions.h"

#include <string_view>

#include "flatwell/held_tags.h"
#include "flatwell/rule_rows.h"
#include "flatwell/write_code.h"
#include "flatwell/write_parameter.h"
#include "vocabulary/escapes.h"

namespace flatwell {
namespace {

// A tab in running text.
constexpr CodeText tab_code = rule_rows::code_text(vocabulary::element("TB"), vocabulary::code_form::close);

// The code of a character given by its number, up to the number: "<CH:".
constexpr std::string_view character_code = "<CH:";

// The first value after "<FD " names the field; an empty value names it too,
// so that the name cannot be taken from the value of some later tag.
void take_field_name(RunState& run, std::string_view name) {
    run.field_name_pending = false;
    if (run.field_names.full())
        scanner::stop_at_line(run.console, run.scanner.line_number, "more than %d fields open at once",
                              FieldNameStack::max_depth);
    run.field_names.push(name);
    // Kept with the start tag held, for the shadow's slot of the field.
    if (run.held.reading) {
        HeldTags& held = run.held;
        held.name_from[held.count - 1] = static_cast<std::uint32_t>(held.names.size());
        held.names.append(name.substr(0, FieldNames::longest));
        held.name_to[held.count - 1] = static_cast<std::uint32_t>(held.names.size());
    }
}

// An empty value writes nothing; a field still waits for its name, which
// the end of the value gives.
void write_value(RunState& run, std::string_view value) {
    if (run.sub_codes.active()) return run.sub_codes.write_value(run.out(), value);
    if (value.empty()) return;
    if (run.field_name_pending) take_field_name(run, value);
    if (run.quoting == Quoting::where_needed)
        write_parameter(run.out(), value);
    else
        write_parameter(run.out(), value, run.quoting);
}

// The byte of a character reference "&#12;" within the token.
unsigned char byte_of_reference(std::string_view token) {
    const std::size_t at = token.find("&#");
    unsigned value = 0;
    for (std::size_t i = at + 2; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
        value = value * 10 + static_cast<unsigned>(token[i] - '0');
    return static_cast<unsigned char>(value);
}

unsigned char byte_from_digits(const RunState& run) {
    const auto digit = [&](int i) { return run.scanner.token_byte(i) - '0'; };
    return static_cast<unsigned char>((digit(0) * 100 + digit(1) * 10 + digit(2)) % 256);
}

// Whether `next` right after `lead` would read as a UTF-8 character: the
// bytes of a well-formed one, as markwell tells a file saved as UTF-8.
bool continues_utf8_character(unsigned char lead, unsigned char next) {
    unsigned char low = 0x80, high = 0xbf;
    if (lead < 0xc2 || lead > 0xf4) return false;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
    return next >= low && next <= high;
}

// A byte of the text by its number. Two such bytes that the document holds
// side by side, where the flat file had a code between them that left no
// trace, may read as a UTF-8 character, and the flat file as one saved as
// UTF-8: the second is written as its character code then (<CH:164>).
void write_byte_number(RunState& run, unsigned char byte) {
    if (continues_utf8_character(run.lead_byte, byte)) {
        run.lead_byte = 0;
        run.write(character_code);
        run.out().write_decimal(byte);
        return run.out().put(vocabulary::code_form::close);
    }
    run.out().put(static_cast<char>(byte));
    run.lead_byte = byte >= 0xc2 && byte <= 0xf4 ? byte : 0;
}

// The actions of each start condition, in the order of the rule list. Each
// switches over its condition's rules with no default, so that a rule
// without an action does not build.
void content_action(RunState& run, ContentRule rule) {
    switch (rule) {
        case less_than_entity: return run.write(vocabulary::less_than.flat_file);
        case ampersand_entity: return run.write(vocabulary::ampersand.flat_file);
        case byte_number_start: return run.begin(LATNUM);
        case comment_start:
            run.write(vocabulary::comment_open.flat_file);
            return run.begin(SGMLCOMMENT);
        case tab_character: return run.write(tab_code.view());
        case newline:
            run.out().put('\n');
            return run.show_progress();
        case other_character: return run.out().put(run.scanner.token_text[0]);

        case document_start:
            run.document_open = true;
            return run.show_progress();
        case document_end:
            run.document_open = false;
            return run.show_progress();
        case doctype_line:
        case record_start_with_attributes:
        case level_start_collapsed:
        case level_end: return run.show_progress();
        case definition_file:
            run.write(codes_of(rule).with_parameters.view());
            return run.begin(ATTLIST);
        case header_start:
            run.write("\n");
            run.write(codes_of(rule).alone.view());
            return run.show_progress();
        case footer_start_in_line: return run.write(codes_of(rule).alone.view());
        case group_tag:
        case mark_tag: return run.write(run.token());
        case control_character: return run.out().put(static_cast<char>(byte_of_reference(run.token())));
        case footer_start:
            run.write("\n");
            run.write(codes_of(rule).alone.view());
            return run.show_progress();
        case record_start:
            run.write("\n");
            run.write(codes_of(rule).alone.view());
            return run.show_progress();
        case level_start:
            run.write("\n");
            run.write(codes_of(rule).with_parameters.view());
            run.begin(ATTLIST);
            return run.show_progress();
        // The ends, and a paragraph's start, are the hard returns and end
        // codes that the inverse gives (held_tags.h).
        case header_end:
        case footer_end:
        case paragraph_start:
        case record_end:
        case paragraph_end:
        case title_start:
        case title_end: return;

        case field_start:
            run.write(codes_of(rule).with_parameters.view());
            run.field_name_pending = true;
            return run.begin(ATTLIST);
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
        case code_FT:
        case code_JL:
        case code_OL:
        case code_PL:
        case code_QL:
        case code_SB:
        case code_SP: return start_code(run, rule);

        // The code that the tag's value stands for.
        case justify_left:
        case justify_centre:
        case justify_right:
        case justify_full:
        case index_as_one:
        case index_none:
        case bold_on:
        case italic_on:
        case hidden_on:
        case strikeout_on:
        case underline_on:
        case bold_off:
        case italic_off:
        case hidden_off:
        case strikeout_off:
        case underline_off:
        case condensed_on:
        case outline_on:
        case shadow_on:
        case condensed_off:
        case outline_off:
        case shadow_off:
        case double_underline_on: return run.write(codes_of(rule).fixed.view());

        // Read in their named form where the tag has it.
        case code_BR:
        case code_IN:
        case code_OB:
            run.sub_codes.begin(vocabulary::element(rule == code_BR ? "BR" : rule == code_IN ? "IN" : "OB"));
            return start_code(run, rule);
        case code_FI:
            // A file name, quoted as the include code always has it.
            run.quoting = Quoting::always;
            return start_code(run, rule);
        case code_SD: return start_code(run, rule);
        case table_start:
        case row_start:
        case cell_start:
        case table_with_attributes:
        case row_with_attributes:
        case cell_with_attributes: return write_table_code(run, rule);

        case tab_group_end:
            run.tab_group_open = false;
            return run.out().put(vocabulary::code_form::close);

        case window_link: return run.write(codes_of(rule).alone.view());
        case note_with_name:
        case popup_with_name:
            run.write(codes_of(rule).with_parameters.view());
            return run.begin(ATTLIST);

        case tab_group_start:
            run.write(codes_of(rule).with_parameters.view());
            run.tab_group_open = true;
            run.quoting = Quoting::tab_stop;
            return run.begin(ATTLIST);
        case tab_stop:
            run.out().put(vocabulary::code_form::separator);
            run.quoting = Quoting::tab_stop;
            return run.begin(ATTLIST);

        case code_NT: return start_code(run, rule);
        case note_without_parameters:
        case popup_without_parameters: return run.write(codes_of(rule).alone.view());

        case kept_code_start:
            run.out().put(vocabulary::code_form::open);
            return run.begin(KEPTCODE);
        case processing_start:
            run.write("<?");
            return run.begin(PROCESSING);

        case record_with_id:
            write_record_code(run, rule);
            return run.show_progress();
        case level_with_id:
            write_record_code(run, rule);
            return run.show_progress();
        case custom_heading_start:
        case author_start:
        case abstract_start:
        case subject_start:
        case remark_start: return run.write(run.token());
        case code_LV: return start_code(run, rule);
        case code_VI:
            run.quoting = Quoting::bare;
            return start_code(run, rule);
        case code_TT:
        case code_RE:
            run.quoting = Quoting::always;
            return start_code(run, rule);
    }
}

void attribute_list_action(RunState& run, AttributeListRule rule) {
    switch (rule) {
        case attribute_name: return run.sub_codes.attribute(run.token());
        case quoted_value:
            run.begin(ATTVALUE);
            return write_value(run, run.token().substr(1));
    }
}

void attribute_value_action(RunState& run, AttributeValueRule rule) {
    switch (rule) {
        case attribute_value: return write_value(run, run.token());
        case value_close:
            if (run.field_name_pending) take_field_name(run, {});
            return;
        case value_separator:
            if (run.field_name_pending) take_field_name(run, {});
            if (!run.sub_codes.active()) run.out().put(vocabulary::code_form::separator);
            return run.begin(ATTLIST);
        case attribute_list_end:
            run.quoting = Quoting::where_needed;
            run.sub_codes.end();
            if (run.field_name_pending) take_field_name(run, {});
            if (!run.tab_group_open) run.out().put(vocabulary::code_form::close);
            return run.begin(CONTENT);
    }
}

void comment_action(RunState& run, CommentRule rule) {
    switch (rule) {
        case comment_character: return run.out().put(run.scanner.token_text[0]);
        case comment_newline:
            run.out().put('\n');
            return run.show_progress();
        case comment_end:
            run.write(vocabulary::comment_close.flat_file);
            return run.begin(CONTENT);
        case comment_control_character: return run.out().put(static_cast<char>(byte_of_reference(run.token())));
    }
}

void byte_number_action(RunState& run, ByteNumberRule rule) {
    switch (rule) {
        case byte_number: return write_byte_number(run, byte_from_digits(run));
        case byte_number_end: return run.begin(CONTENT);
    }
}

void instruction_action(RunState& run, InstructionRule rule) {
    switch (rule) {
        case kept_greater_than: return run.write(vocabulary::greater_than.flat_file);
        case kept_ampersand: return run.write(vocabulary::ampersand.flat_file);
        case kept_character_reference: return run.out().put(static_cast<char>(byte_of_reference(run.token())));
        case processing_newline:
            run.out().put('\n');
            return run.show_progress();
        case processing_end:
            run.out().put('>');
            return run.begin(CONTENT);
    }
}

}  // namespace

// Every token goes first to the tags held, which it joins or settles; the
// rule's own action runs where its token is converted.
void RunState::run_action(int rule) { take_token(*this, rule); }

// The rule's own action, in the start condition the token was read in.
void act(RunState& run, int rule) {
    // A rule matches only in the start conditions it is listed in.
    switch (static_cast<StartCondition>(run.scanner.start_condition)) {
        case CONTENT:
            // An end tag's code is the inverse's to give.
            if (ends_a_character_element(rule)) return;
            return content_action(run, static_cast<ContentRule>(rule));
        case ATTLIST: return attribute_list_action(run, static_cast<AttributeListRule>(rule));
        case ATTVALUE: return attribute_value_action(run, static_cast<AttributeValueRule>(rule));
        case SGMLCOMMENT: return comment_action(run, static_cast<CommentRule>(rule));
        case LATNUM: return byte_number_action(run, static_cast<ByteNumberRule>(rule));
        case KEPTCODE:
        case PROCESSING: return instruction_action(run, static_cast<InstructionRule>(rule));
    }
}

}  // namespace flatwell
