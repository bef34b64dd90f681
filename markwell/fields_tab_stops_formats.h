// Codes that need more than the generic element handling: named fields that
// may overlap, tab stops written as one group of TS tags, and the on, off
// and end forms of the character formats.
#pragma once

#include "markwell/element_table.h"

namespace markwell {

struct RunState;

enum class FormatMode { plus, minus, plain };

void open_field(RunState& run);
void end_field_by_name(RunState& run, const char* field_name);
void write_tab_stop_attribute(RunState& run, const char* value);
// `format` is one of BD, IT, HD, SO, UN and IX.
void set_character_format(RunState& run, Element format, FormatMode mode);

}  // namespace markwell
