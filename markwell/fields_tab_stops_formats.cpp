#include "markwell/fields_tab_stops_formats.h"

#include <cstring>
#include <string_view>

#include "markwell/attribute_value.h"

namespace markwell {

void open_field(ElementStack& stack) {
    // A slot is free while it holds no field name.
    for (int i = 1; i <= field_slot_count; ++i) {
        ElementType& slot = stack.elements.field_slot(i);
        if (slot.value(0).length == 0) {
            stack.push(slot);
            return;
        }
    }
    stack.diagnostics.stop_at_line("Out of memory. No space for field name");
}

void end_field_by_name(ElementStack& stack, const char* field_name) {
    const std::string_view name(field_name);
    const int p = stack.highest_in_current_text([&](const ElementType& e) {
        return stack.elements.is_field_slot(e) && e.value(0).view() == name;
    });
    if (p > 0) {
        stack.close_element(stack.at(p));
        return;
    }
    stack.diagnostics.report("tried to end field \"", name, "\" when field not open. Tag ignored.\n");
}

namespace {

// The attribute of each place in the triple; the leader closes the TS start
// tag.
constexpr std::string_view tab_stop_before[] = {"<TS TSLOC=\"", "TSJUST=\"", "TSLEADER=\""};
constexpr std::string_view tab_stop_after[] = {"\" ", "\" ", "\">"};

}  // namespace

void TabStops::begin_value() {
    if (parameter == TabStopParameter::written) return;
    output.write(tab_stop_before[index]);
    parameter = TabStopParameter::written;
}

void TabStops::open() {
    output.write("<TSGROUP>");
    index = 0;
    parameter = TabStopParameter::absent;
    quoted = false;
}

void TabStops::write_attribute(std::string_view value) {
    // Text on both sides of a quoted part belongs to the same value, so an
    // "&" that ends one part is written when the next part shows what
    // follows it.
    begin_value();
    std::string_view text = value;
    if (text.empty()) return;
    if (ampersand) {
        output.write(opens_reference(text.front()) ? "&amp;" : "&");
        ampersand = false;
    }
    if (text.back() == '&') {
        text.remove_suffix(1);
        ampersand = true;
    }
    write_attribute_value(output, text);
}

void TabStops::quote() {
    quoted = !quoted;
    // "" is a parameter, if an empty one.
    if (parameter == TabStopParameter::absent) parameter = TabStopParameter::empty;
}

void TabStops::end_parameter() {
    begin_value();
    if (ampersand) output.put('&');
    ampersand = false;
    output.write(tab_stop_after[index]);
    index = (index + 1) % 3;
    // What follows a comma is a parameter, even when nothing comes before the ">".
    parameter = TabStopParameter::empty;
}

void TabStops::close() {
    if (parameter != TabStopParameter::absent) end_parameter();
    while (index != 0) end_parameter();
    parameter = TabStopParameter::absent;
    output.write("</TSGROUP>");
}

void set_character_format(ElementStack& stack, Element format, FormatMode mode) {
    ElementType& e = stack.elements[format];
    if (mode == FormatMode::plain) {
        stack.close_element(e);
        return;
    }
    const bool plus = mode == FormatMode::plus;
    const char* value = format == Element::IX ? (plus ? "AS-ONE" : "NONE") : (plus ? "ON" : "OFF");
    stack.push(e);
    stack.pending.assign(value);
}

}  // namespace markwell
