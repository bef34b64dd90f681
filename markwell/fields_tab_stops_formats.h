// Codes that need more than the generic element handling: named fields that
// may overlap, tab stops written as one group of TS tags, and the on, off
// and end forms of the character formats.
#pragma once

#include "markwell/element_table.h"

namespace markwell {

struct RunState;

enum class FormatMode { plus, minus, plain };

// The parameter of a tab stop code being read: none yet, one without text
// so far (after a comma or a quote), or one whose value is being written.
enum class TabStopParameter { absent, empty, written };

void open_field(RunState& run);
void end_field_by_name(RunState& run, const char* field_name);
// A tab stop code: its values fill triples of location, alignment and
// leader, one TS start tag each, inside one TSGROUP. An empty parameter
// keeps its place, and a triple left unfinished at the ">" is completed
// with empty values, so that every TS start tag is closed.
void open_tab_stops(RunState& run);
void write_tab_stop_attribute(RunState& run, const char* value);
void tab_stop_quote(RunState& run);
void end_tab_stop_parameter(RunState& run);
void close_tab_stops(RunState& run);
// `format` is one of BD, IT, HD, SO, UN and IX.
void set_character_format(RunState& run, Element format, FormatMode mode);

}  // namespace markwell
