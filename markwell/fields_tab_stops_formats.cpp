#include "markwell/fields_tab_stops_formats.h"

#include <cstring>
#include <string_view>

#include "markwell/attribute_value.h"
#include "markwell/run_state.h"

namespace markwell {

void open_field(RunState& run) {
    // A slot is free while it holds no field name.
    for (int i = 1; i <= field_slot_count; ++i) {
        ElementType& slot = run.elements.field_slot(i);
        if (slot.value(0).length == 0) {
            run.stack.push(slot);
            return;
        }
    }
    scanner::stop_at_line(run.console, run.scanner.line_number, "Out of memory. No space for field name");
}

void end_field_by_name(RunState& run, const char* field_name) {
    const std::string_view name(field_name);
    ElementStack& s = run.stack;
    for (int p = s.depth; p >= 1; --p) {
        ElementType& e = *s.positions[p];
        if (run.elements.is_field_slot(e) && e.value(0).view() == name) {
            run.stack.close_element(e);
            return;
        }
        if (run.stack.is_window(e)) break;
    }
    run.report("tried to end field \"", name, "\" when field not open. Tag ignored.\n");
}

namespace {

// The attribute of each place in the triple; the leader closes the TS start
// tag.
constexpr std::string_view tab_stop_before[] = {"<TS TSLOC=\"", "TSJUST=\"", "TSLEADER=\""};
constexpr std::string_view tab_stop_after[] = {"\" ", "\" ", "\">"};

void begin_tab_stop_value(RunState& run) {
    if (run.tab_stop_parameter == TabStopParameter::written) return;
    run.output.write(tab_stop_before[run.tab_stop_index]);
    run.tab_stop_parameter = TabStopParameter::written;
}

}  // namespace

void open_tab_stops(RunState& run) {
    run.output.write("<TSGROUP>");
    run.tab_stop_index = 0;
    run.tab_stop_parameter = TabStopParameter::absent;
}

void write_tab_stop_attribute(RunState& run, const char* value) {
    // Text on both sides of a quoted part belongs to the same value, so an
    // "&" that ends one part is written when the next part shows what
    // follows it.
    begin_tab_stop_value(run);
    std::string_view text(value);
    if (text.empty()) return;  // a value is text: a NUL byte ends it
    if (run.tab_stop_ampersand) {
        run.output.write(opens_reference(text.front()) ? "&amp;" : "&");
        run.tab_stop_ampersand = false;
    }
    if (text.back() == '&') {
        text.remove_suffix(1);
        run.tab_stop_ampersand = true;
    }
    write_attribute_value(run.output, text);
}

void tab_stop_quote(RunState& run) {
    // "" is a parameter, if an empty one.
    if (run.tab_stop_parameter == TabStopParameter::absent) run.tab_stop_parameter = TabStopParameter::empty;
}

void end_tab_stop_parameter(RunState& run) {
    begin_tab_stop_value(run);
    if (run.tab_stop_ampersand) run.output.put('&');
    run.tab_stop_ampersand = false;
    run.output.write(tab_stop_after[run.tab_stop_index]);
    run.tab_stop_index = (run.tab_stop_index + 1) % 3;
    // What follows a comma is a parameter, even when nothing comes before the ">".
    run.tab_stop_parameter = TabStopParameter::empty;
}

void close_tab_stops(RunState& run) {
    if (run.tab_stop_parameter != TabStopParameter::absent) end_tab_stop_parameter(run);
    while (run.tab_stop_index != 0) end_tab_stop_parameter(run);
    run.tab_stop_parameter = TabStopParameter::absent;
    run.output.write("</TSGROUP>");
}

void set_character_format(RunState& run, Element format, FormatMode mode) {
    ElementType& e = run.elements[format];
    if (mode == FormatMode::plain) {
        run.stack.close_element(e);
        run.set_condition(ENDCODE);
        return;
    }
    const bool plus = mode == FormatMode::plus;
    const char* value = format == Element::IX ? (plus ? "AS-ONE" : "NONE") : (plus ? "ON" : "OFF");
    run.stack.push(e);
    run.stack.pending.assign(value);
    run.set_condition(VALUES);
}

}  // namespace markwell
