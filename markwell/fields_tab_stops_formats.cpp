#include "markwell/fields_tab_stops_formats.h"

#include <cstring>
#include <string_view>

#include "markwell/run_state.h"

namespace markwell {

void open_field(RunState& run) {
    // A slot is free while it holds no field name.
    for (int i = 1; i <= field_slot_count; ++i) {
        ElementType& slot = run.elements.field_slot(i);
        if (slot.value(0).length == 0) {
            push_element(run, slot);
            return;
        }
    }
    run.console.print("\nFatal Error - Out of memory. No space for field name on line %lld\n",
                      run.scanner.line_number);
    scanner::stop_run(1);
}

void end_field_by_name(RunState& run, const char* field_name) {
    const std::string_view name(field_name);
    ElementStack& s = run.stack;
    for (int p = s.depth; p >= 1; --p) {
        ElementType& e = *s.positions[p];
        if (run.elements.is_field_slot(e) && e.value(0).view() == name) {
            close_element(run, e);
            return;
        }
    }
    run.report("tried to end field \"", name, "\" when field not open. Tag ignored.\n");
}

void write_tab_stop_attribute(RunState& run, const char* value) {
    // The running triple of location, alignment and leader; the leader
    // closes the TS start tag.
    static constexpr std::string_view before[] = {"<TS TSLOC=\"", "TSJUST=\"", "TSLEADER=\""};
    static constexpr std::string_view after[] = {"\" ", "\" ", "\">"};
    const int k = run.tab_stop_index;
    run.output.write(before[k]);
    run.output.write_text(value);
    run.output.write(after[k]);
    run.tab_stop_index = (k + 1) % 3;
}

void set_character_format(RunState& run, Element format, FormatMode mode) {
    ElementType& e = run.elements[format];
    if (mode == FormatMode::plain) {
        close_element(run, e);
        run.set_condition(ENDCODE);
        return;
    }
    const bool plus = mode == FormatMode::plus;
    const char* value = format == Element::IX ? (plus ? "AS-ONE" : "NONE") : (plus ? "ON" : "OFF");
    push_element(run, e);
    run.stack.pending.assign(value);
    run.set_condition(VALUES);
}

}  // namespace markwell
