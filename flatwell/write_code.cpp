#include "flatwell/write_code.h"

#include <string_view>

#include "flatwell/rule_rows.h"
#include "flatwell/write_parameter.h"
#include "vocabulary/elements.h"

namespace flatwell {

// A start tag with attributes opens its element's code, whose parameters
// its values are.
void start_code(RunState& run, int rule) {
    run.write(codes_of(rule).with_parameters.view());
    run.begin(ATTLIST);
}

// A hard return starts the line that follows it.
void write_hard_return(RunState& run) {
    run.write("\n");
    run.write(codes_of(paragraph_start).alone.view());
}

namespace {

// The value of one attribute of a whole start tag, and whether it has it:
// the tag is read attribute by attribute, since a value may hold the text
// of another's name.
bool attribute_of(std::string_view tag, std::string_view name, std::string_view& value) {
    std::size_t at = tag.find(' ');
    while (at != std::string_view::npos && at + 1 < tag.size()) {
        const std::size_t equals = tag.find("=\"", at + 1);
        if (equals == std::string_view::npos) return false;
        const std::size_t close = tag.find('"', equals + 2);
        if (close == std::string_view::npos) return false;
        if (tag.substr(at + 1, equals - at - 1) == name) {
            value = tag.substr(equals + 2, close - equals - 2);
            return true;
        }
        at = close + 1;
    }
    return false;
}

}  // namespace

// A record code as a later export writes it: the ID first, then the level
// name, then the custom-heading flag (<RD,ID:1A:Chapter,CH>). The record's
// attributes are its level name, which the code's parameter gives, then
// the ID and the flag.
void write_record_code(RunState& run, int rule) {
    using namespace vocabulary::code_form;
    const vocabulary::Element& record = vocabulary::elements[facts_of(rule).element];
    const auto& attributes = record.attributes;
    const std::size_t set_by_code = static_cast<std::size_t>(record.parameter_count);
    const std::string_view tag = run.token();
    std::string_view id, heading, name;
    run.write("\n");
    run.out().put(open);
    run.write(rule_rows::code_of(record));
    if (attribute_of(tag, attributes[set_by_code].name, id)) {
        // A record ID is bare; one that is none may need quotes.
        run.out().put(separator);
        run.write(record_id);
        run.out().put(parameters);
        write_parameter(run.out(), id);
    }
    if (rule == level_with_id && attribute_of(tag, attributes[0].name, name)) {
        run.out().put(parameters);
        write_parameter(run.out(), name);
    }
    if (attribute_of(tag, attributes[set_by_code + 1].name, heading)) {
        run.out().put(separator);
        write_parameter_text(run.out(), heading);
    }
    run.out().put(close);
}

void write_table_code(RunState& run, int rule) {
    using namespace vocabulary::code_form;
    const vocabulary::Element& e = vocabulary::elements[facts_of(rule).element];
    const std::string_view tag = run.token();
    const auto value = [&](const char* name) {
        std::string_view v;
        return attribute_of(tag, name, v) ? v : std::string_view();
    };
    const std::string_view name = rule_rows::code_of(e);
    if (name != "CE") run.write("\n");
    run.out().put(open);
    run.write(name);
    if (name == "RO") {
        // A header row, with the comma of the exporter.
        if (const std::string_view header = value("HEADROW"); !header.empty()) {
            run.out().put(separator);
            write_code_text(run.out(), header);
        }
        return run.out().put(close);
    }
    // The column count and widths first, then each attribute after a
    // semicolon; what was kept as it stood last.
    bool first = true;
    const auto item = [&](std::string_view before, std::string_view v) {
        if (v.empty()) return;
        run.out().put(first ? parameters : ';');
        first = false;
        run.write(before);
        write_code_text(run.out(), v);
    };
    if (name == "TA") {
        const std::string_view columns = value("COLUMNS");
        const std::string_view widths = value("WIDTHS");
        if (!columns.empty() || !widths.empty()) {
            run.out().put(parameters);
            first = false;
            write_code_text(run.out(), columns);
            if (!widths.empty()) {
                run.out().put(separator);
                write_code_text(run.out(), widths);
            }
        } else if (!value("TAMORE").empty()) {
            // The exporter's form of a table whose columns share the width.
            run.out().put(parameters);
        }
        if (const std::string_view more = value("TAMORE"); !more.empty()) {
            run.out().put(';');
            write_code_text(run.out(), more);
        }
        return run.out().put(close);
    }
    item("MD:", value("MERGEDOWN"));
    item("MR:", value("MERGERIGHT"));
    item("VA:", value("VALIGN"));
    item("", value("HEADCELL"));
    item("", value("CEMORE"));
    run.out().put(close);
}

}  // namespace flatwell
