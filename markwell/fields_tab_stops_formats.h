// Codes that need more than the generic element handling: named fields that
// may overlap, tab stops written as one group of TS tags, and the on, off
// and end forms of the character formats.
#pragma once

#include <string_view>

#include "markwell/element_stack.h"
#include "markwell/element_table.h"
#include "scanner/byte_stream.h"

namespace markwell {

enum class FormatMode { plus, minus, plain };

// The parameter of a tab stop code being read: none yet, one without text
// so far (after a comma or a quote), or one whose value is being written.
enum class TabStopParameter { absent, empty, written };

void open_field(ElementStack& stack);
void end_field_by_name(ElementStack& stack, const char* field_name);

// A tab stop code: its values fill triples of location, alignment and
// leader, one TS start tag each, inside one TSGROUP. An empty parameter
// keeps its place, and a triple left unfinished at the ">" is completed
// with empty values, so that every TS start tag is closed.
struct TabStops {
    explicit TabStops(scanner::OutputFile& out) : output(out) {}
    TabStops(const TabStops&) = delete;
    TabStops& operator=(const TabStops&) = delete;

    scanner::OutputFile& output;
    int index = 0;  // place of the next value in the triple
    TabStopParameter parameter = TabStopParameter::absent;
    bool ampersand = false;  // an "&" held back at the end of a quoted part
    // Inside quotes: a semicolon there is a character of the value, one
    // outside them separates two stops, as in later exports.
    bool quoted = false;

    void open();
    void write_attribute(std::string_view value);
    void quote();
    void end_parameter();
    void close();

private:
    void begin_value();
};

// `format` is one of BD, IT, HD, SO, UN and IX. An end form closes the
// format; the others open it, with the value that their form gives.
void set_character_format(ElementStack& stack, Element format, FormatMode mode);

}  // namespace markwell
