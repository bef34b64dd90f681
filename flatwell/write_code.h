// The flat-file codes that more than one rule writes, or that a rule
// writes once the tags after it have shown which code it stands for.
#pragma once

#include "flatwell/run_state.h"

namespace flatwell {

// A start tag with attributes opens its element's code, whose parameters
// its values are: "<AP:".
void start_code(RunState& run, int rule);

// "\n<HR>": a hard return starts the line that follows it.
void write_hard_return(RunState& run);

// The end code of a character-level element, `last` when no other end tag
// stands between it and the token being converted.
void write_end_tag(RunState& run, int end_tag, bool last = true);

// A record code as a later export writes it, from a record's or level's
// whole start tag.
void write_record_code(RunState& run, int rule);

}  // namespace flatwell
